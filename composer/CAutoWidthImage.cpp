#include "composer/CAutoWidthImage.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "composer/ImagingStartup.h"
#include "composer/PixelMemory.h"
#include "core/HostServices.h"
#include "core/Settings.h"
#include "core/Singleton.h"
#include "platform/Desktop.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace xui {

namespace {

constinit SingletonHolder<CAutoWidthImage> composerHolder;

// Font keys and their defaults, in the order they are read and written.
constexpr const char* kFamilyKey = "FontFamily";
constexpr const char* kStyleKey = "FontStyle";
constexpr const char* kSizeKey = "FontSize";
constexpr const char* kColorKey = "FontColor";
constexpr const char* kUnderlineKey = "UnderLine";
constexpr const char* kStrikeoutKey = "StrikeOut";

constexpr const char* kStyleNames[4] = {"常规", "粗体", "斜体", "粗体斜体"};

// The slot of a state's blank picture: normal (any number but 2 and 3), hover, pressed.
int SlotOf(int state) {
    return state == kButtonHover ? 1 : state == kButtonPressed ? 2 : 0;
}

// Padding of the evened blank picture: fully transparent white.
constexpr QRgb kTransparentWhite = 0x00FFFFFF;
constexpr int32_t kMinButtonWidth = 32;
constexpr int32_t kCaptionMargin = 32;

int StyleFromName(const std::string& text) {
    for (int style = 0; style < 4; ++style) {
        if (text == kStyleNames[style])
            return style;
    }
    return 0;
}

QFont MakeFont(const ButtonFontSettings& settings) {
    QFont font;
    font.setFamily(QString::fromStdString(settings.faceName));
    // Settings keep the size as a float, Qt takes whole pixels; the read rules keep it in 1..72.
    const float size = std::clamp(settings.size, 1.0f, 1000.0f);
    font.setPixelSize(static_cast<int>(size));
    font.setBold((settings.style & 1) != 0);
    font.setItalic((settings.style & 2) != 0);
    font.setUnderline(settings.underline);
    font.setStrikeOut(settings.strikeout);
    return font;
}

// A copy of `source` with odd dimensions grown by one, the new column and row transparent white.
std::unique_ptr<QImage> EvenedCopy(const QImage& source) {
    const int width = source.width() + (source.width() % 2);
    const int height = source.height() + (source.height() % 2);
    auto copy = std::make_unique<QImage>(width, height, source.format());
    if (copy->isNull())
        return nullptr;  // no memory for its pixels
    copy->fill(kTransparentWhite);
    const size_t rowBytes = static_cast<size_t>(source.width()) * 4;
    for (int row = 0; row < source.height(); ++row) {
        std::memcpy(copy->scanLine(row), source.constScanLine(row), rowBytes);
    }
    return copy;
}

// A UTF-16 unit of a caption takes at most three bytes of UTF-8 (a character of four bytes is two
// units), so this many bytes of a name's start hold every unit its caption can have.
constexpr size_t kMaxCaptionBytes = size_t(kMaxCaptionUnits) * 3;
// Names of at most this many bytes (every ordinary caption) are first measured whole; a longer
// one is cut at once, without laying out what cannot show.
constexpr size_t kShortNameBytes = 1024;

// The part of a name that decides its caption: the name, or its first kMaxCaptionBytes bytes
// ending before a character's first byte.
std::string_view CaptionSource(std::string_view name) {
    if (name.size() <= kMaxCaptionBytes)
        return name;
    size_t end = kMaxCaptionBytes;
    // A UTF-8 character has at most three bytes after its first.
    for (int back = 0; back < 3 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80; ++back)
        --end;
    return name.substr(0, end);
}

// The caption source as text, at most kMaxCaptionUnits units and never half a surrogate pair.
QString BoundedText(std::string_view source) {
    QString text = QString::fromUtf8(source.data(), static_cast<qsizetype>(source.size()));
    if (text.size() > kMaxCaptionUnits) {
        text.truncate(kMaxCaptionUnits);
        if (text.back().isHighSurrogate())
            text.chop(1);
    }
    return text;
}

// The bounds of a text's outline (glyph path) from the layout origin (0, 0).
QRectF OutlineBounds(const QFont& font, const QString& text) {
    QPainterPath path;
    path.addText(QPointF(0, 0), font, text);
    return path.boundingRect();
}

// Copies `count` pixels of every row from column `from` of `source` to column `to` of `target`.
void CopyColumns(const QImage& source, int from, QImage* target, int to, int count) {
    if (count <= 0)
        return;
    for (int row = 0; row < target->height(); ++row) {
        const auto* src = reinterpret_cast<const QRgb*>(source.constScanLine(row));
        auto* dst = reinterpret_cast<QRgb*>(target->scanLine(row));
        std::memcpy(dst + to, src + from, static_cast<size_t>(count) * sizeof(QRgb));
    }
}

// Fills columns `to` .. `to + count - 1` of every row with the source's pixel in column `from`.
void RepeatColumn(const QImage& source, int from, QImage* target, int to, int count) {
    for (int row = 0; row < target->height(); ++row) {
        const QRgb value = reinterpret_cast<const QRgb*>(source.constScanLine(row))[from];
        auto* dst = reinterpret_cast<QRgb*>(target->scanLine(row));
        std::fill(dst + to, dst + to + count, value);
    }
}

}  // namespace

