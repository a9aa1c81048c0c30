/*
 * Builds tree nodes from menu items and maps nodes back to items, names, expansion flags and row
 * positions. FillTree and AppendChildNodes both go through MakeNodes, which recurses through
 * AppendChildNodes and fills the optional index on the way. Nodes hold bare item pointers, so an
 * item must outlive the use of its node. Expansion is a flat pre-order list with no depth marks,
 * so saving and restoring have to visit nodes in the same order.
 */
#include "editor/MenuTree.h"

#include <QTreeWidget>

#include "menudata/CMenuItemData.h"

namespace xui::editor {

// The name is read at once, so `shown` must not be null.
MenuTreeNode::MenuTreeNode(CMenuItemData* shown)
    : QTreeWidgetItem(QStringList(QString::fromStdString(shown->name)), kNodeType), item(shown) {}

CMenuItemData* ItemOfNode(const QTreeWidgetItem* node) {
    // The type test is what makes the downcast below valid: only MenuTreeNode is built with
    // kNodeType.
    if (node == nullptr || node->type() != MenuTreeNode::kNodeType)
        return nullptr;
    return static_cast<const MenuTreeNode*>(node)->item;
}

MenuTreeNode* MakeNodes(CMenuItemData* item, NodeIndex* index) {
    auto* node = new MenuTreeNode(item);
    // Recorded before the recursion; an item already in the index gets its entry replaced.
    if (index != nullptr)
        (*index)[item] = node;
    // The whole subtree is built while the node is still detached, so a view sees it arrive in one
    // insertion.
    AppendChildNodes(node, *item, index);
    return node;
}

void AppendChildNodes(QTreeWidgetItem* node, const CMenuItemData& item, NodeIndex* index) {
    if (item.children.empty())
        return;
    QList<QTreeWidgetItem*> children;
    children.reserve(qsizetype(item.children.size()));
    for (const auto& child : item.children) {
        // A null child gets no node, so node rows equal list rows only while the list holds no
        // nulls.
        if (child != nullptr)
            children.append(MakeNodes(child.get(), index));
    }
    node->addChildren(children);
}

// Needs a node already in a tree: Qt ignores setExpanded on a detached item.
void ExpandBranches(QTreeWidgetItem* node) {
    if (node->childCount() == 0)
        return;
    node->setExpanded(true);
    for (int i = 0; i < node->childCount(); ++i)
        ExpandBranches(node->child(i));
}

void FillTree(QTreeWidget* tree, const CMenuItemData& root, NodeIndex* index) {
    tree->clear();
    // The nodes are built apart from the tree and handed over at once, then expanded at once:
    // inserting and expanding node by node makes the view lay itself out again every time.
    QList<QTreeWidgetItem*> topLevel;
    topLevel.reserve(qsizetype(root.children.size()));
    // Clearing the tree deleted the nodes the old entries point to, so they go before MakeNodes
    // adds new ones.
    if (index != nullptr)
        index->clear();
    for (const auto& child : root.children) {
        if (child != nullptr)
            topLevel.append(MakeNodes(child.get(), index));
    }
    tree->addTopLevelItems(topLevel);
    // Only nodes with children are opened: the view keeps a persistent index for each open
    // node, which every later insertion or removal of a row walks, so opening the leaves too (as
    // QTreeView::expandAll does) would make each such change cost the whole tree. The view lays
    // itself out once afterwards.
    for (QTreeWidgetItem* node : topLevel)
        ExpandBranches(node);
}

std::vector<std::string> PathOfNode(const QTreeWidgetItem* node) {
    std::vector<std::string> names;
    for (; node != nullptr; node = node->parent())
        names.push_back(node->text(0).toStdString());
    return names;
}

QTreeWidgetItem* FindNode(QTreeWidget* tree, const CMenuItemData* root, const CMenuItemData* item) {
    // The root itself is never shown, so it has no node to find.
    if (tree == nullptr || item == nullptr || item == root)
        return nullptr;
    // The items from the top level down to `item`.
    std::vector<const CMenuItemData*> chain;
    // Climbs by parent links, leaving the deepest item first; running out of parents before
    // meeting the root means the item lies elsewhere.
    for (const CMenuItemData* up = item; up != root; up = up->parent) {
        if (up == nullptr)
            return nullptr;
        chain.push_back(up);
    }
    // Null stands for the top level until the first step has matched.
    QTreeWidgetItem* found = nullptr;
    for (auto step = chain.rbegin(); step != chain.rend(); ++step) {
        const QString name = QString::fromStdString((*step)->name);
        const int count = found == nullptr ? tree->topLevelItemCount() : found->childCount();
        QTreeWidgetItem* byName = nullptr;
        QTreeWidgetItem* byItem = nullptr;
        // A name match does not end the scan, since a later sibling may show the very item. With
        // two siblings called "A" and the second one wanted, byName holds the first but byItem
        // finds the second and wins.
        for (int i = 0; i < count && byItem == nullptr; ++i) {
            QTreeWidgetItem* node = found == nullptr ? tree->topLevelItem(i) : found->child(i);
            if (ItemOfNode(node) == *step)
                byItem = node;
            else if (byName == nullptr && node->text(0) == name)
                byName = node;
        }
        found = byItem != nullptr ? byItem : byName;
        if (found == nullptr)
            return nullptr;
    }
    return found;
}

namespace {

// Parent first, then children in row order: an open node with a closed and then an open child
// gives true, false, true.
void CollectExpansion(const QTreeWidgetItem* node, std::vector<bool>* expanded) {
    expanded->push_back(node->isExpanded());
    for (int i = 0; i < node->childCount(); ++i)
        CollectExpansion(node->child(i), expanded);
}

// `at` is one cursor shared by the whole recursion; each node visited takes exactly one flag,
// leaves included, which keeps later nodes aligned.
void SetExpansion(QTreeWidgetItem* node, const std::vector<bool>& expanded, std::size_t* at) {
    if (*at >= expanded.size())
        return;
    const bool open = expanded[(*at)++];
    if (node->isExpanded() != open)
        node->setExpanded(open);
    for (int i = 0; i < node->childCount(); ++i)
        SetExpansion(node->child(i), expanded, at);
}

}  // namespace

std::vector<bool> ExpansionOf(const QTreeWidgetItem* node) {
    std::vector<bool> expanded;
    if (node != nullptr)
        CollectExpansion(node, &expanded);
    return expanded;
}

void ApplyExpansion(QTreeWidgetItem* node, const std::vector<bool>& expanded) {
    std::size_t at = 0;
    if (node != nullptr)
        SetExpansion(node, expanded, &at);
}

std::vector<bool> ExpansionOf(const QTreeWidget* tree) {
    std::vector<bool> expanded;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        CollectExpansion(tree->topLevelItem(i), &expanded);
    return expanded;
}

void ApplyExpansion(QTreeWidget* tree, const std::vector<bool>& expanded) {
    // The cursor runs on across top-level nodes: if the first subtree has 3 nodes, the second
    // starts at flag 3.
    std::size_t at = 0;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        SetExpansion(tree->topLevelItem(i), expanded, &at);
}

std::vector<int> PositionOf(const QTreeWidgetItem* node) {
    std::vector<int> positions;
    for (; node != nullptr; node = node->parent()) {
        const QTreeWidgetItem* parent = node->parent();
        const QTreeWidget* tree = node->treeWidget();
        // The lookups take non-const nodes but change nothing.
        auto* self = const_cast<QTreeWidgetItem*>(node);
        // The top node of a detached subtree has neither parent nor tree and adds no position.
        if (parent != nullptr)
            positions.push_back(parent->indexOfChild(self));
        else if (tree != nullptr)
            positions.push_back(tree->indexOfTopLevelItem(self));
    }
    // Collected from the node upwards, so reversed here: the third child of the second top-level
    // node pushes 2, then 1, and returns {1, 2}.
    return {positions.rbegin(), positions.rend()};
}

QTreeWidgetItem* NodeAt(const QTreeWidget* tree, const std::vector<int>& positions) {
    QTreeWidgetItem* node = nullptr;
    for (const int at : positions) {
        const int count = node == nullptr ? tree->topLevelItemCount() : node->childCount();
        // Positions may come from an earlier shape of the tree, so each is checked against the
        // present level.
        if (at < 0 || at >= count)
            return nullptr;
        node = node == nullptr ? tree->topLevelItem(at) : node->child(at);
    }
    return node;
}

}  // namespace xui::editor
