#include "editor/ItemDrop.h"

#include "menudata/CMenuItemData.h"
#include "menudata/MenuXml.h"

namespace xui::editor {
namespace {

// The row of `parent`'s trailing way-back child, counted without `leaving`; -1 when its last
// child (other than `leaving`) is no way-back item.
int TrailingWayBack(const CMenuItemData& parent, const CMenuItemData* leaving) {
    int row = -1;
    int counted = 0;
    for (const auto& child : parent.children) {
        if (child == nullptr || child.get() == leaving)
            continue;
        row = IsWayBack(*child) ? counted : -1;
        ++counted;
    }
    return row;
}

bool HasWayBackChild(const CMenuItemData& item) {
    for (const auto& child : item.children) {
        if (child != nullptr && IsWayBack(*child))
            return true;
    }
    return false;
}

// Counts the children of `parent` without `leaving`.
int RowsWithout(const CMenuItemData& parent, const CMenuItemData* leaving) {
    int rows = 0;
    for (const auto& child : parent.children) {
        if (child != nullptr && child.get() != leaving)
            ++rows;
    }
    return rows;
}

}  // namespace

bool IsWayBack(const CMenuItemData& item) {
    return item.FindAction(kReturnActionType, kNoParameter) >= 0;
}

DropPlan PlanDrop(CMenuItemData& root, CMenuItemData* dragged, CMenuItemData* target,
                  DropPlace place) {
    DropPlan plan;
    if (dragged == nullptr || dragged == &root || dragged->parent == nullptr)
        return plan;
    if (IsWayBack(*dragged)) {
        plan.outcome = DropPlan::Outcome::kFixed;
        return plan;
    }
    if (target == nullptr) {
        // Below every node: after the last top-level item.
        plan.parent = &root;
        plan.row = RowsWithout(root, dragged);
    } else if (dragged->Contains(target) || target->parent == nullptr) {
        return plan;
    } else if (place == DropPlace::kOnto) {
        plan.parent = target;
        plan.row = RowsWithout(*target, dragged);
        plan.addWayBack = !HasWayBackChild(*target);
    } else {
        plan.parent = target->parent;
        // The target's row once the dragged item has left.
        int row = target->IndexInParent();
        if (dragged->parent == target->parent && dragged->IndexInParent() < row)
            --row;
        plan.row = place == DropPlace::kAfter ? row + 1 : row;
    }
    // A trailing way-back item stays the last child.
    const int wayBack = TrailingWayBack(*plan.parent, dragged);
    if (wayBack >= 0 && plan.row > wayBack)
        plan.row = wayBack;
    if (dragged->parent == plan.parent && dragged->IndexInParent() == plan.row)
        return plan;
    if (!FitsBelow(*plan.parent, *dragged)) {
        plan.outcome = DropPlan::Outcome::kTooDeep;
        return plan;
    }
    plan.outcome = DropPlan::Outcome::kMove;
    return plan;
}

}  // namespace xui::editor
