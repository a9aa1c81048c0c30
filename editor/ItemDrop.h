#pragma once

namespace xui {
class CMenuItemData;
}

// Where an item dragged in the menu tree lands, apart from any window: onto an item (its last
// child), before or after one (a sibling at that place), or below every node (the last item of
// the top level).
namespace xui::editor {

enum class DropPlace { kOnto, kBefore, kAfter };

// What a drop does.
struct DropPlan {
    enum class Outcome {
        kMove,     // the item goes to row `row` of `parent`
        kNoMove,   // it would stay where it is, or go below itself
        kTooDeep,  // it would lie deeper than a menu file can hold
        kFixed,    // a way-back item keeps its place
    };
    Outcome outcome = Outcome::kNoMove;
    CMenuItemData* parent = nullptr;
    // Counted among the parent's children once the item has left its place (as
    // MenuDocument::MoveItem counts it).
    int row = 0;
    // The new parent gets its way back ("返回上级"), as the first sub-item added to an item
    // gives it one.
    bool addWayBack = false;
};

// True when `item` is a way-back item: it holds the return action.
bool IsWayBack(const CMenuItemData& item);

// The drop of `dragged` at `place` of `target` in the menu below `root`; a null target is the
// space below every node (after the last top-level item). A way-back item that is the last
// child of its parent stays the last: what is dropped onto that parent or after that item goes
// right before it.
DropPlan PlanDrop(CMenuItemData& root, CMenuItemData* dragged, CMenuItemData* target,
                  DropPlace place);

}  // namespace xui::editor
