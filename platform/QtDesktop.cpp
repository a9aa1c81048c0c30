/*
 * Serves the desktop interface with Qt Widgets. Window handles go through WidgetOf; when it gives
 * null, the window calls do nothing or report failure, and a dialog or menu simply has no parent.
 * Choosers, message boxes and menus live on the stack and run in a nested event loop, so the call
 * returns only once the user has answered. The helpers at the top turn strings, paths and
 * enumerators into Qt's. The object keeps no state: cursor, modifier and window lookups first test
 * for a running application, while dialogs, menus and the clipboard need one to exist already.
 */
#include "platform/QtDesktop.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QWidget>

#include <algorithm>

#include "platform/Clock.h"
#include "platform/WidgetHandle.h"
#include "zkv3d/keys.h"

namespace xui::platform {
namespace {
// Reads the bytes as UTF-8, the encoding toStdString() writes on the way back.
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Where a chooser starts: the working folder for an empty path. Paths of the menus may use
// backslashes as separators.
QString StartPath(const std::string& path) {
    if (path.empty())
        return QDir::currentPath();
    QString start = Q(path);
    // Qt's own separator is "/": left as it is, "maps\a.txt" would be one file name on a Unix
    // system.
    start.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return start;
}

// A weight in the range both sides know (Qt 6's QFont::Weight uses the same numbers); no
// weight at all (0, as Windows' "don't care") is normal.
int ClampedWeight(int weight) {
    // The zero test comes before the clamp, which alone would turn "no weight" into 100, the
    // thinnest. So 0 gives 400, 50 gives 100 and 950 gives 900.
    return weight <= 0 ? 400 : std::clamp(weight, 100, 900);
}

// Without a default case a compiler can warn about an enumerator added later; a value outside the
// enumeration falls out of the switch and gets no icon.
QMessageBox::Icon QtIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::kInformation:
            return QMessageBox::Information;
        case MessageIcon::kQuestion:
            return QMessageBox::Question;
        case MessageIcon::kWarning:
            return QMessageBox::Warning;
        case MessageIcon::kError:
            return QMessageBox::Critical;
        case MessageIcon::kNone:
            break;
    }
    return QMessageBox::NoIcon;
}

// A value outside the enumeration ends as a lone Ok, so the box has at least one button to close
// it with.
QMessageBox::StandardButtons QtButtons(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::kYesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case MessageButtons::kOkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case MessageButtons::kYesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case MessageButtons::kOk:
            break;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButton QtButton(MessageAnswer answer) {
    switch (answer) {
        case MessageAnswer::kCancel:
            return QMessageBox::Cancel;
        case MessageAnswer::kYes:
            return QMessageBox::Yes;
        case MessageAnswer::kNo:
            return QMessageBox::No;
        case MessageAnswer::kOk:
            break;
    }
    return QMessageBox::Ok;
}
}  // namespace

bool QtWidgetsAvailable() {
    // The instance may be a plain QCoreApplication or QGuiApplication, under which no widget can
    // be made; the cast gives null for those as well as for no application.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

QtDesktop& TheQtDesktop() {
    static QtDesktop desktop;
    return desktop;
}

ScreenPoint QtDesktop::CursorPos() {
    // QCursor needs the GUI application's platform integration.
    if (QGuiApplication::instance() == nullptr)
        return {};
    const QPoint p = QCursor::pos();
    return {p.x(), p.y()};
}

uint32_t QtDesktop::KeyboardModifiers() {
    if (QGuiApplication::instance() == nullptr)
        return 0;
    // Asked of the window system now, not the state of the last input event the program saw:
    // a key held since before the view had the keyboard counts too.
    const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
    // The flags are carried over one by one, so the result depends on neither Qt's bit values nor
    // its other modifiers, such as the keypad's.
    uint32_t bits = 0;
    if (held.testFlag(Qt::ShiftModifier))
        bits |= zkv3d::kModShift;
    if (held.testFlag(Qt::ControlModifier))
        bits |= zkv3d::kModControl;
    if (held.testFlag(Qt::AltModifier))
        bits |= zkv3d::kModAlt;
    if (held.testFlag(Qt::MetaModifier))
        bits |= zkv3d::kModMeta;
    return bits;
}

bool QtDesktop::ClientRectOnScreen(zkv3d::WindowHandle window, ScreenRect* rect) {
    QWidget* w = WidgetOf(window);
    // Both are tested before anything is written, so on false the caller's rectangle is as it was.
    if (w == nullptr || rect == nullptr)
        return false;
    // Corners converted separately; right and bottom lie just outside the client area.
    const QPoint topLeft = w->mapToGlobal(QPoint(0, 0));
    // A 200 by 100 widget at (50, 60) gives (250, 160) here, so right minus left is the width with
    // no one to add.
    const QPoint bottomRight = w->mapToGlobal(QPoint(w->width(), w->height()));
    *rect = {topLeft.x(), topLeft.y(), bottomRight.x(), bottomRight.y()};
    return true;
}

zkv3d::WindowHandle QtDesktop::WindowUnderCursor() {
    if (!QtWidgetsAvailable())
        return nullptr;
    QWidget* w = QApplication::widgetAt(QCursor::pos());
    // widgetAt() finds the innermost widget, perhaps a button; window() climbs to the top-level
    // window around it. Over another program's window there is no widget and the answer is null.
    return w != nullptr ? w->window() : nullptr;
}

zkv3d::WindowHandle QtDesktop::MainWindow() {
    if (!QtWidgetsAvailable())
        return nullptr;
    // The plug-in's own windows (the editor is a main window too) are never the host's.
    const auto isPlugins = [](const QWidget* w) {
        // A widget that never had the property gives an invalid QVariant, which reads as false, so
        // unmarked windows count as the host's.
        return w->property(kPluginWindowProperty).toBool();
    };
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(w) != nullptr && !isPlugins(w))
            return w;
    }
    // With no unmarked main window, the active window stands in, provided it is not marked either;
    // otherwise the answer is null.
    QWidget* active = QApplication::activeWindow();
    return active != nullptr && !isPlugins(active) ? active : nullptr;
}

