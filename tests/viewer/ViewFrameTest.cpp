// The view's frames: the scene painted in bands on threads gives the picture painted whole, on
// any number of threads; the picture is kept while nothing it shows changes; the index of the
// buildings answers as asking every building would; far window bands give way to their colour.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <functional>
#include <random>

#include "tests/viewer/NeedApplication.h"
#include "viewer/scene/LabelLayout.h"
#include "viewer/scene/SceneJson.h"
#include "viewer/scene/SceneRenderer.h"
#include "viewer/services/HostLog.h"
#include "viewer/services/OverlayPainter.h"
#include "viewer/services/OverlayService.h"
#include "viewer/services/SceneHost.h"
#include "viewer/window/ViewFrame.h"

using namespace viewer;

namespace {

using viewer::testing::NeedApplication;

// A small district: buildings with labels, a road with its name, a lawn, a pipe under the
// square where the hole is cut.
Scene District() {
    const char* json = R"({"ground": {"width": 300, "depth": 200}, "holeRadius": 25, "layers": [
        {"name": "场景.建筑", "objects": [
          {"name": "1号楼", "position": [-60, 40], "size": [30, 18, 38.4], "label": "1号楼"},
          {"name": "2号楼", "position": [50, 50], "size": [24, 20, 60], "label": "2号楼"}]},
        {"name": "场景.道路", "objects": [
          {"name": "东西大道", "kind": "road", "points": [[-140, 0], [0, 5], [140, 0]],
           "width": 16, "label": "东西大道"}]},
        {"name": "场景.绿地", "objects": [
          {"name": "草坪", "kind": "area", "points": [[-120, -80], [-40, -80], [-60, -30]],
           "color": "#5c8a3c", "label": "草坪"}]},
        {"name": "场景.管线.雨水", "objects": [
          {"name": "雨水干管", "kind": "pipe", "points": [[-140, -5, -2.6], [140, -5, -2.6]],
           "radius": 0.9, "color": "#2a7fff"}]}]})";
    Scene scene;
    std::string error;
    EXPECT_TRUE(ParseScene(QByteArray(json), "district.json", &scene, &error)) << error;
    return scene;
}

// The largest difference of a channel between two pictures, and how many pixels differ.
std::pair<int, int> Difference(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    int largest = 0, count = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row), q = y.pixel(column, row);
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q))});
            largest = std::max(largest, d);
            count += d != 0;
        }
    }
    return {largest, count};
}

}  // namespace

TEST(ViewFrame, BandsOnAnyNumberOfThreadsGiveThePicturePaintedWhole) {
    NeedApplication();
    HostLog log;
    SceneHost host(&log);
    host.SetScene(District());
    host.camera().LookAt({0, -160, 70}, {0, 0, 0});
    host.state().hasHole = true;
    host.state().holeCentre = {0, 0, 0};
    for (double ratio : {1.0, 2.0, 1.5}) {
        const int w = 640, h = 400;
        QImage whole(int(w * ratio), int(h * ratio), QImage::Format_RGB32);
        whole.setDevicePixelRatio(ratio);
        {
            QPainter p(&whole);
            RenderScene(p, host.scene(), host.state(), host.camera(), w, h);
        }
        std::vector<QImage> banded;
        for (int threads : {1, 3, 8}) {
            ViewFrame frame;
            frame.SetThreads(threads);
            banded.push_back(frame.ScenePicture(host, w, h, ratio).copy());
            ASSERT_GT(ViewFrame::BandCount(banded.back().height()), 1);
        }
        // The same pixels whatever the threads.
        EXPECT_EQ(banded[0], banded[1]) << ratio;
        EXPECT_EQ(banded[0], banded[2]) << ratio;
        // Against the picture painted whole, at most a rounding step where a band's edge cuts
        // a shape.
        const auto [largest, count] = Difference(whole, banded[0]);
        EXPECT_LE(largest, 3) << ratio << ": " << count << " pixels differ";
    }
}

