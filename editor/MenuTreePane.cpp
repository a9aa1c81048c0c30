#include "editor/MenuTreePane.h"

#include <QAbstractItemDelegate>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>
#include <QTreeWidget>

#include "editor/GuardedSelection.h"
#include "menudata/CMenuData.h"

namespace xui::editor {
namespace {}  // namespace

MenuTreePane::MenuTreePane(MenuDocument& document, QTreeWidget* tree, QObject* parent)
    : QObject(parent), document_(document), tree_(tree) {
    // The tree's selection asks the check before it moves. (A tree widget tells of changes of
    // its own first selection model only, so the pane listens to this one.)
    selection_ = new GuardedSelection(tree_->model(), tree_,
                                      [this](const QModelIndex&) { return MayLeave(); });
    tree_->setSelectionModel(selection_);
    connect(selection_, &QItemSelectionModel::currentChanged, this,
            [this] { NodeSelected(tree_->currentItem()); });
    connect(&document_, &MenuDocument::menuOpened, this, &MenuTreePane::ShowMenu);
    connect(&document_, &MenuDocument::currentItemChanged, this, &MenuTreePane::CurrentChanged);
    connect(&document_, &MenuDocument::itemChanged, this, &MenuTreePane::ItemChanged);
    connect(&document_, &MenuDocument::itemsInserted, this, &MenuTreePane::ItemsInserted);
    connect(&document_, &MenuDocument::itemsAboutToBeRemoved, this,
            &MenuTreePane::ItemsAboutToBeRemoved);
    connect(&document_, &MenuDocument::itemMoved, this, &MenuTreePane::ItemMoved);
    connect(tree_, &QTreeWidget::itemChanged, this, &MenuTreePane::NodeEdited);
    connect(tree_->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            &MenuTreePane::NameEditorClosed);
    document_.SetView(this);
}

MenuTreePane::~MenuTreePane() {
    // The tree may outlive the pane.
    if (selection_ != nullptr)
        selection_->SetGuard(nullptr);
    if (document_.View() == this)
        document_.SetView(nullptr);
}

void MenuTreePane::ShowMenu() {
    // Emptying the tree moves no selection through the check: the nodes simply go.
    if (const CMenuItemData* root = document_.Root()) {
        FillTree(tree_, *root, &nodes_);
    } else {
        tree_->clear();
        nodes_.clear();
    }
    document_.SetCurrent(nullptr);
}

bool MenuTreePane::MayLeave() {
    // The pane moving nodes or following the document asks nothing.
    if (following_ || holding_)
        return true;
    return !leaveCheck_ || leaveCheck_();
}

bool MenuTreePane::SelectNode(QTreeWidgetItem* node) {
    if (tree_->currentItem() != node)
        tree_->setCurrentItem(node);
    return tree_->currentItem() == node;
}

QTreeWidgetItem* MenuTreePane::NodeOf(const CMenuItemData* item) const {
    const auto found = nodes_.find(item);
    return found != nodes_.end() ? found->second : nullptr;
}

QTreeWidgetItem* MenuTreePane::SelectItem(const CMenuItemData* item) {
    QTreeWidgetItem* node = NodeOf(item);
    if (node != nullptr)
        SelectNode(node);
    return node;
}

void MenuTreePane::ScrollToCurrent() {
    if (QTreeWidgetItem* node = tree_->currentItem())
        tree_->scrollToItem(node);
}

bool MenuTreePane::EditName() {
    QTreeWidgetItem* node = tree_->currentItem();
    if (node == nullptr || ItemOfNode(node) == nullptr)
        return false;
    // Only the node being renamed is editable, and only for as long as its editor is open.
    renaming_ = QPersistentModelIndex();
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    renaming_ = editable_ = QPersistentModelIndex(tree_->indexFromItem(node));
    tree_->scrollToItem(node);
    tree_->editItem(node, 0);
    for (QLineEdit* editor : tree_->viewport()->findChildren<QLineEdit*>())
        editor->setObjectName(QString::fromLatin1(kNameEditorName));
    return true;
}

void MenuTreePane::NodeEdited(QTreeWidgetItem* node, int column) {
    if (column != 0 || !renaming_.isValid() || tree_->itemFromIndex(renaming_) != node)
        return;
    renaming_ = QPersistentModelIndex();
    CMenuItemData* item = ItemOfNode(node);
    if (item == nullptr)
        return;
    const QString text = node->text(0);
    // The node shows what the item is called until the document renames it.
    node->setText(0, QString::fromStdString(item->name));
    // Told once the editor has closed, so a message can be shown.
    const QPersistentModelIndex at(tree_->indexFromItem(node));
    QTimer::singleShot(0, this, [this, at, text] {
        if (CMenuItemData* edited = at.isValid() ? ItemOfNode(tree_->itemFromIndex(at)) : nullptr)
            emit nameEdited(edited, text);
    });
}

void MenuTreePane::NameEditorClosed() {
    renaming_ = QPersistentModelIndex();
    QTreeWidgetItem* node = editable_.isValid() ? tree_->itemFromIndex(editable_) : nullptr;
    editable_ = QPersistentModelIndex();
    if (node != nullptr)
        node->setFlags(node->flags() & ~Qt::ItemIsEditable);
}

void MenuTreePane::NodeSelected(QTreeWidgetItem* node) {
    if (following_ || holding_)
        return;
    document_.SetCurrent(ItemOfNode(node));
}

void MenuTreePane::CurrentChanged(CMenuItemData* item) {
    QTreeWidgetItem* node = NodeOf(item);
    if (tree_->currentItem() != node) {
        following_ = true;
        tree_->setCurrentItem(node);
        following_ = false;
    }
}

void MenuTreePane::ItemChanged(CMenuItemData* item, ItemFieldSet fields) {
    if ((fields & kFieldName) == 0)
        return;
    if (QTreeWidgetItem* node = NodeOf(item))
        node->setText(0, QString::fromStdString(item->name));
}

QTreeWidgetItem* MenuTreePane::ParentNode(const CMenuItemData* parent) const {
    return parent == document_.Root() ? nullptr : NodeOf(parent);
}

void MenuTreePane::InsertNode(QTreeWidgetItem* parentNode, int row, QTreeWidgetItem* node) {
    if (parentNode != nullptr)
        parentNode->insertChild(row, node);
    else
        tree_->insertTopLevelItem(row, node);
}

QTreeWidgetItem* MenuTreePane::TakeNode(QTreeWidgetItem* parentNode, int row) {
    return parentNode != nullptr ? parentNode->takeChild(row) : tree_->takeTopLevelItem(row);
}

void MenuTreePane::Unindex(const CMenuItemData& item) {
    nodes_.erase(&item);
    for (const auto& child : item.children) {
        if (child != nullptr)
            Unindex(*child);
    }
}

void MenuTreePane::ItemsInserted(CMenuItemData* parent, int row, int count) {
    QTreeWidgetItem* parentNode = ParentNode(parent);
    if (parentNode == nullptr && parent != document_.Root())
        return;
    for (int i = row; i < row + count; ++i) {
        MenuTreeNode* node = MakeNodes(parent->children[std::size_t(i)].get(), &nodes_);
        InsertNode(parentNode, i, node);
        // Shown as a freshly opened menu shows it, below an opened parent.
        ExpandBranches(node);
    }
    if (parentNode != nullptr && !parentNode->isExpanded())
        parentNode->setExpanded(true);
}

void MenuTreePane::ItemsAboutToBeRemoved(CMenuItemData* parent, int row, int count) {
    QTreeWidgetItem* parentNode = ParentNode(parent);
    if (parentNode == nullptr && parent != document_.Root())
        return;
    // The nodes go while every node still holds a live item; the tree then selects a
    // neighbour, which becomes the current item without any check.
    for (int i = row + count - 1; i >= row; --i) {
        Unindex(*parent->children[std::size_t(i)]);
        QTreeWidgetItem* node =
            parentNode != nullptr ? parentNode->child(i) : tree_->topLevelItem(i);
        const bool saved = following_;
        following_ = true;
        delete node;
        following_ = saved;
        NodeSelected(tree_->currentItem());
    }
    // A node left without children is shown as a leaf is: closed.
    if (parentNode != nullptr && parentNode->childCount() == 0)
        parentNode->setExpanded(false);
}

void MenuTreePane::ItemMoved(CMenuItemData* item, CMenuItemData* fromParent, int fromRow,
                             CMenuItemData* toParent, int toRow) {
    QTreeWidgetItem* node = NodeOf(item);
    QTreeWidgetItem* fromNode = ParentNode(fromParent);
    QTreeWidgetItem* toNode = ParentNode(toParent);
    if (node == nullptr || (fromNode == nullptr && fromParent != document_.Root()) ||
        (toNode == nullptr && toParent != document_.Root()))
        return;
    // The node goes to the item's new place with its subtree, opened and closed as it was,
    // and the selection inside it stays.
    const std::vector<bool> expanded = ExpansionOf(node);
    CMenuItemData* selected = ItemOfNode(tree_->currentItem());
    const bool selectedMoves = selected != nullptr && item->Contains(selected);
    holding_ = true;
    {
        // The current node leaving and coming back is no change of the current item: the view
        // is not told of it, or it would lay out every row at once to repaint the two; it
        // repaints the moved rows at its next paint.
        const QSignalBlocker quiet(selectedMoves ? selection_.data() : nullptr);
        TakeNode(fromNode, fromRow);
        if (fromNode != nullptr && fromNode->childCount() == 0)
            fromNode->setExpanded(false);
        InsertNode(toNode, toRow, node);
        ApplyExpansion(node, expanded);
        if (toNode != nullptr && !toNode->isExpanded())
            toNode->setExpanded(true);
        if (selectedMoves)
            tree_->setCurrentItem(NodeOf(selected));
    }
    holding_ = false;
}

std::vector<bool> MenuTreePane::ExpansionBelow(const CMenuItemData& item) const {
    return ExpansionOf(NodeOf(&item));
}

void MenuTreePane::RestoreExpansion(const CMenuItemData& item, const std::vector<bool>& open) {
    ApplyExpansion(NodeOf(&item), open);
}

}  // namespace xui::editor
