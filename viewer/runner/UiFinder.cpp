/*
 * Resolves a name from a script to a live widget or menu entry. UiFinder::Find walks the open
 * popups, the visible windows and then the hidden top-level ones, and the first match wins. The
 * order of windows rests on NoteShown having been called as they appeared; a window that was not
 * noted is still found through the application's own list, after the noted ones. Targets hold
 * QPointers, so they turn null when the widget or action is deleted.
 */
#include "viewer/runner/UiFinder.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>

#include "viewer/runner/UiNames.h"

namespace viewer {
namespace {

// A menu entry a person can reach: the menu it is in (null for a menu bar's own entries).
struct Entry {
    QMenu* menu;
    QAction* action;
};

// Skipping a hidden entry skips its submenu too, while disabled entries stay in. No aboutToShow is
// sent here, so entries that a slot adds on opening are found once the menu has been filled.
void AddMenuEntries(QMenu* menu, std::vector<Entry>* out) {
    for (QAction* a : menu->actions()) {
        if (!a->isVisible() || a->isSeparator())
            continue;
        out->push_back({menu, a});
        if (a->menu() != nullptr)
            AddMenuEntries(a->menu(), out);
    }
}

// The entries of a window's menu bars, depth-first.
std::vector<Entry> MenuBarEntries(QWidget* window) {
    std::vector<Entry> out;
    for (QMenuBar* bar : window->findChildren<QMenuBar*>()) {
        // findChildren also reaches into dialogs parented to this window, whose bars belong to the
        // dialog.
        if (bar->window() != window || !bar->isVisible())
            continue;
        for (QAction* a : bar->actions()) {
            if (!a->isVisible() || a->isSeparator())
                continue;
            out.push_back({nullptr, a});
            if (a->menu() != nullptr)
                AddMenuEntries(a->menu(), &out);
        }
    }
    return out;
}

// The visible controls of a window, not those of windows inside it.
std::vector<QWidget*> Controls(QWidget* window) {
    std::vector<QWidget*> out;
    // isVisible() is false for controls on a tab page that is not in front, so those are not
    // found.
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->window() == window && w->isVisible())
            out.push_back(w);
    return out;
}

UiTarget EntryTarget(const Entry& e) {
    UiTarget t;
    // An entry that opens a menu names that menu.
    if (e.action->menu() != nullptr) {
        t.widget = e.action->menu();
    } else {
        t.action = e.action;
        t.menu = e.menu;
    }
    return t;
}

UiTarget WidgetTarget(QWidget* w) {
    UiTarget t;
    t.widget = w;
    return t;
}

// Closed menus can live on as hidden top-level widgets; without this test Find could take one for
// a hidden window.
bool IsPopup(const QWidget* w) {
    const Qt::WindowType type = w->windowType();
    return type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop ||
           qobject_cast<const QMenu*>(w) != nullptr;
}

UiTarget FindByObjectName(QWidget* window, const QString& name) {
    if (window->objectName() == name)
        return WidgetTarget(window);
    for (QWidget* w : Controls(window))
        if (w->objectName() == name)
            return WidgetTarget(w);
    for (const Entry& e : MenuBarEntries(window)) {
        if (e.action->objectName() == name ||
            (e.action->menu() != nullptr && e.action->menu()->objectName() == name))
            return EntryTarget(e);
    }
    return {};
}

// `plain` must not be empty, or untitled windows and buttons without text would match; Find checks
// this before calling.
UiTarget FindByCaption(QWidget* window, const QString& plain) {
    if (PlainCaption(window->windowTitle()) == plain)
        return WidgetTarget(window);
    for (QWidget* w : Controls(window)) {
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && PlainCaption(b->text()) == plain)
            return WidgetTarget(w);
        if (auto* g = qobject_cast<QGroupBox*>(w); g && PlainCaption(g->title()) == plain)
            return WidgetTarget(w);
        // A label counts when it leads to a visible field. A mere heading with the same words is
        // passed over and the search goes on.
        if (auto* l = qobject_cast<QLabel*>(w); l && PlainCaption(l->text()) == plain) {
            if (QWidget* field = UiFinder::FieldOfLabel(l); field && field->isVisible())
                return WidgetTarget(field);
        }
    }
    for (const Entry& e : MenuBarEntries(window))
        if (PlainCaption(e.action->text()) == plain)
            return EntryTarget(e);
    return {};
}

UiTarget FindInPopup(QMenu* popup, const QString& name, const QString& plain) {
    if (popup->objectName() == name || (!plain.isEmpty() && PlainCaption(popup->title()) == plain))
        return WidgetTarget(popup);
    // Two passes, so an object name further down the menu beats a caption higher up. Submenus are
    // not searched from here: an open one is a popup in its own right.
    for (bool byObjectName : {true, false}) {
        for (QAction* a : popup->actions()) {
            if (!a->isVisible() || a->isSeparator())
                continue;
            bool hit = byObjectName ? a->objectName() == name
                                    : !plain.isEmpty() && PlainCaption(a->text()) == plain;
            if (hit)
                return EntryTarget({popup, a});
        }
    }
    return {};
}

