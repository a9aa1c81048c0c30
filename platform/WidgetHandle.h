#pragma once
#include "zkv3d/view.h"

class QWidget;

// The one place where window handles turn into widgets and back: a handle of a Qt Widgets host
// or of the editor is its widget's address.
namespace xui::platform {

// The live widget a handle names; null for no handle and for one that names no widget of this
// application (a stale or foreign handle is never dereferenced).
QWidget* WidgetOf(zkv3d::WindowHandle window);
// The handle of a widget.
inline zkv3d::WindowHandle HandleOf(QWidget* widget) {
    return widget;
}

}  // namespace xui::platform
