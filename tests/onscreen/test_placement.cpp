// Where buttons and tooltips lie, and how the tooltip colours read and write: plain arithmetic.
#include <gtest/gtest.h>

#include <cstring>

#include "onscreen/ButtonPlacement.h"
#include "onscreen/TipColors.h"

namespace xui {
namespace {

// Literal tables pin down the placement arithmetic and the colour text format, with no window or
// overlay involved. The placement tests follow a button's path: alignment and offsets give an
// anchor point, alignment also gives an anchor mode from 0 to 8, and point, mode and image size
// give the rectangle, the centre and from that the tooltip's place. The colour test goes from text
// to four bytes and back to text.
TEST(ButtonPlacement, AnchorPointAndRectOnA1000By800View) {
    struct Case {
        int hAlign, vAlign, x, y;
        ViewPoint anchor;
        int mode;
        ViewRect rect;
    };
    // Alignment 3 counts the offset inward from the right or bottom edge (1000 - 20 = 980), and 2
    // adds it to the middle (500 - 48 = 452). The mode is (vAlign - 1) * 3 + (hAlign - 1), so 3,3
    // gives 8.
    const Case cases[] = {
        {3, 3, 20, 30, {980, 770}, 8, {884, 738, 980, 770}},
        {2, 1, -48, 10, {452, 10}, 1, {404, 10, 500, 42}},
        {1, 1, 10, 50, {10, 50}, 0, {10, 50, 106, 82}},
        {2, 2, 0, 0, {500, 400}, 4, {452, 384, 548, 416}},
        {1, 2, 5, -5, {5, 395}, 3, {5, 379, 101, 411}},
        {3, 1, 0, 0, {1000, 0}, 2, {904, 0, 1000, 32}},
        {1, 3, 0, 0, {0, 800}, 6, {0, 768, 96, 800}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hAlign << "," << c.vAlign << " " << c.x << "," << c.y);
        EXPECT_EQ(AnchorPoint(c.x, c.y, c.hAlign, c.vAlign, 1000, 800), c.anchor);
        EXPECT_EQ(AnchorOfAlignment(c.hAlign, c.vAlign), c.mode);
        ViewRect rect;
        ASSERT_TRUE(ButtonRect(c.anchor, c.mode, 96, 32, &rect));
        EXPECT_EQ(rect, c.rect);
    }
}

TEST(ButtonPlacement, OddSizesRoundHalvesDownAndUnknownAlignmentsGiveTheOrigin) {
    EXPECT_EQ(AnchorPoint(0, 0, 2, 2, 1001, 801), (ViewPoint{500, 400}));
    EXPECT_EQ(AnchorPoint(7, 9, 0, 4, 1000, 800), (ViewPoint{0, 0}));
    // Recognisable values, to show that a refused mode leaves the caller's rectangle untouched.
    ViewRect rect{1, 2, 3, 4};
    EXPECT_FALSE(ButtonRect({10, 10}, 9, 96, 32, &rect));
    EXPECT_FALSE(ButtonRect({10, 10}, -1, 96, 32, &rect));
    EXPECT_EQ(rect, (ViewRect{1, 2, 3, 4}));
    // Each half is rounded down before it is applied to both sides: 9 x 5 gives halves 4 and 2, so
    // the rectangle is only 8 x 4.
    ASSERT_TRUE(ButtonRect({100, 100}, 4, 9, 5, &rect));
    EXPECT_EQ(rect, (ViewRect{96, 98, 104, 102}));
    // Offsets from a damaged file never overflow.
    EXPECT_EQ(AnchorPoint(INT32_MIN, INT32_MIN, 3, 3, 1000, 800),
              (ViewPoint{INT32_MAX, INT32_MAX}));
}

TEST(ButtonPlacement, TipPointsAndAnchors) {
    const ViewPoint centre = ButtonCentre({500, 400}, 4, 96, 32);
    EXPECT_EQ(centre, (ViewPoint{500, 400}));
    struct Case {
        int side;
        ViewPoint tip;
        int anchor;
    };
    // The tip lies beyond half the image plus a gap: 48 + 8 = 56 sideways, 16 + 4 = 20 up or down.
    // Its anchor is the edge facing the button, and the unknown side 9 acts like side 1.
    const Case cases[] = {
        {3, {500, 420}, 1}, {0, {444, 400}, 5}, {1, {556, 400}, 3},
        {2, {500, 380}, 7}, {9, {556, 400}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        EXPECT_EQ(TipPoint(centre, c.side, 96, 32), c.tip);
        EXPECT_EQ(TipAnchorOfSide(c.side), c.anchor);
    }
    // The centre from each anchor mode of a 96 x 32 image whose anchor point is (500, 400).
    const ViewPoint centres[9] = {{548, 416}, {500, 416}, {452, 416}, {548, 400}, {500, 400},
                                  {452, 400}, {548, 384}, {500, 384}, {452, 384}};
    for (int mode = 0; mode < 9; ++mode)
        EXPECT_EQ(ButtonCentre({500, 400}, mode, 96, 32), centres[mode]) << mode;
    // An unknown mode gives the origin, whatever the anchor point.
    EXPECT_EQ(ButtonCentre({500, 400}, 12, 96, 32), (ViewPoint{0, 0}));
}

TEST(ButtonPlacement, HitRectIncludesLeftAndTopOnly) {
    const ViewRect rect{10, 20, 30, 40};
    EXPECT_TRUE(rect.Contains(10, 20));
    // Right and bottom are exclusive, so 29,39 is the last point inside.
    EXPECT_TRUE(rect.Contains(29, 39));
    EXPECT_FALSE(rect.Contains(30, 25));
    EXPECT_FALSE(rect.Contains(15, 40));
    EXPECT_FALSE(rect.Contains(9, 25));
}

TEST(TipColors, TextsGiveBytesInTheOrderWritten) {
    struct Case {
        const char* text;
        uint8_t bytes[4];
    };
    // Numbers keep only their low eight bits: 300 becomes 44 and -1 becomes 255.
    const Case cases[] = {
        {"10, 20 ,30,40", {10, 20, 30, 40}},
        {"  300,1,2,3  ", {44, 1, 2, 3}},
        {"255,255,255,255", {255, 255, 255, 255}},
        {"-1,0,0,0", {255, 0, 0, 0}},
        {"1,2,3,4,5", {1, 2, 3, 4}},
        // Fewer than four numbers: the bytes without a number are 0.
        {"7,8", {7, 8, 0, 0}},
        {"9", {9, 0, 0, 0}},
        {"", {0, 0, 0, 0}},
        // A "," right at the start ends the numbers; what is left reads as one (no) number.
        {"5,,6,7", {5, 0, 0, 0}},
        {",6", {0, 0, 0, 0}},
        {"abc,12", {0, 12, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const uint32_t color = ParseTipColor(c.text);
        uint8_t bytes[4];
        // Copying the memory checks the byte order itself, which shifting the integer would not.
        std::memcpy(bytes, &color, 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(bytes[i], c.bytes[i]) << i;
    }
    EXPECT_EQ(FormatTipColor(ParseTipColor("10, 20 ,30,40")), "10,20,30,40");
    EXPECT_EQ(FormatTipColor(0), "0,0,0,0");
}

}  // namespace
}  // namespace xui