double ClampPixelRatio(double ratio) {
    // Written so that a ratio that is no number (NaN) fails the test and counts as 1.
    if (!(ratio > 1.0))
        return 1.0;
    return std::min(ratio, kMaxPixelRatio);
}

int32_t ClampButtonWidth(int64_t requested) {
    if (requested <= 0)
        return 0;
    return static_cast<int32_t>(std::min<int64_t>(requested, kMaxButtonWidth));
}

std::string BlankButtonPath(int state) {
    switch (state) {
        case kButtonHover:
            return "..\\Data\\PublishData\\UI\\空白菜单按钮-悬停.png";
        case kButtonPressed:
            return "..\\Data\\PublishData\\UI\\空白菜单按钮-按下.png";
        default:
            return "..\\Data\\PublishData\\UI\\空白菜单按钮-常态.png";
    }
}

CAutoWidthImage::CAutoWidthImage() {
    StartImaging();
    LoadFontSettings();
}

CAutoWidthImage::~CAutoWidthImage() {
    ClearCache();
    captionFont_.reset();
    SaveFontSettings();
}

CAutoWidthImage* GetButtonComposer(bool destroy, bool peek) {
    return composerHolder.Access(destroy, peek,
                                 [](CAutoWidthImage& composer) { composer.ClearCache(); });
}

void CAutoWidthImage::LoadFontSettings() {
    // One read of the section for the six keys, and one write of those it lacks, with their
    // defaults.
    SetSettingsFile(kPluginSettingsFile);
    const char* section = kButtonFontSection;
    const SettingsSection stored = ReadSettingSection(section);
    std::vector<SettingsEntry> missing;
    const auto text = [&](const char* key, const char* defaultText) {
        std::string value;
        if (stored.Find(key, &value))
            return value;
        missing.push_back({key, defaultText});
        return std::string(defaultText);
    };
    font_.faceName = text(kFamilyKey, "幼圆");
    font_.style = StyleFromName(text(kStyleKey, kStyleNames[0]));
    int32_t size = platform::ParseInt(text(kSizeKey, "16"));
    if (size <= 0 || size > 72)
        size = 16;
    font_.size = static_cast<float>(size);
    // Stored as 0x00BBGGRR; the pressed caption takes the inverse of each channel.
    const auto bgr = static_cast<uint32_t>(platform::ParseInt(text(kColorKey, "16777215")));
    const uint32_t red = bgr & 0xFF;
    const uint32_t green = (bgr >> 8) & 0xFF;
    const uint32_t blue = (bgr >> 16) & 0xFF;
    font_.captionColor = 0xFF000000u | (red << 16) | (green << 8) | blue;
    font_.pressedCaptionColor =
        0xFF000000u | ((255 - red) << 16) | ((255 - green) << 8) | (255 - blue);
    font_.underline = text(kUnderlineKey, "0") != "0";
    font_.strikeout = text(kStrikeoutKey, "0") != "0";
    if (!missing.empty())
        WriteSettings(section, missing, true);
}

