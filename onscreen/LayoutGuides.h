#pragma once
#include <cstdint>
#include <vector>

#include "zkv3d/guid.h"

namespace xui {

// A guide line over the whole view: vertical at x = `at`, or horizontal at y = `at` (view
// pixels).
struct GuideLine {
    bool vertical = true;
    int32_t at = 0;
    friend bool operator==(const GuideLine&, const GuideLine&) = default;
};

// The guide lines a layout editor shows over the 3D view while a button is dragged: overlay
// image elements one view pixel wide across the whole view, in the on-screen menu's group,
// above its buttons. An element the screen lost with its group (the menu shown again) is made
// anew at the next Show.
class LayoutGuides {
public:
    // The guide lines' colour, bytes red, green, blue, alpha in memory order.
    static constexpr uint32_t kColour = 0xFFFF00FFu;  // opaque magenta

    LayoutGuides() = default;
    ~LayoutGuides() { Clear(); }
    LayoutGuides(const LayoutGuides&) = delete;
    LayoutGuides& operator=(const LayoutGuides&) = delete;

    // Shows exactly these lines on a view of `width` x `height`; the others are removed.
    void Show(const std::vector<GuideLine>& lines, int32_t width, int32_t height);
    // Removes every line.
    void Clear();
    // The lines shown.
    const std::vector<GuideLine>& Lines() const { return lines_; }
    // Forgets the elements without removing them (the overlay removed them with their group).
    void Forget();

private:
    std::vector<GuideLine> lines_;
    std::vector<zkv3d::Guid> ids_;
};

}  // namespace xui