zkv3d::WindowHandle QtDesktop::ActiveWindow() {
    return QtWidgetsAvailable() ? QApplication::activeWindow() : nullptr;
}

void QtDesktop::Activate(zkv3d::WindowHandle window) {
    if (QWidget* w = WidgetOf(window)) {
        // Raising changes only the stacking order; keyboard focus has to be asked for separately.
        w->raise();
        w->activateWindow();
    }
}

void QtDesktop::SetOpacity(zkv3d::WindowHandle window, double opacity) {
    if (QWidget* w = WidgetOf(window))
        w->setWindowOpacity(opacity);
}

uint64_t QtDesktop::Milliseconds() {
    return MonotonicMilliseconds();
}

MessageAnswer QtDesktop::ShowMessage(zkv3d::WindowHandle owner, const std::string& text,
                                     const std::string& caption, MessageButtons buttons,
                                     MessageIcon icon, MessageAnswer defaultAnswer) {
    QMessageBox box(WidgetOf(owner));
    box.setObjectName(QStringLiteral("desktopMessageBox"));
    box.setText(Q(text));
    box.setWindowTitle(Q(caption));
    box.setIcon(QtIcon(icon));
    // Must come before the default is set: setDefaultButton looks the button up among those
    // already in the box and would find none.
    box.setStandardButtons(QtButtons(buttons));
    // A default that names no button of the box leaves Qt's choice.
    box.setDefaultButton(QtButton(defaultAnswer));
    switch (box.exec()) {
        case QMessageBox::Ok:
            return MessageAnswer::kOk;
        case QMessageBox::Yes:
            return MessageAnswer::kYes;
        case QMessageBox::No:
            return MessageAnswer::kNo;
        case QMessageBox::Cancel:
            return MessageAnswer::kCancel;
        default:
            return SafeAnswer(buttons);
    }
}

