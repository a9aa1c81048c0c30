/*
 * Copies, compares and sizes menu trees for the undo history. CopyTree makes the read-only
 * snapshot that states share, and RestoreTree copies it again so that the menu owns a tree it may
 * change. SameTree tells whether a step changed the menu and whether the last snapshot can be
 * reused.
 */
#include "editor/UndoState.h"

namespace xui::editor {
namespace {

// A field left out here would make a step that changes only that field leave no undo entry.
bool SameFields(const CMenuItemData& a, const CMenuItemData& b) {
    return a.name == b.name && a.x == b.x && a.y == b.y && a.hAlign == b.hAlign &&
           a.vAlign == b.vAlign && a.picWidth == b.picWidth && a.picHeight == b.picHeight &&
           a.normalPic == b.normalPic && a.hoverPic == b.hoverPic && a.downPic == b.downPic &&
           a.tipText == b.tipText && a.tipPos == b.tipPos && a.actions == b.actions;
}

// The index of the next child slot from `at` that holds an item (a removal may leave an empty
// slot for a moment), or the count.
std::size_t NextChild(const CMenuItemData& item, std::size_t at) {
    while (at < item.children.size() && item.children[at] == nullptr)
        ++at;
    return at;
}

}  // namespace

std::shared_ptr<const CMenuItemData> CopyTree(const CMenuItemData& root) {
    auto copy = std::make_shared<CMenuItemData>();
    copy->DeepCopy(&root, false);
    copy->parent = nullptr;
    return copy;
}

std::unique_ptr<CMenuItemData> RestoreTree(const CMenuItemData& kept) {
    auto copy = std::make_unique<CMenuItemData>();
    copy->DeepCopy(&kept, false);
    copy->parent = nullptr;
    return copy;
}

int CountItems(const CMenuItemData& root) {
    int count = 1;
    for (const auto& child : root.children) {
        if (child != nullptr)
            count += CountItems(*child);
    }
    return count;
}

int StepLimitFor(int items) {
    // For 5000 items this gives 40 steps; 100 items give 2000, cut to 100, and 50000 give 4,
    // raised to 10.
    const int fit = kKeptItemBudget / (items > 0 ? items : 1);
    return fit < kFewestSteps ? kFewestSteps : fit > kMostSteps ? kMostSteps : fit;
}

bool SameTree(const CMenuItemData& a, const CMenuItemData& b) {
    if (!SameFields(a, b))
        return false;
    std::size_t i = NextChild(a, 0);
    std::size_t j = NextChild(b, 0);
    for (; i < a.children.size() && j < b.children.size();
         i = NextChild(a, i + 1), j = NextChild(b, j + 1)) {
        if (!SameTree(*a.children[i], *b.children[j]))
            return false;
    }
    // Both sides must be used up: a child left over on either one makes the trees differ.
    return i == a.children.size() && j == b.children.size();
}

}  // namespace xui::editor
