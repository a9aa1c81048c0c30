#pragma once
#include <string>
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

// The item a node shows; null for no node and for a node of another kind.
CMenuItemData* ItemOfNode(const QTreeWidgetItem* node);
// Empties the tree, then shows every item below `root` (not the root itself), children in list
// order, every node expanded.
void FillTree(QTreeWidget* tree, const CMenuItemData& root);
// Appends the nodes of `item`'s children (and theirs) below `node`, in list order.
void AppendChildNodes(QTreeWidgetItem* node, const CMenuItemData& item);
// The texts of the node and of each ancestor up to the top level, the node's own first.
std::vector<std::string> PathOfNode(const QTreeWidgetItem* node);
// The node of `item` below the menu root `root`: the tree is walked from the top level along
// the names from the root down to the item, each level taking the node of that very item, else
// the first sibling of that name. Null when a name is not found or the item is not below root.
QTreeWidgetItem* FindNode(QTreeWidget* tree, const CMenuItemData* root, const CMenuItemData* item);

}  // namespace xui::editor
