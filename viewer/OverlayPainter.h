#pragma once
#include <QPainter>

#include "viewer/OverlayService.h"

namespace viewer {

// Draws the overlay's shown elements over a `width` x `height` view: images scaled to their
// relative sizes, texts on their background colour, each at its anchor.
void PaintOverlay(QPainter& painter, const OverlayService& overlay, int width, int height);

}  // namespace viewer
