/*
 * Implements the entries of the undo history as Qt undo commands that change the menu document.
 * undo() and redo() handle the current item and leave the change itself to Apply, which each kind
 * of step implements for both directions. A step made with a parent is run by its group through
 * Apply directly, so the group alone restores the current item. Steps address items by raw pointer
 * and row, so they work only when run in strict history order, and removed items are kept alive
 * rather than copied.
 */
#include "editor/DocumentSteps.h"

#include "editor/MenuDocument.h"
#include "menudata/CMenuData.h"
#include "menudata/CMenuDataListCtrl.h"
#include "menudata/CMenuItemData.h"

namespace xui::editor {

// --- what every step shares -----------------------------------------------------------------

DocumentStep::DocumentStep(MenuDocument& document, const QString& text, QUndoCommand* parent)
    : QUndoCommand(text, parent),
      document_(document),
      entry_(parent == nullptr),
      before_(document.Current()) {}

// The item current at this moment is noted before the change is reversed, so a later redo returns
// to it; the one to return to here was noted when the step was built.
void DocumentStep::undo() {
    // Only a whole entry moves the current item; the steps inside a group follow their group.
    if (entry_)
        after_ = document_.Current();
    Apply(false);
    if (entry_)
        document_.SelectRestored(before_);
}

void DocumentStep::redo() {
    // QUndoStack::push calls redo() at once. While pushed_ is set, that call only clears the flag,
    // so the change must already be in the document when the step is pushed.
    if (pushed_) {
        pushed_ = false;
        return;
    }
    Apply(true);
    if (entry_)
        document_.SelectRestored(after_);
}

GroupStep::GroupStep(MenuDocument& document, const QString& text)
    : DocumentStep(document, text, nullptr) {}

// Undo runs backwards because a step's rows hold only for the state its predecessors left.
// Removing row 1 twice from a, b, c takes b, then c; putting back c and then b at row 1 restores
// the order, while the other way round gives a, c, b.
void GroupStep::Apply(bool forward) {
    const int count = childCount();
    for (int i = 0; i < count; ++i) {
        const QUndoCommand* step = child(forward ? i : count - 1 - i);
        // The cast relies on every child being a DocumentStep.
        static_cast<DocumentStep*>(const_cast<QUndoCommand*>(step))->Apply(forward);
    }
}

// --- the kinds of change --------------------------------------------------------------------

FieldsStep::FieldsStep(MenuDocument& document, const QString& text, QUndoCommand* parent,
                       CMenuItemData* item, ItemFields after, int merge, int run)
    : DocumentStep(document, text, parent),
      item_(item),
      before_(FieldsOf(*item)),
      after_(std::move(after)),
      merge_(merge),
      run_(run) {}

void FieldsStep::Apply(bool forward) {
    document_.WriteItemFields(item_, forward ? after_ : before_);
}

// QUndoStack offers only commands with the same id(), which the cast relies on. This step keeps
// its own before_ and takes over the newer after_, so edits from "a" to "ab" and "ab" to "abc"
// become one entry from "a" to "abc".
bool FieldsStep::mergeWith(const QUndoCommand* other) {
    const auto* next = static_cast<const FieldsStep*>(other);
    if (next->item_ != item_ || next->run_ != run_ || next->merge_ != merge_)
        return false;
    after_ = next->after_;
    // A run that ends where it began is no entry.
    if (!Changes())
        setObsolete(true);
    return true;
}

RenameStep::RenameStep(MenuDocument& document, const QString& text, QUndoCommand* parent,
                       std::string before, std::string after)
    : DocumentStep(document, text, parent), before_(std::move(before)), after_(std::move(after)) {}

void RenameStep::Apply(bool forward) {
    CMenuItemData* root = document_.Root();
    if (root == nullptr)
        return;
    const std::string& name = forward ? after_ : before_;
    // The name may have gone to another menu of the library since; the menu keeps the name it
    // has then, as the library's names stay unique.
    const CMenuDataListCtrl* library = GetMenuLibrary(false, true);
    // If the menu went from A to B and another menu has since become A, undo leaves it at B, and
    // the next redo finds the name already right.
    if (name == root->name || (library != nullptr && library->HasMenu(name)))
        return;
    root->name = name;
    emit document_.menuRenamed(name);
}

InsertStep::InsertStep(MenuDocument& document, const QString& text, QUndoCommand* parent,
                       CMenuItemData* parentItem, int row, std::unique_ptr<CMenuItemData> item,
                       std::vector<bool> open)
    : DocumentStep(document, text, parent),
      parent_(parentItem),
      row_(row),
      held_(std::move(item)),
      open_(std::move(open)) {}

// The item is owned by the step while it is out of the tree and by its parent's child list while
// it is in, so held_ tells where to look.
CMenuItemData* InsertStep::Item() const {
    return held_ != nullptr ? held_.get() : parent_->children[std::size_t(row_)].get();
}

void InsertStep::Apply(bool forward) {
    if (forward) {
        // The raw pointer is taken first because the move empties held_.
        CMenuItemData* item = held_.get();
        document_.PutItem(parent_, row_, std::move(held_));
        if (document_.View() != nullptr && !open_.empty())
            document_.View()->RestoreExpansion(*item, open_);
    } else {
        const CMenuItemData& item = *parent_->children[std::size_t(row_)];
        // The expansion has to be read while the item is still in the tree.
        if (document_.View() != nullptr)
            open_ = document_.View()->ExpansionBelow(item);
        held_ = document_.TakeItem(parent_, row_);
    }
}

RemoveStep::RemoveStep(MenuDocument& document, const QString& text, QUndoCommand* parent,
                       CMenuItemData* parentItem, int row)
    : DocumentStep(document, text, parent), parent_(parentItem), row_(row) {}

void RemoveStep::Apply(bool forward) {
    if (forward) {
        const CMenuItemData& item = *parent_->children[std::size_t(row_)];
        if (document_.View() != nullptr)
            open_ = document_.View()->ExpansionBelow(item);
        // The same object is kept for undo, so pointers to it in other steps stay valid.
        held_ = document_.TakeItem(parent_, row_);
    } else {
        CMenuItemData* item = held_.get();
        document_.PutItem(parent_, row_, std::move(held_));
        if (document_.View() != nullptr && !open_.empty())
            document_.View()->RestoreExpansion(*item, open_);
    }
}

MoveStep::MoveStep(MenuDocument& document, const QString& text, QUndoCommand* parent,
                   CMenuItemData* fromParent, int fromRow, CMenuItemData* toParent, int toRow)
    : DocumentStep(document, text, parent),
      fromParent_(fromParent),
      fromRow_(fromRow),
      toParent_(toParent),
      toRow_(toRow) {}

// Undo swaps the two places, so toRow_ must be the row where the item ends up: A moved from row 0
// to row 2 of A, B, C is taken back from row 2.
void MoveStep::Apply(bool forward) {
    if (forward)
        document_.PlaceItem(fromParent_, fromRow_, toParent_, toRow_);
    else
        document_.PlaceItem(toParent_, toRow_, fromParent_, fromRow_);
}

ActionsStep::ActionsStep(MenuDocument& document, const QString& text, QUndoCommand* parent,
                         CMenuItemData* item, std::vector<ActionPair> before,
                         std::vector<ActionPair> after)
    : DocumentStep(document, text, parent),
      item_(item),
      before_(std::move(before)),
      after_(std::move(after)) {}

void ActionsStep::Apply(bool forward) {
    // The whole list is replaced directly on the item, so the signal has to be emitted here.
    item_->actions = forward ? after_ : before_;
    emit document_.actionsChanged(item_);
}

}  // namespace xui::editor
