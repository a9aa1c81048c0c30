/*
 * Finds the live widget whose address equals a window handle, comparing pointers only, so the
 * handle itself is never dereferenced.
 */
#include "editor/WidgetHandle.h"

#include <QApplication>
#include <QWidget>

namespace xui {

QWidget* WidgetOf(zkv3d::WindowHandle window) {
    if (window == nullptr || qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return nullptr;
    for (QWidget* widget : QApplication::allWidgets()) {
        if (widget == window)
            return widget;
    }
    return nullptr;
}

}  // namespace xui
