#include "onscreen/HitGrid.h"

#include <algorithm>

namespace xui {
namespace {
// The side of a cell in view pixels: about one button's height, so a cell holds a few buttons.
constexpr int32_t kCellSide = 32;
// A rectangle reaching into more cells than this is tested for every point instead.
constexpr int64_t kMaxCellsOfOne = 64;

int32_t CellsFor(int32_t pixels) {
    return static_cast<int32_t>((int64_t{pixels} + kCellSide - 1) / kCellSide);
}
}  // namespace

void HitGrid::Build(std::vector<HitEntry> entries, int32_t width, int32_t height) {
    entries_ = std::move(entries);
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const HitEntry& a, const HitEntry& b) { return a.rank > b.rank; });
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    columns_ = width_ > 0 && height_ > 0 ? CellsFor(width_) : 0;
    rows_ = columns_ > 0 ? CellsFor(height_) : 0;
    cellStart_.assign(static_cast<size_t>(columns_) * rows_ + 1, 0);
    cellEntries_.clear();
    wide_.clear();
    if (columns_ == 0)
        return;

    // The cells each rectangle reaches into, clipped to the view; -1 for none.
    struct Span {
        int32_t left, top, right, bottom;  // cells, inclusive
    };
    std::vector<Span> spans(entries_.size(), Span{-1, -1, -1, -1});
    for (size_t i = 0; i < entries_.size(); ++i) {
        const ViewRect& r = entries_[i].rect;
        const int32_t left = std::max(r.left, 0);
        const int32_t top = std::max(r.top, 0);
        const int32_t right = std::min(r.right, width_);
        const int32_t bottom = std::min(r.bottom, height_);
        if (left >= right || top >= bottom)
            continue;
        const Span span{left / kCellSide, top / kCellSide, (right - 1) / kCellSide,
                        (bottom - 1) / kCellSide};
        const int64_t cells =
            int64_t{span.right - span.left + 1} * int64_t{span.bottom - span.top + 1};
        if (cells > kMaxCellsOfOne) {
            wide_.push_back(static_cast<uint32_t>(i));
            continue;
        }
        spans[i] = span;
    }
    // Two passes: count each cell's rectangles, then fill the cells in rank order.
    for (const Span& span : spans) {
        for (int32_t row = span.top; span.left >= 0 && row <= span.bottom; ++row)
            for (int32_t column = span.left; column <= span.right; ++column)
                ++cellStart_[static_cast<size_t>(row) * columns_ + column + 1];
    }
    for (size_t c = 1; c < cellStart_.size(); ++c)
        cellStart_[c] += cellStart_[c - 1];
    cellEntries_.resize(cellStart_.back());
    std::vector<uint32_t> filled(cellStart_.begin(), cellStart_.end() - 1);
    for (size_t i = 0; i < spans.size(); ++i) {
        const Span& span = spans[i];
        for (int32_t row = span.top; span.left >= 0 && row <= span.bottom; ++row)
            for (int32_t column = span.left; column <= span.right; ++column)
                cellEntries_[filled[static_cast<size_t>(row) * columns_ + column]++] =
                    static_cast<uint32_t>(i);
    }
}

int32_t HitGrid::Find(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || columns_ == 0)
        return FindInAll(x, y);
    // Positions in entries_ are in rank order, so the lowest position found is the topmost.
    uint32_t best = UINT32_MAX;
    const size_t cell = static_cast<size_t>(y / kCellSide) * columns_ + x / kCellSide;
    for (uint32_t k = cellStart_[cell]; k < cellStart_[cell + 1]; ++k) {
        const uint32_t at = cellEntries_[k];
        if (entries_[at].rect.Contains(x, y)) {
            best = at;
            break;
        }
    }
    for (const uint32_t at : wide_) {
        if (at >= best)
            break;
        if (entries_[at].rect.Contains(x, y)) {
            best = at;
            break;
        }
    }
    return best == UINT32_MAX ? -1 : entries_[best].index;
}

int32_t HitGrid::FindInAll(int32_t x, int32_t y) const {
    for (const HitEntry& entry : entries_) {
        if (entry.rect.Contains(x, y))
            return entry.index;
    }
    return -1;
}

}  // namespace xui
