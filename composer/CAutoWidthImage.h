#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "composer/PictureCache.h"
#include "zkv3d/overlay.h"

// The image type stays opaque here, so that plain-data code (the menu model) can ask for
// sizes without seeing Qt.
class QFont;
class QImage;
class QString;

namespace xui {

// The widest button the composer makes: wider requests (a damaged menu file, an endless
// caption) are clamped to it, so no request allocates a giant image.
inline constexpr int32_t kMaxButtonWidth = 4096;

// A caption is laid out from at most this many UTF-16 units of the name's start, and only as
// far as it can show on the widest button: a longer name (a damaged file, a pasted text) costs
// no more than this. Names whose text fits the widest button are drawn whole, as they are.
inline constexpr int kMaxCaptionUnits = 16384;

// Settings file and section of the caption font.
inline constexpr const char* kButtonFontSection = "MenuBtnFontCfg";

// A requested button width as the composer applies it: 0 (automatic) for 0 and for negative
// widths, at most kMaxButtonWidth otherwise.
int32_t ClampButtonWidth(int64_t requested);

// The highest pixel ratio buttons are composed at; a composed button is never more than
// kMaxButtonWidth pixels wide or high for a higher ratio (unless it is so at ratio 1).
inline constexpr double kMaxPixelRatio = 4.0;
// A view's pixel ratio as the composer applies it: from 1 (also for ratios below 1 and for
// anything that is no number) to kMaxPixelRatio.
double ClampPixelRatio(double ratio);

// The caption font of composed buttons; the values here hold until the settings are read.
struct ButtonFontSettings {
    std::string faceName = "宋体";              // UTF-8
    int32_t style = 0;                          // 0 regular, 1 bold, 2 italic, 3 bold italic
    float size = 16.0f;                         // character size in pixels
    uint32_t captionColor = 0xFFFFFFFF;         // 0xAARRGGBB
    uint32_t pressedCaptionColor = 0xFF000000;  // caption of the pressed image
    bool underline = false;
    bool strikeout = false;

    friend bool operator==(const ButtonFontSettings&, const ButtonFontSettings&) = default;
};

// Button states (any other number counts as normal).
enum : int { kButtonNormal = 1, kButtonHover = 2, kButtonPressed = 3 };

// Makes the default buttons (a blank button picture sized to the caption, the name written
// across it) for the three states, loads the picture files of items that have their own, and
// turns images into the overlay's pixel lists. Owns every image it hands out until ClearCache.
class CAutoWidthImage {
public:
    // Starts the imaging library (StartImaging) and reads the font settings.
    CAutoWidthImage();
    CAutoWidthImage(const CAutoWidthImage&) = delete;
    CAutoWidthImage& operator=(const CAutoWidthImage&) = delete;
    // Frees the images and writes the font settings.
    virtual ~CAutoWidthImage();

    // The width of the next composed buttons (0 automatic); negative counts as automatic and
    // wide requests are clamped to kMaxButtonWidth.
    void SetRequestedWidth(int64_t width) { requestedWidth_ = ClampButtonWidth(width); }
    int32_t RequestedWidth() const { return requestedWidth_; }

