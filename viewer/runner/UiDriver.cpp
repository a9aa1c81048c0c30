/*
 * Carries out script steps on the running Qt widgets the way a person at the mouse and keyboard
 * would. A step turns a name into a target through finder_, closes popups that are in the way,
 * checks that the target's window is not blocked, brings that window forward and sends it events,
 * then calls settle_() and compares what the widget now holds with what was asked. Steps that
 * cannot be carried out come back as Missing or Failed, while a blocked, disabled or refused
 * control is written to the log and the step still counts as Done. Sent events run application
 * code at once, and that code may delete widgets, so QPointer guards are tested before a widget is
 * used again. Dump and Grab only look, so they leave open popups alone.
 */
#include "viewer/runner/UiDriver.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>
#include <QWindow>

#include "viewer/runner/UiDump.h"
#include "viewer/runner/UiNames.h"
#include "viewer/script/UiKey.h"

namespace viewer {
namespace {

// Whether a modal dialog keeps a person from using this window.
bool Blocked(QWidget* window) {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || window == nullptr)
        return false;
    // The dialog's own windows (its questions, its popup menus) are in front of it.
    for (QWidget* w = window; w != nullptr; w = w->parentWidget())
        if (w == modal)
            return false;
    // A window-modal dialog holds back only the windows its parent chain passes through, so an
    // unrelated top-level window stays usable. An application-modal dialog skips this part and
    // blocks everything outside its own children.
    if (modal->windowModality() == Qt::WindowModal) {
        for (QWidget* p = modal->parentWidget(); p != nullptr; p = p->parentWidget())
            if (p->window() == window)
                return true;
        return false;
    }
    return true;
}

// Moves the real cursor but sends no event. The position still matters later, because OpenMenu()
// shows a free-standing menu wherever the cursor is.
void PointAt(QWidget* w, QPoint pos) {
    QCursor::setPos(w->mapToGlobal(pos));
}

// Qt::ClickFocus is a single bit of the policy, so StrongFocus and WheelFocus pass this test as
// well, while a control that takes focus by Tab alone keeps the focus where it was.
void FocusByClick(QWidget* w) {
    if (w->focusPolicy() & Qt::ClickFocus)
        w->setFocus(Qt::MouseFocusReason);
}

void MouseClick(QWidget* w, QPoint pos, Qt::MouseButton button) {
    QPointer<QWidget> guard(w);
    // The global position is taken before the press, since a press handler may move the widget or
    // delete it. In the deleted case the release is dropped.
    const QPoint global = w->mapToGlobal(pos);
    QMouseEvent press(QEvent::MouseButtonPress, pos, global, button, button, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    if (!guard)
        return;
    // The button is named as the cause but is no longer among the held buttons. That is how a
    // release differs from a press, where it appears in both places.
    QMouseEvent release(QEvent::MouseButtonRelease, pos, global, button, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// A right click as the desktop delivers it: the press, the context menu request, the release.
void RightClickAt(QWidget* w, QPoint pos) {
    QPointer<QWidget> guard(w);
    const QPoint global = w->mapToGlobal(pos);
    QCursor::setPos(global);
    QMouseEvent press(QEvent::MouseButtonPress, pos, global, Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    if (!guard)
        return;
    // A handler that answers with a menu's exec() keeps this call from returning until that menu
    // closes, so the release below may come much later, or not at all if the widget has gone by
    // then.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, pos, global);
    QApplication::sendEvent(w, &menu);
    if (!guard)
        return;
    QMouseEvent release(QEvent::MouseButtonRelease, pos, global, Qt::RightButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// Combo boxes are left out even when editable: SetField() deals with them in an earlier branch,
// because an existing entry is chosen there and not typed.
bool IsTyped(QWidget* w) {
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) ||
           qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w);
}

// A point of the view's viewport that shows no node or row.
bool EmptyPoint(QAbstractItemView* view, QPoint* out) {
    // Rows fill a view from the top, so the bottom corners are tried first. In a viewport of 200
    // by 100 the first candidate is (4, 95). A viewport under 5 pixels high puts the bottom
    // candidates outside itself, which contains() rejects. When nothing fits, *out stays
    // untouched.
    const QRect r = view->viewport()->rect();
    const QPoint candidates[] = {{r.left() + 4, r.bottom() - 4},
                                 {r.right() - 4, r.bottom() - 4},
                                 {r.center().x(), r.bottom() - 4},
                                 {r.right() - 4, r.top() + 4}};
    for (QPoint p : candidates) {
        if (r.contains(p) && !view->indexAt(p).isValid()) {
            *out = p;
            return true;
        }
    }
    return false;
}

// Looks at top-level rows and column 0 only, and compares the displayed text exactly. Of several
// rows with the same text the first one wins.
QModelIndex RowWithText(QAbstractItemView* view, const QString& text) {
    QAbstractItemModel* model = view->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        QModelIndex i = model->index(r, 0);
        if (i.data(Qt::DisplayRole).toString() == text)
            return i;
    }
    return {};
}

// Both captions go through PlainCaption(), so the two sides are compared in the same form. Hidden
// radio buttons are passed over, and the search reaches into nested children of the group.
QRadioButton* RadioCaptioned(QWidget* group, const QString& caption) {
    const QString plain = PlainCaption(caption);
    for (QRadioButton* r : group->findChildren<QRadioButton*>())
        if (r->isVisible() && PlainCaption(r->text()) == plain)
            return r;
    return nullptr;
}

// Used for the log when a radio choice did not hold; "-" stands for no visible button being
// checked.
QString CheckedRadio(QWidget* group) {
    for (QRadioButton* r : group->findChildren<QRadioButton*>())
        if (r->isVisible() && r->isChecked())
            return r->text();
    return QStringLiteral("-");
}

std::string Quoted(const std::string& s) {
    return "\"" + s + "\"";
}

void MouseMoveTo(QWidget* w, QPoint pos) {
    const QPoint global = w->mapToGlobal(pos);
    QCursor::setPos(global);
    // A move is caused by no button, yet the left one is reported as held. Item views read that
    // held button to tell a drag from plain hovering.
    QMouseEvent move(QEvent::MouseMove, pos, global, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

// Where a drop lands on `rect` as item views place it: near the top edge above the item, near
// the bottom edge below it, in the middle onto it.
QPoint DropPoint(const QRect& rect, const std::string& place) {
    // For an item whose rows of pixels run from 20 to 39, "before" gives y 21, "after" gives y 38,
    // and any other word gives the centre at y 29.
    if (place == "before")
        return {rect.center().x(), rect.top() + 1};
    if (place == "after")
        return {rect.center().x(), rect.bottom() - 1};
    return rect.center();
}

}  // namespace

// Gives a control's value in the same form SetField() takes it, so the two can be compared
// directly. The concrete spin boxes must be asked before QAbstractSpinBox, their base class, whose
// text() would include prefix and suffix. A checkable button reads as "1" or "0", and a widget of
// another kind reads as an empty string.
QString FieldValue(QWidget* field) {
    if (auto* e = qobject_cast<QLineEdit*>(field))
        return e->text();
    if (auto* t = qobject_cast<QTextEdit*>(field))
        return t->toPlainText();
    if (auto* p = qobject_cast<QPlainTextEdit*>(field))
        return p->toPlainText();
    // A spin box's number without its prefix and suffix, as typed.
    if (auto* s = qobject_cast<QSpinBox*>(field))
        return s->cleanText();
    if (auto* s = qobject_cast<QDoubleSpinBox*>(field))
        return s->cleanText();
    if (auto* s = qobject_cast<QAbstractSpinBox*>(field))
        return s->text();
    if (auto* c = qobject_cast<QComboBox*>(field))
        return c->currentText();
    if (auto* b = qobject_cast<QAbstractButton*>(field); b && b->isCheckable())
        return b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    return {};
}

// Only looks the name up and changes nothing on screen, which is why Dump() and Grab() call this
// and not FindToUse().
UiResult UiDriver::Find(const std::string& name, UiTarget* target) const {
    *target = finder_->Find(QString::fromStdString(name));
    if (!target->Found())
        return UiResult::Missing(Quoted(name) + " names nothing");
    return UiResult::Done();
}

// Find() for steps that act on the target. If a popup is open and the target lies outside it, all
// popups are closed and Again is returned without touching the target; the callers pass that
// result straight up. Closing a menu may let code waiting in its exec() continue, so the widget
// found before the closing is not used.
UiResult UiDriver::FindToUse(const std::string& name, UiTarget* target) {
    if (UiResult r = Find(name, target); r.status != UiResult::Status::kDone)
        return r;
    std::vector<QMenu*> popups = finder_->Popups();
    if (popups.empty())
        return UiResult::Done();
    // Inside an open popup (an entry, a submenu of it, the popup itself) the popups stay.
    QWidget* w = target->widget ? target->widget.data() : target->menu.data();
    for (QWidget* at = w; at != nullptr; at = at->parentWidget())
        if (auto* m = qobject_cast<QMenu*>(at); m != nullptr && m->isVisible())
            return UiResult::Done();
    for (QMenu* p : popups)
        p->close();
    return UiResult::Again();
}

// Writes the reason to the log when it answers false, so callers just end the step as Done. The
// window is tested first: a disabled control behind a modal dialog is logged as blocked, not as
// disabled. An open menu is a window of its own, so for menus the window they belong to is asked
// for.
bool UiDriver::Usable(const std::string& name, QWidget* control) {
    QWidget* window = qobject_cast<QMenu*>(control)
                          ? UiFinder::WindowOfMenu(static_cast<QMenu*>(control))
                          : control->window();
    if (Blocked(window)) {
        log_->Write("ui blocked " + name);
        return false;
    }
    if (!control->isEnabled()) {
        log_->Write("ui disabled " + name);
        return false;
    }
    return true;
}

// Menus are left out because the loop below would close the very menu that is about to be used.
void UiDriver::Approach(QWidget* window) {
    if (qobject_cast<QMenu*>(window) != nullptr)
        return;
    // Closing one popup can uncover the next, hence the loop. The limit of 16 keeps it from
    // running forever if a popup stays open after close().
    for (int i = 0; i < 16 && QApplication::activePopupWidget() != nullptr; ++i)
        QApplication::activePopupWidget()->close();
    window->raise();
    if (QApplication::activeWindow() != window)
        QApplication::setActiveWindow(window);
}

void UiDriver::ClickControl(QWidget* control) {
    const QPoint centre = control->rect().center();
    PointAt(control, centre);
    FocusByClick(control);
    // A button's click is its own (a wide check box only takes clicks on its box and caption).
    if (auto* b = qobject_cast<QAbstractButton*>(control))
        b->click();
    else
        MouseClick(control, centre, Qt::LeftButton);
}

void UiDriver::ClickIndex(QAbstractItemView* view, const QModelIndex& index, bool right) {
    if (auto* tree = qobject_cast<QTreeView*>(view))
        for (QModelIndex p = index.parent(); p.isValid(); p = p.parent())
            tree->expand(p);
    // Order matters here: a row under a collapsed parent has no visible rectangle, so the parents
    // are expanded first, and visualRect() is relative to the scrolled viewport, so it is read
    // only after scrollTo().
    view->scrollTo(index);
    const QPoint pos = view->visualRect(index).center();
    // Item views receive mouse events on their viewport, while the focus belongs to the view
    // itself.
    QWidget* port = view->viewport();
    PointAt(port, pos);
    FocusByClick(view);
    if (right)
        RightClickAt(port, pos);
    else
        MouseClick(port, pos, Qt::LeftButton);
}

// Opens a menu from where it hangs: through its menu bar, through its parent menu if that one is
// open, or on its own at the cursor. popup() returns at once, unlike exec(), so the script can go
// on while the menu is showing.
void UiDriver::OpenMenu(QMenu* menu) {
    if (menu->isVisible())
        return;
    QWidget* parent = menu->parentWidget();
    if (auto* bar = qobject_cast<QMenuBar*>(parent)) {
        Approach(bar->window());
        bar->setActiveAction(menu->menuAction());
        return;
    }
    if (auto* up = qobject_cast<QMenu*>(parent); up != nullptr && up->isVisible()) {
        up->setActiveAction(menu->menuAction());
        // Return on a highlighted entry that has a submenu opens the submenu and runs nothing.
        SendKey(up, uint32_t(Qt::Key_Return));
        return;
    }
    menu->popup(QCursor::pos());
}

// Runs a menu entry in one of three ways: an action outside any menu is triggered directly, an
// entry of an open menu is chosen by key, and an entry of a closed menu is run after its menus are
// told that they show and hide. Click() calls this only when the target has an action.
void UiDriver::ClickEntry(const std::string& name, const UiTarget& target) {
    QPointer<QAction> action = target.action;
    QPointer<QMenu> menu = target.menu;
    if (!menu) {
        if (!action->isEnabled())
            log_->Write("ui disabled " + name);
        else
            action->trigger();
        return;
    }
    if (menu->isVisible()) {
        // An open menu: the entry is highlighted and chosen, so the menu closes and its exec()
        // returns the entry, as a click on it does.
        if (!action->isEnabled()) {
            log_->Write("ui disabled " + name);
            return;
        }
        menu->setActiveAction(action);
        SendKey(menu, uint32_t(Qt::Key_Return));
        return;
    }
    // An entry of a menu bar: the person opens the menus down to it (each brings its entries up
    // to date as it shows), reads the entry, and the menus close before the entry runs.
    QWidget* window = UiFinder::WindowOfMenu(menu);
    if (Blocked(window)) {
        log_->Write("ui blocked " + name);
        return;
    }
    Approach(window);
    // Slots of aboutToShow() may rebuild or delete menus further down, so the chain is held in
    // QPointers and each one is tested before use.
    std::vector<QPointer<QMenu>> chain;
    for (QMenu* m : MenuChain(menu))
        chain.emplace_back(m);
    bool enabled = true;
    for (const QPointer<QMenu>& m : chain) {
        if (!m)
            return;
        // The signal alone is sent and no menu appears on screen. Slots that refresh entries on
        // showing still run, outermost menu first, as they would while a person opens one menu
        // after another.
        emit m->aboutToShow();
        enabled = enabled && m->isEnabled();
    }
    // Read only after the signals above, since those slots may have just enabled, disabled or
    // deleted the action. One disabled menu anywhere along the chain makes the entry unusable.
    enabled = enabled && action && action->isEnabled();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (*it)
            emit(*it)->aboutToHide();
    if (!action)
        return;
    if (!enabled) {
        log_->Write("ui disabled " + name);
        return;
    }
    action->trigger();
    // Goes from the innermost menu outwards and ends at the menu bar. The action is tested again
    // for each emit because the action's own slots, or those of a menu already told, may delete
    // it.
    for (auto it = chain.rbegin(); it != chain.rend() && action; ++it)
        if (*it)
            emit(*it)->triggered(action);
    if (!chain.empty() && chain.front() && action)
        if (auto* bar = qobject_cast<QMenuBar*>(chain.front()->parentWidget()))
            emit bar->triggered(action);
}

UiResult UiDriver::Click(const std::string& name) {
    UiTarget t;
    if (UiResult r = FindToUse(name, &t); r.status != UiResult::Status::kDone)
        return r;
    if (t.action) {
        ClickEntry(name, t);
    } else if (auto* menu = qobject_cast<QMenu*>(t.widget.data())) {
        if (Usable(name, menu))
            OpenMenu(menu);
    } else if (Usable(name, t.widget)) {
        Approach(t.widget->window());
        // Clicking a name that stands for a whole window just brings it to the front; a click at
        // its centre would hit whatever happens to lie there.
        if (!t.widget->isWindow())
            ClickControl(t.widget);
    }
    settle_();
    return UiResult::Done();
}

// `key` holds the modifiers in its high bits and the key code in the low ones: Ctrl+S is
// 0x04000053, split into key 0x53 and the Control modifier. The press may close and delete the
// receiver, as Return in a dialog can, and then no release is sent.
void UiDriver::SendKey(QWidget* receiver, uint32_t key) {
    QPointer<QWidget> guard(receiver);
    const QKeyCombination k = QKeyCombination::fromCombined(int(key));
    const QString text = KeyText(key);
    QKeyEvent press(QEvent::KeyPress, int(k.key()), k.keyboardModifiers(), text);
    QApplication::sendEvent(receiver, &press);
    if (!guard)
        return;
    QKeyEvent release(QEvent::KeyRelease, int(k.key()), k.keyboardModifiers(), text);
    QApplication::sendEvent(receiver, &release);
}

void UiDriver::TypeInto(QWidget* field, const QString& text) {
    QWidget* receiver = field;
    // A person replaces what the field holds: all of it selected, then typed over.
    if (auto* e = qobject_cast<QLineEdit*>(field))
        e->selectAll();
    else if (auto* t = qobject_cast<QTextEdit*>(field))
        t->selectAll();
    else if (auto* p = qobject_cast<QPlainTextEdit*>(field))
        p->selectAll();
    else if (auto* s = qobject_cast<QAbstractSpinBox*>(field))
        s->selectAll();
    else if (auto* c = qobject_cast<QComboBox*>(field); c && c->lineEdit()) {
        // An editable combo box takes its text through its inner line edit, so that becomes the
        // receiver of the keys.
        c->lineEdit()->selectAll();
        receiver = c->lineEdit();
    }
    QPointer<QWidget> guard(receiver);
    // With everything selected, one Delete empties the field; without it an empty text would send
    // no key and the old value would stay.
    if (text.isEmpty()) {
        SendKey(receiver, uint32_t(Qt::Key_Delete));
        return;
    }
    // Goes by code point, not by UTF-16 unit, so a character stored as a surrogate pair arrives as
    // one key press with its whole text.
    for (char32_t cp : text.toUcs4()) {
        if (!guard)
            return;
        const QString s = QString::fromUcs4(&cp, 1);
        // Qt's key codes for ASCII letters are the capitals: 'a' is sent as 65, which is
        // Qt::Key_A, with the text "a". A character past ASCII, such as 'é', gets key code 0 and
        // is carried by the text alone.
        const int key = cp < 128 ? QChar(cp).toUpper().unicode() : 0;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, s);
        QApplication::sendEvent(receiver, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, s);
        QApplication::sendEvent(receiver, &release);
    }
}

// Moving the focus away makes line edits and spin boxes finish editing, so slots bound to that run
// before SetField() compares the value.
void UiDriver::LeaveField(QWidget* field) {
    // Tab: the next control of the window that takes focus from the keyboard.
    QWidget* next = field->nextInFocusChain();
    // The focus chain is a ring, so coming back to `field` means no other control qualifies. The
    // field's own children are skipped because focus there would not leave it, and so are widgets
    // with a focus proxy, which would hand the focus on elsewhere.
    while (next != nullptr && next != field) {
        if (next->window() == field->window() && !field->isAncestorOf(next) && next->isVisible() &&
            next->isEnabled() && (next->focusPolicy() & Qt::TabFocus) &&
            next->focusProxy() == nullptr)
            break;
        next = next->nextInFocusChain();
    }
    if (next != nullptr && next != field)
        next->setFocus(Qt::TabFocusReason);
    else if (QWidget* focus = QApplication::focusWidget())
        focus->clearFocus();
}

// Picks the way to enter a value by the kind of widget. Combo boxes, checkable buttons and typed
// fields share the check at the end, while item views and radio groups verify themselves and
// return early. A value with no matching entry is reported as Missing before any window is raised;
// a value the control turns down is logged as refused and the step is still Done.
UiResult UiDriver::SetField(const std::string& name, QWidget* w, const QString& value) {
    QPointer<QWidget> field(w);
    auto refused = [&](const char* what, const QString& now) {
        log_->Write("ui refused " + name + " " + what + " " + LogText(now));
    };
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        const int i = combo->findText(value, Qt::MatchExactly);
        if (i < 0 && !combo->isEditable())
            return UiResult::Missing(Quoted(value.toStdString()) + " is no entry of " + name);
        if (!Usable(name, combo))
            return UiResult::Done();
        Approach(combo->window());
        PointAt(combo, combo->rect().center());
        FocusByClick(combo);
        if (i >= 0) {
            combo->setCurrentIndex(i);
            // setCurrentIndex() does not emit the activated signals, which Qt keeps for choices
            // made by the user, so they are sent by hand. The first one may delete the combo box,
            // hence the test before the second.
            emit combo->activated(i);
            if (field)
                emit combo->textActivated(combo->itemText(i));
        } else {
            TypeInto(combo, value);
        }
    } else if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
        const bool tree = qobject_cast<QTreeView*>(view) != nullptr;
        const QModelIndex index = tree ? Locate(view, value) : RowWithText(view, value);
        if (!index.isValid())
            return UiResult::Missing(Quoted(value.toStdString()) + " is no entry of " + name);
        // A list or table is set by row text but checked by row number: if "Pear" is the third
        // row, want is "3". A tree is both set and checked by its path.
        const QString want = tree ? value : QString::number(index.row() + 1);
        if (!Usable(name, view))
            return UiResult::Done();
        Approach(view->window());
        ClickIndex(view, index, false);
        if (field)
            LeaveField(view);
        settle_();
        if (field && SelectionText(view) != want)
            refused("selected", SelectionText(view));
        return UiResult::Done();
    } else if (auto* b = qobject_cast<QAbstractButton*>(w);
               b && b->isCheckable() && (value == "1" || value == "0")) {
        if (!Usable(name, b))
            return UiResult::Done();
        Approach(b->window());
        // A click toggles, so it is sent only when the state differs: a box that is already "1"
        // and is set to "1" is left alone.
        if (FieldValue(b) != value)
            ClickControl(b);
    } else if (IsTyped(w)) {
        if (!Usable(name, w))
            return UiResult::Done();
        Approach(w->window());
        // A click into the field, then the keys.
        PointAt(w, w->rect().center());
        w->setFocus(Qt::MouseFocusReason);
        TypeInto(w, value);
    } else {
        // Any other widget is treated as a group of radio buttons, with `value` as the caption to
        // choose. A checkable button given something other than "1" or "0" also ends up here.
        QPointer<QRadioButton> radio = RadioCaptioned(w, value);
        if (!radio)
            return UiResult::Missing(Quoted(value.toStdString()) + " is no entry of " + name);
        if (!Usable(name, radio))
            return UiResult::Done();
        Approach(radio->window());
        ClickControl(radio);
        if (field)
            LeaveField(radio);
        settle_();
        // The value is read after settle_(), so a choice that a slot undid is noticed. A chosen
        // button that has been deleted counts as refused too.
        if (field && (!radio || !radio->isChecked()))
            refused("holds", CheckedRadio(field));
        return UiResult::Done();
    }
    if (field)
        LeaveField(field);
    settle_();
    // Compared after the focus has left, because only then is the edit complete. A spin box from 0
    // to 99 given "150" takes the 1 and the 5, rejects the 0, holds "15" and is logged as refused.
    if (field && FieldValue(field) != value)
        refused("holds", FieldValue(field));
    return UiResult::Done();
}

UiResult UiDriver::Set(const std::string& name, const std::string& text) {
    UiTarget t;
    if (UiResult r = FindToUse(name, &t); r.status != UiResult::Status::kDone)
        return r;
    if (!t.widget)
        return UiResult::Failed(Quoted(name) + " is a menu entry, which holds no value");
    return SetField(name, t.widget, QString::fromStdString(text));
}

// Finds a node by path in a tree, and a row by its number in any other view. An invalid index
// means that nothing matches or that the view has no model.
QModelIndex UiDriver::Locate(QAbstractItemView* view, const QString& path) const {
    QAbstractItemModel* model = view->model();
    if (model == nullptr)
        return {};
    if (qobject_cast<QTreeView*>(view) != nullptr) {
        QModelIndex at;
        // Each part is looked up among the children of the node found for the part before.
        // "Fruit/Pear" finds Fruit at the top level, then Pear below it. The first child with the
        // exact text in column 0 wins, and a node whose text contains a slash cannot be named.
        for (const QString& part : path.split('/')) {
            QModelIndex found;
            for (int r = 0; r < model->rowCount(at) && !found.isValid(); ++r) {
                QModelIndex i = model->index(r, 0, at);
                if (i.data(Qt::DisplayRole).toString() == part)
                    found = i;
            }
            if (!found.isValid())
                return {};
            at = found;
        }
        return at;
    }
    // Rows count from 1 in scripts and from 0 in the model: "3" gives row 2, while "0", "x" or a
    // number past the last row gives an invalid index.
    bool number = false;
    const int row = path.toInt(&number);
    if (!number || row < 1 || row > model->rowCount())
        return {};
    return model->index(row - 1, 0);
}

UiResult UiDriver::Select(const std::string& name, const std::string& path) {
    UiTarget t;
    if (UiResult r = FindToUse(name, &t); r.status != UiResult::Status::kDone)
        return r;
    auto* view = qobject_cast<QAbstractItemView*>(t.widget.data());
    if (view == nullptr)
        return UiResult::Failed(Quoted(name) + " is no tree, list or table");
    QPointer<QAbstractItemView> guard(view);
    const QString want = QString::fromStdString(path);
    // An empty path asks for no selection, and "-" is what SelectionText() is then compared with.
    QString expected = QStringLiteral("-");
    if (!want.isEmpty()) {
        const QModelIndex index = Locate(view, want);
        if (!index.isValid())
            return UiResult::Missing(Quoted(path) + " names no node or row of " + name);
        if (!Usable(name, view))
            return UiResult::Done();
        Approach(view->window());
        // The row number is rebuilt from the index, so that "03" is compared as "3".
        expected = qobject_cast<QTreeView*>(view) ? want : QString::number(index.row() + 1);
        ClickIndex(view, index, false);
    } else {
        if (!Usable(name, view))
            return UiResult::Done();
        Approach(view->window());
        // Clears the current item along with the selection, and does so without a click, as a full
        // view may have no empty spot to click on.
        view->selectionModel()->clear();
    }
    settle_();
    if (guard && SelectionText(guard) != expected)
        log_->Write("ui refused " + name + " selected " + LogText(SelectionText(guard)));
    return UiResult::Done();
}

UiResult UiDriver::RightClick(const std::string& name, const std::string* path) {
    UiTarget t;
    if (UiResult r = FindToUse(name, &t); r.status != UiResult::Status::kDone)
        return r;
    if (!t.widget)
        return UiResult::Failed(Quoted(name) + " is a menu entry");
    QWidget* w = t.widget;
    auto* view = qobject_cast<QAbstractItemView*>(w);
    // A null path and an empty one mean the same: the click goes to the widget itself, or to an
    // empty spot if it is a view.
    const bool onItem = path != nullptr && !path->empty();
    if (onItem && view == nullptr)
        return UiResult::Failed(Quoted(name) + " has no nodes or rows");
    QModelIndex index;
    if (onItem) {
        index = Locate(view, QString::fromStdString(*path));
        if (!index.isValid())
            return UiResult::Missing(Quoted(*path) + " names no node or row of " + name);
    }
    QPoint empty;
    // Settled before anything is raised or clicked. A view whose rows cover all the candidate
    // points fails here, because a click on a row would ask for that row's menu.
    if (view != nullptr && !onItem && !EmptyPoint(view, &empty))
        return UiResult::Failed(Quoted(name) + " shows no empty space");
    if (!Usable(name, w))
        return UiResult::Done();
    Approach(w->window());
    if (onItem) {
        ClickIndex(view, index, true);
    } else if (view != nullptr) {
        PointAt(view->viewport(), empty);
        FocusByClick(view);
        RightClickAt(view->viewport(), empty);
    } else {
        // No PointAt() is needed in this branch: RightClickAt() moves the cursor itself.
        FocusByClick(w);
        RightClickAt(w, w->rect().center());
    }
    settle_();
    return UiResult::Done();
}

UiResult UiDriver::Drag(const std::string& name, const std::string& path, const std::string& toPath,
                        const std::string& place) {
    UiTarget t;
    if (UiResult r = FindToUse(name, &t); r.status != UiResult::Status::kDone)
        return r;
    QPointer<QAbstractItemView> view = qobject_cast<QAbstractItemView*>(t.widget.data());
    if (!view)
        return UiResult::Failed(Quoted(name) + " is no tree, list or table");
    // Persistent, because events are processed further down before the indexes are used, and rows
    // may be added or removed meanwhile. A plain index would then point at the wrong row.
    const QPersistentModelIndex from = Locate(view, QString::fromStdString(path));
    if (!from.isValid())
        return UiResult::Missing(Quoted(path) + " names no node or row of " + name);
    const QPersistentModelIndex to = Locate(view, QString::fromStdString(toPath));
    if (!to.isValid())
        return UiResult::Missing(Quoted(toPath) + " names no node or row of " + name);
    // Qt's offscreen platform ends every drag at once with nothing dropped.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return UiResult::Failed(
            "the offscreen platform carries no drag and drop: run the script on a display, or "
            "headless with QT_QPA_PLATFORM=minimal:enable_fonts");
    if (!Usable(name, view))
        return UiResult::Done();
    Approach(view->window());
    // The platform's drag finds its drop target through the window system, so the window must
    // be on the screen, raised, before the press: a loaded machine may not have mapped it yet.
    if (QWindow* handle = view->window()->windowHandle()) {
        QElapsedTimer waited;
        waited.start();
        // Events are processed in slices of up to 20 ms so that the window system's answer can
        // arrive, for about 5 seconds in all. After that the drag goes ahead whether or not the
        // window is exposed.
        while (!handle->isExposed() && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        Approach(view->window());
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    QWidget* port = view->viewport();
    // Both ends are expanded before anything is measured, since opening a branch pushes down the
    // rows below it.
    if (auto* tree = qobject_cast<QTreeView*>(view.data()))
        for (const QModelIndex& index : {QModelIndex(from), QModelIndex(to)})
            for (QModelIndex p = index.parent(); p.isValid(); p = p.parent())
                tree->expand(p);
    const auto seen = [&](const QModelIndex& index) {
        return port->rect().contains(view->visualRect(index));
    };
    // The target is brought into view first, and the source only if it is still not fully visible.
    // That second scroll may push the target out again, so both are tested once more and the step
    // fails if they do not fit together.
    view->scrollTo(to);
    if (!seen(from))
        view->scrollTo(from);
    if (!seen(from) || !seen(to))
        return UiResult::Failed(Quoted(path) + " and " + Quoted(toPath) + " of " + name +
                                " cannot be seen at once");
    const QPoint start = view->visualRect(from).center();
    const QPoint end = DropPoint(view->visualRect(to), place);

    PointAt(port, start);
    FocusByClick(view);
    QPointer<QWidget> guard(port);
    QMouseEvent press(QEvent::MouseButtonPress, start, port->mapToGlobal(start), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &press);
    // The moves past the drag distance start the view's drag; a platform that carries it runs
    // its own event loop until the release, so the rest of the way comes from inside that loop.
    bool arrived = false;
    QPoint last = start;  // where the pointer is on the viewport
    // The second half of the gesture: the way to the target and the release. It runs either from
    // the timer inside the drag's event loop or by direct call below, and setting `arrived` tells
    // which of the two happened.
    const auto rest = [&] {
        arrived = true;
        if (!guard)
            return;
        const QPoint at = last;
        // Covers the remaining way in four equal steps and ends exactly on `end`: from (10, 10) to
        // (50, 30) the pointer visits (20, 15), (30, 20), (40, 25) and (50, 30).
        for (int step = 1; step <= 4 && guard; ++step)
            MouseMoveTo(port, last = at + (end - at) * step / 4);
        if (!guard)
            return;
        QMouseEvent release(QEvent::MouseButtonRelease, end, port->mapToGlobal(end), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(port, &release);
    };
    QTimer restTimer;
    restTimer.setSingleShot(true);
    QObject::connect(&restTimer, &QTimer::timeout, rest);
    // A zero timer fires only when an event loop runs. The moves below are delivered directly, so
    // it can fire during them only if the view has entered a drag loop of its own.
    restTimer.start(0);
    // One pixel beyond the threshold at which Qt starts a drag. With a threshold of 10 the moves
    // lie 11, 22 and 33 pixels to the right of the start, and they stop early once the rest has
    // run.
    const int distance = QApplication::startDragDistance() + 1;
    for (int step = 1; step <= 3 && !arrived && guard; ++step)
        MouseMoveTo(port, last = start + QPoint(distance * step, 0));
    // Must come before settle_(), where a timer still pending could play the rest of the gesture a
    // second time.
    restTimer.stop();
    // The moves came back before the rest of the way ran: the view started no drag.
    const bool dragged = arrived;
    // Without a drag the button still counts as pressed for the view, so the way and the release
    // are played here to end the gesture.
    if (!arrived)
        rest();
    settle_();
    // Says only that no drag began. Whether the target took the drop is not checked here.
    if (!dragged)
        log_->Write("ui refused " + name + " dragged");
    return UiResult::Done();
}

UiResult UiDriver::Key(const std::string& name, uint32_t key) {
    UiTarget t;
    if (UiResult r = FindToUse(name, &t); r.status != UiResult::Status::kDone)
        return r;
    if (!t.widget)
        return UiResult::Failed(Quoted(name) + " is a menu entry, which takes no keys");
    QWidget* w = t.widget;
    if (!Usable(name, w))
        return UiResult::Done();
    if (qobject_cast<QMenu*>(w) != nullptr) {
        SendKey(w, key);
        settle_();
        return UiResult::Done();
    }
    QWidget* window = w->window();
    Approach(window);
    QWidget* receiver = w;
    // A window passes the key to its child with focus, or takes it itself if there is none. A
    // named control is given the focus first, provided its policy allows any.
    if (w->isWindow())
        receiver = w->focusWidget() != nullptr ? w->focusWidget() : w;
    else if (w->focusPolicy() != Qt::NoFocus)
        w->setFocus(Qt::OtherFocusReason);
    // A shortcut of the window takes the key, unless the control with focus wants it itself.
    const QKeySequence sequence(QKeyCombination::fromCombined(int(key)));
    QAction* shortcutAction = nullptr;
    // The first enabled match is kept, and an action is preferred to a QShortcut with the same
    // key.
    for (QAction* a : window->findChildren<QAction*>())
        if (a->isEnabled() && a->shortcuts().contains(sequence))
            shortcutAction = shortcutAction ? shortcutAction : a;
    QShortcut* shortcut = nullptr;
    for (QShortcut* s : window->findChildren<QShortcut*>())
        if (s->isEnabled() && s->keys().contains(sequence))
            shortcut = shortcut ? shortcut : s;
    if (shortcutAction != nullptr || shortcut != nullptr) {
        const QKeyCombination k = QKeyCombination::fromCombined(int(key));
        // A key event starts out accepted, so it is ignored first; if it comes back accepted, the
        // receiver claimed the key. A text field does this for its editing keys, and the key is
        // then sent to it as an ordinary press.
        QKeyEvent override(QEvent::ShortcutOverride, int(k.key()), k.keyboardModifiers(),
                           KeyText(key));
        override.ignore();
        QApplication::sendEvent(receiver, &override);
        if (!override.isAccepted()) {
            // Qt matches shortcuts before a key press is delivered to a widget, and an event
            // passed to sendEvent() skips that stage, so the shortcut is fired by hand.
            if (shortcutAction != nullptr)
                shortcutAction->trigger();
            else
                emit shortcut->activated();
            settle_();
            return UiResult::Done();
        }
    }
    SendKey(receiver, key);
    settle_();
    return UiResult::Done();
}

UiResult UiDriver::Close(const std::string& name) {
    UiTarget t;
    if (UiResult r = FindToUse(name, &t); r.status != UiResult::Status::kDone)
        return r;
    QWidget* window = t.widget ? t.widget->window() : UiFinder::WindowOfMenu(t.menu);
    // A menu closes by itself, not together with the window it belongs to. A name that stands for
    // an entry closes the window that owns its menu.
    if (qobject_cast<QMenu*>(t.widget.data()) != nullptr)
        window = t.widget;
    // Only blocking is tested, not Usable(): the window can be closed even when the control that
    // names it is disabled.
    if (Blocked(window)) {
        log_->Write("ui blocked " + name);
        return UiResult::Done();
    }
    QPointer<QWidget> guard(window);
    Approach(window);
    // close() sends the close event the close box sends; the window may turn it down.
    window->close();
    settle_();
    // A window deleted by its own close() counts as closed, so the guard is asked before its
    // visibility.
    if (guard && guard->isVisible())
        log_->Write("ui refused " + name + " open");
    return UiResult::Done();
}

UiResult UiDriver::Dump(const std::string& name) {
    UiTarget t;
    if (UiResult r = Find(name, &t); r.status != UiResult::Status::kDone)
        return r;
    for (const std::string& line : DumpLines(name, t))
        log_->Write(line);
    return UiResult::Done();
}

// Writes a PNG of one widget or, for the name "screen", of all windows together. The log line
// comes only after the file has been saved.
UiResult UiDriver::Grab(const std::string& name, const QString& path) {
    QImage image;
    if (name == "screen") {
        // Every window where it lies, the oldest below.
        std::vector<QWidget*> windows = finder_->Windows();
        // The list is turned round so that the oldest window is painted first and newer ones cover
        // it; popups are appended last and end up on top.
        std::reverse(windows.begin(), windows.end());
        for (QMenu* m : finder_->Popups())
            windows.push_back(m);
        QRect all;
        for (QWidget* w : windows)
            all |= w->geometry();
        // The picture spans the rectangle around all windows. Two windows of 200 by 100 at (100,
        // 50) and (250, 100) give 350 by 150, with the second drawn at (150, 50). With no windows
        // at all the size is raised to 1 by 1, since an image of size zero could not be saved.
        image = QImage(all.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        image.fill(QColor(0x30, 0x30, 0x30));
        QPainter painter(&image);
        for (QWidget* w : windows)
            painter.drawPixmap(w->geometry().topLeft() - all.topLeft(), w->grab());
    } else {
        UiTarget t;
        if (UiResult r = Find(name, &t); r.status != UiResult::Status::kDone)
            return r;
        // A menu entry is no widget, so the menu that holds it is pictured instead.
        QWidget* w = t.widget ? t.widget.data() : t.menu.data();
        if (w == nullptr)
            return UiResult::Failed(Quoted(name) + " is a menu entry outside any menu");
        image = w->grab().toImage();
    }
    // The result of creating the folder is not looked at: if it failed, save() fails as well and
    // reports it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!image.save(path, "PNG"))
        return UiResult::Failed(path.toStdString() + ": the picture cannot be written");
    log_->Write("grab " + path.toStdString());
    return UiResult::Done();
}

}  // namespace viewer
