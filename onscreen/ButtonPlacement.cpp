/*
 * Works out where a button and its tip lie. AnchorPoint turns aligned offsets into a point within
 * an area, ButtonRect and ButtonCentre place a button around a point by a mode from 0 to 8, and
 * TipPoint steps from a centre past one side. Sums are made in 64 bits and clamped, so extreme
 * offsets saturate instead of overflowing.
 */
#include "onscreen/ButtonPlacement.h"

namespace xui {

int32_t Clamp32(int64_t value) {
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

namespace {

// Offsets count from the start, the middle or back from the far end: size 800 and offset 10 give
// 10, 410 or 790.
int32_t AlongAxis(int32_t offset, int32_t align, int32_t size) {
    switch (align) {
        case 1:
            return offset;
        case 2:
            return Clamp32(int64_t{size / 2} + offset);
        case 3:
            return Clamp32(int64_t{size} - offset);
        default:
            return 0;
    }
}

}  // namespace

int32_t AnchorOfAlignment(int32_t hAlign, int32_t vAlign) {
    // Same numbering as ButtonRect's modes, three per row: hAlign 3 with vAlign 2 gives 3 + 2 = 5.
    return Clamp32((int64_t{vAlign} - 1) * 3 + (int64_t{hAlign} - 1));
}

// Read as a ButtonRect mode, the result makes the tip extend away from the button: 5 for side 0
// puts its right edge at the point.
int32_t TipAnchorOfSide(int32_t tipSide) {
    switch (tipSide) {
        case 0:
            return 5;
        case 2:
            return 7;
        case 3:
            return 1;
        default:
            return 3;
    }
}

ViewPoint AnchorPoint(int32_t x, int32_t y, int32_t hAlign, int32_t vAlign, int32_t width,
                      int32_t height) {
    return {AlongAxis(x, hAlign, width), AlongAxis(y, vAlign, height)};
}

bool ButtonRect(ViewPoint anchor, int32_t mode, int32_t w, int32_t h, ViewRect* rect) {
    // A mode out of range leaves rect untouched.
    if (mode < 0 || mode > 8)
        return false;
    const int64_t x = anchor.x;
    const int64_t y = anchor.y;
    const int64_t halfW = w / 2;
    const int64_t halfH = h / 2;
    // Columns of the mode: 0 left edge at x, 1 centred on x, 2 right edge at x; rows alike.
    int64_t left = 0;
    int64_t right = 0;
    switch (mode % 3) {
        case 0:
            left = x;
            right = x + w;
            break;
        case 1:
            left = x - halfW;
            right = x + halfW;
            break;
        default:
            left = x - w;
            right = x;
            break;
    }
    int64_t top = 0;
    int64_t bottom = 0;
    switch (mode / 3) {
        case 0:
            top = y;
            bottom = y + h;
            break;
        case 1:
            top = y - halfH;
            bottom = y + halfH;
            break;
        default:
            top = y - h;
            bottom = y;
            break;
    }
    *rect = {Clamp32(left), Clamp32(top), Clamp32(right), Clamp32(bottom)};
    return true;
}

ViewPoint ButtonCentre(ViewPoint anchor, int32_t mode, int32_t w, int32_t h) {
    if (mode < 0 || mode > 8)
        return {};
    const int64_t halfW = w / 2;
    const int64_t halfH = h / 2;
    // Mode 0 at x 100 with width 40 gives 120, the middle of ButtonRect's 100 to 140.
    const int64_t dx = mode % 3 == 0 ? halfW : mode % 3 == 1 ? 0 : -halfW;
    const int64_t dy = mode / 3 == 0 ? halfH : mode / 3 == 1 ? 0 : -halfH;
    return {Clamp32(anchor.x + dx), Clamp32(anchor.y + dy)};
}

ViewPoint TipPoint(ViewPoint centre, int32_t tipSide, int32_t w, int32_t h) {
    // Half the button plus a gap: width 40 gives 28.
    const int64_t across = int64_t{w / 2} + 8;
    const int64_t upDown = int64_t{h / 2} + 4;
    switch (tipSide) {
        case 0:
            return {Clamp32(centre.x - across), centre.y};
        case 2:
            return {centre.x, Clamp32(centre.y - upDown)};
        case 3:
            return {centre.x, Clamp32(centre.y + upDown)};
        default:
            return {Clamp32(centre.x + across), centre.y};
    }
}

}  // namespace xui
