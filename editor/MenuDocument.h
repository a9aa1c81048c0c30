#pragma once
#include <memory>
#include <string>
#include <vector>

#include <QObject>
#include <QString>
#include <QUndoStack>

#include "editor/ItemFields.h"
#include "editor/NameCounters.h"
#include "menudata/ActionPair.h"

namespace xui {
class CMenuData;
class CMenuItemData;
}  // namespace xui

namespace xui::editor {

class DocumentStep;
class FieldsStep;
class GroupStep;

// What the document asks of whoever shows the tree: which nodes of an item's subtree are open,
// so that a step that takes a subtree away and puts it back opens it as it was. Plain calls, so
// the document needs no widget.
class DocumentView {
public:
    virtual ~DocumentView() = default;
    // Whether each node of the item's subtree (the item first, then pre-order) is expanded.
    virtual std::vector<bool> ExpansionBelow(const CMenuItemData& item) const = 0;
    // The same flags back onto the item's subtree.
    virtual void RestoreExpansion(const CMenuItemData& item, const std::vector<bool>& open) = 0;
};

// The menu open in the editor: the menu, the current item, the undo stack of its changes, the
// made-up names' counters and the preview flags. Every change of the menu goes through one of
// the calls below as one step of the stack; each step holds only what it changes (a field
// edit its old and new values, a move its from and to, a removal the removed subtree), so that
// undo and redo cost what the change costs, whatever the menu's size. The signals tell exactly
// what changed, so the panes (and a preview) follow without reading the whole menu.
//
// Items are never copied by undo or redo: a removed subtree is kept by its step and put back
// as the same objects, so an item pointer stays the item for as long as any step can reach it.
class MenuDocument : public QObject {
    Q_OBJECT

public:
    // Merge keys of steps that run together into one (QUndoCommand::id): consecutive steps of
    // one key on one item become one until EndMerging or any other step.
    enum MergeKey : int {
        kNoMerge = 0,
        kMergeOffset = 1,  // the button dragged or nudged on the screen
    };
    // The text of the offset step.
    static constexpr const char* kMoveButtonText = "移动按钮";
    // The entries the stack keeps; the oldest go first.
    static constexpr int kMostSteps = 100;

    explicit MenuDocument(QObject* parent = nullptr);
    ~MenuDocument() override;
    MenuDocument(const MenuDocument&) = delete;
    MenuDocument& operator=(const MenuDocument&) = delete;

    // --- the open menu ---

    CMenuData* Menu() const { return menu_; }
    // The menu's root item; null without a menu.
    CMenuItemData* Root() const;
    // Makes `menu` (may be null) the open menu with no current item and a fresh history.
    void Open(CMenuData* menu);
    // True when `item` is the root or lies below it (walks up the parents).
    bool InMenu(const CMenuItemData* item) const;

    // The current item (null for none); setting it tells currentItemChanged when it changes.
    CMenuItemData* Current() const { return current_; }
    void SetCurrent(CMenuItemData* item);

    NameCounters& Counters() { return counters_; }
    bool Previewed() const { return previewed_; }
    void SetPreviewed(bool on) { previewed_ = on; }
    bool UnsavedPreview() const { return unsavedPreview_; }
    void SetUnsavedPreview(bool on) { unsavedPreview_ = on; }

    // --- the history ---

    QUndoStack& Stack() { return stack_; }
    const QUndoStack& Stack() const { return stack_; }
    // Whether the menu is as it was when last marked clean (opened, written).
    bool IsClean() const { return stack_.isClean(); }
    void MarkClean() { stack_.setClean(); }
    // Forgets every entry, an open typing step and an open step (which then makes no entry).
    void Fresh();
    // Takes back the last entry / does it again; an open typing step is ended first.
    void Undo();
    void Redo();
    // True while an entry is taken back or done again.
    bool Restoring() const { return restoring_ > 0; }
    // Steps between these two calls are one entry named `text` (nested calls belong to the
    // outermost); an entry without a change is dropped.
    void BeginStep(const QString& text);
    void EndStep();
    // The tree's view, asked for the expansion of subtrees that steps take away.
    void SetView(DocumentView* view) { view_ = view; }
    DocumentView* View() const { return view_; }

    // --- changes, each one step ---

