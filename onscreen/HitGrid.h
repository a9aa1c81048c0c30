#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "onscreen/ButtonPlacement.h"

namespace xui {

// One button a hit test can find: its rectangle, its place in the drawing order (a higher rank
// is drawn above a lower one) and the caller's number for it.
struct HitEntry {
    ViewRect rect;
    uint64_t rank = 0;
    int32_t index = 0;
};

// Finds the topmost of many rectangles under a point: the view is cut into square cells, each
// listing the rectangles that reach into it from the topmost down, so a test looks at one
// cell's few rectangles instead of every one. Rectangles that reach into very many cells are
// kept in one list of their own, tested for every point; points outside the view test every
// rectangle.
class HitGrid {
public:
    // Indexes `entries` over a view of `width` x `height` (a view without area indexes none of
    // them: every point then tests all).
    void Build(std::vector<HitEntry> entries, int32_t width, int32_t height);
    // The index of the highest-ranked entry whose rectangle holds the point (left and top
    // inclusive, right and bottom exclusive); -1 when none does.
    int32_t Find(int32_t x, int32_t y) const;
    size_t Size() const { return entries_.size(); }

private:
    int32_t FindInAll(int32_t x, int32_t y) const;

    std::vector<HitEntry> entries_;  // highest rank first
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t columns_ = 0;
    int32_t rows_ = 0;
    // Cell c lists cellEntries_[cellStart_[c]] up to cellEntries_[cellStart_[c + 1]], as
    // positions in entries_, highest rank first.
    std::vector<uint32_t> cellStart_;
    std::vector<uint32_t> cellEntries_;
    std::vector<uint32_t> wide_;  // positions in entries_, highest rank first
};

}  // namespace xui
