/*
 * Finds a handle's widget by comparing addresses across the application's widgets.
 */
#include "platform/WidgetHandle.h"

#include <QApplication>
#include <QWidget>

namespace xui::platform {

QWidget* WidgetOf(zkv3d::WindowHandle window) {
    // The cast also fails for a plain QGuiApplication, which has no widgets.
    if (window == nullptr || qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return nullptr;
    for (QWidget* widget : QApplication::allWidgets()) {
        if (widget == window)
            return widget;
    }
    return nullptr;
}

}  // namespace xui::platform
