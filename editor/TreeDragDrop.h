#pragma once
#include <functional>

#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>

#include "editor/ItemDrop.h"

class QPoint;
class QRect;
class QTreeWidget;

namespace xui {
class CMenuItemData;
}

namespace xui::editor {

// Drag and drop of items in the menu tree: the tree starts a drag of the node pressed and
// draws where it would land; a way-back item is not dragged. The drop itself moves nothing in
// the tree: it tells the handler which item went where (after the drag has ended, so that the
// handler may ask), and the document's move brings the nodes along.
class TreeDragDrop : public QObject {
    Q_OBJECT

public:
    // `target` null: below every node.
    using DropHandler =
        std::function<void(CMenuItemData* dragged, CMenuItemData* target, DropPlace place)>;

    TreeDragDrop(QTreeWidget* tree, DropHandler handler, QObject* parent = nullptr);
    ~TreeDragDrop() override;

    // Where a drop at `at` lands on a node shown in `rect`, as the tree draws it: near the top
    // edge before the node, near the bottom edge after it, in between onto it.
    static DropPlace PlaceIn(const QRect& rect, const QPoint& at);
    // The drop of the node last pressed at `at` of the tree's viewport, as the end of a drag
    // makes it; false when that node is not the current one (nothing is dragged then).
    bool DropAt(const QPoint& at);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Pressed(const QPoint& at);

    QPointer<QTreeWidget> tree_;
    DropHandler handler_;
    // The node the drag began on.
    QPersistentModelIndex pressed_;
};

}  // namespace xui::editor
