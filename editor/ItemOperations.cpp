// The editor's operations on the items of the open menu: adding a sub-item, inserting, copying
// and deleting an item, and the four moves. The tree's nodes follow the items, keeping their
// subtrees and expansion; each operation is one step of the menu's history.
#include <QTreeWidget>

#include "core/HostServices.h"
#include "editor/CDlgMenuEditor.h"
#include "editor/EditStep.h"
#include "editor/MenuTree.h"
#include "menudata/CMenuData.h"
#include "menudata/MenuXml.h"
#include "platform/Desktop.h"

namespace xui::editor {
namespace {

// An item would lie deeper than a menu file can hold and be read back.
constexpr const char* kTooDeepToAdd = "菜单层次太深,不能再添加下一级菜单项!";

void TellTooDeep(CDlgMenuEditor& editor) {
    platform::Desktop().ShowMessage(editor.Handle(), kTooDeepToAdd, kApplicationTitle,
                                    platform::MessageButtons::kOk, platform::MessageIcon::kWarning,
                                    platform::MessageAnswer::kOk);
}

// Puts `node` among the children of `parent` (the top level when null) at `index`.
void InsertNode(QTreeWidget* tree, QTreeWidgetItem* parent, int index, QTreeWidgetItem* node) {
    if (parent != nullptr)
        parent->insertChild(index, node);
    else
        tree->insertTopLevelItem(index, node);
}

// Puts `node` right after `sibling` under the same parent; at the end of the top level without
// a sibling.
void InsertNodeAfter(QTreeWidget* tree, QTreeWidgetItem* sibling, QTreeWidgetItem* node) {
    if (sibling == nullptr) {
        tree->addTopLevelItem(node);
        return;
    }
    QTreeWidgetItem* parent = sibling->parent();
    const int index =
        parent != nullptr ? parent->indexOfChild(sibling) : tree->indexOfTopLevelItem(sibling);
    InsertNode(tree, parent, index + 1, node);
}

}  // namespace

bool CDlgMenuEditor::ApplyPendingEdits() {
    EditStep step(*this, "修改菜单项");
    if (!ValidateAll())
        return false;
    if (FindCurrentItem() != nullptr)
        CommitItem(CommitGroup::kAll);
    return true;
}

void CDlgMenuEditor::SelectNew(QTreeWidgetItem* node) {
    SelectNode(node);
    ui.menuTree->scrollToItem(node);
    if (ui.menuTree->topLevelItemCount() > 0)
        EnablePanel(true);
}

void CDlgMenuEditor::AddSubItem() {
    if (currentMenu == nullptr)
        NewMenu();
    if (currentMenu == nullptr || currentMenu->root == nullptr || !ApplyPendingEdits())
        return;
    CMenuItemData* current = FindCurrentItem();
    CMenuItemData* parent = current != nullptr ? current : currentMenu->root.get();
    if (!CanAddLevelBelow(*parent)) {
        TellTooDeep(*this);
        return;
    }
    EditStep step(*this, "添加子菜单项");
    auto item = std::make_unique<CMenuItemData>();
    item->name = NextFreeName(&counters.newSubItem, kNewSubItemPrefix, [&](const std::string& n) {
        return currentMenu->ChildHasName(parent, n);
    });
    CMenuItemData* added = item.get();
    parent->AddChild(std::move(item));

    QTreeWidgetItem* selected = current != nullptr ? ui.menuTree->currentItem() : nullptr;
    auto* node = new MenuTreeNode(added);
    if (selected != nullptr) {
        selected->addChild(node);
        // The first sub-item also gives its parent the way back.
        if (current->EnsureReturnChild())
            selected->addChild(new MenuTreeNode(current->children.back().get()));
        selected->setExpanded(true);
    } else {
        ui.menuTree->addTopLevelItem(node);
    }
    SelectNew(node);
}

void CDlgMenuEditor::InsertItem() {
    if (currentMenu == nullptr)
        NewMenu();
    if (currentMenu == nullptr || currentMenu->root == nullptr || !ApplyPendingEdits())
        return;
    CMenuItemData* current = FindCurrentItem();
    CMenuItemData* parent = current != nullptr && current->parent != nullptr
                                ? current->parent
                                : currentMenu->root.get();
    if (!CanAddLevelBelow(*parent)) {
        TellTooDeep(*this);
        return;
    }
    EditStep step(*this, "插入菜单项");
    auto item = std::make_unique<CMenuItemData>();
    item->name = NextFreeName(&counters.newItem, kNewItemPrefix, [&](const std::string& n) {
        return currentMenu->ChildHasName(parent, n);
    });
    CMenuItemData* inserted = item.get();
    parent->AddChild(std::move(item), current);
    auto* node = new MenuTreeNode(inserted);
    InsertNodeAfter(ui.menuTree, current != nullptr ? ui.menuTree->currentItem() : nullptr, node);
    SelectNew(node);
}

void CDlgMenuEditor::CopyItem() {
    if (FindCurrentItem() == nullptr || !ApplyPendingEdits())
        return;
    CMenuItemData* current = FindCurrentItem();
    QTreeWidgetItem* selected = ui.menuTree->currentItem();
    if (current == nullptr || selected == nullptr)
        return;
    CMenuItemData* parent = current->parent != nullptr ? current->parent : currentMenu->root.get();
    auto copy = std::make_unique<CMenuItemData>();
    copy->DeepCopy(current, false);
    copy->name = CopyName(
        current->name, [&](const std::string& n) { return currentMenu->ChildHasName(parent, n); });
    if (!FitsBelow(*parent, *copy)) {
        TellTooDeep(*this);
        return;
    }
    EditStep step(*this, "复制菜单项");
    CMenuItemData* copied = copy.get();
    parent->AddChild(std::move(copy), current);
    currentMenu->RenumberAll();
    // The copy's nodes open and close as the original's do.
    auto* node = new MenuTreeNode(copied);
    AppendChildNodes(node, *copied);
    InsertNodeAfter(ui.menuTree, selected, node);
    ApplyExpansion(node, ExpansionOf(selected));
    SelectNew(node);
}

void CDlgMenuEditor::DeleteItem() {
    if (currentMenu == nullptr || currentMenu->root == nullptr)
        return;
    CMenuItemData* item = FindCurrentItem();
    QTreeWidgetItem* selected = ui.menuTree->currentItem();
    if (item == nullptr || selected == nullptr)
        return;
    // The panel's edits belong to the item that goes: they go with it.
    EditStep step(*this, "删除菜单项");
    {
        // The node goes first, while every node still holds a live item; the tree then selects
        // a neighbour, which the panel shows.
        const bool saved = rebuildingTree;
        rebuildingTree = true;
        delete selected;
        rebuildingTree = saved;
    }
    currentMenu->root->RemoveItem(item);
    if (ui.menuTree->topLevelItemCount() == 0) {
        EnablePanel(false);
        FillActionReport(nullptr);
    }
}

void CDlgMenuEditor::MoveItem(EditorCommand move) {
    CMenuItemData* item = FindCurrentItem();
    if (item == nullptr || !ApplyPendingEdits())
        return;
    item = FindCurrentItem();
    QTreeWidgetItem* node = ui.menuTree->currentItem();
    if (item == nullptr || node == nullptr)
        return;
    EditStep step(*this, "移动菜单项");
    bool moved = false;
    switch (move) {
        case EditorCommand::kMoveUp:
            moved = item->MoveUp();
            break;
        case EditorCommand::kMoveDown:
            moved = item->MoveDown();
            break;
        case EditorCommand::kMoveTop:
            moved = item->MoveFirst();
            break;
        case EditorCommand::kMoveBottom:
            moved = item->MoveLast();
            break;
        default:
            break;
    }
    QTreeWidgetItem* parentNode = node->parent();
    const int from = parentNode != nullptr ? parentNode->indexOfChild(node)
                                           : ui.menuTree->indexOfTopLevelItem(node);
    const int to = item->IndexInParent();
    if (!moved || from == to)
        return;
    // The node goes to the item's new place with its subtree, opened and closed as it was.
    const std::vector<bool> expanded = ExpansionOf(node);
    const bool saved = rebuildingTree;
    rebuildingTree = true;
    if (parentNode != nullptr)
        parentNode->takeChild(from);
    else
        ui.menuTree->takeTopLevelItem(from);
    InsertNode(ui.menuTree, parentNode, to, node);
    ApplyExpansion(node, expanded);
    SelectNode(node);
    rebuildingTree = saved;
    ui.menuTree->scrollToItem(node);
}

}  // namespace xui::editor
