/*
 * Turns a live window, control or menu entry into text lines for the log. DumpLines takes a
 * resolved target: an action becomes one entry line, while a widget goes to WidgetLines, which
 * chooses by class and lets helpers append lines for menu entries, tree nodes or table rows.
 * Reading is not passive: closed menus get aboutToShow and aboutToHide emitted, so slots of the
 * program run during a dump. The "dump NAME" prefix is added at the very end.
 */
#include "viewer/runner/UiDump.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableView>
#include <QTextEdit>
#include <QTreeView>

#include "viewer/runner/UiNames.h"

namespace viewer {
namespace {

// The leading space lets flags be chained after a kind word: "window" with Flag("enabled", true)
// reads "window enabled 1".
std::string Flag(const char* name, bool on) {
    return std::string(" ") + name + (on ? " 1" : " 0");
}

// Goes last on its line, because the text may itself contain spaces or words that look like flags.
std::string Text(const QString& text) {
    return " text " + LogText(text);
}

std::string EntryLine(QAction* a, const QString& path) {
    // A dash stands in for a separator's caption: below the path "Edit/" it reads "separator text
    // Edit/-".
    if (a->isSeparator())
        return "separator" + Text(path + "-");
    std::string line = "entry" + Flag("enabled", a->isEnabled());
    if (a->isCheckable())
        line += Flag("checked", a->isChecked());
    return line + Text(path + a->text());
}

// A menu's entries as a person who opens it sees them, its submenus' after their entry.
void AddEntries(QMenu* menu, const QString& path, std::vector<std::string>* out) {
    // An open menu has announced itself already; a second aboutToShow could make the program
    // rebuild its entries while they are on screen.
    const bool open = menu->isVisible();
    if (!open)
        emit menu->aboutToShow();
    for (QAction* a : menu->actions()) {
        if (!a->isVisible())
            continue;
        out->push_back(EntryLine(a, path));
        if (a->menu() != nullptr && !a->isSeparator())
            AddEntries(a->menu(), path + a->text() + "/", out);
    }
    // Sent after the submenus have been read, so the signals nest as in real use: the outer menu
    // shows first and hides last.
    if (!open)
        emit menu->aboutToHide();
}

QString CellText(const QModelIndex& index) {
    return index.data(Qt::DisplayRole).toString();
}

QString HeaderText(QAbstractItemModel* model, int columns) {
    QStringList headers;
    for (int c = 0; c < columns; ++c)
        headers << model->headerData(c, Qt::Horizontal).toString();
    return headers.join(QStringLiteral(" | "));
}

// A node's line: its path, then the cells of its other columns.
void AddNodes(QTreeView* tree, const QModelIndex& parent, std::vector<std::string>* out) {
    QAbstractItemModel* model = tree->model();
    const int columns = model->columnCount(parent);
    for (int r = 0; r < model->rowCount(parent); ++r) {
        QModelIndex index = model->index(r, 0, parent);
        std::string line = "node";
        if (tree->selectionModel()->isSelected(index))
            line += " selected";
        // A model that loads on demand can report children while rowCount is still 0; such a node
        // may be marked collapsed yet add no lines below it.
        const bool children = model->hasChildren(index);
        if (children && !tree->isExpanded(index))
            line += " collapsed";
        QString text = NodePath(index);
        // Starts at 1 because the path already holds column 0: node "b" under "a" with a second
        // cell "7" reads "a/b | 7".
        for (int c = 1; c < columns; ++c)
            text += QStringLiteral(" | ") + CellText(model->index(r, c, parent));
        out->push_back(line + Text(text));
        if (children)
            AddNodes(tree, index, out);
    }
}

QString RowText(QAbstractItemModel* model, int row, int columns) {
    QStringList cells;
    for (int c = 0; c < columns; ++c)
        cells << CellText(model->index(row, c));
    return cells.join(QStringLiteral(" | "));
}

void AddRows(QAbstractItemView* view, bool table, std::vector<std::string>* out) {
    QAbstractItemModel* model = view->model();
    const int columns = table ? model->columnCount() : 1;
    if (table)
        out->push_back("columns" + Text(HeaderText(model, columns)));
    for (int r = 0; r < model->rowCount(); ++r) {
        std::string line = "row " + std::to_string(r + 1);
        // isRowSelected needs the whole row; the second test also covers views where single cells
        // are picked, going by the first cell.
        if (view->selectionModel()->isRowSelected(r, QModelIndex()) ||
            view->selectionModel()->isSelected(model->index(r, 0)))
            line += " selected";
        out->push_back(line + Text(RowText(model, r, columns)));
    }
}

// The order of the tests matters. A QMenu is itself a window, so it must come before isWindow();
// QTreeView and QTableView derive from QAbstractItemView, so the plain list must come after them.
// The first line describes the widget, and lines for its contents follow.
std::vector<std::string> WidgetLines(QWidget* w) {
    std::vector<std::string> out;
    const std::string enabled = Flag("enabled", w->isEnabled());
    if (auto* menu = qobject_cast<QMenu*>(w)) {
        out.push_back("menu" + enabled + Text(menu->title()));
        AddEntries(menu, QString(), &out);
    } else if (auto* bar = qobject_cast<QMenuBar*>(w)) {
        out.push_back("menubar" + enabled);
        for (QAction* a : bar->actions()) {
            if (!a->isVisible())
                continue;
            out.push_back(EntryLine(a, QString()));
            if (a->menu() != nullptr)
                AddEntries(a->menu(), a->text() + "/", &out);
        }
    } else if (w->isWindow()) {
        std::string line = "window" + enabled + Flag("visible", w->isVisible());
        if (w->isModal())
            line += " modal 1";
        out.push_back(line + Text(w->windowTitle()));
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        const char* kind = qobject_cast<QRadioButton*>(w) ? "radio"
                           : qobject_cast<QCheckBox*>(w)  ? "check"
                                                          : "button";
        std::string line = kind + enabled;
        if (b->isCheckable())
            line += Flag("checked", b->isChecked());
        out.push_back(line + Text(b->text()));
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        out.push_back("edit" + enabled + (e->isReadOnly() ? " readonly 1" : "") + Text(e->text()));
    } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
        out.push_back("textedit" + enabled + (t->isReadOnly() ? " readonly 1" : "") +
                      Text(t->toPlainText()));
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        out.push_back("textedit" + enabled + (p->isReadOnly() ? " readonly 1" : "") +
                      Text(p->toPlainText()));
    } else if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) {
        out.push_back("spin" + enabled + Text(s->text()));
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        out.push_back("combo" + enabled + Text(c->currentText()));
        // An editable combo can show text that matches no item, so the current text and the items
        // are given separately. With index -1 no item is marked current.
        for (int i = 0; i < c->count(); ++i)
            out.push_back("item " + std::to_string(i + 1) +
                          (i == c->currentIndex() ? " current" : "") + Text(c->itemText(i)));
    } else if (auto* tree = qobject_cast<QTreeView*>(w)) {
        out.push_back("tree" + enabled);
        // A tree of several columns (a report) names them first.
        if (tree->model()->columnCount() > 1)
            out.push_back("columns" +
                          Text(HeaderText(tree->model(), tree->model()->columnCount())));
        AddNodes(tree, QModelIndex(), &out);
    } else if (auto* table = qobject_cast<QTableView*>(w)) {
        out.push_back("table" + enabled);
        AddRows(table, true, &out);
    } else if (auto* list = qobject_cast<QAbstractItemView*>(w)) {
        out.push_back("list" + enabled);
        AddRows(list, false, &out);
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
        std::string line = "group" + enabled;
        if (g->isCheckable())
            line += Flag("checked", g->isChecked());
        out.push_back(line + Text(g->title()));
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        out.push_back("label" + enabled + Text(l->text()));
    } else if (auto* status = qobject_cast<QStatusBar*>(w)) {
        out.push_back("statusbar" + enabled + Text(status->currentMessage()));
    } else {
        out.push_back("widget" + enabled);
    }
    return out;
}

}  // namespace

