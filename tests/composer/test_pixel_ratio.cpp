// Default buttons for high-density views: composed at the view's pixel ratio, the size in view
// pixels stays, the blank picture is scaled up and the caption gets the ratio's resolution.
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <limits>

#include "composer/CAutoWidthImage.h"
#include "tests/support/TempUiRoot.h"

namespace xui {
namespace {

using testing::ColumnCodedImage;
using testing::TempUiRoot;

constexpr QRgb kGrey = qRgb(128, 128, 128);
constexpr QRgb kRed = qRgb(255, 0, 0);

class PixelRatioTest : public ::testing::Test {
protected:
    void SetUp() override { WriteBlanks(ColumnCodedImage(64, 32)); }
    void TearDown() override { GetButtonComposer(true); }

    void WriteBlanks(const QImage& image) {
        for (int state : {kButtonNormal, kButtonHover, kButtonPressed})
            root_.WriteBlank(state, image);
    }
    void WriteGreyBlanks() {
        QImage grey(64, 32, QImage::Format_ARGB32);
        grey.fill(kGrey);
        WriteBlanks(grey);
    }

    TempUiRoot root_;
};

// What the caption of a button on a grey blank picture is made of: the pixels in the caption's
// colour and the pixels between it and the grey (the glyphs' rims), and where they lie.
struct Ink {
    int full = 0;
    int rim = 0;
    int left = std::numeric_limits<int>::max();
    int right = -1;
    int top = std::numeric_limits<int>::max();
    int bottom = -1;
};

Ink InkOf(const QImage& image) {
    Ink ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Red grows and green falls from the grey to the caption's red.
            const int towardsRed = qRed(p) - qGreen(p);
            if (towardsRed < 16)
                continue;
            (towardsRed > 230 ? ink.full : ink.rim) += 1;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    }
    return ink;
}

TEST(PixelRatio, TheComposerTakesRatiosFromOneToItsLimit) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const struct {
        double given;
        double taken;
    } cases[] = {{nan, 1.0},
                 {-2.0, 1.0},
                 {0.0, 1.0},
                 {0.5, 1.0},
                 {1.0, 1.0},
                 {1.25, 1.25},
                 {2.0, 2.0},
                 {4.0, 4.0},
                 {9.0, kMaxPixelRatio},
                 {infinity, kMaxPixelRatio}};
    for (const auto& c : cases)
        EXPECT_EQ(ClampPixelRatio(c.given), c.taken) << c.given;
}

TEST_F(PixelRatioTest, ButtonsHaveTheRatiosPixelsAndKeepTheirSizeInViewPixels) {
    CAutoWidthImage* composer = GetButtonComposer();
    int32_t automatic = 0;
    int32_t height = 0;
    ASSERT_TRUE(composer->ComposedSize("图层", &automatic, &height));
    const struct {
        int64_t requested;
        int32_t width;  // in view pixels
        double ratio;
        int pixelsWide;
        int pixelsHigh;
        double carried;  // the image's devicePixelRatio
    } cases[] = {
        {96, 96, 2.0, 192, 64, 2.0},
        {96, 96, 1.5, 144, 48, 1.5},
        {96, 96, 3.0, 288, 96, 3.0},
        {33, 34, 2.0, 68, 64, 2.0},
        {98, 98, 1.25, 123, 40, 1.25},  // 122.5 pixels: the nearest whole number
        {0, automatic, 2.0, 2 * automatic, 64, 2.0},
        {96, 96, 0.5, 96, 32, 1.0},  // below 1: as at 1
        // No side grows past the widest button: the ratio gives way.
        {2048, 2048, 4.0, kMaxButtonWidth, 64, 2.0},
        {kMaxButtonWidth, kMaxButtonWidth, 2.0, kMaxButtonWidth, 32, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.requested << " at " << c.ratio);
        composer->SetRequestedWidth(c.requested);
        for (int state : {kButtonNormal, kButtonHover, kButtonPressed}) {
            const QImage* image = composer->ComposeButton("图层", state, c.ratio);
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->width(), c.pixelsWide);
            EXPECT_EQ(image->height(), c.pixelsHigh);
            EXPECT_EQ(image->devicePixelRatio(), c.carried);
            EXPECT_EQ(std::lround(image->width() / image->devicePixelRatio()), c.width);
            EXPECT_EQ(std::lround(image->height() / image->devicePixelRatio()), height);
        }
    }
}

TEST_F(PixelRatioTest, AtRatioOneAButtonIsTheOneItAlwaysWas) {
    CAutoWidthImage* composer = GetButtonComposer();
    for (int state : {kButtonNormal, kButtonHover, kButtonPressed}) {
        const QImage before = *composer->ComposeButton("视点 Menu", state);
        for (double ratio : {1.0, 0.75}) {
            const QImage* image = composer->ComposeButton("视点 Menu", state, ratio);
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->devicePixelRatio(), 1.0);
            EXPECT_EQ(*image, before) << state << " at " << ratio;
        }
    }
}

