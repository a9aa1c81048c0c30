#pragma once
#include <QPointer>
#include <QString>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QWidget;

namespace viewer {

// What a script's NAME names: a window or control (a menu and a menu bar included), or a menu
// entry.
struct UiTarget {
    QPointer<QWidget> widget;  // null for a menu entry
    QPointer<QAction> action;  // a menu entry
    QPointer<QMenu> menu;      // the menu that holds `action` (null for an action of a widget)
    bool Found() const { return !widget.isNull() || !action.isNull(); }
};

// Finds windows, controls and menu entries by the names scripts give them, looking where a person
// looks: an open popup menu first, then the visible windows, the most recently shown first, the
// viewer's own window last.
class UiFinder {
public:
    explicit UiFinder(QWidget* hostWindow) : host_(hostWindow) {}

    // Remembers that a window was shown: the show order is the search order.
    void NoteShown(QWidget* window);
    // Resolves NAME within each window in turn: an objectName first, then a window's title, the
    // caption of a button, group or menu entry, or the label of a field, compared as
    // PlainCaption reads them. Hidden windows come last, by objectName or title only, so that a
    // dump can tell that a window went away.
    UiTarget Find(const QString& name) const;
    // The visible windows in search order, popups left out.
    std::vector<QWidget*> Windows() const;
    // The visible popup menus, the one opened last first.
    std::vector<QMenu*> Popups() const;
    // The field a label stands for: its buddy, or the control after it in its layout; null when
    // the label stands for nothing.
    static QWidget* FieldOfLabel(QLabel* label);
    // The window a menu belongs to (the window of its menu bar or of the control it pops up for).
    static QWidget* WindowOfMenu(QMenu* menu);

private:
    QWidget* host_;
    std::vector<QPointer<QWidget>> shown_;  // oldest first
};

}  // namespace viewer