bool CAutoWidthImage::SaveFontSettings() {
    // The six keys in one write, which leaves the file alone when it holds them all already.
    SetSettingsFile(kPluginSettingsFile);
    const bool knownStyle = font_.style >= 0 && font_.style <= 3;
    // Truncated as a whole number; clamped first so an absurd value cannot overflow the cast.
    const float size = std::isfinite(font_.size) ? std::clamp(font_.size, -1e9f, 1e9f) : 16.0f;
    const uint32_t color = font_.captionColor;
    const uint32_t bgr = ((color >> 16) & 0xFF) | (color & 0xFF00) | ((color & 0xFF) << 16);
    const bool written = WriteSettings(kButtonFontSection,
                                       {
                                           {kFamilyKey, font_.faceName},
                                           {kStyleKey, kStyleNames[knownStyle ? font_.style : 0]},
                                           {kSizeKey, std::to_string(static_cast<int32_t>(size))},
                                           {kColorKey, std::to_string(bgr)},
                                           {kUnderlineKey, font_.underline ? "1" : "0"},
                                           {kStrikeoutKey, font_.strikeout ? "1" : "0"},
                                       });
    // Why a write failed, for the caller that reports it.
    saveError_ = written ? 0 : SettingsWriteError();
    return written;
}

const QFont& CAutoWidthImage::CaptionFont() {
    if (!captionFont_ || !(fontOf_ == font_)) {
        captionFont_ = std::make_unique<QFont>(MakeFont(font_));
        fontOf_ = font_;
        measures_.clear();
        // Buttons composed in the old font are no longer handed out; they stay owned until
        // ClearCache, since callers may hold them.
        for (auto& [key, image] : composed_)
            owned_.push_back(std::move(image));
        composed_.clear();
    }
    return *captionFont_;
}

CAutoWidthImage::Measure CAutoWidthImage::MeasureName(std::string_view name) {
    if (name.empty())
        return {};
    const QFont& font = CaptionFont();
    const std::string_view source = CaptionSource(name);
    std::string key(source);
    if (auto known = measures_.find(key); known != measures_.end())
        return known->second;
    QString text = BoundedText(source);
    QRectF bounds;
    // A name that fits the widest button is its own caption; one that does not is cut, so that
    // neither measuring nor drawing lays out text beyond what the widest button can show.
    bool fits = false;
    if (name.size() <= kShortNameBytes) {
        bounds = OutlineBounds(font, text);
        fits = ButtonWidth(bounds.width(), 0) < kMaxButtonWidth;
    }
    if (!fits) {
        text.truncate(CaptionCut(text));
        bounds = OutlineBounds(font, text);
    }
    if (measures_.size() >= kMaxMeasures)
        measures_.clear();
    const Measure measure{bounds.width(), bounds.height(), static_cast<int>(text.size())};
    measures_.emplace(std::move(key), measure);
    return measure;
}

int CAutoWidthImage::CaptionCut(const QString& text) {
    const QFont& font = CaptionFont();
    const QFontMetricsF metrics(font);
    // As far as the widest button's caption room, and half a character more so that the cut
    // caption's outline (its side bearings aside) still asks for the widest button, as the whole
    // name did; centred on that button, it shows from its first character on.
    const double reach = (kMaxButtonWidth - kCaptionMargin) + font.pixelSize() / 2.0;
    double advance = 0;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = characters.toNextBoundary(); end > 0;
         start = end, end = characters.toNextBoundary()) {
        advance += end - start == 1 ? metrics.horizontalAdvance(text[start])
                                    : metrics.horizontalAdvance(text.mid(start, end - start));
        if (advance >= reach)
            return static_cast<int>(end);
    }
    return static_cast<int>(text.size());
}

