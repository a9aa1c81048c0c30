#pragma once
#include <cstdint>

namespace viewer {

// A rectangle in view pixels.
struct PixelRect {
    double left = 0.0;
    double top = 0.0;
    double width = 0.0;
    double height = 0.0;
    double right() const { return left + width; }
    double bottom() const { return top + height; }
};

// The rectangle of an element of `width` x `height` pixels whose anchor point lies at (px, py):
// anchor modes 0..8 name the point row by row (top-left, top-centre, ..., bottom-right); any
// other mode counts as top-left.
PixelRect AnchoredRect(double px, double py, double width, double height, int32_t anchor);

// The rectangle of an element placed at the relative position (x, y) with the relative size
// (relWidth, relHeight), all fractions of a `viewWidth` x `viewHeight` view.
PixelRect RelativeRect(double x, double y, double relWidth, double relHeight, int32_t anchor,
                       int viewWidth, int viewHeight);

// Colours of the overlay records hold the bytes red, green, blue, alpha in memory order; as
// 0xAARRGGBB for drawing.
uint32_t RgbaBytesToArgb(uint32_t rgbaBytes);

}  // namespace viewer
