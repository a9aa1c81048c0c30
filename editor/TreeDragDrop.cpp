#include "editor/TreeDragDrop.h"

#include <QDropEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>

#include "editor/MenuTree.h"
#include "menudata/CMenuItemData.h"

namespace xui::editor {

TreeDragDrop::TreeDragDrop(QTreeWidget* tree, DropHandler handler, QObject* parent)
    : QObject(parent), tree_(tree), handler_(std::move(handler)) {
    tree_->setDragEnabled(true);
    tree_->setAcceptDrops(true);
    tree_->viewport()->setAcceptDrops(true);
    tree_->setDropIndicatorShown(true);
    // Only the tree's own nodes move; the drop is handled here, never by the widget itself.
    tree_->setDragDropMode(QAbstractItemView::InternalMove);
    tree_->setDefaultDropAction(Qt::MoveAction);
    tree_->viewport()->installEventFilter(this);
}

TreeDragDrop::~TreeDragDrop() {
    if (tree_ != nullptr)
        tree_->viewport()->removeEventFilter(this);
}

DropPlace TreeDragDrop::PlaceIn(const QRect& rect, const QPoint& at) {
    // The margins of the tree's own drop indicator.
    const int margin = std::clamp(int(std::lround(rect.height() / 5.5)), 2, 12);
    if (at.y() - rect.top() < margin)
        return DropPlace::kBefore;
    if (rect.bottom() - at.y() < margin)
        return DropPlace::kAfter;
    return DropPlace::kOnto;
}

bool TreeDragDrop::eventFilter(QObject* watched, QEvent* event) {
    if (tree_ == nullptr || watched != tree_->viewport())
        return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* press = static_cast<QMouseEvent*>(event);
            if (press->button() == Qt::LeftButton)
                Pressed(press->position().toPoint());
            return false;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (drop->source() != tree_)
                return false;
            DropAt(drop->position().toPoint());
            // The tree moves no node itself: the drop is taken, as nothing to carry out.
            drop->setDropAction(Qt::IgnoreAction);
            drop->accept();
            tree_->viewport()->update();
            return true;
        }
        default:
            return false;
    }
}

void TreeDragDrop::Pressed(const QPoint& at) {
    QTreeWidgetItem* node = tree_->itemAt(at);
    pressed_ = QPersistentModelIndex(node != nullptr ? tree_->indexFromItem(node) : QModelIndex());
    const CMenuItemData* item = ItemOfNode(node);
    if (item == nullptr)
        return;
    // A way-back item keeps its place: it is not dragged.
    const Qt::ItemFlags flags = node->flags();
    const Qt::ItemFlags wanted =
        IsWayBack(*item) ? flags & ~Qt::ItemIsDragEnabled : flags | Qt::ItemIsDragEnabled;
    if (wanted != flags)
        node->setFlags(wanted);
}

bool TreeDragDrop::DropAt(const QPoint& at) {
    // Only the node pressed, once it became the current one, is dragged (a selection the
    // panel's checks kept elsewhere drags nothing).
    QTreeWidgetItem* pressedNode = tree_->itemFromIndex(pressed_);
    if (pressedNode == nullptr || pressedNode != tree_->currentItem())
        return false;
    QTreeWidgetItem* targetNode = tree_->itemAt(at);
    const DropPlace place =
        targetNode != nullptr ? PlaceIn(tree_->visualItemRect(targetNode), at) : DropPlace::kAfter;
    const QPersistentModelIndex dragged = pressed_;
    const QPersistentModelIndex target =
        targetNode != nullptr ? QPersistentModelIndex(tree_->indexFromItem(targetNode))
                              : QPersistentModelIndex();
    const bool onNode = targetNode != nullptr;
    // Carried out once the drag has ended: the handler may ask, and moves the nodes.
    QTimer::singleShot(0, this, [this, dragged, target, onNode, place] {
        if (tree_ == nullptr || !dragged.isValid() || (onNode && !target.isValid()))
            return;
        CMenuItemData* item = ItemOfNode(tree_->itemFromIndex(dragged));
        CMenuItemData* onto = onNode ? ItemOfNode(tree_->itemFromIndex(target)) : nullptr;
        if (item != nullptr && handler_)
            handler_(item, onto, place);
    });
    return true;
}

}  // namespace xui::editor