    // The default button for `name` in `state`; null when the state's blank picture cannot be
    // loaded, its pixels cannot be had, or no Qt GUI application runs (StartImaging). Owned by
    // the composer until ClearCache; the same name, width, state and ratio give the same image.
    // For a view of `pixelRatio` (ClampPixelRatio) device pixels per view pixel the image has
    // that many pixels for each of the button's (its size stays the one ComposedSize and the
    // requested width give, as QImage::deviceIndependentSize) and carries the ratio as its
    // devicePixelRatio: the blank picture is scaled up, the caption is drawn at the ratio's
    // resolution. At 1 it is the button as it always was.
    const QImage* ComposeButton(std::string_view name, int state, double pixelRatio = 1.0);
    // The width ComposeButton gives for `name` at automatic width and the height of the normal
    // blank picture as stored; false when that picture cannot be loaded or no Qt GUI application
    // runs.
    bool ComposedSize(std::string_view name, int32_t* width, int32_t* height);
    // The size in view pixels of the normal button ComposeButton gives for `name` at the
    // requested width `requested` (as SetRequestedWidth takes it), without composing it: the name
    // is measured only for automatic width. False as for ComposedSize.
    bool ComposedSizeAt(std::string_view name, int64_t requested, int32_t* width, int32_t* height);
    // A picture file as an image, owned by the composer until ClearCache; null when the file
    // cannot be loaded as an image. Each file is decoded once (again only when it changed), so
    // every button and state showing it gets the same image.
    const QImage* LoadPicture(std::string_view path);
    // LoadPicture that says why it gave no image. A picture larger than kMaxPictureSide is
    // refused, and the refusal is shown to the user once for each file.
    PictureLoad LoadPictureChecked(std::string_view path, const QImage** image);
    // LoadPictureChecked for a picture that is to be shown: the decoded pixels of the pictures
    // shown stay within kShownPictureBudget (a picture counts once, however many buttons show
    // it). Each kLoaded result is one use of the picture, until ReturnShownPicture or
    // ClearCache. A picture beyond the budget is not decoded (kOverBudget) and is kept for
    // TellLeftOutPictures.
    PictureLoad LoadShownPicture(std::string_view path, const QImage** image);
    // Ends one use of a picture LoadShownPicture gave; its bytes leave the budget with its last
    // use. A path without uses (counted before a ClearCache) is ignored.
    void ReturnShownPicture(std::string_view path);
    // Tells the user, in one message, which pictures LoadShownPicture left out since it was
    // last asked; each picture is named once (also past ClearCache). Nothing when none was.
    void TellLeftOutPictures();
    // The bytes LoadShownPicture counts as shown right now (for tests of the budget).
    int64_t ShownPictureBytes() const { return shownBytes_; }
    // The size of a picture file as its header tells it, without decoding its pixels (a format
    // whose header tells none is decoded, and not kept): kLoaded, kTooLarge (told to the user
    // as LoadPictureChecked does) or kUnreadable.
    PictureLoad PeekPicture(std::string_view path, int32_t* width, int32_t* height);
    // LoadPicture, then its pixel size; false when it cannot be loaded.
    bool PictureSize(std::string_view path, int32_t* width, int32_t* height);
    // Replaces the record's pixels, width, height and pixel ratio with the image's (bytes red,
    // green, blue, alpha per pixel, rows from the top; the ratio its devicePixelRatio). A null
    // image, or one whose pixel list cannot be had, gives an empty list of size 0 by 0 (false in
    // the second case).
    static bool CopyPixels(const QImage* image, zkv3d::ImageElementRecord* record);
    // Frees the buttons ComposeButton gave so far, for a caller that has copied their pixels
    // and keeps none of them (the on-screen menu once the overlay holds them).
    void ReleaseComposedButtons();
    // Frees every image handed out (composed buttons, pictures, evened and scaled blank
    // pictures), for a
    // caller that keeps none of them; unlike ClearCache it keeps the blank pictures and the
    // measured names, which the next buttons and size questions need again.
    void ReleaseImages();
    // Frees every owned image and forgets the blank pictures (they are read again on next use)
    // and the measured names.
    void ClearCache();

    // The caption font; changes take effect at the next composition.
    ButtonFontSettings& FontSettings() { return font_; }
    const ButtonFontSettings& FontSettings() const { return font_; }
    // Reads the six font keys of "..\Data\ZKV3DAppXUI.ini", writing missing ones with defaults.
    void LoadFontSettings();
    // Writes the six font keys into "..\Data\ZKV3DAppXUI.ini"; false when one could not be
    // written, the cause then in SaveFontError (a value for FileErrorText).
    bool SaveFontSettings();
    int SaveFontError() const { return saveError_; }

    // The number of images owned right now (for tests of the cache).
    size_t OwnedImageCount() const;

