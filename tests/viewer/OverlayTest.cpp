// The overlay: where elements land for each anchor mode and relative placement, and what the
// service keeps and logs.
#include <gtest/gtest.h>

#include <QPainter>

#include "viewer/services/HostLog.h"
#include "viewer/services/OverlayLayout.h"
#include "viewer/services/OverlayPainter.h"
#include "viewer/services/OverlayService.h"
#include "viewer/window/LogPanelFilter.h"

using namespace viewer;

TEST(OverlayLayout, NineAnchorModes) {
    // A 96 x 32 element whose anchor point is (500, 400).
    struct Case {
        int anchor;
        double left, top;
    } cases[] =
        {
            {0, 500, 400}, {1, 452, 400}, {2, 404, 400},  {3, 500, 384},
            {4, 452, 384}, {5, 404, 384}, {6, 500, 368},  {7, 452, 368},
            {8, 404, 368}, {9, 500, 400}, {-1, 500, 400},  // unknown modes count as top-left
        };
    for (const Case& c : cases) {
        PixelRect r = AnchoredRect(500, 400, 96, 32, c.anchor);
        EXPECT_DOUBLE_EQ(r.left, c.left) << c.anchor;
        EXPECT_DOUBLE_EQ(r.top, c.top) << c.anchor;
        EXPECT_DOUBLE_EQ(r.width, 96);
        EXPECT_DOUBLE_EQ(r.height, 32);
    }
}

TEST(OverlayLayout, RelativePositionAndSizeFollowTheView) {
    // A button at the bottom-right corner: position (0.98, 0.9625), size (0.096, 0.04).
    PixelRect r = RelativeRect(0.98, 0.9625, 0.096, 0.04, 8, 1000, 800);
    EXPECT_NEAR(r.left, 884, 1e-9);
    EXPECT_NEAR(r.top, 738, 1e-9);
    EXPECT_NEAR(r.right(), 980, 1e-9);
    EXPECT_NEAR(r.bottom(), 770, 1e-9);
    // The same record on a view twice as large doubles every number.
    PixelRect big = RelativeRect(0.98, 0.9625, 0.096, 0.04, 8, 2000, 1600);
    EXPECT_NEAR(big.left, 1768, 1e-9);
    EXPECT_NEAR(big.width, 192, 1e-9);
}

TEST(OverlayLayout, RecordColoursAreBytesInMemoryOrder) {
    // Bytes 10, 20, 30, 40 (red, green, blue, alpha) read as one little-endian value.
    uint32_t bytes = 10u | 20u << 8 | 30u << 16 | 40u << 24;
    EXPECT_EQ(RgbaBytesToArgb(bytes), 0x280A141Eu);
}

namespace {
struct OverlayFixture : ::testing::Test {
    HostLog log;
    std::vector<std::string> lines;
    int redraws = 0;
    OverlayService overlay{&log, [](int* w, int* h) { *w = 1000, *h = 800; },
                           [this] { ++redraws; }};
    OverlayFixture() {
        log.AddSink([this](const std::string& l) { lines.push_back(l); });
    }
    zkv3d::ImageElementRecord Image(uint32_t w, uint32_t h) {
        zkv3d::ImageElementRecord r;
        r.width = w;
        r.height = h;
        r.pixels.assign(size_t(w) * h, 0xFF0000FFu);  // opaque red
        return r;
    }
};
}  // namespace

