// Projection: what is drawn is clipped to the view, so close-up views stay within a band around
// the view's pixels instead of reaching hundreds of thousands of pixels beyond it.
#include <gtest/gtest.h>

#include <QPolygonF>

#include "viewer/scene/Camera.h"

using namespace viewer;

namespace {
constexpr int kW = 1280, kH = 800;

// A camera 34 m above the ground looking down at the square, as the demo's close-up viewpoint.
Camera CloseUp() {
    Camera c;
    c.LookAt({48, -62, 34}, {0, 0, -1});
    return c;
}

bool NearTheView(const Projected& p) {
    return p.x > -kW && p.x < 2 * kW && p.y > -kH && p.y < 2 * kH;
}
}  // namespace

TEST(Camera, PolygonsReachingPastTheEyeAreClippedToTheView) {
    Camera c = CloseUp();
    // The ground reaches far behind and beside the eye.
    std::vector<Projected> ground = ProjectPolygon(
        c, {{-1000, -1000, 0}, {1000, -1000, 0}, {1000, 1000, 0}, {-1000, 1000, 0}}, kW, kH);
    ASSERT_GE(ground.size(), 3u);
    QPolygonF poly;
    for (const Projected& p : ground) {
        EXPECT_TRUE(NearTheView(p)) << p.x << " " << p.y;
        poly << QPointF(p.x, p.y);
    }
    // It still covers the whole lower part of the view.
    for (QPointF corner : {QPointF(1, kH - 1), QPointF(kW - 1, kH - 1), QPointF(kW / 2, kH / 2)})
        EXPECT_TRUE(poly.containsPoint(corner, Qt::OddEvenFill)) << corner.x() << " " << corner.y();

    // Wholly behind the eye, or wholly beside the view: nothing to draw.
    EXPECT_TRUE(
        ProjectPolygon(c, {{200, -300, 0}, {210, -300, 0}, {210, -290, 0}}, kW, kH).empty());
    EXPECT_TRUE(ProjectPolygon(c, {{-900, 0, 0}, {-890, 0, 0}, {-890, 10, 0}}, kW, kH).empty());

    // Into one vector again and again, as a frame projects its faces: each answer is the
    // polygon's own, whatever the vector held.
    const Vec3 ground3[4] = {
        {-1000, -1000, 0}, {1000, -1000, 0}, {1000, 1000, 0}, {-1000, 1000, 0}};
    const Vec3 behind[3] = {{200, -300, 0}, {210, -300, 0}, {210, -290, 0}};
    const Vec3 near[3] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}};
    std::vector<Projected> into;
    for (int round = 0; round < 2; ++round) {
        ProjectPolygon(c, ground3, 4, kW, kH, &into);
        ASSERT_EQ(into.size(), ground.size());
        for (size_t i = 0; i < into.size(); ++i)
            EXPECT_TRUE(into[i].x == ground[i].x && into[i].y == ground[i].y) << i;
        ProjectPolygon(c, behind, 3, kW, kH, &into);
        EXPECT_TRUE(into.empty());
        ProjectPolygon(c, near, 3, kW, kH, &into);
        EXPECT_EQ(into.size(), 3u);
    }
}

TEST(Camera, SegmentsAreClippedToTheViewAndKeptWholeInside) {
    Camera c = CloseUp();
    struct Case {
        Vec3 a, b;
        bool drawn;
    } cases[] = {
        {{-195, 0, 0}, {195, 0, 0}, true},      // a road passing beside the eye
        {{48, -200, 0}, {48, 200, 0}, true},    // one running under the eye
        {{48, -300, 0}, {48, -250, 0}, false},  // wholly behind the eye
        {{-900, 0, 0}, {-900, 50, 0}, false},   // wholly beside the view
    };
    for (const Case& k : cases) {
        Projected a, b;
        ASSERT_EQ(ProjectSegment(c, k.a, k.b, kW, kH, &a, &b), k.drawn) << k.a.x << " " << k.a.y;
        if (k.drawn) {
            EXPECT_TRUE(NearTheView(a)) << a.x << " " << a.y;
            EXPECT_TRUE(NearTheView(b)) << b.x << " " << b.y;
        }
    }
    // A segment inside the view keeps its ends.
    Vec3 from{-5, -5, 0}, to{5, 5, 0};
    Projected a, b;
    ASSERT_TRUE(ProjectSegment(c, from, to, kW, kH, &a, &b));
    std::optional<Projected> pa = c.Project(from, kW, kH), pb = c.Project(to, kW, kH);
    ASSERT_TRUE(pa && pb);
    EXPECT_NEAR(a.x, pa->x, 1e-9);
    EXPECT_NEAR(a.y, pa->y, 1e-9);
    EXPECT_NEAR(b.x, pb->x, 1e-9);
    EXPECT_NEAR(b.y, pb->y, 1e-9);
}
