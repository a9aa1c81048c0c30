#pragma once
#include <QElapsedTimer>
#include <QPoint>
#include <QTimer>
#include <QWidget>

#include "viewer/SceneHost.h"
#include "zkv3d/view.h"

namespace viewer {

// The 3D view: draws the scene and the overlay, turns the mouse into host events (left button)
// and camera moves (right button orbits, middle button pans, the wheel zooms), and ticks.
class ViewWidget : public QWidget, public zkv3d::IViewService {
public:
    explicit ViewWidget(SceneHost* host, QWidget* parent = nullptr);

    // In script mode the mouse is the script's: real mouse events are ignored.
    void SetScripted(bool scripted) { scripted_ = scripted; }
    // The view with its overlay as an image.
    QImage Snapshot();

    void ViewSize(int* width, int* height) override;
    bool ViewWindow(zkv3d::WindowHandle* window) override;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent*) override;

private:
    void Tick();

    SceneHost* host_;
    QTimer ticker_;
    QElapsedTimer clock_;
    bool scripted_ = false;
    Qt::MouseButton dragButton_ = Qt::NoButton;
    QPoint dragFrom_;
    bool filterInstalled_ = false;
};

}  // namespace viewer
