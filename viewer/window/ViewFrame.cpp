#include "viewer/window/ViewFrame.h"

#include <QThread>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "viewer/scene/SceneRenderer.h"

namespace viewer {
namespace {

// Device rows of a band: enough bands for every core of a large view, and few enough that
// each band's own work (its clip, the shapes crossing its edges) stays small. A smaller view
// has a band for each of the most threads while its bands keep kFewestBandRows.
constexpr int kBandRows = 100;
constexpr int kFewestBandRows = 40;
constexpr int kMostThreads = 16;

}  // namespace

ViewFrame::ViewFrame() {
    SetThreads(QThread::idealThreadCount());
}

ViewFrame::~ViewFrame() {
    pool_.waitForDone();
}

void ViewFrame::SetThreads(int threads) {
    // The caller's thread paints bands too.
    pool_.setMaxThreadCount(std::clamp(threads, 1, kMostThreads) - 1);
}

int ViewFrame::BandCount(int deviceHeight) {
    return std::max({1, (deviceHeight + kBandRows - 1) / kBandRows,
                     std::min(kMostThreads, deviceHeight / kFewestBandRows)});
}

ViewFrame::Key ViewFrame::KeyOf(SceneHost& host, int width, int height, double ratio) const {
    const Camera& camera = host.camera();
    return {true,
            host.SceneNumber(),
            host.state(),
            camera.target,
            camera.distance,
            camera.yaw,
            camera.pitch,
            camera.fovY,
            width,
            height,
            ratio,
            OverlayPictureRects(host.overlay(), width, height)};
}

QRegion ViewFrame::ChangedArea(SceneHost& host, int width, int height, double ratio) {
    const QRect all(0, 0, width, height);
    if (picture_.isNull() || !(KeyOf(host, width, height, ratio) == key_))
        return all;
    return OverlayChange(painted_, PaintedElements(host.overlay(), width, height)) & all;
}

const QImage& ViewFrame::ScenePicture(SceneHost& host, int width, int height, double ratio) {
    const Camera& camera = host.camera();
    Key key = KeyOf(host, width, height, ratio);
    if (key == key_ && !picture_.isNull())
        return picture_;
    const std::vector<QRectF>& covered = key.covered;

    const int deviceWidth = std::max(1, int(std::lround(width * ratio)));
    const int deviceHeight = std::max(1, int(std::lround(height * ratio)));
    if (picture_.width() != deviceWidth || picture_.height() != deviceHeight)
        picture_ = QImage(deviceWidth, deviceHeight, QImage::Format_RGB32);
    picture_.setDevicePixelRatio(ratio);
    const SceneDrawing drawing(host.scene(), host.state(), camera, width, height, covered, true,
                               &pool_);

    // Each band paints into its own rows of the one picture: first every band's shapes, then
    // every band's labels, which are laid out meanwhile. The helpers take steps as they come
    // free; the frame waits for the steps, not for the helpers: on a busy machine a helper may
    // start only when every step is done, and then finds nothing left to do.
    struct Bands {
        std::atomic<int> next{0};
        int count = 0;
        int done = 0;
        std::vector<char> shaped;  // per band: its shapes are painted
        std::mutex mutex;
        std::condition_variable stepDone;
    };
    auto work = std::make_shared<Bands>();
    work->count = BandCount(deviceHeight);
    work->shaped.assign(size_t(work->count), 0);
    uchar* bits = picture_.bits();  // on this thread: the picture is not shared then
    const qsizetype stride = picture_.bytesPerLine();
    const SceneDrawing* scene = &drawing;
    auto paintBands = [work, scene, bits, stride, deviceWidth, deviceHeight, width, ratio] {
        const int steps = 2 * work->count;
        for (int step = work->next++; step < steps; step = work->next++) {
            const bool labels = step >= work->count;
            const int band = labels ? step - work->count : step;
            if (labels) {
                // Over the band's shapes, which another thread may still be painting.
                std::unique_lock<std::mutex> lock(work->mutex);
                work->stepDone.wait(lock, [&] { return work->shaped[size_t(band)] != 0; });
            }
            const int top = int(int64_t(deviceHeight) * band / work->count);
            const int bottom = int(int64_t(deviceHeight) * (band + 1) / work->count);
            const QRectF rect(0, top / ratio, width, (bottom - top) / ratio);
            {
                // A painter of the whole picture: a painter whose device ends at the band's
                // edges would draw thin lines a pixel aside where they cross them.
                QImage whole(bits, deviceWidth, deviceHeight, stride, QImage::Format_RGB32);
                whole.setDevicePixelRatio(ratio);
                QPainter p(&whole);
                if (labels)
                    scene->PaintLabels(p, rect);
                else
                    scene->PaintShapes(p, rect);
            }
            std::lock_guard<std::mutex> lock(work->mutex);
            if (!labels)
                work->shaped[size_t(band)] = 1;
            ++work->done;
            work->stepDone.notify_all();
        }
    };
    const int helpers = std::min(pool_.maxThreadCount(), work->count - 1);
    for (int i = 0; i < helpers; ++i)
        pool_.start(paintBands);
    paintBands();
    {
        std::unique_lock<std::mutex> lock(work->mutex);
        work->stepDone.wait(lock, [&] { return work->done == 2 * work->count; });
    }

    key_ = std::move(key);
    ++scenePaints_;
    return picture_;
}

void ViewFrame::Paint(QPainter& painter, SceneHost& host, int width, int height, double ratio,
                      const QRegion& area) {
    const QImage& picture = ScenePicture(host, width, height, ratio);
    painter.save();
    // The picture covers the view: copied, not blended, and within a part of the view only that
    // part of it (a copy through a clip would work through the whole picture).
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QRect all(0, 0, width, height);
    // (QRegion::contains(QRect) tells whether the two overlap, not whether one holds the other.)
    const QRegion part = area & all;
    if (area.isEmpty() || part == QRegion(all)) {
        painter.drawImage(QPointF(0, 0), picture);
    } else {
        for (const QRect& rect : part)
            painter.drawImage(QRectF(rect), picture,
                              QRectF(rect.x() * ratio, rect.y() * ratio, rect.width() * ratio,
                                     rect.height() * ratio));
        painter.setClipRegion(area);
    }
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    PaintOverlay(painter, host.overlay(), width, height, &rimmed_);
    painter.restore();
    painted_ = PaintedElements(host.overlay(), width, height);
}

}  // namespace viewer