// Steps to column 0 at each level, so any cell of a row gives the same path. An invalid index
// gives an empty string.
QString NodePath(const QModelIndex& index) {
    QStringList parts;
    for (QModelIndex i = index; i.isValid(); i = i.parent())
        parts.prepend(CellText(i.siblingAtColumn(0)));
    return parts.join('/');
}

QString SelectionText(QAbstractItemView* view) {
    QStringList picked;
    const bool tree = qobject_cast<QTreeView*>(view) != nullptr;
    for (const QModelIndex& i : view->selectionModel()->selectedIndexes()) {
        // A fully selected row yields one index per column; the cells after the first would just
        // repeat it.
        if (i.column() != 0 && view->selectionModel()->isSelected(i.siblingAtColumn(0)))
            continue;
        QString text = tree ? NodePath(i) : QString::number(i.row() + 1);
        // Still needed when the first cell is not selected: the second and third cells of row 4
        // both give "4", which is listed once.
        if (!picked.contains(text))
            picked << text;
    }
    return picked.isEmpty() ? QStringLiteral("-") : picked.join(',');
}

// Climbs by parent widget and stops at the first parent that is no menu, such as a menu bar or a
// button. Null gives an empty chain.
std::vector<QMenu*> MenuChain(QMenu* menu) {
    std::vector<QMenu*> chain;
    for (QMenu* m = menu; m != nullptr; m = qobject_cast<QMenu*>(m->parentWidget()))
        chain.insert(chain.begin(), m);
    return chain;
}

std::vector<std::string> DumpLines(const std::string& name, const UiTarget& target) {
    std::vector<std::string> lines;
    if (target.action) {
        // A person reads an entry in its open menu.
        std::vector<QMenu*> chain = target.menu ? MenuChain(target.menu) : std::vector<QMenu*>();
        std::vector<QMenu*> opened;
        // Outermost first, as a person opens them. Slots on aboutToShow may change whether the
        // entry is enabled or checked, so its line is built after the whole chain has been
        // announced.
        for (QMenu* m : chain) {
            if (!m->isVisible()) {
                emit m->aboutToShow();
                opened.push_back(m);
            }
        }
        lines.push_back(EntryLine(target.action, QString()));
        // Just the menus announced here are told to hide, innermost first; those already on screen
        // are left alone.
        for (auto it = opened.rbegin(); it != opened.rend(); ++it)
            emit(*it)->aboutToHide();
    } else if (target.widget) {
        lines = WidgetLines(target.widget);
    }
    for (std::string& l : lines)
        l = "dump " + name + " " + l;
    return lines;
}

}  // namespace viewer
