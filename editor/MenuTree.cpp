#include "editor/MenuTree.h"

#include <QTreeWidget>

#include "menudata/CMenuItemData.h"

namespace xui::editor {

MenuTreeNode::MenuTreeNode(CMenuItemData* shown)
    : QTreeWidgetItem(QStringList(QString::fromStdString(shown->name)), kNodeType), item(shown) {}

CMenuItemData* ItemOfNode(const QTreeWidgetItem* node) {
    if (node == nullptr || node->type() != MenuTreeNode::kNodeType)
        return nullptr;
    return static_cast<const MenuTreeNode*>(node)->item;
}

void AppendChildNodes(QTreeWidgetItem* node, const CMenuItemData& item) {
    QList<QTreeWidgetItem*> children;
    children.reserve(qsizetype(item.children.size()));
    for (const auto& child : item.children) {
        if (child == nullptr)
            continue;
        auto* childNode = new MenuTreeNode(child.get());
        AppendChildNodes(childNode, *child);
        children.append(childNode);
    }
    node->addChildren(children);
}

void FillTree(QTreeWidget* tree, const CMenuItemData& root) {
    tree->clear();
    // The nodes are built apart from the tree and handed over at once, then expanded at once:
    // inserting and expanding node by node makes the view lay itself out again every time.
    QList<QTreeWidgetItem*> topLevel;
    topLevel.reserve(qsizetype(root.children.size()));
    for (const auto& child : root.children) {
        if (child == nullptr)
            continue;
        auto* node = new MenuTreeNode(child.get());
        AppendChildNodes(node, *child);
        topLevel.append(node);
    }
    tree->addTopLevelItems(topLevel);
    tree->expandAll();
}

std::vector<std::string> PathOfNode(const QTreeWidgetItem* node) {
    std::vector<std::string> names;
    for (; node != nullptr; node = node->parent())
        names.push_back(node->text(0).toStdString());
    return names;
}

QTreeWidgetItem* FindNode(QTreeWidget* tree, const CMenuItemData* root, const CMenuItemData* item) {
    if (tree == nullptr || item == nullptr || item == root)
        return nullptr;
    // The items from the top level down to `item`.
    std::vector<const CMenuItemData*> chain;
    for (const CMenuItemData* up = item; up != root; up = up->parent) {
        if (up == nullptr)
            return nullptr;
        chain.push_back(up);
    }
    QTreeWidgetItem* found = nullptr;
    for (auto step = chain.rbegin(); step != chain.rend(); ++step) {
        const QString name = QString::fromStdString((*step)->name);
        const int count = found == nullptr ? tree->topLevelItemCount() : found->childCount();
        QTreeWidgetItem* byName = nullptr;
        QTreeWidgetItem* byItem = nullptr;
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

}  // namespace xui::editor