TEST(ViewFrame, KeepsThePictureWhileNothingItShowsChanges) {
    NeedApplication();
    HostLog log;
    SceneHost host(&log);
    host.SetScene(District());
    ViewFrame frame;
    QImage screen(320, 200, QImage::Format_ARGB32_Premultiplied);
    auto paint = [&](int w = 320, int h = 200) {
        QPainter p(&screen);
        frame.Paint(p, host, w, h, 1.0);
        return frame.ScenePaints();
    };
    EXPECT_EQ(paint(), 1u);
    EXPECT_EQ(paint(), 1u);  // nothing changed: the overlay is painted over the kept picture
    host.camera().yaw += 0.01;
    EXPECT_EQ(paint(), 2u);
    host.state().SetHidden("场景.建筑", true);
    EXPECT_EQ(paint(), 3u);
    host.state().SetHidden("场景.建筑", false);
    EXPECT_EQ(paint(), 4u);
    EXPECT_EQ(paint(300, 200), 5u);  // another size
    host.SetScene(District());       // another scene, though it looks the same
    EXPECT_EQ(paint(300, 200), 6u);
    frame.Forget();
    EXPECT_EQ(paint(300, 200), 7u);
}

TEST(BoxIndex, AnswersAsAskingEveryBoxWould) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> at(-300, 300), size(2, 40), height(3, 90);
    std::vector<BoxIndex::Box> boxes;
    std::vector<int> owners(300);
    for (int& owner : owners) {
        const double x = at(random), y = at(random), sx = size(random), sy = size(random);
        boxes.push_back(
            {{x - sx / 2, y - sy / 2, 0}, {x + sx / 2, y + sy / 2, height(random)}, &owner});
    }
    const BoxIndex index(boxes);
    int hits = 0;
    for (int i = 0; i < 3000; ++i) {
        // From eyes high above and far off (outside the boxes' ground too) to points on the
        // ground, on roofs and in the air.
        const Vec3 eye{at(random) * 3, at(random) * 3, height(random) * 8};
        const Vec3 point{at(random), at(random), height(random) * (i % 3) / 2};
        const void* own = i % 4 == 0 ? boxes[size_t(i) % boxes.size()].owner : nullptr;
        bool expected = false;
        for (const BoxIndex::Box& b : boxes)
            expected = expected || (b.owner != own && SegmentHitsBox(eye, point, b.low, b.high));
        ASSERT_EQ(index.Hits(eye, point, own), expected) << i;
        hits += expected;
    }
    // Both answers were met often.
    EXPECT_GT(hits, 300);
    EXPECT_LT(hits, 2700);
}

TEST(SceneDrawing, WindowBandsLessThanAPixelHighGiveWayToTheirShareOfColour) {
    NeedApplication();
    Scene scene = District();
    SceneState state;
    Camera camera;
    auto shapes = [&](double distance) {
        camera.LookAt({0, -distance, distance * 0.4}, {0, 0, 0});
        return SceneDrawing(scene, state, camera, 640, 400).ShapeCount();
    };
    // Near, every window band is a shape of its own; from 3 km away none is.
    EXPECT_GT(shapes(200), shapes(3000) + 20);
}

// Paints `frame` of `host` over `screen` within `area` (the whole view when empty).
void PaintOver(ViewFrame& frame, SceneHost& host, QImage* screen, const QRegion& area = {}) {
    QPainter p(screen);
    frame.Paint(p, host, screen->width(), screen->height(), 1.0, area);
}

// The view as a frame that has painted nothing before paints it.
QImage PaintedWhole(SceneHost& host, int width, int height) {
    ViewFrame fresh;
    QImage whole(width, height, QImage::Format_RGB32);
    PaintOver(fresh, host, &whole);
    return whole;
}

