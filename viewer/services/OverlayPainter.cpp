#include "viewer/services/OverlayPainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>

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
    p.setOpacity(1.0);
}

QFont TextFont(const zkv3d::TextElementRecord& r) {
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPixelSize(std::clamp(int(r.size + 0.5), 4, 200));
    return font;
}

constexpr double kTextPad = 4;

QRectF TextRect(const OverlayElement& e, const QFontMetricsF& fm, int w, int h) {
    const zkv3d::TextElementRecord& r = e.textRecord;
    const QString text = QString::fromStdString(r.text);
    double tw = fm.horizontalAdvance(text) + 2 * kTextPad, th = fm.height() + 2 * kTextPad;
    PixelRect box = AnchoredRect(r.x * w, r.y * h, tw, th, r.anchor);
    return QRectF(box.left, box.top, box.width, box.height);
}

void PaintText(QPainter& p, const OverlayElement& e, int w, int h) {
    const zkv3d::TextElementRecord& r = e.textRecord;
    if (r.text.empty())
        return;
    QFont font = TextFont(r);
    QFontMetricsF fm(font);
    QString text = QString::fromStdString(r.text);
    const double pad = kTextPad;
    QRectF rect = TextRect(e, fm, w, h);
    QColor background = QColor::fromRgba(RgbaBytesToArgb(e.background));
    QColor color = QColor::fromRgba(RgbaBytesToArgb(r.color));
    if (background.alpha() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(background);
        p.drawRoundedRect(rect, 3, 3);
    } else {
        // Without a background the text gets a dark rim so it reads on any part of the scene.
        QPainterPath path;
        path.addText(rect.left() + pad, rect.top() + pad + fm.ascent(), font, text);
        p.setPen(QPen(QColor(0, 0, 0, std::min(200, color.alpha())), 3, Qt::SolidLine, Qt::RoundCap,
                      Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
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

QRegion OverlayArea(const OverlayService& overlay, int width, int height) {
    constexpr size_t kMostRectangles = 64;
    std::vector<QRect> rects;
    for (const OverlayElement* e : overlay.DrawingOrder()) {
        if (e->hidden)
            continue;
        QRectF rect;
        if (!e->isText) {
            if (!e->image.isNull())
                rect = ImageRect(*e, width, height);
        } else if (!e->textRecord.text.empty()) {
            // The text's dark rim reaches past its box.
            rect = TextRect(*e, QFontMetricsF(TextFont(e->textRecord)), width, height)
                       .adjusted(-4, -4, 4, 4);
        }
        if (!rect.isEmpty())
            rects.push_back(rect.adjusted(-2, -2, 2, 2).toAlignedRect());
    }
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

void PaintOverlay(QPainter& painter, const OverlayService& overlay, int width, int height) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const OverlayElement* e : overlay.DrawingOrder()) {
        if (e->hidden)
            continue;
        if (e->isText)
            PaintText(painter, *e, width, height);
        else
            PaintImage(painter, *e, width, height);
    }
    painter.restore();
}

}  // namespace viewer