TEST_F(OverlayFixture, ElementsLiveInTheGroupCreatedLast) {
    overlay.CreateGroup("VexaMen", 1, 2);
    EXPECT_EQ(overlay.GroupExists("VexaMen"), 1);
    EXPECT_EQ(overlay.GroupExists("Other"), 0);
    zkv3d::Guid a, b, t;
    ASSERT_TRUE(overlay.CreateImageElement(Image(96, 32), &a, 1.0));
    ASSERT_TRUE(overlay.CreateImageElement(Image(4, 4), &b, 1.0));
    zkv3d::TextElementRecord tip;
    tip.text = "飞到东门";
    ASSERT_TRUE(overlay.CreateTextElement(tip, 0, &t));
    EXPECT_FALSE(a.IsNull());
    EXPECT_NE(a, b);
    const OverlayElement* e = overlay.Find(a);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->image.width(), 96);
    EXPECT_EQ(e->image.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_TRUE(e->imageRecord.pixels.empty());  // held once, as the image

    EXPECT_TRUE(overlay.SetElementHidden(a, true));
    EXPECT_TRUE(overlay.Find(a)->hidden);
    EXPECT_TRUE(overlay.RemoveElement(b));
    EXPECT_EQ(overlay.Find(b), nullptr);
    // Unknown and null identifiers do no harm.
    EXPECT_FALSE(overlay.RemoveElement(b));
    EXPECT_FALSE(overlay.RemoveElement(zkv3d::Guid{}));
    EXPECT_FALSE(overlay.SetElementHidden(zkv3d::Guid{}, false));

    EXPECT_TRUE(overlay.RemoveGroup("VexaMen"));
    EXPECT_EQ(overlay.GroupExists("VexaMen"), 0);
    EXPECT_EQ(overlay.ElementCount(), 0u);
    EXPECT_GT(redraws, 0);
}

TEST_F(OverlayFixture, PlacingMovesAndSizesButKeepsThePicture) {
    overlay.CreateGroup("g", 1, 2);
    zkv3d::Guid id;
    overlay.CreateImageElement(Image(96, 32), &id, 1.0);
    zkv3d::ImageElementRecord place;  // no pixels: placing does not change the picture
    place.x = 0.98;
    place.y = 0.9625;
    place.relWidth = 0.096;
    place.relHeight = 0.04;
    place.anchor = 8;
    ASSERT_TRUE(overlay.PlaceImageElement(id, place));
    const OverlayElement* e = overlay.Find(id);
    EXPECT_EQ(e->imageRecord.anchor, 8);
    EXPECT_EQ(e->image.width(), 96);
    EXPECT_EQ(lines.back(),
              "overlay place e1 anchor 8 at 0.98 0.9625 size 0.096 0.04 rect 884 738 980 770");
}

TEST_F(OverlayFixture, ElementsOfTheSamePixelsShareOneImageUntilTheLastIsGone) {
    overlay.CreateGroup("g", 1, 2);
    zkv3d::ImageElementRecord blue = Image(96, 32);
    blue.pixels.back() = 0xFFFF0000u;  // one pixel differs
    zkv3d::Guid ids[5];
    overlay.CreateImageElement(Image(96, 32), &ids[0], 1.0);
    overlay.CreateImageElement(Image(96, 32), &ids[1], 1.0);
    overlay.CreateImageElement(blue, &ids[2], 1.0);
    overlay.CreateImageElement(Image(32, 96), &ids[3], 1.0);  // same pixels, other shape
    overlay.CreateImageElement(Image(96, 32), &ids[4], 1.0);
    auto bits = [&](int i) { return overlay.Find(ids[i])->image.constBits(); };
    EXPECT_EQ(bits(0), bits(1));
    EXPECT_EQ(bits(0), bits(4));
    EXPECT_NE(bits(0), bits(2));
    EXPECT_NE(bits(0), bits(3));
    EXPECT_EQ(overlay.Find(ids[2])->image.pixelColor(95, 31), QColor(0, 0, 255));
    EXPECT_EQ(overlay.ImageCount(), 3u);
    overlay.RemoveElement(ids[0]);
    overlay.RemoveElement(ids[1]);
    EXPECT_EQ(overlay.ImageCount(), 3u);  // the last of the red ones still shows it
    EXPECT_EQ(overlay.Find(ids[4])->image.pixelColor(0, 0), QColor(255, 0, 0));
    overlay.RemoveElement(ids[4]);
    EXPECT_EQ(overlay.ImageCount(), 2u);
    overlay.RemoveGroup("g");
    EXPECT_EQ(overlay.ImageCount(), 0u);
}

TEST_F(OverlayFixture, ImagesWhosePixelsDoNotFillTheSizeAreEmpty) {
    zkv3d::ImageElementRecord r = Image(10, 10);
    r.pixels.resize(99);
    zkv3d::Guid id;
    ASSERT_TRUE(overlay.CreateImageElement(r, &id, 1.0));
    EXPECT_TRUE(overlay.Find(id)->image.isNull());
    EXPECT_NE(lines.back().find(" empty "), std::string::npos) << lines.back();
}