int32_t CAutoWidthImage::ButtonWidth(double nameWidth, int32_t requested) {
    int64_t width = static_cast<int64_t>(std::min(nameWidth, 1e9) + 0.5) + kCaptionMargin;
    if (requested != 0)
        width = requested;
    width = std::max<int64_t>(width, kMinButtonWidth);
    if (width % 2 != 0)
        ++width;
    // kMaxButtonWidth is even, so the clamp keeps the width even.
    return static_cast<int32_t>(std::min<int64_t>(width, kMaxButtonWidth));
}

const QImage* CAutoWidthImage::Blank(int state) {
    const int slot = SlotOf(state);
    if (!blank_[slot]) {
        const std::string path = BlankButtonPath(state);
        PictureFile file = ReadPictureFile(path);
        if (file.result == PictureLoad::kTooLarge)
            ReportTooLarge(path, file.width, file.height);
        blank_[slot] = std::move(file.image);
    }
    return blank_[slot].get();
}

const QImage* CAutoWidthImage::EvenBlank(int state) {
    const QImage* blank = Blank(state);
    if (blank == nullptr || (blank->width() % 2 == 0 && blank->height() % 2 == 0))
        return blank;
    std::unique_ptr<QImage>& copy = evened_[SlotOf(state)];
    if (!copy && PixelMemoryGranted())
        copy = EvenedCopy(*blank);
    return copy.get();
}