    // Renames the menu (the root's name); false when nothing changed or there is no menu.
    bool RenameMenu(const std::string& name, const QString& text = QStringLiteral("修改菜单名称"));
    // Gives the item these fields; false when nothing changed. A merge key other than kNoMerge
    // merges the step into the last one of the same key and item.
    bool SetFields(CMenuItemData* item, const ItemFields& fields, const QString& text,
                   int merge = kNoMerge);
    // SetFields of the offsets alone, merged as the button is dragged or nudged.
    bool SetOffset(CMenuItemData* item, int32_t x, int32_t y,
                   const QString& text = QString::fromUtf8(kMoveButtonText));
    // Ends the run of merging steps: the next one is an entry of its own.
    void EndMerging();
    // Typing into a field of the panel: the item takes the fields at once, and everything typed
    // into `field` is one entry when the typing ends (another field typed into, EndTyping, any
    // other step, undo or redo). Inside BeginStep it belongs to that step.
    void TypeFields(const void* field, CMenuItemData* item, const ItemFields& fields,
                    const QString& text);
    void EndTyping();
    bool Typing() const { return typing_ != nullptr; }
    // Puts `item` (with its subtree) among the children of `parent` at `row` (the end when out
    // of range); `open` is the expansion its nodes get. The item put in, or null.
    CMenuItemData* InsertItem(CMenuItemData* parent, int row, std::unique_ptr<CMenuItemData> item,
                              const QString& text, const std::vector<bool>& open = {});
    // Appends a "返回上级" child to `item` unless a child holds the return action; the child
    // added or null.
    CMenuItemData* EnsureReturnChild(CMenuItemData* item, const QString& text);
    // Takes `item` and its subtree out of the menu (kept by the step for undo).
    bool RemoveItem(CMenuItemData* item, const QString& text);
    // Moves `item` to `row` among the children of `toParent` (the row counted after it left its
    // place); false when it would not move or would go below itself.
    bool MoveItem(CMenuItemData* item, CMenuItemData* toParent, int row, const QString& text);
    // Gives the item these actions; false when nothing changed.
    bool SetActions(CMenuItemData* item, const std::vector<ActionPair>& actions,
                    const QString& text);

signals:
    // Another menu (or none) is open: everything shown of the last one is stale.
    void menuOpened(xui::CMenuData* menu);
    // The menu's name changed.
    void menuRenamed(const std::string& name);
    // Fields of an item changed (`fields`: which ones).
    void itemChanged(xui::CMenuItemData* item, xui::editor::ItemFieldSet fields);
    // `count` items are now children of `parent` from `row` on.
    void itemsInserted(xui::CMenuItemData* parent, int row, int count);
    // The children of `parent` from `row` are about to go (they are still there) / have gone.
    void itemsAboutToBeRemoved(xui::CMenuItemData* parent, int row, int count);
    void itemsRemoved(xui::CMenuItemData* parent, int row, int count);
    // `item` went from row `fromRow` of `fromParent` to row `toRow` of `toParent`.
    void itemMoved(xui::CMenuItemData* item, xui::CMenuItemData* fromParent, int fromRow,
                   xui::CMenuItemData* toParent, int toRow);
    // The item's actions changed.
    void actionsChanged(xui::CMenuItemData* item);
    // The current item changed.
    void currentItemChanged(xui::CMenuItemData* current, xui::CMenuItemData* previous);
    // The menu became clean or stopped being so.
    void cleanChanged(bool clean);

private:
    friend class DocumentStep;
    friend class FieldsStep;
    friend class GroupStep;
    friend class RenameStep;
    friend class InsertStep;
    friend class RemoveStep;
    friend class MoveStep;
    friend class ActionsStep;

    // Does a step just made and records it: into the open group, else onto the stack.
    void Run(DocumentStep* step);
    // The group new steps belong to, or null.
    QUndoCommand* Parent() const;
    // The current item after a step was taken back or done again (null: none, or gone).
    void SelectRestored(CMenuItemData* item);
    // The changes themselves, with their signals.
    void WriteItemFields(CMenuItemData* item, const ItemFields& fields);
    void PutItem(CMenuItemData* parent, int row, std::unique_ptr<CMenuItemData> item);
    std::unique_ptr<CMenuItemData> TakeItem(CMenuItemData* parent, int row);
    void PlaceItem(CMenuItemData* fromParent, int fromRow, CMenuItemData* toParent, int toRow);

    CMenuData* menu_ = nullptr;
    CMenuItemData* current_ = nullptr;
    NameCounters counters_;
    bool previewed_ = false;
    bool unsavedPreview_ = false;
    QUndoStack stack_;
    DocumentView* view_ = nullptr;
    // The open step of BeginStep, how deep it is nested and whether a fresh history voided it.
    GroupStep* group_ = nullptr;
    int depth_ = 0;
    bool groupVoid_ = false;
    // The typing step not yet recorded and its field.
    FieldsStep* typing_ = nullptr;
    const void* typingField_ = nullptr;
    // The run merging steps belong to; any other step starts a new one.
    int mergeRun_ = 0;
    int restoring_ = 0;
};

// A step for the length of a scope (MenuDocument::BeginStep / EndStep):
//
//     StepScope step(document, "删除动作");
//     document.SetActions(item, actions, ...);
class StepScope {
public:
    StepScope(MenuDocument& document, const char* text) : document_(document) {
        document_.BeginStep(QString::fromUtf8(text));
    }
    ~StepScope() { document_.EndStep(); }
    StepScope(const StepScope&) = delete;
    StepScope& operator=(const StepScope&) = delete;

private:
    MenuDocument& document_;
};

}  // namespace xui::editor
