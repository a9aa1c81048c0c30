/*
 * Checks the composer that draws menu buttons from three blank pictures, one for each state, and
 * keeps pictures, buttons and font settings. GetButtonComposer() makes it on first use and returns
 * the same one afterwards, true as first argument destroys it, and (false, true) only looks. A
 * button is the blank picture widened or narrowed to a measured or requested width with the
 * caption drawn on it; pointers handed out stay good until the cache is cleared. Settings have to
 * be written before the composer is made, because it reads them then and writes them back at its
 * end.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>

#include <cstring>
#include <filesystem>
#include <vector>

#include "composer/CAutoWidthImage.h"
#include "composer/PixelMemory.h"
#include "core/Settings.h"
#include "platform/FileCalls.h"
#include "tests/support/ScriptedDesktop.h"
#include "tests/support/TempUiRoot.h"

namespace xui {
namespace {

using testing::ColumnCodedImage;
using testing::TempUiRoot;

// Alpha 0 with all three colours at 255: invisible, but told apart from transparent black when
// pixels are compared.
constexpr uint32_t kTransparentWhite = 0x00FFFFFF;

// Gives each test a temporary UI folder with three blank pictures of 64 x 32. TearDown destroys
// the composer while `root_` still exists, because a composer writes its settings file when it
// ends; it also keeps cached images from reaching the next test.
class ComposerTest : public ::testing::Test {
protected:
    void SetUp() override { WriteBlanks(ColumnCodedImage(64, 32)); }
    void TearDown() override { GetButtonComposer(true); }

    // Writes the same picture for all three states. A composer that has already read a blank
    // picture goes on using the old one until ClearCache().
    void WriteBlanks(const QImage& image) {
        for (int state : {kButtonNormal, kButtonHover, kButtonPressed})
            root_.WriteBlank(state, image);
    }
    // Settings written before the composer reads them.
    static void Preset(const char* key, const char* value) {
        // The settings file is selected first, since WriteSetting names only a section and a key.
        SetSettingsFile(kPluginSettingsFile);
        WriteSetting("MenuBtnFontCfg", key, value);
    }
    static std::string Stored(const char* key) {
        SetSettingsFile(kPluginSettingsFile);
        return ReadSetting("MenuBtnFontCfg", key, "<none>", false);
    }
    // In a ColumnCodedImage the red value is the column number and the green value the row, so
    // this tells which source column a pixel was copied from.
    static int Red(const QImage* image, int x, int y) { return qRed(image->pixel(x, y)); }

    TempUiRoot root_;
};

TEST_F(ComposerTest, ButtonWidthsFollowTheRequestedWidthRules) {
    CAutoWidthImage* composer = GetButtonComposer();
    // 33 becomes 34 because widths are even, 20 is raised to 32, and a huge request is cut to
    // kMaxButtonWidth. A negative request counts as automatic, like 0. An empty name at automatic
    // width gives the smallest button, 32.
    struct Case {
        const char* name;
        int64_t requested;
        int expected;  // 0: automatic, checked against ComposedSize
    } cases[] = {
        {"", 0, 32},   {"很长的菜单名字", 96, 96},        {"A", 96, 96}, {"A", 33, 34},
        {"A", 20, 32}, {"A", 100000000, kMaxButtonWidth}, {"A", -5, 0},  {"菜单", 0, 0},
    };
    for (const Case& c : cases) {
        composer->SetRequestedWidth(c.requested);
        const QImage* image = composer->ComposeButton(c.name, kButtonNormal);
        ASSERT_NE(image, nullptr) << c.name;
        int32_t width = 0;
        int32_t height = 0;
        ASSERT_TRUE(composer->ComposedSize(c.name, &width, &height));
        // Automatic widths depend on the font of the machine, so they are compared with the
        // composer's own measurement and not with a number.
        const int expected = c.expected != 0 ? c.expected : width;
        EXPECT_EQ(image->width(), expected) << c.name << " at " << c.requested;
        EXPECT_EQ(image->height(), 32);
    }
}

TEST_F(ComposerTest, ComposedSizeMeasuresTheNameWhateverTheRequestedWidth) {
    CAutoWidthImage* composer = GetButtonComposer();
    // The request of 96 must not show in the measurements below.
    composer->SetRequestedWidth(96);
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_TRUE(composer->ComposedSize("A", &width, &height));
    EXPECT_GE(width, 32);
    EXPECT_EQ(width % 2, 0);
    EXPECT_EQ(height, 32);
    int32_t longer = 0;
    ASSERT_TRUE(composer->ComposedSize("一个相当长的菜单按钮名称", &longer, &height));
    // The margin of 100 pixels makes sure that the caption itself was measured and that the fonts
    // of different machines do not decide the result.
    EXPECT_GT(longer, width + 100);
    EXPECT_EQ(longer % 2, 0);
    ASSERT_TRUE(composer->ComposedSize("", &width, &height));
    EXPECT_EQ(width, 32);
}

TEST_F(ComposerTest, MeasuredNamesKeepTheirWidthsUntilTheFontChanges) {
    CAutoWidthImage* composer = GetButtonComposer();
    const auto widthOf = [&](const char* name) {
        int32_t width = 0;
        int32_t height = 0;
        EXPECT_TRUE(composer->ComposedSize(name, &width, &height)) << name;
        return width;
    };
    // "甲" stands at both ends, so its second measurement can come from what was kept of the first.
    const char* names[] = {"甲", "很长很长很长的菜单名字", "乙乙", "甲"};
    std::vector<int32_t> first;
    for (const char* name : names)
        first.push_back(widthOf(name));
    EXPECT_EQ(first[0], first[3]);
    EXPECT_LT(first[0], first[1]);
    // Asked again in another order, each name has its own width.
    for (int i = 3; i >= 0; --i)
        EXPECT_EQ(widthOf(names[i]), first[i]) << names[i];
    // A larger font measures every name again.
    composer->FontSettings().size *= 2;
    EXPECT_GT(widthOf(names[1]), first[1]);
    composer->FontSettings().size /= 2;
    EXPECT_EQ(widthOf(names[1]), first[1]);
}

TEST_F(ComposerTest, WideningRepeatsTheMiddleColumn) {
    CAutoWidthImage* composer = GetButtonComposer();
    composer->SetRequestedWidth(100);
    const QImage* image = composer->ComposeButton("", kButtonNormal);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->width(), 100);
    for (int y : {0, 17, 31}) {
        for (int x = 0; x < 100; ++x) {
            // The blank picture is 64 wide and the button 100. Columns 0 to 31 are the left half,
            // column 32 fills 32 to 67, and the right half follows shifted by 36: position 68
            // takes column 32 and position 99 takes column 63.
            const int from = x < 32 ? x : x < 68 ? 32 : x - 36;
            ASSERT_EQ(Red(image, x, y), from) << "column " << x;
            ASSERT_EQ(qGreen(image->pixel(x, y)), y);
        }
    }
}

TEST_F(ComposerTest, NarrowingKeepsBothEnds) {
    CAutoWidthImage* composer = GetButtonComposer();
    composer->SetRequestedWidth(40);
    const QImage* image = composer->ComposeButton("", kButtonHover);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->width(), 40);
    for (int x = 0; x < 40; ++x)
        EXPECT_EQ(Red(image, x, 9), x < 20 ? x : x + 24) << x;
}

TEST_F(ComposerTest, OddBlankPictureIsEvenedWithTransparentWhite) {
    WriteBlanks(ColumnCodedImage(63, 31));
    CAutoWidthImage* composer = GetButtonComposer();
    // 64 is the evened width of the 63-pixel picture, so nothing is stretched and each column can
    // be compared at its own place.
    composer->SetRequestedWidth(64);
    const QImage* image = composer->ComposeButton("", kButtonPressed);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->size(), QSize(64, 32));
    for (int y = 0; y < 31; ++y) {
        // Column 62 is the last real one; column 63 and row 31 are the added edge.
        EXPECT_EQ(Red(image, 62, y), 62);
        EXPECT_EQ(image->pixel(63, y), kTransparentWhite);
    }
    for (int x = 0; x < 64; ++x)
        EXPECT_EQ(image->pixel(x, 31), kTransparentWhite);
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_TRUE(composer->ComposedSize("", &width, &height));
    // The measured height is that of the picture on disk, 31, while the composed button is 32
    // high.
    EXPECT_EQ(height, 31);
}

// Counts the pixels near `rgb` (each channel within 60).
int CountNear(const QImage& image, QRgb rgb) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Caption edges are smoothed into the background, so an exact comparison would miss
            // many of the drawn pixels.
            if (std::abs(qRed(p) - qRed(rgb)) < 60 && std::abs(qGreen(p) - qGreen(rgb)) < 60 &&
                std::abs(qBlue(p) - qBlue(rgb)) < 60) {
                ++count;
            }
        }
    }
    return count;
}

TEST_F(ComposerTest, CaptionsAreDrawnInTheCaptionAndPressedColours) {
    // A grey of 128 lies at least 127 from 0 and from 255 in each channel, beyond the tolerance of
    // 60, so the background counts neither as red nor as cyan.
    QImage grey(64, 32, QImage::Format_ARGB32);
    grey.fill(qRgba(128, 128, 128, 255));
    WriteBlanks(grey);
    CAutoWidthImage* composer = GetButtonComposer();
    // The colours are 0xAARRGGBB: opaque red for the normal and hover states, opaque cyan for the
    // pressed one.
    composer->FontSettings().captionColor = 0xFFFF0000;
    composer->FontSettings().pressedCaptionColor = 0xFF00FFFF;
    const QRgb red = qRgb(255, 0, 0);
    const QRgb cyan = qRgb(0, 255, 255);
    for (int state : {kButtonNormal, kButtonHover, kButtonPressed}) {
        const QImage* image = composer->ComposeButton("菜单AB", state);
        ASSERT_NE(image, nullptr);
        const bool pressed = state == kButtonPressed;
        EXPECT_GT(CountNear(*image, pressed ? cyan : red), 20) << state;
        // Red and cyan differ by 255 in every channel, so a single pixel of the other colour means
        // the wrong caption colour was used.
        EXPECT_EQ(CountNear(*image, pressed ? red : cyan), 0) << state;
    }
}

// A name wider than the widest button shows its first characters: how it goes on beyond them
// changes nothing, and its button is as wide as that of the whole name was.
TEST_F(ComposerTest, ANameWiderThanTheWidestButtonShowsItsStart) {
    CAutoWidthImage* composer = GetButtonComposer();
    std::string start;
    // Counts bytes, not characters; 3,000 bytes of this text are already wider than the widest
    // button.
    while (start.size() < 3000)
        start += "菜单按钮 Menu ";
    struct Case {
        const char* label;
        std::string name;
    } cases[] = {
        {"short and wide", start},
        {"ends in 甲", start + std::string(300000, 'a')},
        {"ends in 乙", start +
                           [] {
                               // Built in a loop because std::string(count, char) repeats a single
                               // byte and "乙" takes several. The loop adds whole characters, so
                               // the tail ends on a complete one.
                               std::string tail;
                               while (tail.size() < 300000)
                                   tail += "乙";
                               return tail;
                           }()},
    };
    // Once with automatic width and once with a fixed 96, where the caption has to be cut much
    // earlier.
    for (int32_t requested : {0, 96}) {
        composer->SetRequestedWidth(requested);
        // Reset for each width, since buttons of different widths cannot be equal.
        const QImage* first = nullptr;
        for (const Case& c : cases) {
            int32_t width = 0;
            int32_t height = 0;
            ASSERT_TRUE(composer->ComposedSize(c.name, &width, &height)) << c.label;
            EXPECT_EQ(width, kMaxButtonWidth) << c.label;
            const QImage* image = composer->ComposeButton(c.name, kButtonNormal);
            ASSERT_NE(image, nullptr) << c.label;
            EXPECT_EQ(image->width(), requested != 0 ? requested : kMaxButtonWidth) << c.label;
            if (first == nullptr)
                first = image;
            else
                EXPECT_TRUE(*image == *first) << c.label << " at " << requested;
        }
    }
}

// Writes a composed button on the real blank pictures of the build tree for a look by eye:
// composer_caption_sample.png in the folder the test started in (<build>/tests).
TEST_F(ComposerTest, SampleButtonWithVisibleCaption) {
    const std::filesystem::path blanks = XUI_BLANK_BUTTON_DIR;
    // Overwrites the column-coded blanks from SetUp, and has to do so before the first button is
    // composed, because blank pictures are kept once read.
    for (const auto& entry : std::filesystem::directory_iterator(blanks)) {
        if (entry.path().extension() == ".png") {
            std::filesystem::copy_file(entry.path(), root_.UiFolder() / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }
    CAutoWidthImage* composer = GetButtonComposer();
    // Three strips of 36 rows, one for each state; a button starts 4 pixels from the left and 2
    // below the top of its strip.
    QImage sheet(200, 3 * 36, QImage::Format_ARGB32);
    sheet.fill(qRgba(90, 110, 90, 255));
    int row = 0;
    for (int state : {kButtonNormal, kButtonHover, kButtonPressed}) {
        const QImage* image = composer->ComposeButton("返回上级 Menu", state);
        ASSERT_NE(image, nullptr);
        // The blending below needs colours that are not multiplied by alpha, and Format_ARGB32
        // stores them that way.
        QImage plain = image->convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < plain.height(); ++y) {
            // Buttons wider than the sheet are cut at its right edge.
            for (int x = 0; x < plain.width() && x + 4 < sheet.width(); ++x) {
                const QRgb p = plain.pixel(x, y);
                const QRgb b = sheet.pixel(x + 4, row * 36 + 2 + y);
                // Ordinary source-over blending: with alpha 128, a channel of 255 over 90 gives
                // (255 * 128 + 90 * 127) / 255 = 172.
                const int a = qAlpha(p);
                sheet.setPixel(x + 4, row * 36 + 2 + y,
                               qRgb((qRed(p) * a + qRed(b) * (255 - a)) / 255,
                                    (qGreen(p) * a + qGreen(b) * (255 - a)) / 255,
                                    (qBlue(p) * a + qBlue(b) * (255 - a)) / 255));
            }
        }
        ++row;
    }
    const std::filesystem::path out = root_.StartFolder() / "composer_caption_sample.png";
    ASSERT_TRUE(sheet.save(QString::fromStdString(out.string()), "PNG"));
}

TEST_F(ComposerTest, FontSettingsAreReadWithTheirRules) {
    struct Case {
        const char* key;
        const char* value;
        int32_t style;
        // Sizes of 100, 0 and "abc" fall back to 16, while 24 is taken. Styles are matched by
        // their Chinese names: 粗体 gives 1, 粗体斜体 gives 3, and the English "Bold" gives the plain
        // style 0.
        float size;
    } cases[] = {
        {"FontSize", "100", 0, 16.0f},       {"FontSize", "0", 0, 16.0f},
        {"FontSize", "abc", 0, 16.0f},       {"FontSize", "24", 0, 24.0f},
        {"FontStyle", "粗体斜体", 3, 16.0f}, {"FontStyle", "粗体", 1, 16.0f},
        {"FontStyle", "Bold", 0, 16.0f},
    };
    for (const Case& c : cases) {
        // The composer of the case before has saved every key; without the removal its values
        // would stand beside the one preset here.
        std::filesystem::remove(root_.SettingsPath());
        Preset(c.key, c.value);
        // Copied by value, so the settings do not depend on the composer that is destroyed at the
        // end of the case.
        const ButtonFontSettings font = GetButtonComposer()->FontSettings();
        EXPECT_EQ(font.style, c.style) << c.key << "=" << c.value;
        EXPECT_EQ(font.size, c.size) << c.key << "=" << c.value;
        GetButtonComposer(true);
    }
}

TEST_F(ComposerTest, FontColourGivesTheInversePressedColourAndIsSavedBack) {
    // The stored number has red in its lowest byte: 255 becomes 0xFFFF0000, opaque red. The
    // pressed colour inverts the three channels and keeps alpha, which gives 0xFF00FFFF.
    Preset("FontColor", "255");
    Preset("StrikeOut", "00");
    {
        // The inner block ends this reference before the composer it points into is destroyed
        // further down.
        const ButtonFontSettings& font = GetButtonComposer()->FontSettings();
        EXPECT_EQ(font.captionColor, 0xFFFF0000u);
        EXPECT_EQ(font.pressedCaptionColor, 0xFF00FFFFu);
        EXPECT_TRUE(font.strikeout);
        EXPECT_FALSE(font.underline);
    }
    // The missing keys were written with their defaults when read.
    EXPECT_EQ(Stored("UnderLine"), "0");
    EXPECT_EQ(Stored("FontFamily"), "幼圆");
    EXPECT_EQ(Stored("FontStyle"), "常规");
    // 7 is no style the file has a name for, so saving falls back to "常规".
    GetButtonComposer()->FontSettings().style = 7;
    GetButtonComposer(true);
    EXPECT_EQ(Stored("FontColor"), "255");
    EXPECT_EQ(Stored("FontSize"), "16");
    EXPECT_EQ(Stored("FontStyle"), "常规");
    // Preset as "00", which reads as on, and saved in the plain form "1".
    EXPECT_EQ(Stored("StrikeOut"), "1");
}

// A composer reads its font keys with one read of the settings file and writes them back with
// at most one replacement: the missing keys at its start, nothing at its end when they hold
// what it would write.
TEST_F(ComposerTest, AComposersLifeReadsTheSettingsOnceAndWritesThemAtMostOnce) {
    struct Case {
        const char* what;
        bool fileThere;
        long replacements;
    } cases[] = {
        {"no settings file", false, 1},
        {"every key there", true, 0},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(root_.SettingsPath());
        // One complete composer life writes every key, so the life that is logged below finds
        // nothing missing.
        if (c.fileThere) {
            GetButtonComposer();
            GetButtonComposer(true);
        }
        // Logging begins only now, after the preparation, so that its file calls are not counted.
        platform::testing::FileCallFaults faults;
        faults.log = true;
        platform::testing::SetFileCallFaults(faults);
        GetButtonComposer();
        GetButtonComposer(true);
        long reads = 0;
        long replacements = 0;
        for (const std::string& line : platform::testing::FileCallLog()) {
            const bool ofSettings = line.ends_with("ZKV3DAppXUI.ini");
            // A true condition adds 1. A rename onto the settings file counts as one replacement
            // of it.
            reads += ofSettings && line.starts_with("open ");
            replacements += ofSettings && line.starts_with("rename ");
        }
        platform::testing::ClearFileCallFaults();
        EXPECT_EQ(reads, 2) << c.what;  // one at its start (a missing file tried), one at its end
        EXPECT_EQ(replacements, c.replacements) << c.what;
    }
}

TEST_F(ComposerTest, CopyPixelsGivesRedGreenBlueAlphaBytes) {
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(255, 0, 0, 255));
    image.setPixel(1, 0, qRgba(0, 0, 255, 128));
    zkv3d::ImageElementRecord record;
    // Nine stale entries in the record: CopyPixels has to resize the list to 2 x 1 and not append
    // to it or leave a rest behind.
    record.pixels.assign(9, 7);
    CAutoWidthImage::CopyPixels(&image, &record);
    EXPECT_EQ(record.width, 2u);
    EXPECT_EQ(record.height, 1u);
    ASSERT_EQ(record.pixels.size(), 2u);
    const uint8_t expected[8] = {255, 0, 0, 255, 0, 0, 255, 128};
    // Compared as bytes, because the order in memory is what counts: red, green, blue, alpha.
    // QImage's own 0xAARRGGBB numbers lie differently on a little-endian machine.
    EXPECT_EQ(std::memcmp(record.pixels.data(), expected, sizeof expected), 0);

    // A null image empties the record, so no pixels of the image before remain.
    CAutoWidthImage::CopyPixels(nullptr, &record);
    EXPECT_TRUE(record.pixels.empty());
    EXPECT_EQ(record.width, 0u);
}

TEST_F(ComposerTest, ClearCacheFreesImagesAndReloadsBlankPictures) {
    CAutoWidthImage* composer = GetButtonComposer();
    ASSERT_EQ(composer->ComposeButton("A", kButtonNormal)->height(), 32);
    WriteBlanks(ColumnCodedImage(64, 40));
    // Still 32 high although the file now holds 40 rows: the blank picture was read for "A" and is
    // reused for "B".
    EXPECT_EQ(composer->ComposeButton("B", kButtonNormal)->height(), 32);
    // The two buttons count; the blank picture they were made from does not.
    EXPECT_EQ(composer->OwnedImageCount(), 2u);
    composer->ClearCache();
    EXPECT_EQ(composer->OwnedImageCount(), 0u);
    // After ClearCache() the blank picture comes from disk again.
    EXPECT_EQ(composer->ComposeButton("A", kButtonNormal)->height(), 40);
}

TEST_F(ComposerTest, EachPictureAndButtonIsMadeOnceAndKeptUntilTheCacheIsCleared) {
    CAutoWidthImage* composer = GetButtonComposer();
    const std::string path = (root_.UiFolder() / "picture.png").string();
    ASSERT_TRUE(ColumnCodedImage(20, 10).save(QString::fromStdString(path), "PNG"));
    const QImage* picture = composer->LoadPicture(path);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(composer->LoadPicture(path), picture);
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_TRUE(composer->PictureSize(path, &width, &height));
    // One image after two loads and a size question, so none of them made a second copy.
    EXPECT_EQ(composer->OwnedImageCount(), 1u);

    // The same name, width and state give the same button; any of them changed, another one.
    const QImage* normal = composer->ComposeButton("A", kButtonNormal);
    EXPECT_EQ(composer->ComposeButton("A", kButtonNormal), normal);
    EXPECT_NE(composer->ComposeButton("A", kButtonHover), normal);
    EXPECT_NE(composer->ComposeButton("B", kButtonNormal), normal);
    composer->SetRequestedWidth(96);
    EXPECT_NE(composer->ComposeButton("A", kButtonNormal), normal);
    composer->SetRequestedWidth(0);
    // The picture, "A" normal, "A" hover, "B" normal and "A" at width 96. The second request for
    // "A" normal added nothing.
    EXPECT_EQ(composer->OwnedImageCount(), 5u);
    // A new font gives new captions; the old buttons stay valid until the cache is cleared.
    composer->FontSettings().captionColor = 0xFF00FF00;
    const QImage* green = composer->ComposeButton("A", kButtonNormal);
    EXPECT_NE(green, normal);
    // Reading `normal` shows that the old button is still alive. The widths agree because only the
    // colour changed.
    EXPECT_EQ(normal->width(), green->width());

    // A changed file is read again; the image handed out before stays valid until then too.
    ASSERT_TRUE(ColumnCodedImage(30, 10).save(QString::fromStdString(path), "PNG"));
    // Same path but new content: the kept picture must not be returned, and the old pointer must
    // go on showing 20 columns.
    const QImage* changed = composer->LoadPicture(path);
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->width(), 30);
    EXPECT_EQ(picture->width(), 20);
    composer->ClearCache();
    EXPECT_EQ(composer->OwnedImageCount(), 0u);
}

TEST_F(ComposerTest, ReleasingTheImagesKeepsTheBlankPicturesButNotThePictures) {
    CAutoWidthImage* composer = GetButtonComposer();
    const std::string path = (root_.UiFolder() / "picture.png").string();
    ASSERT_TRUE(ColumnCodedImage(20, 10).save(QString::fromStdString(path), "PNG"));
    ASSERT_NE(composer->LoadPicture(path), nullptr);
    ASSERT_EQ(composer->ComposeButton("A", kButtonNormal)->height(), 32);
    // Drops the composed button alone; ReleaseImages() below drops the picture as well, and
    // ClearCache() the blank pictures on top of that.
    composer->ReleaseComposedButtons();
    EXPECT_EQ(composer->OwnedImageCount(), 1u);  // the picture
    composer->ReleaseImages();
    EXPECT_EQ(composer->OwnedImageCount(), 0u);
    // The blank pictures stay as they were read; a picture is read afresh.
    WriteBlanks(ColumnCodedImage(64, 40));
    ASSERT_TRUE(ColumnCodedImage(30, 10).save(QString::fromStdString(path), "PNG"));
    // The button was released and is composed anew, yet from the blank picture that was kept, so
    // its height is still 32.
    EXPECT_EQ(composer->ComposeButton("A", kButtonNormal)->height(), 32);
    EXPECT_EQ(composer->LoadPicture(path)->width(), 30);
    composer->ClearCache();
    EXPECT_EQ(composer->ComposeButton("A", kButtonNormal)->height(), 40);
}

TEST_F(ComposerTest, AnOddBlankPictureIsEvenedOnceForAllButtonsOfItsState) {
    WriteBlanks(ColumnCodedImage(63, 31));
    CAutoWidthImage* composer = GetButtonComposer();
    for (const char* name : {"A", "BB", "CCC"})
        ASSERT_NE(composer->ComposeButton(name, kButtonNormal), nullptr);
    // Without sharing, each button would bring its own evened copy and the count would be 6.
    EXPECT_EQ(composer->OwnedImageCount(), 4u);  // three buttons and one evened copy
}

// One PNG chunk: length, type, data and the CRC of type and data.
std::string PngChunk(const char* type, const std::string& data) {
    // The CRC-32 that PNG prescribes: start with all ones, work through the bits from the lowest
    // up with the reflected polynomial 0xEDB88320, and invert at the end. The sum has to be right,
    // or a reader could reject the header before its size is looked at.
    uint32_t crc = 0xFFFFFFFFu;
    const std::string covered = std::string(type, 4) + data;
    for (unsigned char byte : covered) {
        crc ^= byte;
        // 0u - (crc & 1u) is all ones when the lowest bit is set and 0 otherwise, so the
        // polynomial is applied only for a set bit, without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xFFFFFFFFu;
    // PNG numbers have their highest byte first: 5600 is 0x15E0 and becomes 00 00 15 E0.
    auto be = [](uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    // The length counts the data alone, while the CRC covers the type as well.
    return be(uint32_t(data.size())) + covered + be(crc);
}

// A PNG file whose header announces `width` x `height` and whose pixel data is a few bytes of
// garbage: read further than its header, it is damaged.
std::string PngHeaderOnly(uint32_t width, uint32_t height) {
    auto be = [](uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    // Thirteen bytes: width, height, then 8 bits per channel, colour type 6 (RGB with alpha) and
    // three zeros for compression, filter and interlace. The explicit 5 is needed because the text
    // contains zero bytes, at which a plain conversion would stop.
    const std::string header = be(width) + be(height) + std::string("\x08\x06\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1A\n", 8) + PngChunk("IHDR", header) +
           PngChunk("IDAT", "garbage") + PngChunk("IEND", "");
}

TEST_F(ComposerTest, PicturesBeyondTheBoundAreRefusedUnreadAndReportedOnce) {
    // Catches the message boxes, so the test can count them and no window waits for a user.
    testing::ScriptedDesktop desktop;
    testing::ScopedDesktop scoped(&desktop);
    const std::string folder = root_.UiFolder().string() + "/";
    // Exactly at the bound and still allowed; the next picture is one pixel beyond it.
    ASSERT_TRUE(QImage(kMaxPictureSide, 1, QImage::Format_ARGB32)
                    .save(QString::fromStdString(folder + "widest.png"), "PNG"));
    ASSERT_TRUE(QImage(1, kMaxPictureSide + 1, QImage::Format_ARGB32)
                    .save(QString::fromStdString(folder + "too-high.png"), "PNG"));
    root_.WriteFile("Data/PublishData/UI/huge.png", PngHeaderOnly(5600, 5600));
    root_.WriteFile("Data/PublishData/UI/damaged.png", PngHeaderOnly(100, 100));
    struct Case {
        const char* file;
        PictureLoad result;
    } cases[] = {
        {"widest.png", PictureLoad::kLoaded},
        {"too-high.png", PictureLoad::kTooLarge},
        // Refused from its header alone: decoded, it would have been found damaged.
        {"huge.png", PictureLoad::kTooLarge},
        {"damaged.png", PictureLoad::kUnreadable},
        {"missing.png", PictureLoad::kUnreadable},
    };
    CAutoWidthImage* composer = GetButtonComposer();
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            // A pointer that is neither null nor a real image. It is only compared and not
            // followed, and it shows that a refused load really sets the result to null.
            const QImage* image = reinterpret_cast<const QImage*>(1);
            EXPECT_EQ(composer->LoadPictureChecked(folder + c.file, &image), c.result) << c.file;
            EXPECT_EQ(image != nullptr, c.result == PictureLoad::kLoaded) << c.file;
            int32_t width = 0;
            int32_t height = 0;
            EXPECT_EQ(composer->PictureSize(folder + c.file, &width, &height),
                      c.result == PictureLoad::kLoaded);
        }
        // Asked again after the cache was emptied, the user is not told again.
        composer->ClearCache();
    }
    const auto messages = desktop.Messages();
    // Only the two oversized pictures are reported, and each once although four calls of each
    // round pair asked for it; unreadable and missing files give no message.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].text.find("too-high.png（1 x 4097 像素）"), std::string::npos)
        << messages[0].text;
    EXPECT_NE(messages[1].text.find("huge.png（5600 x 5600 像素）"), std::string::npos);
    EXPECT_EQ(messages[1].icon, platform::MessageIcon::kWarning);

    // A blank picture beyond the bound composes nothing, and is reported once as well.
    root_.WriteFile("Data/PublishData/UI/空白菜单按钮-常态.png", PngHeaderOnly(8000, 32));
    EXPECT_EQ(composer->ComposeButton("A", kButtonNormal), nullptr);
    composer->ClearCache();
    EXPECT_EQ(composer->ComposeButton("A", kButtonNormal), nullptr);
    // One more message for the blank picture, although it was refused twice with a ClearCache() in
    // between.
    EXPECT_EQ(desktop.Messages().size(), 3u);
}

TEST_F(ComposerTest, ShownPicturesStayWithinTheirBudget) {
    testing::ScriptedDesktop desktop;
    testing::ScopedDesktop scoped(&desktop);
    const std::string folder = root_.UiFolder().string() + "/";
    QImage largest(kMaxPictureSide, kMaxPictureSide, QImage::Format_ARGB32);
    largest.fill(qRgba(10, 20, 30, 255));
    // Encoded once and then copied, since writing a picture of this size is slow. The copies have
    // paths of their own and so count as separate pictures.
    ASSERT_TRUE(largest.save(QString::fromStdString(folder + "big0.png"), "PNG"));
    for (int i = 1; i < 4; ++i)
        std::filesystem::copy_file(folder + "big0.png",
                                   folder + "big" + std::to_string(i) + ".png");
    ASSERT_TRUE(
        QImage(1, 1, QImage::Format_ARGB32).save(QString::fromStdString(folder + "dot.png")));
    root_.WriteFile("Data/PublishData/UI/announced.png", PngHeaderOnly(100, 100));
    CAutoWidthImage* composer = GetButtonComposer();
    const QImage* image = nullptr;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(composer->LoadShownPicture(folder + "big" + std::to_string(i) + ".png", &image),
                  PictureLoad::kLoaded);
        EXPECT_NE(image, nullptr);
    }
    // Four pictures of the largest size fill the budget exactly, so the bound itself still fits.
    EXPECT_EQ(composer->ShownPictureBytes(), kShownPictureBudget);
    // Shown already: counted once; its bytes leave the budget with its last use.
    EXPECT_EQ(composer->LoadShownPicture(folder + "big2.png", &image), PictureLoad::kLoaded);
    // `big2` now has two uses but its bytes are counted once. The first return below leaves one
    // use and changes nothing; the second frees the bytes.
    EXPECT_EQ(composer->ShownPictureBytes(), kShownPictureBudget);
    const int64_t one = PictureBytes(kMaxPictureSide, kMaxPictureSide);
    composer->ReturnShownPicture(folder + "big2.png");
    EXPECT_EQ(composer->ShownPictureBytes(), kShownPictureBudget);
    composer->ReturnShownPicture(folder + "big2.png");
    composer->ReturnShownPicture(folder + "big2.png");  // no use left: nothing
    EXPECT_EQ(composer->ShownPictureBytes(), kShownPictureBudget - one);
    EXPECT_EQ(composer->LoadShownPicture(folder + "big2.png", &image), PictureLoad::kLoaded);
    EXPECT_EQ(composer->ShownPictureBytes(), kShownPictureBudget);
    // Past the budget even by one pixel, and refused from the header (decoded, the second would
    // have been found damaged).
    for (const char* file : {"dot.png", "announced.png", "dot.png"}) {
        EXPECT_EQ(composer->LoadShownPicture(folder + file, &image), PictureLoad::kOverBudget);
        EXPECT_EQ(image, nullptr);
    }
    // Size questions are no showing: they have no budget.
    int32_t width = 0;
    int32_t height = 0;
    EXPECT_TRUE(composer->PictureSize(folder + "dot.png", &width, &height));
    EXPECT_EQ(composer->LoadShownPicture(folder + "dot.png", &image), PictureLoad::kOverBudget);
    // Refusals are only collected; the user hears of them when TellLeftOutPictures() is called.
    EXPECT_TRUE(desktop.Messages().empty());
    composer->TellLeftOutPictures();
    // The second call has nothing new to tell, so there is one message, naming both pictures.
    composer->TellLeftOutPictures();
    auto messages = desktop.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].text.find(folder + "dot.png"), std::string::npos);
    EXPECT_NE(messages[0].text.find(folder + "announced.png"), std::string::npos);
    EXPECT_EQ(messages[0].text.find("big"), std::string::npos);
    // A new start: the budget is free again; a picture left out now is told, one told before
    // is not.
    composer->ClearCache();
    EXPECT_EQ(composer->ShownPictureBytes(), 0);
    // Loaded first this time, so "dot.png" takes its few bytes and three large pictures still fit
    // beside it, but `big3` does not.
    EXPECT_EQ(composer->LoadShownPicture(folder + "dot.png", &image), PictureLoad::kLoaded);
    for (int i = 0; i < 4; ++i)
        composer->LoadShownPicture(folder + "big" + std::to_string(i) + ".png", &image);
    EXPECT_EQ(image, nullptr);  // the fourth no longer fits
    // Clears the cache before anything was told. `big3` must still be reported below, so the list
    // of left-out pictures outlives the cache.
    composer->ClearCache();
    for (int i = 0; i < 4; ++i)
        composer->LoadShownPicture(folder + "big" + std::to_string(i) + ".png", &image);
    // Left out again, but it was named in the first message, so the second names `big3` alone.
    EXPECT_EQ(composer->LoadShownPicture(folder + "dot.png", &image), PictureLoad::kOverBudget);
    composer->TellLeftOutPictures();
    messages = desktop.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[1].text.find("big3.png"), std::string::npos);
    EXPECT_EQ(messages[1].text.find("dot.png"), std::string::npos);
}

TEST_F(ComposerTest, PixelMemoryThatCannotBeHadGivesNoImageAndSpoilsNothing) {
    WriteBlanks(ColumnCodedImage(63, 31));  // evened copies are made too
    const std::string path = (root_.UiFolder() / "picture.png").string();
    ASSERT_TRUE(ColumnCodedImage(20, 10).save(QString::fromStdString(path), "PNG"));
    // Each request for pixel memory of a picture, a composed button, an evened blank picture
    // and a pixel list fails in turn; whatever failed comes back at the next request.
    for (long failing = 1;; ++failing) {
        // If a full round makes four requests, rounds 1 to 4 each meet a failure and round 5 meets
        // none, which ends the loop. The number of requests need not be known here, so the test
        // still covers them all when the composer makes more.
        SCOPED_TRACE(failing);
        CAutoWidthImage* composer = GetButtonComposer();
        testing::FailPixelMemoryFrom(failing);
        const QImage* picture = composer->LoadPicture(path);
        const QImage* button = composer->ComposeButton("A", kButtonNormal);
        zkv3d::ImageElementRecord record;
        const bool copied = CAutoWidthImage::CopyPixels(button, &record);
        // Read before the failures are switched off with 0 in the next line.
        const long requests = testing::PixelMemoryRequests();
        testing::FailPixelMemoryFrom(0);
        // Holds after a failure too: the record's size and its pixel list must agree, or a reader
        // of the record would run past the end of the list.
        EXPECT_EQ(record.pixels.size(), size_t(record.width) * record.height);
        if (!copied) {
            EXPECT_EQ(record.width, 0u);
        }
        if (picture != nullptr && button != nullptr && copied) {
            // Success is accepted only when the failing request lay beyond the last one made;
            // otherwise a failure would have gone unnoticed.
            EXPECT_GT(failing, requests);
            break;
        }
        // Asked of the same composer, so a failure must not have been kept as the answer for this
        // path or this button.
        ASSERT_NE(composer->LoadPicture(path), nullptr);
        ASSERT_NE(composer->ComposeButton("A", kButtonNormal), nullptr);
        // A fresh composer has nothing kept, so the next round makes the same requests in the same
        // order.
        GetButtonComposer(true);
    }
}

TEST_F(ComposerTest, MissingOrDamagedPicturesGiveNothing) {
    root_.WriteFile("Data/PublishData/UI/broken.png", "not a picture");
    CAutoWidthImage* composer = GetButtonComposer();
    int32_t width = -1;
    int32_t height = -1;
    // Paths are given relative and with either kind of slash; the next line uses backslashes.
    EXPECT_EQ(composer->LoadPicture("../Data/PublishData/UI/missing.png"), nullptr);
    EXPECT_FALSE(composer->PictureSize("..\\Data\\PublishData\\UI\\broken.png", &width, &height));
    ASSERT_TRUE(composer->PictureSize(BlankButtonPath(kButtonHover), &width, &height));
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 32);

    std::filesystem::remove_all(root_.UiFolder());
    // The blank picture was read by the size question at the latest; without clearing, kept images
    // could hide that the folder is gone.
    composer->ClearCache();
    EXPECT_EQ(composer->ComposeButton("A", kButtonNormal), nullptr);
    EXPECT_FALSE(composer->ComposedSize("A", &width, &height));
}

TEST_F(ComposerTest, AccessorMakesPeeksAndDestroysTheComposerAndLeavesTheHostsApplication) {
    // The test program already has an application object, as a host would. Making and destroying
    // the composer must leave that same object in place.
    QCoreApplication* hosts = QCoreApplication::instance();
    ASSERT_NE(hosts, nullptr);
    EXPECT_EQ(GetButtonComposer(false, true), nullptr);
    // Destroying when there is nothing to destroy is allowed and makes no composer on the way.
    EXPECT_EQ(GetButtonComposer(true), nullptr);
    CAutoWidthImage* composer = GetButtonComposer();
    ASSERT_NE(composer, nullptr);
    EXPECT_EQ(GetButtonComposer(false, true), composer);
    EXPECT_EQ(GetButtonComposer(true), nullptr);
    EXPECT_EQ(GetButtonComposer(false, true), nullptr);
    EXPECT_EQ(QCoreApplication::instance(), hosts);
}

}  // namespace
}  // namespace xui