TEST(ViewFrame, AChangeOfTheOverlayAlonePaintsAgainOnlyWhereAnElementChanged) {
    NeedApplication();
    HostLog log;
    SceneHost host(&log);
    host.viewSize = [](int* w, int* h) { *w = 320, *h = 200; };
    host.SetScene(District());
    OverlayService& overlay = host.overlay();
    overlay.CreateGroup("g", 1, 2);
    // A button's normal and hover pictures at one place, a second button, and a tooltip
    // without a background (drawn with its dark rim).
    zkv3d::ImageElementRecord button;
    button.width = 40, button.height = 16;
    button.relWidth = 40.0 / 320, button.relHeight = 16.0 / 200;
    button.x = 0.05, button.y = 0.1;
    button.pixels.assign(size_t(40) * 16, 0xFF3060C0u);
    zkv3d::Guid normalId, hoverId, otherId, tipId;
    ASSERT_TRUE(overlay.CreateImageElement(button, &normalId, 1.0));
    button.pixels.assign(size_t(40) * 16, 0xFFE0A030u);
    ASSERT_TRUE(overlay.CreateImageElement(button, &hoverId, 1.0));
    ASSERT_TRUE(overlay.SetElementHidden(hoverId, true));
    button.y = 0.8;
    ASSERT_TRUE(overlay.CreateImageElement(button, &otherId, 1.0));
    zkv3d::TextElementRecord tip;
    tip.text = "飞到东门";
    tip.x = 0.2, tip.y = 0.1;
    tip.color = 0xFFFFFFFFu;
    ASSERT_TRUE(overlay.CreateTextElement(tip, 0, &tipId));

    ViewFrame frame;
    const QRect view(0, 0, 320, 200);
    EXPECT_EQ(frame.ChangedArea(host, 320, 200, 1.0), QRegion(view));  // nothing painted yet
    QImage screen(320, 200, QImage::Format_RGB32);
    PaintOver(frame, host, &screen);
    EXPECT_TRUE(frame.ChangedArea(host, 320, 200, 1.0).isEmpty());  // nothing changed

    const QPoint atButton(16 + 5, 20 + 5), atOther(16 + 5, 160 + 5), atTip(int(0.2 * 320) + 2, 22);
    const QPoint movedTip(int(0.6 * 320) + 2, int(0.7 * 200) + 2);
    // Each change, what it must paint again and what it leaves, and that painting only there
    // over the last frame gives the frame painted whole.
    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<QPoint> inside, outside;
    } steps[] = {
        {"the tooltip moves",
         [&] {
             tip.x = 0.6, tip.y = 0.7;
             ASSERT_TRUE(overlay.PlaceTextElement(tipId, tip, 0));
         },
         {atTip, movedTip},
         {atButton, atOther, QPoint(300, 10)}},
        {"the button's hover picture replaces its normal one",
         [&] {
             ASSERT_TRUE(overlay.SetElementHidden(normalId, true));
             ASSERT_TRUE(overlay.SetElementHidden(hoverId, false));
         },
         {atButton},
         {atOther, movedTip}},
        {"the tooltip goes",
         [&] { ASSERT_TRUE(overlay.SetElementHidden(tipId, true)); },
         {movedTip},
         {atButton, atOther}},
        {"the tooltip comes back where it was (its rimmed picture kept)",
         [&] { ASSERT_TRUE(overlay.SetElementHidden(tipId, false)); },
         {movedTip},
         {atButton, atOther}},
        {"the tooltip a fraction of a pixel aside",
         [&] {
             tip.x += 0.3 / 320;
             ASSERT_TRUE(overlay.PlaceTextElement(tipId, tip, 0));
         },
         {movedTip},
         {atButton, atOther}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        const QRegion area = frame.ChangedArea(host, 320, 200, 1.0);
        for (const QPoint& p : step.inside)
            EXPECT_TRUE(area.contains(p)) << p.x() << "," << p.y();
        for (const QPoint& p : step.outside)
            EXPECT_FALSE(area.contains(p)) << p.x() << "," << p.y();
        PaintOver(frame, host, &screen, area);
        EXPECT_EQ(screen, PaintedWhole(host, 320, 200));
    }
    EXPECT_EQ(frame.ScenePaints(), 1u);
    // A change of the scene's picture is the whole view again.
    host.camera().yaw += 0.01;
    EXPECT_EQ(frame.ChangedArea(host, 320, 200, 1.0), QRegion(view));
}

