#pragma once
#include <QPainter>
#include <QRectF>
#include <vector>

#include "viewer/services/OverlayService.h"

namespace viewer {

// Draws the overlay's shown elements over a `width` x `height` view: images scaled to their
// relative sizes, texts on their background colour, each at its anchor.
void PaintOverlay(QPainter& painter, const OverlayService& overlay, int width, int height);
// Where the overlay's shown pictures (the on-screen menu's buttons) lie on such a view: the
// scene's labels keep clear of them.
std::vector<QRectF> OverlayPictureRects(const OverlayService& overlay, int width, int height);

}  // namespace viewer
