#pragma once
#include <QString>
#include <string>
#include <vector>

#include "viewer/runner/UiFinder.h"

class QAbstractItemView;
class QMenu;
class QModelIndex;

namespace viewer {

// The state of a window, control or menu entry as log lines "dump NAME ..." (forms in
// viewer/README.md). Menus are read as a person sees them: each is announced as about to show
// before its entries are read.
std::vector<std::string> DumpLines(const std::string& name, const UiTarget& target);

// The path of a tree node: the texts of its first column from the top, joined by "/".
QString NodePath(const QModelIndex& index);
// What an item view has selected, as a dump shows it: tree nodes by path, rows by number from 1,
// several joined by ","; "-" for nothing.
QString SelectionText(QAbstractItemView* view);
// The menus down to `menu` from the top one, outermost first.
std::vector<QMenu*> MenuChain(QMenu* menu);

}  // namespace viewer
