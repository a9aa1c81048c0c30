#pragma once
#include <functional>
#include <vector>

#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>

#include "editor/MenuDocument.h"
#include "editor/MenuTree.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace xui::editor {

class GuardedSelection;

// The menu tree of the editor: shows the document's items as nodes, follows its changes node
// by node (a name, items put in, taken out or moved) and its current item, and makes the node
// the user selects the document's current item. Before the selection moves it asks the check
// the window gives it (the panel's edits applied); a selection the document moves itself (undo,
// redo, a removal) asks nothing.
class MenuTreePane : public QObject, public DocumentView {
    Q_OBJECT

public:
    // Asked before the user's selection moves; false keeps it where it is.
    using LeaveCheck = std::function<bool()>;

    MenuTreePane(MenuDocument& document, QTreeWidget* tree, QObject* parent = nullptr);
    ~MenuTreePane() override;

    void SetLeaveCheck(LeaveCheck check) { leaveCheck_ = std::move(check); }

    // Empties the tree and shows every item of the document's menu, every node expanded.
    void ShowMenu();
    // Selects `node` (null: nothing) as a click would, the check asked; false when it refused.
    bool SelectNode(QTreeWidgetItem* node);
    // The node of an item (null for none) and the item's selection as a click would make it.
    QTreeWidgetItem* NodeOf(const CMenuItemData* item) const;
    QTreeWidgetItem* SelectItem(const CMenuItemData* item);
    // Shows the current node in the view.
    void ScrollToCurrent();
    // Opens the current node's name for editing in place (the editor's objectName is
    // kNameEditorName); false without a current node. What is typed comes back as nameEdited,
    // once the editing has ended; the node shows the item's own name until the document
    // renames the item.
    bool EditName();
    static constexpr const char* kNameEditorName = "menuTreeNameEditor";

    // DocumentView
    std::vector<bool> ExpansionBelow(const CMenuItemData& item) const override;
    void RestoreExpansion(const CMenuItemData& item, const std::vector<bool>& open) override;

signals:
    // The name typed in place for `item`.
    void nameEdited(xui::CMenuItemData* item, const QString& text);

private:
    bool MayLeave();
    void NodeEdited(QTreeWidgetItem* node, int column);
    void NameEditorClosed();
    void NodeSelected(QTreeWidgetItem* node);
    void CurrentChanged(CMenuItemData* item);
    void ItemChanged(CMenuItemData* item, ItemFieldSet fields);
    void ItemsInserted(CMenuItemData* parent, int row, int count);
    void ItemsAboutToBeRemoved(CMenuItemData* parent, int row, int count);
    void ItemMoved(CMenuItemData* item, CMenuItemData* fromParent, int fromRow,
                   CMenuItemData* toParent, int toRow);
    // The node below which the children of `parent` are shown (null: the top level).
    QTreeWidgetItem* ParentNode(const CMenuItemData* parent) const;
    void InsertNode(QTreeWidgetItem* parentNode, int row, QTreeWidgetItem* node);
    QTreeWidgetItem* TakeNode(QTreeWidgetItem* parentNode, int row);
    void Unindex(const CMenuItemData& item);

    MenuDocument& document_;
    QTreeWidget* tree_;
    QPointer<GuardedSelection> selection_;
    LeaveCheck leaveCheck_;
    NodeIndex nodes_;
    // Set while the pane moves the selection itself: nothing is asked.
    bool following_ = false;
    // Set while a node is moved: the selection passing over a neighbour is not the user's.
    bool holding_ = false;
    // The node whose name is edited in place, until its text comes back / until the editor
    // closes.
    QPersistentModelIndex renaming_;
    QPersistentModelIndex editable_;
};

}  // namespace xui::editor
