/*
 * Lets the buttons of the on-screen menu be selected, dragged and nudged in place, while a mode
 * switch decides whether clicks and keys lay out the menu or run its actions. Switching on hooks
 * the menu's pointer and key input; a press then selects the item and starts a drag, which
 * previews on the button alone and reaches the document on release. Changes come back through the
 * document's signals and are mirrored button by button, with a full remake of the screen when a
 * single step fails. Items and buttons are matched by paths of child positions, so both trees must
 * keep the same order.
 */
#include "editor/LayoutController.h"

#include <cstdlib>

#include "core/HostServices.h"
#include "editor/LayoutSnap.h"
#include "editor/MenuDocument.h"
#include "menudata/CMenuData.h"
#include "menudata/CMenuItemData.h"
#include "onscreen/CVexaButton.h"
#include "onscreen/CVexaMenu.h"
#include "platform/Desktop.h"
#include "zkv3d/view.h"

namespace xui::editor {
namespace {

// The nudge of one arrow key, and with Shift.
constexpr int32_t kNudge = 1;
constexpr int32_t kShiftNudge = 8;

// A way back is known by its action, not by its place or caption. A press on one that ends without
// a drag goes up a level, as its own action does not run in this mode.
bool IsWayBack(const CMenuItemData& item) {
    return item.FindAction(kReturnActionType, kNoParameter) >= 0;
}

// The first non-empty child, or null.
CMenuItemData* FirstChild(const CMenuItemData& item) {
    // The child list may hold empty slots, so the first entry is not simply taken.
    for (const auto& child : item.children) {
        if (child)
            return child.get();
    }
    return nullptr;
}

}  // namespace

// Walks from the item up to the root and reverses what it collected. Empty slots are not counted:
// with children {A, empty, B}, the first child of B yields 0, then 1, and so the path {1, 0}. The
// root has the empty path.
ButtonPath PathOfItem(const CMenuItemData& item) {
    ButtonPath path;
    for (const CMenuItemData* at = &item; at->parent != nullptr; at = at->parent) {
        size_t position = 0;
        for (const auto& sibling : at->parent->children) {
            if (sibling.get() == at)
                break;
            if (sibling)
                ++position;
        }
        path.push_back(position);
    }
    return {path.rbegin(), path.rend()};
}

// The inverse of PathOfItem, skipping empty slots in the same way; the two must count alike or a
// click would pick the wrong item. An empty path gives the root, a position past the last child
// gives null.
CMenuItemData* ItemAtPath(CMenuItemData& root, const ButtonPath& path) {
    CMenuItemData* item = &root;
    for (size_t position : path) {
        CMenuItemData* found = nullptr;
        size_t seen = 0;
        for (const auto& child : item->children) {
            if (!child)
                continue;
            if (seen++ == position) {
                found = child.get();
                break;
            }
        }
        if (found == nullptr)
            return nullptr;
        item = found;
    }
    return item;
}

// The connections last as long as the controller. The handlers for changes look at on_ first, so
// they do nothing while the mode is off.
LayoutController::LayoutController(MenuDocument& document, QObject* parent)
    : QObject(parent), document_(document) {
    connect(&document_, &MenuDocument::itemChanged, this, &LayoutController::ItemChanged);
    // An action change names no fields; 0 will do because ItemChanged ignores the set and makes
    // the whole button again.
    connect(&document_, &MenuDocument::actionsChanged, this,
            [this](CMenuItemData* item) { ItemChanged(item, 0); });
    connect(&document_, &MenuDocument::itemsInserted, this, &LayoutController::ItemsInserted);
    connect(&document_, &MenuDocument::itemsRemoved, this, &LayoutController::ItemsRemoved);
    connect(&document_, &MenuDocument::itemMoved, this, &LayoutController::ItemMoved);
    connect(&document_, &MenuDocument::currentItemChanged, this,
            [this](CMenuItemData*, CMenuItemData*) {
                if (on_)
                    ShowCurrentLevel();
            });
    // Another menu: the clicks are its actions' again.
    connect(&document_, &MenuDocument::menuOpened, this, [this](CMenuData*) { SetOn(false); });
}

// The hooks capture this controller, so they must be gone before it is. No modeChanged is sent
// from here.
LayoutController::~LayoutController() {
    if (on_) {
        on_ = false;
        InstallHooks(false);
    }
}

// The on-screen menu counts only while it is visible, has a root and shows this document's menu.
// Callers ask again after anything that may remake or close it, rather than keeping the pointer.
CVexaMenu* LayoutController::Shown() const {
    CVexaMenu* shown = GetOnScreenMenu(false, true);
    if (shown == nullptr || !shown->Showing() || document_.Menu() == nullptr ||
        shown->Menu() != document_.Menu() || shown->Root() == nullptr)
        return nullptr;
    return shown;
}

// Returns whether the asked state holds. A refusal to switch on leaves on_ false and installs no
// hooks, though the menu may already have been put on screen.
bool LayoutController::SetOn(bool on) {
    if (on == on_)
        return true;
    if (!on) {
        on_ = false;
        drag_.reset();
        guides_.Clear();
        InstallHooks(false);
        emit modeChanged(false);
        return true;
    }
    if (document_.Menu() == nullptr)
        return false;
    // A previewer, when set, takes over showing the menu and may refuse; the document's preview
    // marks are set here only without one.
    if (previewer_) {
        if (!previewer_())
            return false;
    } else {
        GetOnScreenMenu()->ShowOnScreen(document_.Menu());
        document_.SetPreviewed(true);
        document_.SetUnsavedPreview(true);
    }
    if (Shown() == nullptr)
        return false;
    // Set before the signal goes out, so that listeners already find the mode on.
    on_ = true;
    InstallHooks(true);
    ShowCurrentLevel();
    emit modeChanged(true);
    return true;
}

void LayoutController::InstallHooks(bool install) {
    CVexaMenu* shown = GetOnScreenMenu(false, !install);
    if (shown == nullptr)
        return;
    if (install) {
        shown->SetPointerHook([this](const ButtonPointer& pointer) { return OnPointer(pointer); });
        shown->SetKeyHook(
            [this](zkv3d::Key key, uint32_t modifiers) { return OnKey(key, modifiers); });
    } else {
        shown->SetPointerHook({});
        shown->SetKeyHook({});
    }
}

void LayoutController::ShowCurrentLevel() {
    CVexaMenu* shown = Shown();
    if (shown == nullptr)
        return;
    const CMenuItemData* current = document_.Current();
    // The level that holds the current item is opened, not the item's own children. With no
    // current item, or with the root current, the path stays empty and the top level shows.
    ButtonPath level;
    if (current != nullptr && current->parent != nullptr && document_.InMenu(current))
        level = PathOfItem(*current->parent);
    shown->OpenLevel(level);
}

// False means the selector refused and the current item may be unchanged; without a selector the
// selection goes straight to the document.
bool LayoutController::Select(CMenuItemData* item) {
    if (selector_)
        return selector_(item);
    document_.SetCurrent(item);
    return true;
}

// --- the pointer ----------------------------------------------------------------------------

bool LayoutController::OnPointer(const ButtonPointer& pointer) {
    CVexaMenu* shown = Shown();
    if (!on_ || shown == nullptr || document_.Root() == nullptr)
        return false;
    // A press starts afresh: a drag whose release never arrived is dropped here.
    if (pointer.phase == PointerPhase::kPress) {
        drag_.reset();
        guides_.Clear();
        const ButtonPath path = PathOfButton(*pointer.button);
        CMenuItemData* item = ItemAtPath(*document_.Root(), path);
        if (item == nullptr)
            return false;
        const uint64_t now = platform::Desktop().Milliseconds();
        const bool twice =
            hasLastPress_ && lastPress_ == path && now - lastPressMs_ <= kDoubleClickMs;
        lastPress_ = path;
        lastPressMs_ = now;
        // A double press uses up the pair, so a third quick press counts as a first one again and
        // does not descend another level. If the item has no children, the second press goes on as
        // an ordinary one.
        hasLastPress_ = !twice;
        if (twice) {
            if (CMenuItemData* first = FirstChild(*item)) {
                Select(first);
                return true;
            }
        }
        // A refused selection takes the press all the same: nothing runs, nothing moves.
        if (!Select(item) || (shown = Shown()) == nullptr)
            return true;
        // Selecting may have made the button again: it is looked up anew.
        const CVexaButton* button = ButtonAtPath(*shown->Root(), path);
        zkv3d::IViewService* view = HostRecord().view;
        // The item is selected by now; without a button or a view there is just nothing to drag.
        if (button == nullptr || button->parent == nullptr || view == nullptr)
            return true;
        Drag drag;
        drag.item = item;
        drag.pressAt = pointer.at;
        // The rectangle at the press is kept and each move is measured from it, so snapping in one
        // step does not add up in the next.
        drag.startRect = button->rect;
        drag.offsets = {item->x, item->y};
        drag.wayBack = IsWayBack(*item);
        int width = 0;
        int height = 0;
        view->ViewSize(&width, &height);
        drag.width = width;
        drag.height = height;
        for (const auto& sibling : button->parent->children) {
            // Only buttons that show (made, in the view) have a place to snap to.
            if (sibling.get() != button && !sibling->hidden && sibling->composed != nullptr)
                drag.others.push_back(sibling->rect);
        }
        drag_ = std::move(drag);
        return true;
    }
    // Moves and releases without a drag are still taken, so they do not reach the button's
    // actions.
    if (!drag_)
        return true;
    Drag& drag = *drag_;
    // The drag holds a plain pointer to the item, which may have left the menu since the press.
    // This check has to come before the pointer is followed.
    if (!document_.InMenu(drag.item)) {
        drag_.reset();
        guides_.Clear();
        return true;
    }
    // The whole way since the press, in 64 bits so the subtraction cannot overflow. A press at
    // (100, 50) and a pointer at (112, 47) give 12 and -3; a button whose left edge was 40 is
    // tried at 52.
    const int64_t dx = int64_t{pointer.at.x} - drag.pressAt.x;
    const int64_t dy = int64_t{pointer.at.y} - drag.pressAt.y;
    if (dx != 0 || dy != 0) {
        // Stays set for the rest of the drag, so a button once moved is not treated as clicked on
        // release.
        drag.moved = true;
        const ViewRect moving = {static_cast<int32_t>(drag.startRect.left + dx),
                                 static_cast<int32_t>(drag.startRect.top + dy),
                                 static_cast<int32_t>(drag.startRect.right + dx),
                                 static_cast<int32_t>(drag.startRect.bottom + dy)};
        const bool free = (platform::Desktop().KeyboardModifiers() & zkv3d::kModShift) != 0;
        const SnapResult snapped = SnapDrag(moving, drag.others, drag.item->hAlign,
                                            drag.item->vAlign, drag.width, drag.height, free);
        drag.offsets = snapped.offsets;
        ShowAt(*drag.item, drag.offsets);
        if (pointer.phase == PointerPhase::kDrag)
            guides_.Show(snapped.guides, drag.width, drag.height);
    }
    if (pointer.phase == PointerPhase::kDrag)
        return true;
    // `drag` refers into drag_, so its contents are moved out before the reset; the selection or
    // document change below then runs with no drag pending.
    const Drag done = std::move(drag);
    drag_.reset();
    guides_.Clear();
    if (done.moved) {
        // One drag, one step: not merged with the nudges or the drag before.
        document_.EndMerging();
        document_.SetOffset(done.item, done.offsets.x, done.offsets.y);
        document_.EndMerging();
    } else if (done.wayBack && done.item->parent != nullptr &&
               done.item->parent != document_.Root()) {
        // The way back shows the level above: its item becomes the current one.
        Select(done.item->parent);
    }
    return true;
}

void LayoutController::ShowAt(const CMenuItemData& item, ViewPoint offsets) {
    CVexaMenu* shown = Shown();
    if (shown == nullptr)
        return;
    // The button is made from a copy, so the item itself changes only with the release's step.
    CMenuItemData placed;
    // The actions are copied separately from the fields. The path is taken from the item itself,
    // since the copy has no place in the tree.
    ItemFields fields = FieldsOf(item);
    fields.x = offsets.x;
    fields.y = offsets.y;
    WriteFields(fields, &placed);
    placed.actions = item.actions;
    shown->RecomposeButton(PathOfItem(item), placed);
}

// --- the keys -------------------------------------------------------------------------------

bool LayoutController::OnKey(zkv3d::Key key, uint32_t modifiers) {
    using zkv3d::Key;
    if (!on_ || Shown() == nullptr)
        return false;
    // Combinations with Control, Alt or Meta are left unhandled; Shift alone only lengthens the
    // step.
    if ((modifiers & (zkv3d::kModControl | zkv3d::kModAlt | zkv3d::kModMeta)) != 0)
        return false;
    const int32_t step = (modifiers & zkv3d::kModShift) != 0 ? kShiftNudge : kNudge;
    switch (key) {
        case Key::kLeft:
            return Nudge(-step, 0);
        case Key::kRight:
            return Nudge(step, 0);
        case Key::kUp:
            return Nudge(0, -step);
        case Key::kDown:
            return Nudge(0, step);
        case Key::kReturn:
        case Key::kEnter:
        case Key::kSpace:
            // A button's actions do not run while the menu is laid out.
            return true;
        case Key::kBackspace:
        case Key::kEscape: {
            CMenuItemData* current = document_.Current();
            CMenuItemData* level = current != nullptr ? current->parent : nullptr;
            // At the top level there is nothing to go up to, so the key is passed on as unhandled.
            if (level == nullptr || level == document_.Root())
                return false;
            Select(level);
            return true;
        }
        default:
            return false;
    }
}

bool LayoutController::Nudge(int32_t dx, int32_t dy) {
    CMenuItemData* current = document_.Current();
    if (current == nullptr || current == document_.Root() || !document_.InMenu(current))
        return false;
    // Offsets count from the aligned edge: towards the right is less from the right edge.
    const int64_t x = int64_t{current->x} + (current->hAlign == kAlignRight ? -dx : dx);
    // A bottom-aligned item at y 10 goes to 11 on the up key and to 9 on the down key; otherwise
    // up gives 9 and down 11.
    const int64_t y = int64_t{current->y} + (current->vAlign == kAlignBottom ? -dy : dy);
    // The sums are made in 64 bits and held to the 32-bit range, so a nudge at the limit stays
    // there instead of wrapping round.
    auto clamp = [](int64_t v) {
        return static_cast<int32_t>(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v);
    };
    document_.SetOffset(current, clamp(x), clamp(y));
    return true;
}

// --- the document's changes -----------------------------------------------------------------

void LayoutController::Rebuild() {
    // Remakes the whole screen from the document and reopens the current level. It is the fallback
    // whenever a single button could not be updated.
    CVexaMenu* shown = GetOnScreenMenu(false, true);
    if (shown == nullptr || document_.Menu() == nullptr)
        return;
    guides_.Forget();
    shown->ShowOnScreen(document_.Menu());
    ShowCurrentLevel();
}

void LayoutController::ItemChanged(CMenuItemData* item, ItemFieldSet) {
    CVexaMenu* shown = on_ ? Shown() : nullptr;
    // The root has no button of its own, and an item outside the menu has no path on the screen.
    if (shown == nullptr || item == nullptr || item == document_.Root() || !document_.InMenu(item))
        return;
    if (!shown->RecomposeButton(PathOfItem(*item), *item))
        Rebuild();
}

void LayoutController::ItemsInserted(CMenuItemData* parent, int row, int count) {
    CVexaMenu* shown = on_ ? Shown() : nullptr;
    if (shown == nullptr || parent == nullptr)
        return;
    // Goes upwards through the rows because the paths come from the finished tree: each button
    // finds those before it already in place. Two items at row 2 go in at 2, then at 3.
    for (int i = row; i < row + count; ++i) {
        if (i < 0 || static_cast<size_t>(i) >= parent->children.size() || !parent->children[i]) {
            Rebuild();
            return;
        }
        const CMenuItemData& item = *parent->children[static_cast<size_t>(i)];
        if (!shown->InsertButton(PathOfItem(item), item)) {
            Rebuild();
            return;
        }
    }
    ShowCurrentLevel();
}

void LayoutController::ItemsRemoved(CMenuItemData* parent, int row, int count) {
    CVexaMenu* shown = on_ ? Shown() : nullptr;
    if (shown == nullptr || parent == nullptr)
        return;
    // The removed items can no longer give a path, so it is built from the parent and the row. The
    // same path serves each time, as later buttons move up: three removed from row 1 are three
    // removals at 1.
    ButtonPath path = PathOfItem(*parent);
    path.push_back(static_cast<size_t>(row < 0 ? 0 : row));
    for (int i = 0; i < count; ++i) {
        if (!shown->RemoveButton(path)) {
            Rebuild();
            return;
        }
    }
    ShowCurrentLevel();
}

void LayoutController::ItemMoved(CMenuItemData* item, CMenuItemData* fromParent, int fromRow,
                                 CMenuItemData* toParent, int toRow) {
    CVexaMenu* shown = on_ ? Shown() : nullptr;
    if (shown == nullptr || item == nullptr)
        return;
    // Among its siblings the button moves; to another level, the screen is made again (the
    // paths before the move are no longer to be had).
    if (fromParent != toParent || fromParent == nullptr || fromRow < 0 || toRow < 0) {
        Rebuild();
        return;
    }
    // Built from the parent and the old row, because the item's own path would already tell its
    // new place.
    ButtonPath path = PathOfItem(*fromParent);
    path.push_back(static_cast<size_t>(fromRow));
    if (!shown->MoveButton(path, static_cast<size_t>(toRow)))
        Rebuild();
    ShowCurrentLevel();
}

}  // namespace xui::editor
