#include "viewer/window/ViewWidget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QWindow>

#include "viewer/scene/ViewKeys.h"
#include "zkv3d/message_codes.h"

namespace viewer {

ViewWidget::ViewWidget(SceneHost* host, QWidget* parent) : QWidget(parent), host_(host) {
    setMouseTracking(true);
    setMinimumSize(160, 120);
    setFocusPolicy(Qt::StrongFocus);
    host_->viewSize = [this](int* w, int* h) { ViewSize(w, h); };
    host_->viewPixelRatio = [this] { return devicePixelRatioF(); };
    // A change of the overlay alone paints again only where the overlay was and is.
    host_->onRedraw = [this] {
        update(frame_.ChangedArea(*host_, width(), height(), devicePixelRatioF()));
    };
    clock_.start();
    host_->clock = [this] { return clock_.elapsed() / 1000.0; };
    ticker_.setInterval(SceneHost::kTickMilliseconds);
    connect(&ticker_, &QTimer::timeout, this, [this] { host_->Tick(); });
    ticker_.start();
}

ViewWidget::~ViewWidget() {
    // The host outlives the window: nothing may call back into the view once it is gone.
    host_->viewSize = nullptr;
    host_->onRedraw = nullptr;
    host_->clock = nullptr;
}

void ViewWidget::SetScripted(bool scripted) {
    scripted_ = scripted;
    if (scripted)
        ticker_.stop();
    else
        ticker_.start();
}

void ViewWidget::ViewSize(int* width, int* height) {
    if (width != nullptr)
        *width = this->width();
    if (height != nullptr)
        *height = this->height();
}

bool ViewWidget::ViewWindow(zkv3d::WindowHandle* window) {
    if (window == nullptr)
        return false;
    *window = static_cast<QWidget*>(this);
    return true;
}

QImage ViewWidget::Snapshot() {
    // Every pixel of the screen: on a high-density screen the picture has the view's size
    // times its pixel ratio, drawn as the view draws itself there.
    const qreal ratio = devicePixelRatioF();
    QImage image(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    QPainter p(&image);
    frame_.Paint(p, *host_, width(), height(), ratio);
    p.end();
    return image;
}

void ViewWidget::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    frame_.Paint(p, *host_, width(), height(), devicePixelRatioF(), event->region());
}

void ViewWidget::resizeEvent(QResizeEvent*) {
    host_->messages().DeliverEvent(zkv3d::code::kViewChanged);
    host_->messages().DeliverEvent(zkv3d::code::kViewMoved);
}

void ViewWidget::showEvent(QShowEvent*) {
    // Moving the main window moves the view on screen.
    if (!filterInstalled_ && window() != this) {
        window()->installEventFilter(this);
        filterInstalled_ = true;
    }
    // On a screen of another pixel ratio the plug-ins draw their images again: the view tells
    // them it changed.
    if (!screenWatched_ && window()->windowHandle() != nullptr) {
        connect(window()->windowHandle(), &QWindow::screenChanged, this, [this] {
            host_->messages().DeliverEvent(zkv3d::code::kViewChanged);
            host_->messages().DeliverEvent(zkv3d::code::kViewMoved);
        });
        screenWatched_ = true;
    }
}

bool ViewWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window() && event->type() == QEvent::Move && !scripted_)
        host_->messages().DeliverEvent(zkv3d::code::kViewMoved);
    return QWidget::eventFilter(watched, event);
}

void ViewWidget::mousePressEvent(QMouseEvent* e) {
    if (scripted_)
        return;
    if (e->button() == Qt::LeftButton) {
        host_->messages().DeliverEvent(zkv3d::code::kLeftButtonDown);
        return;
    }
    if (e->button() == Qt::RightButton || e->button() == Qt::MiddleButton) {
        dragButton_ = e->button();
        dragFrom_ = e->position().toPoint();
    }
}

void ViewWidget::mouseReleaseEvent(QMouseEvent* e) {
    if (scripted_)
        return;
    if (e->button() == Qt::LeftButton)
        host_->messages().DeliverEvent(zkv3d::code::kLeftButtonUp);
    if (e->button() == dragButton_)
        dragButton_ = Qt::NoButton;
}

void ViewWidget::UserMovesCamera() {
    host_->StopFlight();
    if (onFirstCameraUse) {
        auto first = std::move(onFirstCameraUse);
        onFirstCameraUse = nullptr;
        first();
    }
}

bool ViewWidget::PressKey(uint32_t combined) {
    // The plug-ins come first: a key one of them takes (its on-screen menu's) is not the view's.
    if (host_->OfferKey(combined)) {
        update();
        return true;
    }
    std::optional<ViewKey> key = ViewKeyFor(combined);
    if (!key)
        return false;
    UserMovesCamera();
    host_->ApplyViewKey(*key, height());
    update();
    return true;
}

bool ViewWidget::event(QEvent* e) {
    // Every key press, Tab and Backtab included: QWidget would move the focus with those before
    // keyPressEvent saw them, and a plug-in's on-screen menu moves its hover with them.
    if (e->type() == QEvent::KeyPress && !scripted_) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (PressKey(uint32_t(key->keyCombination().toCombined()))) {
            key->accept();
            return true;
        }
    }
    return QWidget::event(e);
}

void ViewWidget::mouseMoveEvent(QMouseEvent* e) {
    if (scripted_)
        return;
    host_->messages().DeliverEvent(zkv3d::code::kCursorMove);
    if (dragButton_ == Qt::NoButton)
        return;
    QPoint now = e->position().toPoint();
    QPoint d = now - dragFrom_;
    dragFrom_ = now;
    if (d.isNull())
        return;
    UserMovesCamera();
    if (dragButton_ == Qt::RightButton)
        host_->camera().Orbit(d.x(), d.y());
    else
        host_->camera().Pan(d.x(), d.y(), height());
    update();
}

void ViewWidget::wheelEvent(QWheelEvent* e) {
    if (scripted_)
        return;
    UserMovesCamera();
    host_->camera().Zoom(e->angleDelta().y() / 120.0);
    update();
}

}  // namespace viewer
