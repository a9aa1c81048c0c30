/*
 * Edits an open menu tree through undoable steps and tells listeners by signals what changed. A
 * public edit checks its arguments, ends pending typing unless a group is open, builds a step and
 * gives it to Run, which applies it first and records it afterwards. The private PutItem,
 * TakeItem, PlaceItem and WriteItemFields touch the tree and emit the matching signal. Shared
 * counters steer the recording: depth_ for nested groups, restoring_ for undo and redo in
 * progress, and mergeRun_ to keep separate runs of mergeable steps apart.
 */
#include "editor/MenuDocument.h"

#include <algorithm>

#include "editor/DocumentSteps.h"
#include "menudata/CMenuData.h"
#include "menudata/CMenuItemData.h"

namespace xui::editor {
namespace {

// Gives the subtree of `item` the levels below `level`, where they differ.
void Relevel(CMenuItemData* item, int32_t level) {
    // An item already at the right level ends the walk, so levels below it must already agree with
    // it. Moving a subtree between two parents of equal level therefore visits one node.
    if (item->level == level)
        return;
    item->level = level;
    for (auto& child : item->children) {
        if (child != nullptr)
            Relevel(child.get(), level < INT32_MAX ? level + 1 : INT32_MAX);
    }
}

// Counts empty slots too, so rows in this class are slot indexes, not positions among the non-null
// children.
int ChildCount(const CMenuItemData* item) {
    return int(item->children.size());
}

}  // namespace

MenuDocument::MenuDocument(QObject* parent) : QObject(parent) {
    // QUndoStack accepts a limit only while it is empty, so this has to come before the first
    // push.
    stack_.setUndoLimit(kMostSteps);
    connect(&stack_, &QUndoStack::cleanChanged, this, &MenuDocument::cleanChanged);
}

MenuDocument::~MenuDocument() {
    // The stack's entries go after this body; nothing is told of them any more.
    QObject::disconnect(&stack_, nullptr, this, nullptr);
    // Neither step has reached the stack yet, so the stack's own cleanup would not free them.
    delete typing_;
    delete group_;
}

CMenuItemData* MenuDocument::Root() const {
    return menu_ != nullptr ? menu_->root.get() : nullptr;
}

void MenuDocument::Open(CMenuData* menu) {
    menu_ = menu;
    // Set directly, without currentItemChanged: menuOpened already tells listeners that what they
    // hold is stale. Both pointers are in place before Fresh, whose stack clearing can emit
    // cleanChanged.
    current_ = nullptr;
    // Another menu, or the same one anew: its history starts here.
    Fresh();
    emit menuOpened(menu);
}

bool MenuDocument::InMenu(const CMenuItemData* item) const {
    const CMenuItemData* root = Root();
    if (root == nullptr)
        return false;
    // Dereferences the item, so the pointer must still be alive. A subtree taken out by TakeItem
    // has a null parent at its top and so yields false.
    for (; item != nullptr; item = item->parent) {
        if (item == root)
            return true;
    }
    return false;
}

void MenuDocument::SetCurrent(CMenuItemData* item) {
    if (item == current_)
        return;
    CMenuItemData* previous = current_;
    current_ = item;
    emit currentItemChanged(item, previous);
}

// --- the history ----------------------------------------------------------------------------

void MenuDocument::Fresh() {
    delete typing_;
    typing_ = nullptr;
    typingField_ = nullptr;
    // A step open now began on what is gone: it makes no entry.
    if (group_ != nullptr)
        groupVoid_ = true;
    ++mergeRun_;
    stack_.clear();
}

void MenuDocument::Undo() {
    // Ending the typing first pushes it, so what was just typed is the entry taken back. Inside an
    // open group or a running restore, nothing is undone.
    EndTyping();
    ++mergeRun_;
    if (restoring_ > 0 || depth_ > 0 || !stack_.canUndo())
        return;
    ++restoring_;
    stack_.undo();
    --restoring_;
}

void MenuDocument::Redo() {
    EndTyping();
    ++mergeRun_;
    if (restoring_ > 0 || depth_ > 0 || !stack_.canRedo())
        return;
    ++restoring_;
    stack_.redo();
    --restoring_;
}

void MenuDocument::BeginStep(const QString& text) {
    // Only the outermost call makes a group; the text of a nested call is ignored.
    if (depth_++ > 0)
        return;
    EndTyping();
    ++mergeRun_;
    group_ = new GroupStep(*this, text);
    groupVoid_ = false;
}

void MenuDocument::EndStep() {
    if (depth_ == 0 || --depth_ > 0)
        return;
    // Cleared before the push, so that a change made in answer to the stack's signals does not
    // join a finished group. Dropping a group deletes its record only; the changes already made to
    // the menu stay.
    GroupStep* group = group_;
    group_ = nullptr;
    if (groupVoid_ || restoring_ > 0 || !group->Changes())
        delete group;
    else
        stack_.push(group);
    groupVoid_ = false;
}

QUndoCommand* MenuDocument::Parent() const {
    return group_;
}

void MenuDocument::Run(DocumentStep* step) {
    // The change is made whatever becomes of the step. QUndoStack::push calls redo() on a step
    // that is already applied, and may delete it after merging, so the step must not be used after
    // the push.
    step->Apply(true);
    if (!step->Entry())
        return;
    // A change made while an entry is put back (a pane following the signals) is no step.
    if (restoring_ > 0) {
        delete step;
        return;
    }
    // An id of -1 marks a QUndoCommand that never merges. If an offset step carries run 4, such a
    // step raises the run to 5 and the next offset step carries 5.
    if (step->id() == -1)
        ++mergeRun_;
    stack_.push(step);
}

void MenuDocument::SelectRestored(CMenuItemData* item) {
    SetCurrent(InMenu(item) && item != Root() ? item : nullptr);
}

// --- the changes themselves -----------------------------------------------------------------

void MenuDocument::WriteItemFields(CMenuItemData* item, const ItemFields& fields) {
    // Compared before writing, since afterwards both sides would be equal and the signal could not
    // name the changed fields.
    const ItemFieldSet changed = DifferentFields(FieldsOf(*item), fields);
    if (changed == 0)
        return;
    WriteFields(fields, item);
    emit itemChanged(item, changed);
}

void MenuDocument::PutItem(CMenuItemData* parent, int row, std::unique_ptr<CMenuItemData> item) {
    // Parent and levels are set before the signal, so listeners see a consistent subtree. The row
    // is not checked here: it must lie between 0 and the number of slots.
    item->parent = parent;
    Relevel(item.get(), parent->level < INT32_MAX ? parent->level + 1 : INT32_MAX);
    parent->children.insert(parent->children.begin() + row, std::move(item));
    emit itemsInserted(parent, row, 1);
}

std::unique_ptr<CMenuItemData> MenuDocument::TakeItem(CMenuItemData* parent, int row) {
    emit itemsAboutToBeRemoved(parent, row, 1);
    auto slot = parent->children.begin() + row;
    std::unique_ptr<CMenuItemData> item = std::move(*slot);
    parent->children.erase(slot);
    // Taken out, the subtree is no longer below the menu's root.
    item->parent = nullptr;
    // The selection is dropped while the subtree is still owned here, so listeners receive a live
    // object as the previous item, though InMenu is already false for it.
    if (item->Contains(current_))
        SetCurrent(nullptr);
    emit itemsRemoved(parent, row, 1);
    return item;
}

void MenuDocument::PlaceItem(CMenuItemData* fromParent, int fromRow, CMenuItemData* toParent,
                             int toRow) {
    // toRow applies after the erase: with A, B, C, moving row 0 to row 2 of the same parent leaves
    // B, C and then gives B, C, A.
    auto slot = fromParent->children.begin() + fromRow;
    std::unique_ptr<CMenuItemData> item = std::move(*slot);
    fromParent->children.erase(slot);
    CMenuItemData* moved = item.get();
    item->parent = toParent;
    Relevel(moved, toParent->level < INT32_MAX ? toParent->level + 1 : INT32_MAX);
    toParent->children.insert(toParent->children.begin() + toRow, std::move(item));
    emit itemMoved(moved, fromParent, fromRow, toParent, toRow);
}

// --- changes, each one step -----------------------------------------------------------------

bool MenuDocument::RenameMenu(const std::string& name, const QString& text) {
    CMenuItemData* root = Root();
    if (root == nullptr || root->name == name)
        return false;
    Run(new RenameStep(*this, text, Parent(), root->name, name));
    return true;
}

bool MenuDocument::SetFields(CMenuItemData* item, const ItemFields& fields, const QString& text,
                             int merge) {
    if (item == nullptr || !InMenu(item) || FieldsOf(*item) == fields)
        return false;
    // Pending typing is recorded first so that entries keep the order of the changes; with a group
    // open, BeginStep has already done this. It may raise mergeRun_, which is read just below.
    if (Parent() == nullptr)
        EndTyping();
    Run(new FieldsStep(*this, text, Parent(), item, fields, merge, mergeRun_));
    return true;
}

bool MenuDocument::SetOffset(CMenuItemData* item, int32_t x, int32_t y, const QString& text) {
    if (item == nullptr)
        return false;
    ItemFields fields = FieldsOf(*item);
    fields.x = x;
    fields.y = y;
    return SetFields(item, fields, text, kMergeOffset);
}

void MenuDocument::EndMerging() {
    ++mergeRun_;
}

void MenuDocument::TypeFields(const void* field, CMenuItemData* item, const ItemFields& fields,
                              const QString& text) {
    if (item == nullptr || !InMenu(item))
        return;
    // Inside a step, or while an entry is put back, the typing belongs to what is going on.
    if (Parent() != nullptr || restoring_ > 0) {
        SetFields(item, fields, text);
        return;
    }
    // One step spans the whole typing: typing "a" and then "ab" into a field replaces the step's
    // new value through SetAfter instead of making a second step.
    if (typing_ != nullptr && (typingField_ != field || typing_->Item() != item))
        EndTyping();
    if (typing_ == nullptr) {
        typing_ = new FieldsStep(*this, text, nullptr, item, fields, kNoMerge, 0);
        typingField_ = field;
    } else {
        typing_->SetAfter(fields);
    }
    typing_->Apply(true);
}

void MenuDocument::EndTyping() {
    if (typing_ == nullptr)
        return;
    // The members are cleared before the push, so a listener that calls EndTyping again finds
    // nothing to push twice.
    FieldsStep* step = typing_;
    typing_ = nullptr;
    typingField_ = nullptr;
    if (!step->Changes()) {
        delete step;
        return;
    }
    ++mergeRun_;
    stack_.push(step);
}

CMenuItemData* MenuDocument::InsertItem(CMenuItemData* parent, int row,
                                        std::unique_ptr<CMenuItemData> item, const QString& text,
                                        const std::vector<bool>& open) {
    if (parent == nullptr || item == nullptr || !InMenu(parent))
        return nullptr;
    if (Parent() == nullptr)
        EndTyping();
    // A new item takes the next number as any added child does.
    CMenuItemData numbering;
    // A temporary parent of the same level lets AddChild do the numbering while the real children
    // stay untouched until the step runs.
    numbering.level = parent->level;
    numbering.AddChild(std::move(item));
    item = std::move(numbering.children.back());
    numbering.children.clear();
    CMenuItemData* inserted = item.get();
    // An out-of-range row appends, negative ones included, whereas MoveItem clamps -1 to row 0.
    row = row < 0 || row > ChildCount(parent) ? ChildCount(parent) : row;
    Run(new InsertStep(*this, text, Parent(), parent, row, std::move(item), open));
    return inserted;
}

CMenuItemData* MenuDocument::EnsureReturnChild(CMenuItemData* item, const QString& text) {
    if (item == nullptr)
        return nullptr;
    for (const auto& child : item->children) {
        if (child != nullptr && child->FindAction(kReturnActionType, kNoParameter) >= 0)
            return nullptr;
    }
    // The child is built on a scratch item and then inserted as a normal step, so undo covers it.
    CMenuItemData made;
    made.EnsureReturnChild();
    std::unique_ptr<CMenuItemData> back = std::move(made.children.back());
    made.children.clear();
    return InsertItem(item, ChildCount(item), std::move(back), text);
}

bool MenuDocument::RemoveItem(CMenuItemData* item, const QString& text) {
    if (item == nullptr || item == Root() || !InMenu(item))
        return false;
    if (Parent() == nullptr)
        EndTyping();
    Run(new RemoveStep(*this, text, Parent(), item->parent, item->IndexInParent()));
    return true;
}

bool MenuDocument::MoveItem(CMenuItemData* item, CMenuItemData* toParent, int row,
                            const QString& text) {
    // Refusing a target inside the item's own subtree keeps the tree free of cycles.
    if (item == nullptr || toParent == nullptr || item == Root() || !InMenu(item) ||
        !InMenu(toParent) || item->Contains(toParent))
        return false;
    CMenuItemData* fromParent = item->parent;
    const int fromRow = item->IndexInParent();
    // The row among the children as they are once the item has left.
    const int rows = ChildCount(toParent) - (toParent == fromParent ? 1 : 0);
    // For three children under the same parent, rows is 2: a request for 5 becomes 2, which moves
    // row 0 to the end but leaves row 2 where it is and returns false.
    row = std::clamp(row, 0, rows);
    if (toParent == fromParent && row == fromRow)
        return false;
    if (Parent() == nullptr)
        EndTyping();
    Run(new MoveStep(*this, text, Parent(), fromParent, fromRow, toParent, row));
    return true;
}

bool MenuDocument::SetActions(CMenuItemData* item, const std::vector<ActionPair>& actions,
                              const QString& text) {
    // The lists are compared in order, so rearranging the same actions counts as a change.
    if (item == nullptr || !InMenu(item) || item->actions == actions)
        return false;
    if (Parent() == nullptr)
        EndTyping();
    Run(new ActionsStep(*this, text, Parent(), item, item->actions, actions));
    return true;
}

}  // namespace xui::editor
