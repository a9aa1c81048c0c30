#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <QObject>

#include "editor/ItemFields.h"
#include "onscreen/ButtonPath.h"
#include "onscreen/ButtonPlacement.h"
#include "onscreen/LayoutGuides.h"
#include "zkv3d/keys.h"

namespace xui {
class CMenuData;
class CMenuItemData;
class CVexaMenu;
struct ButtonPointer;
}  // namespace xui

namespace xui::editor {

class MenuDocument;

// Laying the open menu out on the 3D view itself: while the mode is on, the on-screen menu
// shows the document live at the level of the current item, and its presses, drags and the
// arrow keys over the view edit the document instead of running the buttons' actions.
//
// - A press on a button selects its item (through the selector, which applies the panel's
//   checks first, as a click in the tree does); no action runs and no level opens.
// - A left drag moves the button with the cursor, snapping (LayoutSnap.h) with guide lines
//   while it snaps; Shift held frees it. The release stores the offsets for the item's
//   alignment as one step "移动按钮".
// - The arrow keys move the current item's button by 1 (Shift: 8) view pixels; a run of
//   presses is one step. Return, Enter and Space run nothing; Backspace and Escape select the
//   item of the level shown, so its level shows.
// - A double-click on a button with sub-items selects its first sub-item, so its level shows;
//   a click on a way-back button (its actions the menu-return) shows the level above.
// - Every change of the document shows at once, the buttons that changed made again.
// Another menu opened in the document, or the controller gone, ends the mode.
class LayoutController : public QObject {
    Q_OBJECT

public:
    // Two presses on one button within this many milliseconds are a double-click.
    static constexpr uint64_t kDoubleClickMs = 400;

    // Selects an item as a click in the tree does; false when the panel's checks refused.
    using Selector = std::function<bool(CMenuItemData* item)>;
    // Puts the open menu on the 3D view as a preview does; false when nothing could be shown.
    using Previewer = std::function<bool()>;

    explicit LayoutController(MenuDocument& document, QObject* parent = nullptr);
    ~LayoutController() override;
    LayoutController(const LayoutController&) = delete;
    LayoutController& operator=(const LayoutController&) = delete;

    // Without them the document's current item is set directly, and the on-screen menu shows
    // the document's menu itself.
    void SetSelector(Selector selector) { selector_ = std::move(selector); }
    void SetPreviewer(Previewer previewer) { previewer_ = std::move(previewer); }

    bool On() const { return on_; }
    // Turns the mode on (previews the menu, shows the current item's level, takes the presses
    // and keys) or off (gives them back). False when it could not come on (no menu to show).
    bool SetOn(bool on);
    // Shows the current item's level again, after the screen was built again from the menu.
    void ShowCurrentLevel();

    // What a drag shows now, for tests.
    const LayoutGuides& Guides() const { return guides_; }

signals:
    // The mode went on or off (also when it ended by itself).
    void modeChanged(bool on);

private:
    // The on-screen menu when it shows the document's menu, else null.
    CVexaMenu* Shown() const;
    bool OnPointer(const ButtonPointer& pointer);
    bool OnKey(zkv3d::Key key, uint32_t modifiers);
    bool Select(CMenuItemData* item);
    // Moves the current item's button; false without a current item.
    bool Nudge(int32_t dx, int32_t dy);
    // Shows the button of `item` at these offsets, without a step.
    void ShowAt(const CMenuItemData& item, ViewPoint offsets);
    // The whole screen made again from the menu, at the current item's level.
    void Rebuild();
    void InstallHooks(bool install);

    // The document's signals.
    void ItemChanged(CMenuItemData* item, ItemFieldSet fields);
    void ItemsInserted(CMenuItemData* parent, int row, int count);
    void ItemsRemoved(CMenuItemData* parent, int row, int count);
    void ItemMoved(CMenuItemData* item, CMenuItemData* fromParent, int fromRow,
                   CMenuItemData* toParent, int toRow);

    // A drag on its way: the item, where the press was, the button's rectangle then, the other
    // buttons of its level and the view's size.
    struct Drag {
        CMenuItemData* item = nullptr;
        ViewPoint pressAt;
        ViewRect startRect;
        std::vector<ViewRect> others;
        int32_t width = 0;
        int32_t height = 0;
        bool moved = false;
        bool wayBack = false;
        ViewPoint offsets;
    };

    MenuDocument& document_;
    Selector selector_;
    Previewer previewer_;
    bool on_ = false;
    std::optional<Drag> drag_;
    LayoutGuides guides_;
    // The last press, for double-clicks.
    ButtonPath lastPress_;
    uint64_t lastPressMs_ = 0;
    bool hasLastPress_ = false;
};

// An item's path in its menu (positions among the non-empty child slots, from the top level
// down): the path of its button on the screen.
ButtonPath PathOfItem(const CMenuItemData& item);
// The item at `path` below `root`; null when none lies there.
CMenuItemData* ItemAtPath(CMenuItemData& root, const ButtonPath& path);

}  // namespace xui::editor
