#pragma once
#include <QPolygonF>
#include <functional>
#include <vector>

#include "viewer/scene/Geometry.h"

namespace viewer {

// True when the segment from `from` to `to` passes through the box between the corners `low`
// and `high`. The segment's last centimetre does not count, so a point lying on a box's face
// (a label on its own roof) is not hidden by that box.
bool SegmentHitsBox(Vec3 from, Vec3 to, Vec3 low, Vec3 high);

// The boxes of a scene (its buildings) on a grid over the ground, so that the question whether a
// segment passes through one of them asks only the boxes near the segment's way.
class BoxIndex {
public:
    struct Box {
        Vec3 low, high;
        const void* owner = nullptr;
    };
    explicit BoxIndex(std::vector<Box> boxes);
    // True when the segment passes through a box (SegmentHitsBox) of another owner than `own`.
    bool Hits(Vec3 from, Vec3 to, const void* own) const;

private:
    std::vector<Box> boxes_;
    double x0_ = 0, y0_ = 0, cell_ = 1;
    double top_ = 0;  // the highest roof
    int columns_ = 0, rows_ = 0;
    std::vector<std::vector<int>> cells_;  // the boxes over each cell, row by row
    mutable std::vector<uint32_t> asked_;  // per box: the question that last tested it
    mutable uint32_t question_ = 0;
};

// One label that could be drawn: the outlines on the view of the places it may take, the
// preferred first (a road's name may slide along the road), and its distance from the eye.
struct LabelCandidate {
    std::vector<QPolygonF> places;
    double depth = 0.0;
};

// A label that is drawn, and at which of its places.
struct PlacedLabel {
    size_t label = 0;
    size_t place = 0;
};

// Which labels are drawn, nearest first: each takes its first place that overlaps no label
// kept before and that `hidden` (asked only of such places) does not say is behind something;
// a label with no such place is left out.
std::vector<PlacedLabel> PlaceLabels(const std::vector<LabelCandidate>& labels,
                                     const std::function<bool(size_t label, size_t place)>& hidden);

}  // namespace viewer
