/*
 * Answers whether a box blocks a line of sight and picks the labels that fit on a view without
 * overlapping. Both parts use a uniform grid to avoid testing everything against everything.
 * BoxIndex files its boxes by ground cell when built; Hits then visits the cells near a segment
 * and leaves the exact test to SegmentHitsBox. PlaceLabels works greedily from the nearest label,
 * so a label once kept is never moved for a later one. Hits writes its marks even though it is
 * const, so calls on one index must not run at the same time.
 */
#include "viewer/scene/LabelLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace viewer {

bool SegmentHitsBox(Vec3 from, Vec3 to, Vec3 low, Vec3 high) {
    const Vec3 d = to - from;
    const double length = Length(d);
    // A segment this short lies wholly in the ignored last centimetre; leaving here also keeps the
    // division by `length` below away from zero.
    if (length <= 0.01)
        return false;
    // Slabs: the part of the segment, [enter, leave] of its length, inside all three.
    double enter = 0.0, leave = 1.0 - 0.01 / length;
    const double origin[3] = {from.x, from.y, from.z}, dir[3] = {d.x, d.y, d.z};
    const double lo[3] = {low.x, low.y, low.z}, hi[3] = {high.x, high.y, high.z};
    for (int axis = 0; axis < 3; ++axis) {
        // Parallel to this pair of faces the segment never crosses them: it is between them for
        // its whole length or not at all, and dividing by `dir` would be meaningless.
        if (std::abs(dir[axis]) < 1e-12) {
            if (origin[axis] < lo[axis] || origin[axis] > hi[axis])
                return false;
            continue;
        }
        double t0 = (lo[axis] - origin[axis]) / dir[axis];
        double t1 = (hi[axis] - origin[axis]) / dir[axis];
        // Going in the negative direction the segment meets the high face first, so the two are
        // put in order.
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        // From z = 10 straight down to a roof at z = 4, over a box from 0 to 4, `enter` is 1 but
        // `leave` is 1 - 0.01 / 6 = 0.998, so the roof does not hide its own point. Down to z = 0
        // the values are 0.6 and 0.999, a hit.
        if (enter > leave)
            return false;
    }
    return true;
}

// `asked_` takes its size from the member, not from the moved parameter; this relies on `boxes_`
// being declared before it.
BoxIndex::BoxIndex(std::vector<Box> boxes) : boxes_(std::move(boxes)), asked_(boxes_.size(), 0) {
    if (boxes_.empty())
        return;
    double x1 = boxes_[0].high.x, y1 = boxes_[0].high.y, footprint = 0;
    top_ = boxes_[0].high.z;
    x0_ = boxes_[0].low.x, y0_ = boxes_[0].low.y;
    for (const Box& b : boxes_) {
        top_ = std::max(top_, b.high.z);
        x0_ = std::min(x0_, b.low.x), y0_ = std::min(y0_, b.low.y);
        x1 = std::max(x1, b.high.x), y1 = std::max(y1, b.high.y);
        // The longer side of each box counts, so the average below is not too small for long,
        // narrow boxes.
        footprint += std::max(b.high.x - b.low.x, b.high.y - b.low.y);
    }
    // Cells about twice a box across, at most 256 a side.
    cell_ =
        std::max({2 * footprint / double(boxes_.size()), (x1 - x0_) / 256, (y1 - y0_) / 256, 0.01});
    // The + 1 gives the far edge a cell of its own: 100 m in cells of 20 m puts that edge at index
    // 5, which needs 6 columns.
    columns_ = int((x1 - x0_) / cell_) + 1;
    rows_ = int((y1 - y0_) / cell_) + 1;
    cells_.resize(size_t(columns_) * size_t(rows_));
    for (size_t i = 0; i < boxes_.size(); ++i) {
        const Box& b = boxes_[i];
        const int c0 = int((b.low.x - x0_) / cell_), c1 = int((b.high.x - x0_) / cell_);
        const int r0 = int((b.low.y - y0_) / cell_), r1 = int((b.high.y - y0_) / cell_);
        // A box is listed in every cell its footprint touches, so one walk can come upon it
        // several times; Hits uses `asked_` to test it just once.
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                cells_[size_t(r) * columns_ + c].push_back(int(i));
    }
}