const QImage* CAutoWidthImage::ScaledBlank(int state, double ratio) {
    const QImage* blank = EvenBlank(state);
    if (blank == nullptr)
        return nullptr;
    std::unique_ptr<QImage>& scaled = scaled_[{SlotOf(state), ratio}];
    if (!scaled && PixelMemoryGranted()) {
        QImage copy = blank->scaled(static_cast<int>(std::lround(blank->width() * ratio)),
                                    static_cast<int>(std::lround(blank->height() * ratio)),
                                    Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (copy.format() != blank->format())
            copy.convertTo(blank->format());
        if (!copy.isNull())
            scaled = std::make_unique<QImage>(std::move(copy));
    }
    return scaled.get();
}

namespace {

// A refused picture's path and, when known, its size: "a.png（5000 x 2 像素）".
std::string RefusedPicture(std::string_view path, int32_t width, int32_t height) {
    std::string text(path);
    if (width > 0 && height > 0)
        text += "（" + std::to_string(width) + " x " + std::to_string(height) + " 像素）";
    return text;
}

// The message of one refused picture.
std::string RefusalText(std::string_view path, int32_t width, int32_t height) {
    return "图片过大，未予显示：" + RefusedPicture(path, width, height) + "。图片的宽和高最大为 " +
           std::to_string(kMaxPictureSide) + " 像素。";
}

// The most pictures one message names; the rest are counted.
constexpr size_t kMostNamedRefusals = 30;

void TellRefusals(const std::string& text) {
    platform::Desktop().ShowMessage(HostMainWindow(), text, kApplicationTitle,
                                    platform::MessageButtons::kOk, platform::MessageIcon::kWarning,
                                    platform::MessageAnswer::kOk);
}

}  // namespace

void CAutoWidthImage::ReportTooLarge(std::string_view path, int32_t width, int32_t height) {
    if (!reportedTooLarge_.emplace(path).second)
        return;
    if (collecting_ > 0) {
        collected_.push_back({std::string(path), width, height});
        return;
    }
    TellRefusals(RefusalText(path, width, height));
}

void CAutoWidthImage::EndCollectingRefusals() {
    if (collecting_ == 0 || --collecting_ > 0)
        return;
    std::vector<Refusal> refused;
    refused.swap(collected_);
    if (refused.empty())
        return;
    if (refused.size() == 1) {
        TellRefusals(RefusalText(refused[0].path, refused[0].width, refused[0].height));
        return;
    }
    std::string text = std::to_string(refused.size()) + " 张图片过大，未予显示：";
    for (size_t i = 0; i < refused.size() && i < kMostNamedRefusals; ++i)
        text += "\n" + RefusedPicture(refused[i].path, refused[i].width, refused[i].height);
    if (refused.size() > kMostNamedRefusals)
        text += "\n……另有 " + std::to_string(refused.size() - kMostNamedRefusals) + " 张";
    text += "\n图片的宽和高最大为 " + std::to_string(kMaxPictureSide) + " 像素。";
    TellRefusals(text);
}

CollectedPictureRefusals::CollectedPictureRefusals() {
    GetButtonComposer()->BeginCollectingRefusals();
}

CollectedPictureRefusals::~CollectedPictureRefusals() {
    // A composer destroyed within the scope took what it had collected with it.
    if (CAutoWidthImage* composer = GetButtonComposer(false, true))
        composer->EndCollectingRefusals();
}

const QImage* CAutoWidthImage::ComposeButton(std::string_view name, int state, double pixelRatio) {
    if (!StartImaging())
        return nullptr;
    const QImage* blank = EvenBlank(state);
    if (blank == nullptr)
        return nullptr;

    const Measure measure = MeasureName(name);
    // The button's width and height, in view pixels whatever the ratio.
    const int width = ButtonWidth(measure.width, requestedWidth_);
    const int height = blank->height();
    // No side grows past kMaxButtonWidth pixels, the scaled blank picture's neither: a higher
    // ratio gives way, down to 1.
    const double ratio = std::max(
        1.0, std::min(ClampPixelRatio(pixelRatio), static_cast<double>(kMaxButtonWidth) /
                                                       std::max({width, height, blank->width()})));
    // Items of the same name and width (the return item of every level) share their buttons;
    // names that agree in all their caption can show share them too.
    auto key =
        std::make_tuple(std::string(CaptionSource(name)), int32_t(width), SlotOf(state), ratio);
    if (auto made = composed_.find(key); made != composed_.end())
        return made->second.get();
    // For a ratio above 1 the blank picture is scaled up once, and the button is made of its
    // columns, as many as the ratio gives; the caption below is drawn in the button's own
    // coordinates at the image's ratio, so its glyphs get every pixel of the screen.
    if (ratio > 1.0 && (blank = ScaledBlank(state, ratio)) == nullptr)
        return nullptr;
    const int target = ratio > 1.0 ? static_cast<int>(std::lround(width * ratio)) : width;
    const int source = blank->width();
    if (!PixelMemoryGranted())
        return nullptr;
    auto image = std::make_unique<QImage>(target, blank->height(), blank->format());
    if (image->isNull())
        return nullptr;  // no memory for its pixels
    if (source < target) {
        // Widening: the left half stays, the middle column is repeated, the right half moves right.
        const int half = source / 2;
        CopyColumns(*blank, 0, image.get(), 0, half);
        RepeatColumn(*blank, half, image.get(), half, target - source);
        CopyColumns(*blank, half, image.get(), half + (target - source), source - half);
    } else {
        // Narrowing: both ends are kept so that the left and right edges coincide (a width in
        // view pixels is even; at a ratio the right part may be one column wider).
        const int half = target / 2;
        CopyColumns(*blank, 0, image.get(), 0, half);
        CopyColumns(*blank, source - (target - half), image.get(), half, target - half);
    }
    image->setDevicePixelRatio(ratio);

    if (!name.empty()) {
        QString caption = BoundedText(CaptionSource(name));
        caption.truncate(measure.units);
        QPainter painter(image.get());
        painter.setFont(CaptionFont());
        const uint32_t color =
            (state == kButtonPressed) ? font_.pressedCaptionColor : font_.captionColor;
        painter.setPen(QColor::fromRgba(color));
        // A layout origin at the middle of the top edge of the caption's box, centred
        // horizontally and unbounded, as a point-anchored text layout does.
        const double top = (height - measure.height) / 2.0;
        const double reach = static_cast<double>(kMaxButtonWidth) * 4;
        painter.drawText(QRectF(width / 2.0 - reach, top, 2 * reach, reach),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, caption);
    }
    return composed_.emplace(std::move(key), std::move(image)).first->second.get();
}

bool CAutoWidthImage::ComposedSize(std::string_view name, int32_t* width, int32_t* height) {
    if (!StartImaging())
        return false;
    const QImage* blank = Blank(kButtonNormal);
    if (blank == nullptr)
        return false;
    *width = ButtonWidth(MeasureName(name).width, 0);
    *height = blank->height();
    return true;
}

bool CAutoWidthImage::ComposedSizeAt(std::string_view name, int64_t requested, int32_t* width,
                                     int32_t* height) {
    if (!StartImaging())
        return false;
    const QImage* blank = EvenBlank(kButtonNormal);
    if (blank == nullptr)
        return false;
    const int32_t clamped = ClampButtonWidth(requested);
    *width = ButtonWidth(clamped != 0 ? 0.0 : MeasureName(name).width, clamped);
    *height = blank->height();
    return true;
}

const QImage* CAutoWidthImage::LoadPicture(std::string_view path) {
    const QImage* image = nullptr;
    LoadPictureChecked(path, &image);
    return image;
}

PictureLoad CAutoWidthImage::LoadPictureChecked(std::string_view path, const QImage** image) {
    const PictureCache::Picture picture = pictures_.Load(path);
    if (picture.result == PictureLoad::kTooLarge)
        ReportTooLarge(path, picture.width, picture.height);
    *image = picture.image;
    return picture.result;
}

PictureLoad CAutoWidthImage::LoadShownPicture(std::string_view path, const QImage** image) {
    const std::string key(path);
    const auto counted = shown_.find(key);
    const int64_t before = counted != shown_.end() ? counted->second.bytes : 0;
    // A picture shown already takes its own bytes again (also when its file changed).
    const int64_t room = kShownPictureBudget - shownBytes_ + before;
    const PictureCache::Picture picture = pictures_.Load(path, room);
    *image = picture.image;
    switch (picture.result) {
        case PictureLoad::kLoaded: {
            Shown& shown = shown_[key];
            shown.bytes = PictureBytes(picture.width, picture.height);
            ++shown.uses;
            shownBytes_ += shown.bytes - before;
            break;
        }
        case PictureLoad::kTooLarge:
            ReportTooLarge(path, picture.width, picture.height);
            break;
        case PictureLoad::kOverBudget:
            if (!toldLeftOut_.count(key) &&
                std::find(leftOut_.begin(), leftOut_.end(), key) == leftOut_.end())
                leftOut_.push_back(key);
            break;
        default:
            break;
    }
    return picture.result;
}

PictureLoad CAutoWidthImage::PeekPicture(std::string_view path, int32_t* width, int32_t* height) {
    // No byte is allowed for pixels: a picture whose header tells its size is refused from it.
    const PictureFile file = ReadPictureFile(path, 0);
    *width = file.width;
    *height = file.height;
    switch (file.result) {
        case PictureLoad::kOverBudget:
        case PictureLoad::kLoaded:
            return PictureLoad::kLoaded;
        case PictureLoad::kTooLarge:
            ReportTooLarge(path, file.width, file.height);
            return PictureLoad::kTooLarge;
        default:
            *width = *height = 0;
            return PictureLoad::kUnreadable;
    }
}

void CAutoWidthImage::ReturnShownPicture(std::string_view path) {
    const auto counted = shown_.find(std::string(path));
    if (counted == shown_.end())
        return;
    if (--counted->second.uses <= 0) {
        shownBytes_ -= counted->second.bytes;
        shown_.erase(counted);
    }
}

void CAutoWidthImage::TellLeftOutPictures() {
    if (leftOut_.empty())
        return;
    // A long list is cut, so that the message still fits a screen.
    constexpr size_t kNamedAtMost = 20;
    std::string text = "显示的图片共限 " + std::to_string(kShownPictureBudget >> 20) +
                       " MB 像素，以下图片超出限额，未予显示，以默认按钮代替：";
    for (size_t i = 0; i < leftOut_.size() && i < kNamedAtMost; ++i)
        text += "\n" + leftOut_[i];
    if (leftOut_.size() > kNamedAtMost)
        text += "\n……等 " + std::to_string(leftOut_.size()) + " 张图片。";
    for (std::string& path : leftOut_)
        toldLeftOut_.insert(std::move(path));
    leftOut_.clear();
    platform::Desktop().ShowMessage(HostMainWindow(), text, kApplicationTitle,
                                    platform::MessageButtons::kOk, platform::MessageIcon::kWarning,
                                    platform::MessageAnswer::kOk);
}

bool CAutoWidthImage::PictureSize(std::string_view path, int32_t* width, int32_t* height) {
    const QImage* image = LoadPicture(path);
    if (image == nullptr)
        return false;
    *width = image->width();
    *height = image->height();
    return true;
}

bool CAutoWidthImage::CopyPixels(const QImage* image, zkv3d::ImageElementRecord* record) {
    std::vector<uint32_t>().swap(record->pixels);
    record->width = 0;
    record->height = 0;
    record->pixelRatio = 1.0;
    if (image == nullptr || image->isNull())
        return true;
    if (!PixelMemoryGranted())
        return false;
    const QImage plain = (image->format() == QImage::Format_ARGB32)
                             ? *image
                             : image->convertToFormat(QImage::Format_ARGB32);
    if (plain.isNull())
        return false;
    try {
        record->pixels.resize(static_cast<size_t>(plain.width()) * plain.height());
    } catch (const std::bad_alloc&) {
        return false;
    }
    record->width = static_cast<uint32_t>(plain.width());
    record->height = static_cast<uint32_t>(plain.height());
    record->pixelRatio = image->devicePixelRatio();
    uint32_t* out = record->pixels.data();
    for (int row = 0; row < plain.height(); ++row) {
        const auto* in = reinterpret_cast<const QRgb*>(plain.constScanLine(row));
        for (int column = 0; column < plain.width(); ++column, ++out) {
            const QRgb value = in[column];
            const uint8_t bytes[4] = {
                static_cast<uint8_t>(qRed(value)), static_cast<uint8_t>(qGreen(value)),
                static_cast<uint8_t>(qBlue(value)), static_cast<uint8_t>(qAlpha(value))};
            std::memcpy(out, bytes, sizeof bytes);
        }
    }
    return true;
}

void CAutoWidthImage::ReleaseComposedButtons() {
    owned_.clear();
    composed_.clear();
}

void CAutoWidthImage::ReleaseImages() {
    ReleaseComposedButtons();
    pictures_.Clear();
    for (auto& copy : evened_)
        copy.reset();
    scaled_.clear();
}

void CAutoWidthImage::ClearCache() {
    shown_.clear();
    shownBytes_ = 0;
    owned_.clear();
    composed_.clear();
    pictures_.Clear();
    for (auto& blank : blank_)
        blank.reset();
    for (auto& copy : evened_)
        copy.reset();
    scaled_.clear();
    measures_.clear();
}

size_t CAutoWidthImage::OwnedImageCount() const {
    // As the owned list counts them: pictures, evened and scaled copies of blank pictures and
    // composed buttons; the cached blank pictures themselves are not among them.
    size_t count = owned_.size() + composed_.size() + pictures_.ImageCount();
    for (const auto& copy : evened_)
        count += copy != nullptr;
    for (const auto& [key, copy] : scaled_)
        count += copy != nullptr;
    return count;
}

}  // namespace xui
