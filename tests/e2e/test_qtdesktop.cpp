// The Qt desktop of Qt Widgets hosts: cursor and client rectangles on the offscreen platform,
// and handles that name no live widget.
#include <gtest/gtest.h>

#include <QCursor>
#include <QWidget>

#include <memory>

#include "platform/QtDesktop.h"

namespace xui::platform {
namespace {

TEST(QtDesktop, ReadsTheCursorAndAWidgetsClientRectangleOnScreen) {
    ASSERT_TRUE(QtWidgetsAvailable());
    QtDesktop& desktop = TheQtDesktop();
    QCursor::setPos(321, 123);
    const ScreenPoint cursor = desktop.CursorPos();
    EXPECT_EQ(cursor.x, 321);
    EXPECT_EQ(cursor.y, 123);

    QWidget window;
    window.resize(400, 300);
    window.move(40, 30);
    QWidget view(&window);
    view.setGeometry(10, 20, 200, 100);
    window.show();
    ScreenRect rect;
    ASSERT_TRUE(desktop.ClientRectOnScreen(&view, &rect));
    // The window's client area (its geometry; move() placed its frame) plus the view's offset;
    // right and bottom lie just outside the client area.
    const QPoint client = window.geometry().topLeft();
    EXPECT_EQ(rect.left, client.x() + 10);
    EXPECT_EQ(rect.top, client.y() + 20);
    EXPECT_EQ(rect.right, client.x() + 210);
    EXPECT_EQ(rect.bottom, client.y() + 120);
}

TEST(QtDesktop, HandlesThatNameNoLiveWidgetAreRefused) {
    QtDesktop& desktop = TheQtDesktop();
    ScreenRect rect{1, 2, 3, 4};
    EXPECT_FALSE(desktop.ClientRectOnScreen(nullptr, &rect));
    int notAWidget = 0;
    EXPECT_FALSE(desktop.ClientRectOnScreen(&notAWidget, &rect));
    auto gone = std::make_unique<QWidget>();
    zkv3d::WindowHandle stale = gone.get();
    gone.reset();
    EXPECT_FALSE(desktop.ClientRectOnScreen(stale, &rect));
    EXPECT_EQ(rect.left, 1);
    // Nothing happens to what is not a widget.
    desktop.Activate(&notAWidget);
    desktop.SetOpacity(&notAWidget, 0.5);
}

}  // namespace
}  // namespace xui::platform