bool BoxIndex::Hits(Vec3 from, Vec3 to, const void* own) const {
    if (boxes_.empty())
        return false;
    // Each call takes a new number, so old marks need no clearing. When the counter wraps to 0 the
    // marks are reset, since one left from long ago could equal a new number and skip a box.
    if (++question_ == 0) {
        std::fill(asked_.begin(), asked_.end(), 0);
        question_ = 1;
    }
    auto test = [&](int row, int column) {
        if (row < 0 || row >= rows_ || column < 0 || column >= columns_)
            return false;
        for (int i : cells_[size_t(row) * columns_ + column]) {
            if (asked_[i] == question_)
                continue;
            asked_[i] = question_;
            const Box& b = boxes_[i];
            // Owners are compared as plain pointers: with a null `own`, the boxes without an owner
            // are the ones skipped.
            if (b.owner != own && SegmentHitsBox(from, to, b.low, b.high))
                return true;
        }
        return false;
    };
    // The rows of cells the segment's way over the ground crosses, and in each the columns it
    // crosses there, with one more on each side.
    const double fy = (from.y - y0_) / cell_, ty = (to.y - y0_) / cell_;
    const double fx = (from.x - x0_) / cell_, tx = (to.x - x0_) / cell_;
    // The extra row on each side covers rounding at cell borders. An end outside the grid is cut
    // to it, and a segment wholly beside it may leave an empty range.
    const int rowFirst = std::max(0, int(std::floor(std::min(fy, ty))) - 1);
    const int rowLast = std::min(rows_ - 1, int(std::floor(std::max(fy, ty))) + 1);
    for (int row = rowFirst; row <= rowLast; ++row) {
        double t0 = 0.0, t1 = 1.0;
        if (std::abs(ty - fy) > 1e-12) {
            // The fractions of the segment at which it enters and leaves this row. Clamping keeps
            // them on the segment, so a margin row shrinks to one of its ends.
            t0 = std::clamp((row - fy) / (ty - fy), 0.0, 1.0);
            t1 = std::clamp((row + 1 - fy) / (ty - fy), 0.0, 1.0);
        }
        // Where the segment passes over this row higher than every box, none is hit there.
        if (std::min(from.z + (to.z - from.z) * t0, from.z + (to.z - from.z) * t1) > top_ + 1e-6)
            continue;
        // With fy = 0.5, ty = 2.5, fx = 0 and tx = 8, row 1 spans t from 0.25 to 0.75, so x runs
        // from 2 to 6 and columns 1 to 7 are tested where the grid has them.
        const double xa = fx + (tx - fx) * t0, xb = fx + (tx - fx) * t1;
        const int c0 = std::max(0, int(std::floor(std::min(xa, xb))) - 1);
        const int c1 = std::min(columns_ - 1, int(std::floor(std::max(xa, xb))) + 1);
        for (int column = c0; column <= c1; ++column)
            if (test(row, column))
                return true;
    }
    return false;
}

namespace {

// True when the outline is a rectangle upright on the view, from its top left corner round
// to it again (as a QRectF's polygon is): two such overlap just where their bounds do.
bool IsUprightBox(const QPolygonF& p) {
    // The comparisons are exact; an outline that misses by rounding merely goes through the slower
    // polygon test.
    return p.size() == 5 && p[1].y() == p[0].y() && p[2].x() == p[1].x() && p[3].x() == p[0].x() &&
           p[3].y() == p[2].y() && p[4] == p[0];
}

}  // namespace

