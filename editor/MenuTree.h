#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include <QTreeWidgetItem>

class QTreeWidget;

namespace xui {
class CMenuItemData;
}

// The editor's tree of a menu's items: each node shows one item and holds it, so siblings of
// one name stay apart; the path of names from the top level still finds a node for an item.
namespace xui::editor {

// A node of the tree and the item it shows (owned by the menu).
class MenuTreeNode : public QTreeWidgetItem {
public:
    static constexpr int kNodeType = QTreeWidgetItem::UserType + 1;
    explicit MenuTreeNode(CMenuItemData* item);

    CMenuItemData* const item;
};

// The node of each item shown, for finding a node without walking the tree.
using NodeIndex = std::unordered_map<const CMenuItemData*, MenuTreeNode*>;

// The item a node shows; null for no node and for a node of another kind.
CMenuItemData* ItemOfNode(const QTreeWidgetItem* node);
// Empties the tree, then shows every item below `root` (not the root itself), children in list
// order, every node expanded. Each node made goes into `index` when one is given.
void FillTree(QTreeWidget* tree, const CMenuItemData& root, NodeIndex* index = nullptr);
// Opens `node` and every node below it that has children (leaves stay as they are).
void ExpandBranches(QTreeWidgetItem* node);
// Appends the nodes of `item`'s children (and theirs) below `node`, in list order.
void AppendChildNodes(QTreeWidgetItem* node, const CMenuItemData& item, NodeIndex* index = nullptr);
// The node of `item` and of everything below it, not yet in a tree.
MenuTreeNode* MakeNodes(CMenuItemData* item, NodeIndex* index = nullptr);
// The texts of the node and of each ancestor up to the top level, the node's own first.
std::vector<std::string> PathOfNode(const QTreeWidgetItem* node);
// The node of `item` below the menu root `root`: the tree is walked from the top level along
// the names from the root down to the item, each level taking the node of that very item, else
// the first sibling of that name. Null when a name is not found or the item is not below root.
QTreeWidgetItem* FindNode(QTreeWidget* tree, const CMenuItemData* root, const CMenuItemData* item);

// Whether each node below `node` (the node itself first) is expanded, in pre-order; and back,
// for a subtree of the same shape (extra nodes or flags are left alone).
std::vector<bool> ExpansionOf(const QTreeWidgetItem* node);
void ApplyExpansion(QTreeWidgetItem* node, const std::vector<bool>& expanded);
// The same for every node of the tree, top level first.
std::vector<bool> ExpansionOf(const QTreeWidget* tree);
void ApplyExpansion(QTreeWidget* tree, const std::vector<bool>& expanded);
// The positions among siblings from the top level down to `node`; empty for none.
std::vector<int> PositionOf(const QTreeWidgetItem* node);
// The node at those positions; null when there is none (or for no positions).
QTreeWidgetItem* NodeAt(const QTreeWidget* tree, const std::vector<int>& positions);

}  // namespace xui::editor