TEST(OverlayChange, TakesWhatCameWentChangedOrChangedItsPlaceInTheOrder) {
    auto element = [](uint64_t id, int x, uint64_t look = 0) {
        zkv3d::Guid guid;
        guid.data1 = uint32_t(id);
        return PaintedElement{guid, QRect(x, 0, 10, 10), look};
    };
    const auto a = element(1, 0), b = element(2, 20), c = element(3, 40), d = element(4, 60);
    auto area = [](std::initializer_list<PaintedElement> at) {
        QRegion region;
        for (const PaintedElement& e : at)
            region |= e.area;
        return region;
    };
    struct Case {
        const char* what;
        std::vector<PaintedElement> before, after;
        QRegion expected;
    } cases[] = {
        {"the same", {a, b, c}, {a, b, c}, {}},
        {"one came", {a, c}, {a, b, c}, area({b})},
        {"one went", {a, b, c}, {a, c}, area({b})},
        {"one changed its look", {a, b, c}, {a, element(2, 20, 7), c}, area({b})},
        {"one moved", {a, b, c}, {a, element(2, 30), c}, area({b, element(2, 30)})},
        {"one went to the top", {a, b, c, d}, {b, c, d, a}, area({a})},
        {"one went to the bottom", {a, b, c, d}, {d, a, b, c}, area({a, b, c})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OverlayChange(c.before, c.after), c.expected) << c.what;
}

TEST(RimmedTexts, AKeptPictureGivesTheRimmedTextAsDrawnAnew) {
    NeedApplication();
    HostLog log;
    OverlayService overlay(
        &log, [](int* w, int* h) { *w = 240, *h = 80; }, nullptr);
    overlay.CreateGroup("g", 1, 2);
    zkv3d::TextElementRecord tip;
    tip.text = "飞到中心广场,挖洞看地下管线";
    tip.size = 20;
    tip.color = 0xFFFFFFFFu;
    zkv3d::Guid id;
    ASSERT_TRUE(overlay.CreateTextElement(tip, 0, &id));
    // On a patterned ground, at whole and at fractional places, at pixel ratios 1 and 2.
    for (double ratio : {1.0, 2.0}) {
        for (double x : {0.05, 0.05 + 0.37 / 240}) {
            tip.x = x, tip.y = 0.2 + 0.61 / 80;
            ASSERT_TRUE(overlay.PlaceTextElement(id, tip, 0));
            auto paint = [&](RimmedTexts* rimmed) {
                QImage view(int(240 * ratio), int(80 * ratio), QImage::Format_RGB32);
                view.setDevicePixelRatio(ratio);
                QPainter p(&view);
                p.fillRect(QRectF(0, 0, 240, 80), QColor(40, 120, 200));
                p.fillRect(QRectF(0, 0, 120, 40), QColor(230, 200, 60));
                PaintOverlay(p, overlay, 240, 80, rimmed);
                return view;
            };
            RimmedTexts rimmed;
            const QImage anew = paint(nullptr);
            const QImage made = paint(&rimmed);
            const QImage kept = paint(&rimmed);
            EXPECT_EQ(rimmed.Count(), 1u);
            EXPECT_EQ(made, kept);
            int most = 0, apart = 0;
            for (int y = 0; y < anew.height(); ++y) {
                for (int x = 0; x < anew.width(); ++x) {
                    const QRgb a = anew.pixel(x, y), b = kept.pixel(x, y);
                    const int d =
                        std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b))});
                    most = std::max(most, d);
                    apart += d > 2;
                }
            }
            // Blending the rim into its picture and then over the view rounds apart from
            // blending it over the view, by a level or two; the stroke of a curve laid out at
            // another place may differ at a few edge pixels.
            EXPECT_LE(apart, 8) << "ratio " << ratio << " x " << x;
            EXPECT_LE(most, 16) << "ratio " << ratio << " x " << x;
        }
    }
}