// The filters reach Qt unchanged, so they must be in its form, such as "Text (*.txt);;All (*)". An
// empty result means that nothing was chosen.
std::string QtDesktop::ChooseOpenFile(zkv3d::WindowHandle owner, const std::string& caption,
                                      const std::string& filters, const std::string& startPath) {
    // Given a file, the dialog opens its folder with the file selected.
    QFileDialog dialog(WidgetOf(owner), Q(caption), StartPath(startPath), Q(filters));
    dialog.setObjectName(QStringLiteral("desktopOpenFileDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // The list is tested as well as the answer, because constFirst() must not be called on an
    // empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst().toStdString();
}

std::string QtDesktop::ChooseFolder(zkv3d::WindowHandle owner, const std::string& prompt,
                                    const std::string& startPath) {
    QString start = StartPath(startPath);
    const QFileInfo info(start);
    // An existing file is replaced by its folder: "/a/b.txt" starts in "/a". A path that does not
    // exist is passed on as it stands.
    if (info.exists() && !info.isDir())
        start = info.absolutePath();
    QFileDialog dialog(WidgetOf(owner), Q(prompt), start);
    dialog.setObjectName(QStringLiteral("desktopFolderDialog"));
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::ShowDirsOnly);
    // ShowDirsOnly takes effect only in this mode.
    dialog.setFileMode(QFileDialog::Directory);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst().toStdString();
}

// Asks for the font, then the colour. `font` is written once, after both dialogs, so cancelling
// the first leaves it untouched, while cancelling the second still returns true with the new font.
bool QtDesktop::ChooseFont(zkv3d::WindowHandle owner, FontChoice* font) {
    if (font == nullptr)
        return false;
    QWidget* parent = WidgetOf(owner);
    QFontDialog fontDialog(QFontOf(*font), parent);
    fontDialog.setObjectName(QStringLiteral("desktopFontDialog"));
    fontDialog.setOption(QFontDialog::DontUseNativeDialog);
    if (fontDialog.exec() != QDialog::Accepted)
        return false;
    const QFont chosen = fontDialog.selectedFont();
    // The colour is the second half of the same choice; cancelling it keeps the old colour.
    QColorDialog colorDialog(QColor::fromRgba(font->color), parent);
    colorDialog.setObjectName(QStringLiteral("desktopColorDialog"));
    colorDialog.setOption(QColorDialog::DontUseNativeDialog);
    const bool colorChosen = colorDialog.exec() == QDialog::Accepted;
    // The colour is packed as Qt's QRgb, 0xAARRGGBB, the same form fromRgba() read above.
    const uint32_t color = colorChosen ? colorDialog.selectedColor().rgba() : font->color;
    *font = FontChoiceOf(chosen, color);
    return true;
}

int QtDesktop::PopupMenu(zkv3d::WindowHandle owner, const std::vector<MenuEntry>& entries,
                         ScreenPoint at) {
    if (entries.empty())
        return -1;
    QMenu menu(WidgetOf(owner));
    menu.setObjectName(QStringLiteral("desktopPopupMenu"));
    std::vector<QAction*> actions;
    actions.reserve(entries.size());
    for (const MenuEntry& entry : entries) {
        if (entry.separator) {
            // Separators are recorded too, so that positions in `actions` match those in
            // `entries`: in "Open", separator, "Quit", choosing "Quit" returns 2.
            actions.push_back(menu.addSeparator());
        } else {
            // The caption, and the key shown beside it.
            const QString text = Q(entry.text);
            // The text splits at its first tab: "Copy\tCtrl+C" gives the caption "Copy" and the
            // key "Ctrl+C". Without a tab the whole text is the caption and the key is empty.
            QAction* action = menu.addAction(text.section(QLatin1Char('\t'), 0, 0));
            action->setEnabled(entry.enabled);
            if (const QString key = text.section(QLatin1Char('\t'), 1); !key.isEmpty()) {
                // While the menu is open the key chooses the entry.
                action->setShortcut(QKeySequence::fromString(key, QKeySequence::PortableText));
                // The default context spans the whole window, where a host action with the same
                // key would make the shortcut ambiguous.
                action->setShortcutContext(Qt::WidgetShortcut);
            }
            actions.push_back(action);
        }
    }
    QAction* chosen = menu.exec(QPoint(at.x, at.y));
    if (chosen == nullptr)
        return -1;
    const auto it = std::find(actions.begin(), actions.end(), chosen);
    return it == actions.end() ? -1 : static_cast<int>(it - actions.begin());
}

int QtDesktop::RunModal(zkv3d::WindowHandle dialog) {
    // Only a live dialog runs; anything else is refused as a rejected one.
    auto* d = qobject_cast<QDialog*>(WidgetOf(dialog));
    return d != nullptr ? d->exec() : 0;
}

void QtDesktop::SetClipboard(const ClipboardContent& content) {
    auto* data = new QMimeData;
    if (!content.mimeType.empty())
        data->setData(Q(content.mimeType), QByteArray::fromStdString(content.data));
    data->setText(Q(content.text));
    // The clipboard takes ownership of `data`, so it is not deleted here. Both formats go in one
    // object, since a second setMimeData would replace the first.
    QGuiApplication::clipboard()->setMimeData(data);
}

ClipboardContent QtDesktop::Clipboard(const std::string& mimeType) {
    ClipboardContent content;
    // This is the type asked for, not one found: when the clipboard lacks it, `data` stays empty
    // and the text may still be filled.
    content.mimeType = mimeType;
    if (const QMimeData* data = QGuiApplication::clipboard()->mimeData()) {
        if (!mimeType.empty() && data->hasFormat(Q(mimeType)))
            content.data = data->data(Q(mimeType)).toStdString();
        if (data->hasText())
            content.text = data->text().toStdString();
    }
    return content;
}

QFont QFontOf(const FontChoice& font) {
    QFont qfont(Q(font.face));
    // Qt needs a pixel size above zero, hence the substitute.
    qfont.setPixelSize(font.pixelSize > 0 ? font.pixelSize : 16);
    qfont.setWeight(static_cast<QFont::Weight>(ClampedWeight(font.weight)));
    qfont.setItalic(font.italic);
    qfont.setUnderline(font.underline);
    qfont.setStrikeOut(font.strikeout);
    return qfont;
}

// pixelSize() is -1 for a font sized in points, which selects the conversion: 12 points give 16
// pixels, 10.5 give 14.
FontChoice FontChoiceOf(const QFont& qfont, uint32_t color) {
    FontChoice font;
    font.face = qfont.family().toStdString();
    // The dialog gives point sizes; pixels at 96 per inch, and never less than one.
    font.pixelSize = qfont.pixelSize() > 0 ? qfont.pixelSize()
                                           : std::max(1, qRound(qfont.pointSizeF() * 96 / 72));
    font.weight = ClampedWeight(qfont.weight());
    font.italic = qfont.italic();
    font.underline = qfont.underline();
    font.strikeout = qfont.strikeOut();
    font.color = color;
    return font;
}

}  // namespace xui::platform
