// Labels of the scene: hidden behind buildings, never on one another, the nearest winning.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "tests/viewer/NeedApplication.h"
#include "viewer/scene/LabelLayout.h"
#include "viewer/scene/SceneJson.h"
#include "viewer/scene/SceneRenderer.h"

using namespace viewer;

TEST(LabelLayout, ABoxBetweenTheEyeAndThePointHidesIt) {
    // A building of 10 x 10 x 30 m standing at the origin.
    const Vec3 low{-5, -5, 0}, high{5, 5, 30};
    struct Case {
        Vec3 eye, point;
        bool hidden;
    } cases[] = {
        {{-50, 0, 10}, {50, 0, 0}, true},     // through the walls
        {{-50, 0, 40}, {50, 0, 0}, true},     // down through the roof
        {{-50, 0, 80}, {50, 0, 0}, false},    // over it
        {{-50, 20, 10}, {50, 20, 0}, false},  // beside it
        {{-50, 0, 10}, {-20, 0, 0}, false},   // the point lies before it
        {{-50, 0, 40}, {0, 0, 30}, false},    // a label on its own roof
        {{0, 0, 100}, {0, 0, 30}, false},     // straight down onto the roof
        {{0, 0, 100}, {0, 0, 10}, true},      // straight down into it
        {{-50, 5, 10}, {50, 5, 10}, true},    // along a face
        {{3, 3, 3}, {3, 3, 3}, false},        // no segment at all
    };
    for (const Case& c : cases)
        EXPECT_EQ(SegmentHitsBox(c.eye, c.point, low, high), c.hidden)
            << c.eye.x << "," << c.eye.y << "," << c.eye.z << " -> " << c.point.x << ","
            << c.point.y << "," << c.point.z;
}

namespace {
QPolygonF Box(double left, double top, double width = 40, double height = 16) {
    return QPolygonF(QRectF(left, top, width, height));
}
}  // namespace

TEST(LabelLayout, TheNearestLabelWinsAndOthersSlideOrGo) {
    // Depths are the distances from the eye; the places of each label, the preferred first.
    std::vector<LabelCandidate> labels = {
        {{Box(100, 100)}, 80.0},                 // 0: far, on top of 1: goes
        {{Box(110, 104)}, 20.0},                 // 1: the nearest: stays where it wants
        {{Box(120, 96), Box(300, 96)}, 50.0},    // 2: overlaps 1, slides to its second place
        {{Box(500, 100)}, 60.0},                 // 3: alone
        {{Box(500, 120), Box(600, 300)}, 70.0},  // 4: just below 3, no overlap: stays
        {{Box(700, 100), Box(800, 100)}, 30.0},  // 5: hidden at its first place, slides
        {{Box(900, 100)}, 40.0},                 // 6: hidden at its only place: goes
    };
    auto hidden = [](size_t label, size_t place) {
        return (label == 5 && place == 0) || label == 6;
    };
    std::vector<PlacedLabel> kept = PlaceLabels(labels, hidden);
    std::vector<std::pair<size_t, size_t>> got;
    for (const PlacedLabel& p : kept)
        got.emplace_back(p.label, p.place);
    // Nearest first.
    EXPECT_EQ(got,
              (std::vector<std::pair<size_t, size_t>>{{1, 0}, {5, 1}, {2, 1}, {3, 0}, {4, 0}}));

    // The same labels with one far away (a view of millions of pixels, its cells shared by
    // many places): the others are kept as before, and one more on top of the far one goes.
    labels.push_back({{Box(4e6, 3e6)}, 10.0});           // 7: the nearest, far from the others
    labels.push_back({{Box(4e6 + 20, 3e6 + 4)}, 90.0});  // 8: on top of 7: goes
    got.clear();
    for (const PlacedLabel& p : PlaceLabels(labels, hidden))
        got.emplace_back(p.label, p.place);
    EXPECT_EQ(got, (std::vector<std::pair<size_t, size_t>>{
                       {7, 0}, {1, 0}, {5, 1}, {2, 1}, {3, 0}, {4, 0}}));
}

TEST(LabelLayout, TurnedOutlinesOverlapOnlyWhereTheyCross) {
    // Two road names turned 45 degrees whose bounding rectangles meet but outlines do not.
    QPolygonF a, b;
    a << QPointF(0, 40) << QPointF(40, 0) << QPointF(50, 10) << QPointF(10, 50);
    b << QPointF(40, 50) << QPointF(50, 40) << QPointF(60, 50) << QPointF(50, 60);
    std::vector<LabelCandidate> labels = {{{a}, 1.0}, {{b}, 2.0}};
    EXPECT_EQ(PlaceLabels(labels, nullptr).size(), 2u);
    QPolygonF c = a.translated(5, 5);
    labels.push_back({{c}, 3.0});
    EXPECT_EQ(PlaceLabels(labels, nullptr).size(), 2u);  // c lies on a
    // An upright name in the corner of a's bounding rectangle, clear of a itself, stays; one
    // on a goes.
    labels.push_back({{Box(0, 0, 15, 15)}, 4.0});
    labels.push_back({{Box(20, 20, 15, 15)}, 5.0});
    std::vector<PlacedLabel> kept = PlaceLabels(labels, nullptr);
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[2].label, 3u);
}

namespace {
using viewer::testing::NeedApplication;

// The district in small: 1号楼 with its label, and (when `blocker`) a tall tower between it and
// a camera looking at it from the south.
QImage Draw(bool blocker, bool labelled, const std::vector<QRectF>& covered = {}) {
    NeedApplication();
    std::string json = R"({"layers": [{"name": "场景.建筑", "objects": [
        {"name": "1号楼", "position": [0, 0], "size": [10, 10, 20])";
    json += labelled ? R"(, "label": "1号楼"})" : "}";
    if (blocker)
        json += R"(, {"name": "塔", "position": [0, -40], "size": [12, 12, 80]})";
    json += "]}]}";
    Scene scene;
    std::string error;
    EXPECT_TRUE(ParseScene(QByteArray::fromStdString(json), "t.json", &scene, &error)) << error;
    SceneState state;
    Camera camera;
    camera.LookAt({0, -120, 30}, {0, 0, 20});
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    RenderScene(p, scene, state, camera, 400, 300, covered);
    return image;
}
}  // namespace

TEST(SceneLabels, ALabelBehindABuildingOrUnderTheOverlayIsNotDrawn) {
    // In the open the label shows: the picture differs from one without it.
    EXPECT_NE(Draw(false, true), Draw(false, false));
    // Behind the tower it is left out.
    EXPECT_EQ(Draw(true, true), Draw(true, false));
    // Under a button of the overlay it is left out; a button elsewhere changes nothing.
    const QRectF everywhere(0, 0, 400, 300), corner(0, 0, 20, 20);
    EXPECT_EQ(Draw(false, true, {everywhere}), Draw(false, false));
    EXPECT_EQ(Draw(false, true, {corner}), Draw(false, true));
}
