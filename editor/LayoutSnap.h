#pragma once
#include <cstdint>
#include <vector>

#include "onscreen/ButtonPlacement.h"
#include "onscreen/LayoutGuides.h"

// The geometry of laying a menu out on the 3D view, apart from any window: where a dragged
// button snaps to, which guide lines show it, and the offsets that put a button at a place.
namespace xui::editor {

// Within this many view pixels an edge or centre of the dragged button snaps to an edge or
// centre of another button of its level or of the view.
inline constexpr int32_t kSnapDistance = 6;
// Otherwise its offsets snap to multiples of this.
inline constexpr int32_t kSnapGrid = 8;

// The offsets (from the aligned edge or centre) that put a button of the given alignment with
// its rectangle at `rect` on a view of `width` x `height`: the inverse of AnchorPoint and
// ButtonRect. A right-aligned button gets its distance from the right edge, and so on.
ViewPoint OffsetsOfRect(const ViewRect& rect, int32_t hAlign, int32_t vAlign, int32_t width,
                        int32_t height);

// Where a dragged button goes.
struct SnapResult {
    ViewPoint offsets;              // the button's offsets for its alignment
    std::vector<GuideLine> guides;  // the edges or centres it snapped to, at most one each way
};

// Snaps a button of the given alignment whose rectangle the drag puts at `moving`: on each
// axis, the nearest of its two edges and centre that lies within kSnapDistance of an edge or
// centre of one of `others` or of the view goes there (a guide line marks it); an axis that
// finds none has its offset rounded to the nearest multiple of kSnapGrid. With `free` nothing
// snaps: the offsets are those of `moving`.
SnapResult SnapDrag(const ViewRect& moving, const std::vector<ViewRect>& others, int32_t hAlign,
                    int32_t vAlign, int32_t width, int32_t height, bool free);

}  // namespace xui::editor
