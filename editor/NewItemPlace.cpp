/*
 * Finds the nearest earlier sibling of a row, measures its button and derives the new item's place
 * from it.
 */
#include "editor/NewItemPlace.h"

#include <algorithm>

#include "menudata/CMenuItemData.h"

namespace xui::editor {

ItemPlace PlaceBelow(const ItemPlace& before, int32_t beforeHeight) {
    ItemPlace place = before;
    // Summed in 64 bits so that a large offset is capped below instead of overflowing. A negative
    // height counts as 0; y 10 and height 24 give 10 + 24 + 8 = 42.
    const int64_t y = int64_t{before.y} + std::max(beforeHeight, 0) + kNewItemGap;
    place.y = static_cast<int32_t>(std::min<int64_t>(y, INT32_MAX));
    return place;
}

bool PlaceOfNewItem(const CMenuItemData& parent, int row, ItemPlace* place) {
    const int count = static_cast<int>(parent.children.size());
    // A row out of range is the end, as for the document's insertion.
    if (row < 0 || row > count)
        row = count;
    const CMenuItemData* before = nullptr;
    // Null entries are passed over; row 0 skips the loop, so `place` stays untouched and false is
    // returned.
    for (int i = row - 1; i >= 0 && before == nullptr; --i)
        before = parent.children[static_cast<size_t>(i)].get();
    if (before == nullptr)
        return false;
    int32_t width = 0;
    int32_t height = 0;
    before->ButtonSize(&width, &height);
    *place = PlaceBelow({before->x, before->y, before->hAlign, before->vAlign}, height);
    return true;
}

void PlaceNewItem(CMenuItemData* item, const CMenuItemData& parent, int row) {
    ItemPlace place;
    if (item == nullptr || !PlaceOfNewItem(parent, row, &place))
        return;
    item->x = place.x;
    item->y = place.y;
    item->hAlign = place.hAlign;
    item->vAlign = place.vAlign;
}

}  // namespace xui::editor
