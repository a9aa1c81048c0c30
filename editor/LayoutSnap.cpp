#include "editor/LayoutSnap.h"

#include <cstdlib>
#include <optional>

namespace xui::editor {
namespace {

// The offset along one axis that puts the button's span [low, high) where its alignment wants
// it: the low edge from 0 (align 1), the centre from the middle (2), the high edge from the far
// end (3). ButtonRect halves the size as it is rounded down, so a centred button's anchor lies
// at low + size / 2.
int32_t OffsetAlong(int32_t low, int32_t high, int32_t align, int32_t size) {
    const int64_t span = int64_t{high} - low;
    switch (align) {
        case 2:
            return Clamp32(int64_t{low} + span / 2 - size / 2);
        case 3:
            return Clamp32(int64_t{size} - high);
        default:
            return low;
    }
}

// The shift that brings one of the span's edges or centre within kSnapDistance onto one of
// `targets`, the nearest first; with it, the target it reached.
struct AxisSnap {
    int32_t shift = 0;
    int32_t target = 0;
};
std::optional<AxisSnap> SnapAxis(int32_t low, int32_t high, const std::vector<int32_t>& targets) {
    const int32_t own[3] = {low, Clamp32((int64_t{low} + high) / 2), high};
    std::optional<AxisSnap> best;
    int64_t bestDistance = int64_t{kSnapDistance} + 1;
    for (int32_t target : targets) {
        for (int32_t point : own) {
            const int64_t shift = int64_t{target} - point;
            if (std::llabs(shift) < bestDistance) {
                bestDistance = std::llabs(shift);
                best = AxisSnap{static_cast<int32_t>(shift), target};
            }
        }
    }
    return best;
}

int32_t RoundToGrid(int32_t value) {
    const int64_t v = value;
    const int64_t down = (v >= 0 ? v : v - (kSnapGrid - 1)) / kSnapGrid * kSnapGrid;
    return Clamp32(v - down >= kSnapGrid / 2 ? down + kSnapGrid : down);
}

}  // namespace

ViewPoint OffsetsOfRect(const ViewRect& rect, int32_t hAlign, int32_t vAlign, int32_t width,
                        int32_t height) {
    return {OffsetAlong(rect.left, rect.right, hAlign, width),
            OffsetAlong(rect.top, rect.bottom, vAlign, height)};
}

SnapResult SnapDrag(const ViewRect& moving, const std::vector<ViewRect>& others, int32_t hAlign,
                    int32_t vAlign, int32_t width, int32_t height, bool free) {
    SnapResult result;
    result.offsets = OffsetsOfRect(moving, hAlign, vAlign, width, height);
    if (free)
        return result;
    std::vector<int32_t> columns = {0, width / 2, width};
    std::vector<int32_t> rows = {0, height / 2, height};
    for (const ViewRect& other : others) {
        columns.insert(columns.end(),
                       {other.left, Clamp32((int64_t{other.left} + other.right) / 2), other.right});
        rows.insert(rows.end(),
                    {other.top, Clamp32((int64_t{other.top} + other.bottom) / 2), other.bottom});
    }
    if (const auto snap = SnapAxis(moving.left, moving.right, columns)) {
        const ViewRect shifted = {Clamp32(int64_t{moving.left} + snap->shift), moving.top,
                                  Clamp32(int64_t{moving.right} + snap->shift), moving.bottom};
        result.offsets.x = OffsetsOfRect(shifted, hAlign, vAlign, width, height).x;
        result.guides.push_back({true, snap->target});
    } else {
        result.offsets.x = RoundToGrid(result.offsets.x);
    }
    if (const auto snap = SnapAxis(moving.top, moving.bottom, rows)) {
        const ViewRect shifted = {moving.left, Clamp32(int64_t{moving.top} + snap->shift),
                                  moving.right, Clamp32(int64_t{moving.bottom} + snap->shift)};
        result.offsets.y = OffsetsOfRect(shifted, hAlign, vAlign, width, height).y;
        result.guides.push_back({false, snap->target});
    } else {
        result.offsets.y = RoundToGrid(result.offsets.y);
    }
    return result;
}

}  // namespace xui::editor
