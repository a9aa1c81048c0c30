#include "viewer/scene/LabelLayout.h"

#include <algorithm>
#include <numeric>

namespace viewer {

bool SegmentHitsBox(Vec3 from, Vec3 to, Vec3 low, Vec3 high) {
    const Vec3 d = to - from;
    const double length = Length(d);
    if (length <= 0.01)
        return false;
    // Slabs: the part of the segment, [enter, leave] of its length, inside all three.
    double enter = 0.0, leave = 1.0 - 0.01 / length;
    const double origin[3] = {from.x, from.y, from.z}, dir[3] = {d.x, d.y, d.z};
    const double lo[3] = {low.x, low.y, low.z}, hi[3] = {high.x, high.y, high.z};
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(dir[axis]) < 1e-12) {
            if (origin[axis] < lo[axis] || origin[axis] > hi[axis])
                return false;
            continue;
        }
        double t0 = (lo[axis] - origin[axis]) / dir[axis];
        double t1 = (hi[axis] - origin[axis]) / dir[axis];
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave)
            return false;
    }
    return true;
}

std::vector<PlacedLabel> PlaceLabels(const std::vector<LabelCandidate>& labels,
                                     const std::function<bool(size_t, size_t)>& hidden) {
    std::vector<size_t> order(labels.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return labels[a].depth < labels[b].depth; });
    std::vector<PlacedLabel> kept;
    std::vector<const QPolygonF*> taken;
    std::vector<QRectF> takenBounds;
    for (size_t i : order) {
        for (size_t p = 0; p < labels[i].places.size(); ++p) {
            const QPolygonF& outline = labels[i].places[p];
            const QRectF bounds = outline.boundingRect();
            bool free = true;
            for (size_t k = 0; k < taken.size() && free; ++k)
                free = !(bounds.intersects(takenBounds[k]) && outline.intersects(*taken[k]));
            if (!free || (hidden && hidden(i, p)))
                continue;
            kept.push_back({i, p});
            taken.push_back(&outline);
            takenBounds.push_back(bounds);
            break;
        }
    }
    return kept;
}

}  // namespace viewer
