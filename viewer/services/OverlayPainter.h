#pragma once
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRectF>
#include <QRegion>
#include <QString>
#include <cstdint>
#include <vector>

#include "viewer/services/OverlayService.h"

namespace viewer {

// The dark rims of texts without a background, kept as pictures. Stroking the rim around a
// text's letters takes milliseconds for a tooltip, and the same tip is shown again and again:
// the last few rims are kept, each for its text, size, colour, pixel ratio and the fraction of a
// device pixel its box starts at, so a kept picture has the pixels the rim would get if it were
// drawn anew (but for rounding in the blend); a picture is copied onto the view whole, and the
// letters are drawn over it as ever. A rim whose picture would be large, or a painter that
// turns or scales, is drawn anew every time.
class RimmedTexts {
public:
    // Paints the rim of the text in `rect` from a kept picture, made when there is none; false
    // (nothing painted) where the rim is to be drawn anew.
    bool PaintRim(QPainter& painter, const QRectF& rect, const QFont& font, const QFontMetricsF& fm,
                  const QString& text, const QColor& color);
    size_t Count() const { return kept_.size(); }

private:
    static constexpr size_t kKept = 16;
    static constexpr qint64 kMostPixels = 1 << 20;
    struct Kept {
        QString text;
        double size = 0;
        QRgb color = 0;
        QPointF phase;  // where the box starts within its first device pixel
        double ratio = 1;
        QImage picture;
    };
    std::vector<Kept> kept_;  // the oldest first
};

// Draws the overlay's shown elements over a `width` x `height` view: images scaled to their
// relative sizes, texts on their background colour (or with a dark rim), each at its anchor.
// Rimmed texts come from `rimmed` where one is given.
void PaintOverlay(QPainter& painter, const OverlayService& overlay, int width, int height,
                  RimmedTexts* rimmed = nullptr);
// Where the overlay's shown pictures (the on-screen menu's buttons) lie on such a view: the
// scene's labels keep clear of them.
std::vector<QRectF> OverlayPictureRects(const OverlayService& overlay, int width, int height);
// The area every shown element of the overlay paints on such a view, its antialiased edges
// included: the elements' rectangles, or the rectangle around them all where there are many.
QRegion OverlayArea(const OverlayService& overlay, int width, int height);

// What one shown element of the overlay paints: where (its antialiased edges included), and a
// digest of what (its pixels or its text, colours, size, opacity).
struct PaintedElement {
    zkv3d::Guid id;
    QRect area;
    uint64_t look = 0;
    bool operator==(const PaintedElement&) const = default;
};
// The shown elements of the overlay on such a view, in drawing order.
std::vector<PaintedElement> PaintedElements(const OverlayService& overlay, int width, int height);
// The area the elements paint.
QRegion AreaOf(const std::vector<PaintedElement>& elements);
// What of the view must be painted again when the overlay that painted `before` paints `after`:
// where an element came, went or changed (both where it was and where it is), and where one
// now lies above or below others in another order than before. Painting the whole overlay
// within that area over the scene gives the view as it now is.
QRegion OverlayChange(const std::vector<PaintedElement>& before,
                      const std::vector<PaintedElement>& after);

}  // namespace viewer
