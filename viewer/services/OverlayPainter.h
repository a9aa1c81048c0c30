#pragma once
#include <QPainter>
#include <QRectF>
#include <QRegion>
#include <vector>

#include "viewer/services/OverlayService.h"

namespace viewer {

// Draws the overlay's shown elements over a `width` x `height` view: images scaled to their
// relative sizes, texts on their background colour, each at its anchor.
void PaintOverlay(QPainter& painter, const OverlayService& overlay, int width, int height);
// Where the overlay's shown pictures (the on-screen menu's buttons) lie on such a view: the
// scene's labels keep clear of them.
std::vector<QRectF> OverlayPictureRects(const OverlayService& overlay, int width, int height);
// The area every shown element of the overlay paints on such a view, its antialiased edges
// included: the elements' rectangles, or the rectangle around them all where there are many.
QRegion OverlayArea(const OverlayService& overlay, int width, int height);

}  // namespace viewer
