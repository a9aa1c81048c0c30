/*
 * Draws guide lines as one-pixel overlay images stretched across the view, and keeps their ids so
 * they can be taken away again. Show leaves the screen alone when the lines are unchanged;
 * otherwise it clears everything and builds anew. Clear removes the elements first and then drops
 * the ids and lines through Forget.
 */
#include "onscreen/LayoutGuides.h"

#include "core/HostServices.h"
#include "onscreen/CVexaMenu.h"
#include "zkv3d/overlay.h"

namespace xui {

void LayoutGuides::Show(const std::vector<GuideLine>& lines, int32_t width, int32_t height) {
    zkv3d::IScreenOverlayService* overlay = HostRecord().overlay;
    if (overlay == nullptr || width <= 0 || height <= 0 ||
        overlay->GroupExists(kOnScreenGroup) != 1) {
        Clear();
        return;
    }
    if (lines == lines_)
        return;
    Clear();
    for (const GuideLine& line : lines) {
        // One pixel the overlay stretches over the line's length.
        zkv3d::ImageElementRecord record;
        record.pixels = {kColour};
        record.width = 1;
        record.height = 1;
        record.anchor = zkv3d::kAnchorTopLeft;
        // Positions and sizes are fractions of the view: a vertical line at 200 on a view 800 wide
        // gets x = 0.25 and relWidth = 0.00125.
        record.x = line.vertical ? static_cast<double>(line.at) / width : 0.0;
        record.y = line.vertical ? 0.0 : static_cast<double>(line.at) / height;
        record.relWidth = line.vertical ? 1.0 / width : 1.0;
        record.relHeight = line.vertical ? 1.0 : 1.0 / height;
        zkv3d::Guid id;
        if (!overlay->CreateImageElement(record, &id, 1.0))
            continue;
        overlay->PlaceImageElement(id, record);
        ids_.push_back(id);
    }
    lines_ = lines;
}

void LayoutGuides::Clear() {
    if (zkv3d::IScreenOverlayService* overlay = HostRecord().overlay) {
        for (const zkv3d::Guid& id : ids_)
            overlay->RemoveElement(id);
    }
    Forget();
}

void LayoutGuides::Forget() {
    ids_.clear();
    lines_.clear();
}

}  // namespace xui
