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

void PaintText(QPainter& p, const OverlayElement& e, int w, int h) {
    const zkv3d::TextElementRecord& r = e.textRecord;
    if (r.text.empty())
        return;
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPixelSize(std::clamp(int(r.size + 0.5), 4, 200));
    QFontMetricsF fm(font);
    QString text = QString::fromStdString(r.text);
    const double pad = 4;
    double tw = fm.horizontalAdvance(text) + 2 * pad, th = fm.height() + 2 * pad;
    PixelRect box = AnchoredRect(r.x * w, r.y * h, tw, th, r.anchor);
    QRectF rect(box.left, box.top, box.width, box.height);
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
