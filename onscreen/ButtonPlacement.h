#pragma once
#include <cstdint>

// Where a button of the on-screen menu lies on the view: its anchor point, its rectangle and
// the point of its tooltip, all in view pixels. Plain arithmetic, no host calls.
namespace xui {

// A point in view pixels.
struct ViewPoint {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const ViewPoint&, const ViewPoint&) = default;
};

// A rectangle in view pixels: left and top inside, right and bottom just outside.
struct ViewRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    friend bool operator==(const ViewRect&, const ViewRect&) = default;

    // True when the point lies inside (left and top inclusive, right and bottom exclusive).
    bool Contains(int32_t x, int32_t y) const {
        return x >= left && x < right && y >= top && y < bottom;
    }
};

// A 64-bit sum of view pixels clamped back to 32 bits. Offsets come from files and views are at
// most a few thousand pixels wide, but a damaged file may hold any 32-bit offset: sums are taken
// in 64 bits and clamped back, never overflowing.
int32_t Clamp32(int64_t value);

// The anchor mode of an item's alignment: (vAlign - 1) * 3 + (hAlign - 1).
int32_t AnchorOfAlignment(int32_t hAlign, int32_t vAlign);
// The tooltip's anchor for a tip side, so that its facing edge lies at the tip point:
// 5 for left, 3 for right, 7 for above, 1 for below, 3 for any other side.
int32_t TipAnchorOfSide(int32_t tipSide);

// The anchor point on a view of `width` x `height`: offsets from the left, centre or right
// (hAlign 1, 2, 3) and top, middle or bottom (vAlign 1, 2, 3); 0 for other alignments.
ViewPoint AnchorPoint(int32_t x, int32_t y, int32_t hAlign, int32_t vAlign, int32_t width,
                      int32_t height);
// The rectangle of a `w` x `h` image whose anchor-mode point lies at `anchor`; false (rect
// untouched) for an unknown mode.
bool ButtonRect(ViewPoint anchor, int32_t mode, int32_t w, int32_t h, ViewRect* rect);
// The centre of a `w` x `h` image whose anchor-mode point lies at `anchor`; (0, 0) for an
// unknown mode.
ViewPoint ButtonCentre(ViewPoint anchor, int32_t mode, int32_t w, int32_t h);
// The tooltip's point beside a `w` x `h` button centred at `centre`: left by w/2 + 8 (side 0),
// up by h/2 + 4 (side 2), down by h/2 + 4 (side 3), right by w/2 + 8 (any other side).
ViewPoint TipPoint(ViewPoint centre, int32_t tipSide, int32_t w, int32_t h);

}  // namespace xui
