#include "platform/QtDesktop.h"

#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QFileDialog>
#include <QFontDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QWidget>

#include <algorithm>

#include "platform/Clock.h"

namespace xui::platform {
namespace {
// The widget a handle names, or null for no handle and for one that names no live widget of
// this application (a stale or foreign handle is never dereferenced).
QWidget* AsWidget(zkv3d::WindowHandle window) {
    if (window == nullptr || qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return nullptr;
    for (QWidget* widget : QApplication::allWidgets()) {
        if (widget == window)
            return widget;
    }
    return nullptr;
}
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}
}  // namespace

bool QtWidgetsAvailable() {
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

bool QtDesktop::ClientRectOnScreen(zkv3d::WindowHandle window, ScreenRect* rect) {
    QWidget* w = AsWidget(window);
    if (w == nullptr || rect == nullptr)
        return false;
    // Corners converted separately; right and bottom lie just outside the client area.
    const QPoint topLeft = w->mapToGlobal(QPoint(0, 0));
    const QPoint bottomRight = w->mapToGlobal(QPoint(w->width(), w->height()));
    *rect = {topLeft.x(), topLeft.y(), bottomRight.x(), bottomRight.y()};
    return true;
}

zkv3d::WindowHandle QtDesktop::WindowUnderCursor() {
    if (!QtWidgetsAvailable())
        return nullptr;
    QWidget* w = QApplication::widgetAt(QCursor::pos());
    return w != nullptr ? w->window() : nullptr;
}

zkv3d::WindowHandle QtDesktop::MainWindow() {
    if (!QtWidgetsAvailable())
        return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(w) != nullptr)
            return w;
    }
    return QApplication::activeWindow();
}

zkv3d::WindowHandle QtDesktop::ActiveWindow() {
    return QtWidgetsAvailable() ? QApplication::activeWindow() : nullptr;
}

void QtDesktop::Activate(zkv3d::WindowHandle window) {
    if (QWidget* w = AsWidget(window)) {
        w->raise();
        w->activateWindow();
    }
}

void QtDesktop::SetOpacity(zkv3d::WindowHandle window, double opacity) {
    if (QWidget* w = AsWidget(window))
        w->setWindowOpacity(opacity);
}

uint64_t QtDesktop::Milliseconds() {
    return MonotonicMilliseconds();
}

MessageAnswer QtDesktop::ShowMessage(zkv3d::WindowHandle owner, const std::string& text,
                                     const std::string& caption, MessageButtons buttons,
                                     MessageIcon icon) {
    QMessageBox box(AsWidget(owner));
    box.setText(Q(text));
    box.setWindowTitle(Q(caption));
    switch (icon) {
        case MessageIcon::kNone:
            box.setIcon(QMessageBox::NoIcon);
            break;
        case MessageIcon::kInformation:
            box.setIcon(QMessageBox::Information);
            break;
        case MessageIcon::kQuestion:
            box.setIcon(QMessageBox::Question);
            break;
        case MessageIcon::kWarning:
            box.setIcon(QMessageBox::Warning);
            break;
        case MessageIcon::kError:
            box.setIcon(QMessageBox::Critical);
            break;
    }
    switch (buttons) {
        case MessageButtons::kOk:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case MessageButtons::kYesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
        case MessageButtons::kOkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
    }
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
            // Closed without a button: the answer that changes nothing.
            switch (buttons) {
                case MessageButtons::kYesNo:
                    return MessageAnswer::kNo;
                case MessageButtons::kOkCancel:
                    return MessageAnswer::kCancel;
                case MessageButtons::kOk:
                    break;
            }
            return MessageAnswer::kOk;
    }
}

std::string QtDesktop::ChooseFolder(zkv3d::WindowHandle owner, const std::string& prompt) {
    return QFileDialog::getExistingDirectory(AsWidget(owner), Q(prompt)).toStdString();
}

std::string QtDesktop::ChooseOpenFile(zkv3d::WindowHandle owner, const std::string& caption,
                                      const std::string& filter) {
    return QFileDialog::getOpenFileName(AsWidget(owner), Q(caption), QString(), Q(filter))
        .toStdString();
}

bool QtDesktop::ChooseFont(zkv3d::WindowHandle owner, FontChoice* font) {
    if (font == nullptr)
        return false;
    QFont initial(Q(font->face));
    initial.setPixelSize(font->pixelSize > 0 ? font->pixelSize : 16);
    initial.setBold(font->bold);
    initial.setItalic(font->italic);
    initial.setUnderline(font->underline);
    initial.setStrikeOut(font->strikeout);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, AsWidget(owner));
    if (!ok)
        return false;
    const QColor color = QColorDialog::getColor(QColor::fromRgba(font->color), AsWidget(owner));
    font->face = chosen.family().toStdString();
    // The dialog gives point sizes; pixels at 96 per inch, and never less than one.
    font->pixelSize = chosen.pixelSize() > 0 ? chosen.pixelSize()
                                             : std::max(1, qRound(chosen.pointSizeF() * 96 / 72));
    font->bold = chosen.bold();
    font->italic = chosen.italic();
    font->underline = chosen.underline();
    font->strikeout = chosen.strikeOut();
    if (color.isValid())
        font->color = color.rgba();
    return true;
}

}  // namespace xui::platform