std::vector<PlacedLabel> PlaceLabels(const std::vector<LabelCandidate>& labels,
                                     const std::function<bool(size_t, size_t)>& hidden) {
    std::vector<size_t> order(labels.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // Stable, so labels at equal depth keep their input order and the same input gives the same
    // choice.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return labels[a].depth < labels[b].depth; });
    std::vector<PlacedLabel> kept;
    // Points into `labels`, which must stay unchanged until the end. The three `taken` vectors
    // share one index, the number stored in the grid.
    std::vector<const QPolygonF*> taken;
    std::vector<QRectF> takenBounds;
    std::vector<char> takenUpright;
    // The labels kept, on a grid over every place: a place is compared only with the labels
    // kept in the cells its box touches.
    constexpr double kCell = 64.0;
    // The places' bounds, label after label.
    std::vector<size_t> firstBounds;
    std::vector<QRectF> placeBounds;
    double left = 0, top = 0, right = 0, bottom = 0;
    bool any = false;
    for (const LabelCandidate& label : labels) {
        // Where this label's places start in `placeBounds`: labels with 2, 3 and 1 places start at
        // 0, 2 and 5.
        firstBounds.push_back(placeBounds.size());
        for (const QPolygonF& place : label.places) {
            const QRectF r = placeBounds.emplace_back(place.boundingRect());
            left = any ? std::min(left, r.left()) : r.left();
            top = any ? std::min(top, r.top()) : r.top();
            right = any ? std::max(right, r.right()) : r.right();
            bottom = any ? std::max(bottom, r.bottom()) : r.bottom();
            any = true;
        }
    }
    // At most 1024 cells a side: places far apart (a view of millions of pixels) share cells.
    const double cell = std::max({kCell, (right - left) / 1024, (bottom - top) / 1024});
    const int columns = int((right - left) / cell) + 1, rows = int((bottom - top) / cell) + 1;
    // Without a single place the grid stays empty, and the loop below never reaches it.
    std::vector<std::vector<size_t>> grid(any ? size_t(columns) * size_t(rows) : 0);
    auto forCells = [&](const QRectF& r, auto f) {
        const int c0 = std::clamp(int((r.left() - left) / cell), 0, columns - 1);
        const int c1 = std::clamp(int((r.right() - left) / cell), 0, columns - 1);
        const int r0 = std::clamp(int((r.top() - top) / cell), 0, rows - 1);
        const int r1 = std::clamp(int((r.bottom() - top) / cell), 0, rows - 1);
        // `f` returns false to stop the walk early, as soon as one overlap is found.
        for (int y = r0; y <= r1; ++y)
            for (int x = c0; x <= c1; ++x)
                if (!f(grid[size_t(y) * size_t(columns) + size_t(x)]))
                    return;
    };
    for (size_t i : order) {
        for (size_t p = 0; p < labels[i].places.size(); ++p) {
            const QPolygonF& outline = labels[i].places[p];
            const QRectF bounds = placeBounds[firstBounds[i] + p];
            const bool upright = IsUprightBox(outline);
            bool free = true;
            forCells(bounds, [&](const std::vector<size_t>& cellLabels) {
                for (size_t k : cellLabels) {
                    // The cheap bounds test comes first; it settles the matter for two upright
                    // boxes, and other pairs need their real outlines compared.
                    if (bounds.intersects(takenBounds[k]) &&
                        ((upright && takenUpright[k]) || outline.intersects(*taken[k]))) {
                        free = false;
                        break;
                    }
                }
                return free;
            });
            if (!free || (hidden && hidden(i, p)))
                continue;
            kept.push_back({i, p});
            // Must run before the label joins `taken`, whose present size is the index the label
            // is about to get.
            forCells(bounds, [&](std::vector<size_t>& cellLabels) {
                cellLabels.push_back(taken.size());
                return true;
            });
            taken.push_back(&outline);
            takenBounds.push_back(bounds);
            takenUpright.push_back(upright);
            break;
        }
    }
    return kept;
}

}  // namespace viewer
