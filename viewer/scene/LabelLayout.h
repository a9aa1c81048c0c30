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