    // Between these two (nested pairs count as one) the pictures refused as too large are
    // collected instead of told one by one; the outer End tells them in one message: the text
    // of a single refusal for one, a list naming each for more.
    void BeginCollectingRefusals() { ++collecting_; }
    void EndCollectingRefusals();

private:
    int saveError_ = 0;
    struct Measure {
        double width = 0;
        double height = 0;
        // The caption drawn: the name's first `units` UTF-16 units, or the whole name (-1).
        int units = -1;
    };
    // The caption's outline bounds in the current font, measured once per name and font (the
    // three states of an item, the editor showing an item again and a menu built again share it).
    // `name` is the caption source (CaptionSource) of an item's name.
    Measure MeasureName(std::string_view name);
    // The caption of a name that is wider than the widest button: its first characters, as many
    // as reach that width (whole characters, at most kMaxCaptionUnits units); -1 when the whole
    // (bounded) text is narrower.
    int CaptionCut(const QString& text);
    // The font of the current settings, made again only when they changed.
    const QFont& CaptionFont();
    // Even width of at least 32 for the measured name, or for the requested width when given.
    static int32_t ButtonWidth(double nameWidth, int32_t requested);
    // The blank picture of a state, loaded on first use; null when it cannot be loaded.
    const QImage* Blank(int state);
    // The blank picture of a state with even sides: itself, or its evened copy, made once.
    const QImage* EvenBlank(int state);
    // EvenBlank scaled up for a pixel ratio above 1, made once for each state and ratio.
    const QImage* ScaledBlank(int state, double ratio);
    // Tells the user once for each path that a picture is too large to show.
    void ReportTooLarge(std::string_view path, int32_t width, int32_t height);

    int32_t requestedWidth_ = 0;
    // Images no longer handed out (buttons of an older font), kept until ClearCache.
    std::vector<std::unique_ptr<QImage>> owned_;
    std::unique_ptr<QImage> blank_[3];
    std::unique_ptr<QImage> evened_[3];
    // The evened blank pictures scaled up, by state slot and pixel ratio.
    std::map<std::pair<int, double>, std::unique_ptr<QImage>> scaled_;
    PictureCache pictures_;
    // Composed buttons by name, width, state slot and pixel ratio, in the font of `fontOf_`.
    std::map<std::tuple<std::string, int32_t, int, double>, std::unique_ptr<QImage>> composed_;
    // The pictures whose refusal the user was told of (kept past ClearCache).
    std::set<std::string> reportedTooLarge_;
    struct Refusal {
        std::string path;
        int32_t width = 0;
        int32_t height = 0;
    };
    int collecting_ = 0;
    std::vector<Refusal> collected_;  // refused while collecting, to be told
    // The pictures shown (since ClearCache, until their last use ended): the bytes of their
    // pixels and their uses; and the sum of the bytes.
    struct Shown {
        int64_t bytes = 0;
        int64_t uses = 0;
    };
    std::unordered_map<std::string, Shown> shown_;
    int64_t shownBytes_ = 0;
    // Pictures left out for the budget, not yet told (in the order they were left out), and
    // those told already.
    std::vector<std::string> leftOut_;
    std::set<std::string> toldLeftOut_;
    ButtonFontSettings font_;
    // The font made from `fontOf_`, and the names measured in that font (at most kMaxMeasures;
    // a full memo starts again empty).
    static constexpr size_t kMaxMeasures = 4096;
    std::unique_ptr<QFont> captionFont_;
    ButtonFontSettings fontOf_;
    std::unordered_map<std::string, Measure> measures_;
};

// The process-wide composer. peek: the object or null, nothing made; destroy: its images
// are freed, it is destroyed and null returned; neither: made when absent and returned.
CAutoWidthImage* GetButtonComposer(bool destroy = false, bool peek = false);

// The blank button picture of a state, relative to the working folder.
std::string BlankButtonPath(int state);

// The pictures refused while it lives are told in one message when it ends (one menu build):
// BeginCollectingRefusals and EndCollectingRefusals of the composer as it is at each end.
class CollectedPictureRefusals {
public:
    CollectedPictureRefusals();
    ~CollectedPictureRefusals();
    CollectedPictureRefusals(const CollectedPictureRefusals&) = delete;
    CollectedPictureRefusals& operator=(const CollectedPictureRefusals&) = delete;
};

}  // namespace xui