TEST_F(PixelRatioTest, TheBlankPictureIsScaledUpColumnByColumn) {
    CAutoWidthImage* composer = GetButtonComposer();
    composer->SetRequestedWidth(100);
    const QImage* flat = composer->ComposeButton("", kButtonNormal);
    const QImage* dense = composer->ComposeButton("", kButtonNormal, 2.0);
    ASSERT_NE(flat, nullptr);
    ASSERT_NE(dense, nullptr);
    ASSERT_EQ(dense->width(), 200);
    // Each pixel of the button becomes two by two; smoothing blends neighbours by at most one
    // step of the column-coded picture (red counts the columns, green the rows).
    for (int y : {1, 17, 30}) {
        for (int x = 1; x < 99; ++x) {
            for (int dx : {0, 1}) {
                const QRgb p = dense->pixel(2 * x + dx, 2 * y + dx);
                ASSERT_LE(std::abs(qRed(p) - qRed(flat->pixel(x, y))), 1) << x << "," << y;
                ASSERT_LE(std::abs(qGreen(p) - qGreen(flat->pixel(x, y))), 1) << x << "," << y;
            }
        }
    }
}

TEST_F(PixelRatioTest, CaptionsAreDrawnWithTheRatiosPixels) {
    WriteGreyBlanks();
    CAutoWidthImage* composer = GetButtonComposer();
    composer->FontSettings().captionColor = 0xFFFF0000;
    composer->SetRequestedWidth(120);
    const QImage flat = *composer->ComposeButton("图层管线", kButtonNormal);
    const QImage* dense = composer->ComposeButton("图层管线", kButtonNormal, 2.0);
    ASSERT_NE(dense, nullptr);
    const Ink one = InkOf(flat);
    const Ink two = InkOf(*dense);
    ASSERT_GT(one.full, 20);
    // The caption covers the same part of the button: twice the pixels each way.
    EXPECT_NEAR(two.left, 2 * one.left, 2);
    EXPECT_NEAR(two.right, 2 * one.right + 1, 2);
    EXPECT_NEAR(two.top, 2 * one.top, 2);
    EXPECT_NEAR(two.bottom, 2 * one.bottom + 1, 2);
    // Drawn, not enlarged: the glyphs' strokes are twice as wide but their rims stay one pixel
    // thin, so solid pixels outnumber the rims' much more than at 1. A caption scaled up from
    // the button at 1 has rims two pixels thick, and no more solid pixels for each rim pixel.
    const double solidPerRim1 = double(one.full) / one.rim;
    const double solidPerRim2 = double(two.full) / two.rim;
    EXPECT_GT(solidPerRim2, 1.5 * solidPerRim1)
        << one.full << "/" << one.rim << " and " << two.full << "/" << two.rim;
    const Ink enlarged =
        InkOf(flat.scaled(flat.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    EXPECT_LT(double(enlarged.full) / enlarged.rim, 1.25 * solidPerRim1);
}

TEST_F(PixelRatioTest, EachRatioHasItsOwnButtonsUntilTheCacheIsCleared) {
    CAutoWidthImage* composer = GetButtonComposer();
    const QImage* flat = composer->ComposeButton("返回", kButtonHover);
    const QImage* dense = composer->ComposeButton("返回", kButtonHover, 2.0);
    ASSERT_NE(flat, nullptr);
    ASSERT_NE(dense, nullptr);
    EXPECT_NE(flat, dense);
    EXPECT_EQ(composer->ComposeButton("返回", kButtonHover, 2.0), dense);
    EXPECT_EQ(composer->ComposeButton("返回", kButtonHover), flat);
    // A ratio composed at is the ratio it was clamped to.
    EXPECT_EQ(composer->ComposeButton("返回", kButtonHover, 0.5), flat);
    // The two buttons and the hover state's blank picture scaled for ratio 2, made once.
    EXPECT_EQ(composer->OwnedImageCount(), 3u);
    EXPECT_NE(composer->ComposeButton("返回上级", kButtonHover, 2.0), nullptr);
    EXPECT_EQ(composer->OwnedImageCount(), 4u);
    composer->ReleaseImages();
    EXPECT_EQ(composer->OwnedImageCount(), 0u);
}

TEST_F(PixelRatioTest, PixelListsCarryTheImagesRatio) {
    QImage image(4, 2, QImage::Format_ARGB32);
    image.fill(kRed);
    zkv3d::ImageElementRecord record;
    for (double ratio : {2.0, 1.5, 1.0}) {
        image.setDevicePixelRatio(ratio);
        ASSERT_TRUE(CAutoWidthImage::CopyPixels(&image, &record));
        EXPECT_EQ(record.width, 4u);
        EXPECT_EQ(record.pixelRatio, ratio);
    }
    image.setDevicePixelRatio(2.0);
    ASSERT_TRUE(CAutoWidthImage::CopyPixels(&image, &record));
    // No image: nothing to cover, and one pixel per view pixel.
    CAutoWidthImage::CopyPixels(nullptr, &record);
    EXPECT_EQ(record.width, 0u);
    EXPECT_EQ(record.pixelRatio, 1.0);
}

}  // namespace
}  // namespace xui
