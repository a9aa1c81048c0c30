#pragma once
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRectF>
#include <QRegion>
#include <QThreadPool>
#include <cstdint>
#include <vector>

#include "viewer/scene/Camera.h"
#include "viewer/scene/SceneState.h"
#include "viewer/services/OverlayPainter.h"
#include "viewer/services/SceneHost.h"

namespace viewer {

// The 3D view's picture: the scene, painted in horizontal bands on a few threads (as many as
// the machine has cores, up to the bands there are), with the overlay over it. The scene's
// picture is kept while nothing it shows changes, so a frame where only the overlay changed
// (a button hovered, a tooltip) paints the kept picture and the overlay. The bands lie where
// the view's height puts them, whatever the number of threads, so the same view gives the same
// pixels on any machine.
class ViewFrame {
public:
    ViewFrame();
    ~ViewFrame();
    ViewFrame(const ViewFrame&) = delete;
    ViewFrame& operator=(const ViewFrame&) = delete;

    // Paints the frame of `host` over a `width` x `height` view whose device has `ratio` device
    // pixels per pixel; within `area` only, when one is given (the view keeps the rest).
    void Paint(QPainter& painter, SceneHost& host, int width, int height, double ratio,
               const QRegion& area = {});
    // What of the view a frame must paint again after a change: while the kept picture still
    // shows the scene, where the overlay's elements changed since the last frame (a button's
    // hover picture shown, a tooltip gone); else the whole view.
    QRegion ChangedArea(SceneHost& host, int width, int height, double ratio);
    // The scene's picture at `ratio` (its device pixel ratio set), made again only when what it
    // shows changed.
    const QImage& ScenePicture(SceneHost& host, int width, int height, double ratio);

    // Forgets the kept picture, so the next frame paints the scene again.
    void Forget() { key_ = {}; }
    // The threads that paint the bands, the caller's own one included.
    int Threads() const { return pool_.maxThreadCount() + 1; }
    void SetThreads(int threads);
    // The bands of a picture `deviceHeight` device pixels high.
    static int BandCount(int deviceHeight);
    // How many times the scene was painted.
    uint64_t ScenePaints() const { return scenePaints_; }

private:
    // What the picture shows; a kept picture whose key differs is out of date.
    struct Key {
        bool valid = false;
        uint64_t scene = 0;
        SceneState state;
        Vec3 target;
        double distance = 0, yaw = 0, pitch = 0, fovY = 0;
        int width = 0, height = 0;
        double ratio = 0;
        std::vector<QRectF> covered;
        bool operator==(const Key&) const = default;
    };

    Key KeyOf(SceneHost& host, int width, int height, double ratio) const;

    QThreadPool pool_;
    std::vector<PaintedElement> painted_;  // what the overlay painted last
    RimmedTexts rimmed_;
    QImage picture_;
    Key key_;
    uint64_t scenePaints_ = 0;
};

}  // namespace viewer
