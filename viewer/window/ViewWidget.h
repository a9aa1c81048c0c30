#pragma once
#include <QElapsedTimer>
#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "viewer/services/SceneHost.h"
#include "viewer/window/ViewFrame.h"
#include "zkv3d/view.h"

namespace viewer {

// The 3D view: draws the scene and the overlay, turns the mouse into host events (left button)
// and camera moves (right button orbits, middle button pans, the wheel zooms), and ticks.
class ViewWidget : public QWidget, public zkv3d::IViewService {
public:
    explicit ViewWidget(SceneHost* host, QWidget* parent = nullptr);
    ~ViewWidget() override;

    // In script mode the mouse is the script's: real mouse events are ignored. So are the
    // ticks: the script sends them on its own clock.
    void SetScripted(bool scripted);
    // The view with its overlay as an image, at the view's device pixel ratio.
    QImage Snapshot();
    // A key pressed over the view (Qt's combined key and modifiers), offered to the plug-ins
    // first (0x60000030); a key none of them took is the view's: Escape stops a flight, arrows
    // move (with Shift: turn and tilt), + and - zoom, Home flies back to the start. False for a
    // key nobody had a use for.
    bool PressKey(uint32_t combined);
    // Called the first time the user moves the camera (mouse or keyboard).
    std::function<void()> onFirstCameraUse;

    void ViewSize(int* width, int* height) override;
    bool ViewWindow(zkv3d::WindowHandle* window) override;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    bool event(QEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent*) override;

private:
    // A camera move of the user begins: a running flight stops (it would overwrite the move).
    void UserMovesCamera();

    SceneHost* host_;
    ViewFrame frame_;
    QTimer ticker_;
    QElapsedTimer clock_;
    bool scripted_ = false;
    Qt::MouseButton dragButton_ = Qt::NoButton;
    QPoint dragFrom_;
    bool filterInstalled_ = false;
    bool screenWatched_ = false;
};

}  // namespace viewer
