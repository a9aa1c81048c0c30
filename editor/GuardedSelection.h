#pragma once
#include <functional>

#include <QItemSelectionModel>

// The selection of a single-selection view that asks before it changes: the selected index is
// always the current one, and a change of the current index that the guard refuses leaves
// both where they were.
namespace xui::editor {

class GuardedSelection : public QItemSelectionModel {
public:
    // Asked with the index about to become current; false refuses the change.
    using Guard = std::function<bool(const QModelIndex& next)>;

    GuardedSelection(QAbstractItemModel* model, QObject* parent, Guard guard);

    void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags) override;
    void select(const QItemSelection& selection,
                QItemSelectionModel::SelectionFlags command) override;
    using QItemSelectionModel::select;
    // Another guard (none: every change is let through).
    void SetGuard(Guard guard) { guard_ = std::move(guard); }

private:
    Guard guard_;
};

}  // namespace xui::editor
