#include "editor/GuardedSelection.h"

#include <utility>

namespace xui::editor {

GuardedSelection::GuardedSelection(QAbstractItemModel* model, QObject* parent, Guard guard)
    : QItemSelectionModel(model, parent), guard_(std::move(guard)) {}

void GuardedSelection::setCurrentIndex(const QModelIndex& index,
                                       QItemSelectionModel::SelectionFlags) {
    if (index == currentIndex()) {
        // Nothing changes; a view's press on the current row only makes sure it is selected.
        if (index.isValid() && !isSelected(index))
            QItemSelectionModel::select(index, ClearAndSelect | Rows);
        return;
    }
    if (guard_ && !guard_(index))
        return;
    QItemSelectionModel::setCurrentIndex(index, index.isValid() ? ClearAndSelect | Rows : Clear);
}

void GuardedSelection::select(const QItemSelection& selection,
                              QItemSelectionModel::SelectionFlags command) {
    // The selection follows the current index only: requests for anything else (a refused
    // press, a deselecting Ctrl+click) change nothing.
    const QModelIndex current = currentIndex();
    if (current.isValid()) {
        if ((command & Select) && selection.contains(current) && selection.indexes().size() <= 1)
            QItemSelectionModel::select(selection, command);
        return;
    }
    if (selection.isEmpty())
        QItemSelectionModel::select(selection, command);
}

}  // namespace xui::editor
