#include "viewer/services/OverlayLayout.h"

namespace viewer {

PixelRect AnchoredRect(double px, double py, double width, double height, int32_t anchor) {
    if (anchor < 0 || anchor > 8)
        anchor = 0;
    int column = anchor % 3;  // 0 left, 1 centre, 2 right
    int row = anchor / 3;     // 0 top, 1 middle, 2 bottom
    return {px - width * column / 2.0, py - height * row / 2.0, width, height};
}

PixelRect RelativeRect(double x, double y, double relWidth, double relHeight, int32_t anchor,
                       int viewWidth, int viewHeight) {
    return AnchoredRect(x * viewWidth, y * viewHeight, relWidth * viewWidth, relHeight * viewHeight,
                        anchor);
}

uint32_t RgbaBytesToArgb(uint32_t v) {
    // Memory order r, g, b, a on a little-endian machine is the value a<<24 | b<<16 | g<<8 | r.
    uint32_t r = v & 0xFF, g = (v >> 8) & 0xFF, b = (v >> 16) & 0xFF, a = (v >> 24) & 0xFF;
    return a << 24 | r << 16 | g << 8 | b;
}

}  // namespace viewer
