/*
 * Draws the overlay's images and texts over the view and works out which parts of the view need
 * painting again. PaintOverlay walks the service's drawing order and paints each shown element,
 * taking text rims from a small store of pictures where it can. PaintedElements walks the same
 * order but only records each element's area and a digest of its look; OverlayChange compares two
 * such lists. Both paths place elements through ImageRect and TextRect, so a change to the
 * geometry or to the rim's reach must keep the reported areas covering what is painted.
 */
#include "viewer/services/OverlayPainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <string>

#include "viewer/services/OverlayLayout.h"

namespace viewer {
namespace {

QRectF ImageRect(const OverlayElement& e, int w, int h) {
    const zkv3d::ImageElementRecord& r = e.imageRecord;
    PixelRect rect = RelativeRect(r.x, r.y, r.relWidth, r.relHeight, r.anchor, w, h);
    return QRectF(rect.left, rect.top, rect.width, rect.height);
}

void PaintImage(QPainter& p, const OverlayElement& e, int w, int h) {
    if (e.image.isNull())
        return;
    p.setOpacity(std::clamp(e.opacity, 0.0, 1.0));
    p.drawImage(ImageRect(e, w, h), e.image);
    // Texts set no opacity of their own, so it goes back to full for the elements drawn after this
    // one.
    p.setOpacity(1.0);
}

QFont TextFont(const zkv3d::TextElementRecord& r) {
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    // Adding 0.5 before the cut to int rounds to the nearest pixel: 13.6 gives 14. The clamp also
    // keeps zero and negative sizes from reaching setPixelSize, which needs a value above zero.
    font.setPixelSize(std::clamp(int(r.size + 0.5), 4, 200));
    return font;
}

constexpr double kTextPad = 4;

QRectF TextRect(const OverlayElement& e, const QFontMetricsF& fm, int w, int h) {
    const zkv3d::TextElementRecord& r = e.textRecord;
    const QString text = QString::fromStdString(r.text);
    // The padding counts on both sides, so a text 50 wide and 16 high gets a box of 58 x 24 before
    // it is anchored.
    double tw = fm.horizontalAdvance(text) + 2 * kTextPad, th = fm.height() + 2 * kTextPad;
    PixelRect box = AnchoredRect(r.x * w, r.y * h, tw, th, r.anchor);
    return QRectF(box.left, box.top, box.width, box.height);
}

// The dark rim around the letters of a text without a background, so it reads on any part of
// the scene.
void DrawRim(QPainter& p, const QRectF& rect, const QFont& font, const QFontMetricsF& fm,
             const QString& text, const QColor& color) {
    QPainterPath path;
    // addText takes the left end of the baseline, not the top of the text, hence the ascent. With
    // the same padding as TextRect, the outline falls under the letters that PaintText centres in
    // the box.
    path.addText(rect.left() + kTextPad, rect.top() + kTextPad + fm.ascent(), font, text);
    // The pen is centred on the outline, so about 1.5 pixels show outside the letters, which cover
    // the inner half. The rim is never more opaque than the text: alpha 255 gives 200, alpha 100
    // stays 100.
    p.setPen(QPen(QColor(0, 0, 0, std::min(200, color.alpha())), 3, Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

}  // namespace

bool RimmedTexts::PaintRim(QPainter& p, const QRectF& rect, const QFont& font,
                           const QFontMetricsF& fm, const QString& text, const QColor& color) {
    const QTransform& t = p.worldTransform();
    if (t.type() > QTransform::TxTranslate || p.device() == nullptr)
        return false;
    const double ratio = p.device()->devicePixelRatioF();
    // The box in device pixels, with room for the rim and its antialiased edge.
    const QRectF device((rect.left() + t.dx()) * ratio, (rect.top() + t.dy()) * ratio,
                        rect.width() * ratio, rect.height() * ratio);
    const double margin = 4 * ratio;
    // Rounding down to a whole device pixel lets the picture be copied without resampling. With
    // ratio 2, a translation of 5 and a box at 10, the box starts at device pixel 30, the margin
    // is 8 and the origin is 22; inside the picture the box then starts at 8 device pixels.
    const QPoint origin(int(std::floor(device.left() - margin)),
                        int(std::floor(device.top() - margin)));
    const QSize size(int(std::ceil(device.right() + margin)) - origin.x(),
                     int(std::ceil(device.bottom() + margin)) - origin.y());
    // Widened to 64 bits before multiplying, so a huge box cannot overflow int and slip under the
    // limit.
    if (qint64(size.width()) * size.height() > kMostPixels)
        return false;
    // The translation in device pixels must be whole for the copy to land on the same pixels.
    if (t.dx() * ratio != std::round(t.dx() * ratio) ||
        t.dy() * ratio != std::round(t.dy() * ratio))
        return false;
    // The margin is part of this offset: at ratio 1 a box at 10.25 has origin 6 and phase 4.25.
    // Two boxes a whole number of pixels apart share a phase and so can share a picture.
    const QPointF phase = device.topLeft() - QPointF(origin);
    auto found = std::find_if(kept_.begin(), kept_.end(), [&](const Kept& k) {
        return k.size == font.pixelSize() && k.color == color.rgba() && k.phase == phase &&
               k.ratio == ratio && k.picture.size() == size && k.text == text;
    });
    if (found == kept_.end()) {
        Kept made{text, double(font.pixelSize()), color.rgba(), phase, ratio, {}};
        made.picture = QImage(size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it has to be cleared before the rim is blended
        // into it.
        made.picture.fill(Qt::transparent);
        made.picture.setDevicePixelRatio(ratio);
        {
            // The inner scope ends this painter before the picture is moved into the store and
            // drawn.
            QPainter own(&made.picture);
            own.setRenderHints(p.renderHints());
            // The picture's logical coordinates put the box where it falls on the view.
            own.translate(-origin.x() / ratio + t.dx(), -origin.y() / ratio + t.dy());
            DrawRim(own, rect, font, fm, text, color);
        }
        // A hit does not move its entry, so the one dropped is the one made earliest, not the one
        // unused longest.
        if (kept_.size() >= kKept)
            kept_.erase(kept_.begin());
        kept_.push_back(std::move(made));
        // push_back may have moved the vector's storage, so the iterator is taken afresh.
        found = kept_.end() - 1;
    }
    p.save();
    // The origin already contains the translation, which would otherwise count twice. Dividing by
    // the ratio gives the logical units the painter still works in.
    p.resetTransform();
    p.drawImage(QPointF(origin.x() / ratio, origin.y() / ratio), found->picture);
    p.restore();
    return true;
}

namespace {

void PaintText(QPainter& p, const OverlayElement& e, int w, int h, RimmedTexts* rimmed) {
    const zkv3d::TextElementRecord& r = e.textRecord;
    if (r.text.empty())
        return;
    const QFont font = TextFont(r);
    const QFontMetricsF fm(font);
    const QString text = QString::fromStdString(r.text);
    const QRectF rect = TextRect(e, fm, w, h);
    const QColor background = QColor::fromRgba(RgbaBytesToArgb(e.background));
    const QColor color = QColor::fromRgba(RgbaBytesToArgb(r.color));
    // A background of alpha 0 means no box; the rim then keeps the letters readable.
    if (background.alpha() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(background);
        p.drawRoundedRect(rect, 3, 3);
    } else if (rimmed == nullptr || !rimmed->PaintRim(p, rect, font, fm, text, color)) {
        DrawRim(p, rect, font, fm, text, color);
    }
    // Drawn last so the letters lie over the box or the rim.
    p.setFont(font);
    p.setPen(color);
    p.drawText(rect, Qt::AlignCenter, text);
}

}  // namespace

std::vector<QRectF> OverlayPictureRects(const OverlayService& overlay, int width, int height) {
    std::vector<QRectF> rects;
    for (const OverlayElement* e : overlay.DrawingOrder())
        if (!e->hidden && !e->isText && !e->image.isNull())
            rects.push_back(ImageRect(*e, width, height));
    return rects;
}

namespace {

// Where many rectangles would make a region slow to build and to clip to, the rectangle
// around them all stands for them.
constexpr size_t kMostRectangles = 64;

QRegion AreaOfRects(const std::vector<QRect>& rects) {
    // Exactly 64 rectangles are still joined one by one; from 65 on the result is their bounding
    // box, which may cover more than they do but never less.
    if (rects.size() > kMostRectangles) {
        QRect around;
        for (const QRect& r : rects)
            around |= r;
        return QRegion(around);
    }
    QRegion area;
    for (const QRect& r : rects)
        area |= r;
    return area;
}

// Each value is mixed into the digest so far, so the order of the calls matters and must be the
// same wherever digests are compared.
uint64_t Mixed(uint64_t digest, uint64_t value) {
    // splitmix64's finaliser over the running digest.
    uint64_t z = digest ^ (value + 0x9e3779b97f4a7c15ull + (digest << 6) + (digest >> 2));
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// Copies the representation, so doubles differing in any bit give different input to the digest.
uint64_t Bits(double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace

std::vector<PaintedElement> PaintedElements(const OverlayService& overlay, int width, int height) {
    std::vector<PaintedElement> painted;
    for (const OverlayElement* e : overlay.DrawingOrder()) {
        if (e->hidden)
            continue;
        QRectF rect;
        uint64_t look = Mixed(0, e->isText);
        if (!e->isText) {
            if (!e->image.isNull())
                rect = ImageRect(*e, width, height);
            // The cache key stands for the pixels without reading them: QImage copies sharing data
            // share the key, and a modified image gets a new one.
            look = Mixed(Mixed(look, uint64_t(e->image.cacheKey())), Bits(e->opacity));
        } else if (!e->textRecord.text.empty()) {
            const zkv3d::TextElementRecord& r = e->textRecord;
            // The text's dark rim reaches past its box.
            rect = TextRect(*e, QFontMetricsF(TextFont(r)), width, height).adjusted(-4, -4, 4, 4);
            look = Mixed(look, std::hash<std::string>{}(r.text));
            look = Mixed(Mixed(look, Bits(r.size)), (uint64_t(r.color) << 32) | e->background);
        }
        // Elements without an area are left out. The rest grow by 2 and are rounded outward: a
        // span from 10.3 to 20.6 becomes 8.3 to 22.6 and then 8 to 23.
        if (!rect.isEmpty())
            painted.push_back({e->id, rect.adjusted(-2, -2, 2, 2).toAlignedRect(), look});
    }
    return painted;
}

QRegion AreaOf(const std::vector<PaintedElement>& elements) {
    std::vector<QRect> rects;
    rects.reserve(elements.size());
    for (const PaintedElement& e : elements)
        rects.push_back(e.area);
    return AreaOfRects(rects);
}

QRegion OverlayArea(const OverlayService& overlay, int width, int height) {
    return AreaOf(PaintedElements(overlay, width, height));
}

QRegion OverlayChange(const std::vector<PaintedElement>& before,
                      const std::vector<PaintedElement>& after) {
    std::map<zkv3d::Guid, size_t> was;
    for (size_t i = 0; i < before.size(); ++i)
        was.emplace(before[i].id, i);
    std::vector<bool> kept(before.size(), false);
    std::vector<QRect> rects;
    // An element that stays the same and follows, in drawing order, every element it followed
    // before needs nothing; one that now follows an element it lay under before is painted
    // again, and so every two elements whose order changed have one of them painted again.
    size_t latest = 0;
    // Needed beside latest, because index 0 is a real position and cannot also mean that nothing
    // was met yet.
    bool any = false;
    for (const PaintedElement& e : after) {
        const auto found = was.find(e.id);
        if (found == was.end()) {
            rects.push_back(e.area);
            continue;
        }
        const size_t index = found->second;
        kept[index] = true;
        // With A B C before and B C A after, B (1) and C (2) rise and stay, while A (0) falls
        // behind 2 and is the only one painted again. New elements do not touch latest.
        const bool inOrder = !any || index > latest;
        if (!any || index > latest)
            latest = index;
        any = true;
        if (!(before[index] == e) || !inOrder) {
            // The old place must be uncovered and the new one drawn, even where they overlap.
            rects.push_back(before[index].area);
            rects.push_back(e.area);
        }
    }
    // What was not met in the new list has gone or is hidden, so its old place is painted again.
    for (size_t i = 0; i < before.size(); ++i)
        if (!kept[i])
            rects.push_back(before[i].area);
    return AreaOfRects(rects);
}

void PaintOverlay(QPainter& painter, const OverlayService& overlay, int width, int height,
                  RimmedTexts* rimmed) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const OverlayElement* e : overlay.DrawingOrder()) {
        if (e->hidden)
            continue;
        if (e->isText)
            PaintText(painter, *e, width, height, rimmed);
        else
            PaintImage(painter, *e, width, height);
    }
    painter.restore();
}

}  // namespace viewer