TEST_F(OverlayFixture, ImagesOfAPixelRatioCoverTheirViewPixelsOneToOne) {
    // 192 x 64 pixels drawn for a view of ratio 2: alternate pixels red and blue, which any
    // scaling on the way to the screen would blend.
    zkv3d::ImageElementRecord r = Image(192, 64);
    for (size_t i = 0; i < r.pixels.size(); ++i) {
        const size_t column = i % 192;
        const size_t row = i / 192;
        r.pixels[i] = (column + row) % 2 == 0 ? 0xFF0000FFu : 0xFFFF0000u;
    }
    r.pixelRatio = 2.0;
    overlay.CreateGroup("g", 1, 2);
    zkv3d::Guid id;
    ASSERT_TRUE(overlay.CreateImageElement(r, &id, 1.0));
    EXPECT_EQ(overlay.Find(id)->imageRecord.pixelRatio, 2.0);
    EXPECT_EQ(lines.back().rfind("overlay create image e1 192x64 ratio 2 anchor 0 ", 0), 0u)
        << lines.back();
    // Placed as a 96 x 32 button at (100, 80) of the 1000 x 800 view.
    zkv3d::ImageElementRecord place;
    place.x = 0.1;
    place.y = 0.1;
    place.relWidth = 96 / 1000.0;
    place.relHeight = 32 / 800.0;
    ASSERT_TRUE(overlay.PlaceImageElement(id, place));
    EXPECT_EQ(lines.back(),
              "overlay place e1 anchor 0 at 0.1 0.1 size 0.096 0.04 rect 100 80 196 112");

    // A screen of ratio 2 shows every pixel of the image in its own device pixel.
    QImage screen(2000, 1600, QImage::Format_ARGB32_Premultiplied);
    screen.setDevicePixelRatio(2.0);
    screen.fill(Qt::black);
    {
        QPainter painter(&screen);
        PaintOverlay(painter, overlay, 1000, 800);
    }
    const QImage shown = screen.copy(200, 160, 192, 64).convertToFormat(QImage::Format_RGBA8888);
    const QImage original = ImageFromRecord(r).convertToFormat(QImage::Format_RGBA8888);
    EXPECT_EQ(shown, original);
    EXPECT_EQ(screen.pixelColor(199, 160), QColor(Qt::black));
    EXPECT_EQ(screen.pixelColor(392, 223), QColor(Qt::black));

    // Pixels of one per view pixel log no ratio.
    ASSERT_TRUE(overlay.CreateImageElement(Image(96, 32), &id, 1.0));
    EXPECT_EQ(lines.back().find("ratio"), std::string::npos) << lines.back();
}

TEST_F(OverlayFixture, DrawingOrderIsByGroupLayerThenCreation) {
    overlay.CreateGroup("top", 5, 2);
    zkv3d::Guid first, second, third;
    overlay.CreateImageElement(Image(1, 1), &first, 1.0);
    overlay.CreateGroup("bottom", 1, 2);
    overlay.CreateImageElement(Image(1, 1), &second, 1.0);
    overlay.CreateImageElement(Image(1, 1), &third, 1.0);
    std::vector<const OverlayElement*> order = overlay.DrawingOrder();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0]->id, second);
    EXPECT_EQ(order[1]->id, third);
    EXPECT_EQ(order[2]->id, first);
}

TEST(LogPanel, OverlayLinesAreADetailLevelAndCursorMovesNeverShow) {
    struct Case {
        const char* line;
        bool plain;     // shown without the overlay details
        bool detailed;  // shown with them
    } cases[] = {
        {"overlay create image e1 96x32 anchor 0 at 0 0 size 0.1 0.1 rect 0 0 96 32", false, true},
        {"overlay place e1 anchor 0 at 0 0 size 0.1 0.1 rect 0 0 96 32", false, true},
        {"overlay group create 小区导航", false, true},
        {"overlay clear", false, true},
        {"event 0x6000000b", false, false},
        {"event 0x60000009", true, true},
        {"send 0xb0000009 东门", true, true},
        {"viewpoint 东门 arrived", true, true},
        {"hidden 场景.overlay 1", true, true},  // "overlay" elsewhere in a line is no overlay line
        {"overlayed", true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LogPanelShows(c.line, false), c.plain) << c.line;
        EXPECT_EQ(LogPanelShows(c.line, true), c.detailed) << c.line;
    }
}