// Searches depth-first. Spacers and empty cells give null, so callers can pass on what a layout
// returned without checking it.
QWidget* FirstWidget(QLayoutItem* item) {
    if (item == nullptr)
        return nullptr;
    if (item->widget() != nullptr)
        return item->widget();
    if (QLayout* l = item->layout()) {
        for (int i = 0; i < l->count(); ++i)
            if (QWidget* w = FirstWidget(l->itemAt(i)))
                return w;
    }
    return nullptr;
}

// The control after `label` in `layout` or in a layout inside it.
QWidget* ControlAfter(QLayout* layout, QWidget* label) {
    // indexOf sees direct items only; a negative index means the label may sit in a nested layout.
    const int index = layout->indexOf(label);
    if (index < 0) {
        for (int i = 0; i < layout->count(); ++i)
            if (QLayout* inner = layout->itemAt(i)->layout())
                if (QWidget* w = ControlAfter(inner, label))
                    return w;
        return nullptr;
    }
    if (auto* form = qobject_cast<QFormLayout*>(layout)) {
        int row = 0;
        QFormLayout::ItemRole role = QFormLayout::LabelRole;
        form->getItemPosition(index, &row, &role);
        return role == QFormLayout::LabelRole
                   ? FirstWidget(form->itemAt(row, QFormLayout::FieldRole))
                   : nullptr;
    }
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        int row = 0, column = 0, rows = 0, columns = 0;
        // Adding the span skips the cells the label covers: a label in column 0 that spans 2 is
        // followed by column 2. An empty cell gives null.
        grid->getItemPosition(index, &row, &column, &rows, &columns);
        return FirstWidget(grid->itemAtPosition(row, column + columns));
    }
    for (int i = index + 1; i < layout->count(); ++i)
        if (QWidget* w = FirstWidget(layout->itemAt(i)))
            return w;
    return nullptr;
}

}  // namespace

void UiFinder::NoteShown(QWidget* window) {
    // Taking out the old entry moves a window shown again to the end: A, B, A leaves B, A. Deleted
    // windows are dropped on the way.
    std::erase_if(shown_,
                  [window](const QPointer<QWidget>& p) { return p.isNull() || p == window; });
    shown_.push_back(window);
}

std::vector<QWidget*> UiFinder::Windows() const {
    std::vector<QWidget*> out;
    // shown_ and topLevelWidgets() overlap, so a window keeps the first place it got. The host is
    // refused here and appended below, so showing it late does not move it forward.
    auto add = [&](QWidget* w) {
        if (w != nullptr && w != host_ && w->isVisible() && !IsPopup(w) &&
            std::find(out.begin(), out.end(), w) == out.end())
            out.push_back(w);
    };
    for (auto it = shown_.rbegin(); it != shown_.rend(); ++it)
        add(*it);
    // Windows shown before anyone watched.
    for (QWidget* w : QApplication::topLevelWidgets())
        add(w);
    if (host_ != nullptr && host_->isVisible())
        out.push_back(host_);
    return out;
}

std::vector<QMenu*> UiFinder::Popups() const {
    std::vector<QMenu*> out;
    if (auto* active = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
        out.push_back(active);
    for (auto it = shown_.rbegin(); it != shown_.rend(); ++it) {
        auto* m = qobject_cast<QMenu*>(it->data());
        if (m != nullptr && m->isVisible() && std::find(out.begin(), out.end(), m) == out.end())
            out.push_back(m);
    }
    return out;
}

UiTarget UiFinder::Find(const QString& name) const {
    const QString plain = PlainCaption(name);
    // Widgets without an object name report an empty one, so an empty NAME would match the first
    // of them.
    if (name.isEmpty())
        return {};
    for (QMenu* popup : Popups())
        if (UiTarget t = FindInPopup(popup, name, plain); t.Found())
            return t;
    // Both kinds of name are tried in one window before the next, so a caption in a newer window
    // beats an object name in an older one.
    for (QWidget* window : Windows()) {
        if (UiTarget t = FindByObjectName(window, name); t.Found())
            return t;
        if (plain.isEmpty())
            continue;
        if (UiTarget t = FindByCaption(window, plain); t.Found())
            return t;
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() && !IsPopup(w) &&
            (w->objectName() == name ||
             (!plain.isEmpty() && PlainCaption(w->windowTitle()) == plain)))
            return WidgetTarget(w);
    }
    return {};
}

QWidget* UiFinder::FieldOfLabel(QLabel* label) {
    QWidget* field = label->buddy();
    if (field == nullptr && label->parentWidget() != nullptr && label->parentWidget()->layout())
        field = ControlAfter(label->parentWidget()->layout(), label);
    // With two labels in a row the second is text too, not a field.
    if (field == nullptr || qobject_cast<QLabel*>(field) != nullptr)
        return nullptr;
    return field;
}

QWidget* UiFinder::WindowOfMenu(QMenu* menu) {
    QWidget* w = menu;
    // A QMenu is a window itself, so window() would return the menu; the loop climbs out of the
    // menus first. A menu without a parent gives itself.
    while (qobject_cast<QMenu*>(w) != nullptr && w->parentWidget() != nullptr)
        w = w->parentWidget();
    return w->window();
}

}  // namespace viewer
