#pragma once
#include <cstdint>

namespace xui {
class CMenuItemData;
}

// Where a new item's button goes on the 3D view, apart from any window: below the button
// before it, so that new buttons can be seen instead of piling up on one another.
namespace xui::editor {

// The gap between a new button and the one before it, in view pixels.
inline constexpr int32_t kNewItemGap = 8;

// An item's place: its offsets and alignment.
struct ItemPlace {
    int32_t x = 0;
    int32_t y = 0;
    int32_t hAlign = 1;
    int32_t vAlign = 1;
    friend bool operator==(const ItemPlace&, const ItemPlace&) = default;
};

// The place of a button that follows one at `before` whose button is `beforeHeight` high: the
// same alignment and horizontal offset, the vertical offset moved by that height and the gap
// away from the aligned edge, towards the inside of the view (down from the top and from the
// middle, up from the bottom: the offset grows in each case).
ItemPlace PlaceBelow(const ItemPlace& before, int32_t beforeHeight);

// The place of an item that is (or is about to become) the child at `row` of `parent` (the end
// when out of range): below the sibling before that row, its button measured as the screen would
// show it. False for the first item of a level, which keeps the place it was made with.
bool PlaceOfNewItem(const CMenuItemData& parent, int row, ItemPlace* place);
// Gives `item`, about to become the child at `row` of `parent` (the end when out of range), the
// place below the sibling before that row (its button measured as the screen would show it). The
// first item of a level keeps the place it was made with.
void PlaceNewItem(CMenuItemData* item, const CMenuItemData& parent, int row);

}  // namespace xui::editor
