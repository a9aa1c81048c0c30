#pragma once
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "onscreen/CVexaButton.h"
#include "onscreen/HitGrid.h"
#include "platform/Desktop.h"
#include "zkv3d/keys.h"

class QImage;

namespace xui {

class CMenuData;
class CMenuItemData;

// The overlay group every button and tooltip of the on-screen menu lies in.
inline constexpr const char* kOnScreenGroup = "VexaMen";

// The most recently shown levels whose buttons keep their elements (the shown one counted);
// the buttons of a level shown longer ago lose theirs and are made again when it is shown again.
inline constexpr size_t kKeptLevels = 4;

// What a pointer hook is told: a press on a button, a move while that press lasts, its release.
enum class PointerPhase { kPress, kDrag, kRelease };
struct ButtonPointer {
    PointerPhase phase = PointerPhase::kPress;
    const CVexaButton* button = nullptr;  // the button the press began on
    ViewPoint at;                         // the cursor, in view pixels (also outside the view)
};

// The on-screen menu: one menu over the host's 3D view as image buttons with tooltips, one
// level of its item tree at a time. Releasing a button with children opens their level;
// releasing any other button runs its actions through the action registry.
//
// Every item gets a button record when a menu is shown, but pictures only where they can be
// seen: a level's buttons get their elements when the level is shown, and of those only the
// buttons that lie in the view (one that comes into the view as it grows gets them then). The
// kKeptLevels most recently shown levels keep their elements.
//
// Where buttons overlap, the one drawn on top is the one the cursor is over: buttons of a level
// are drawn in item order (a button made later than one after it that it overlaps has that one
// made again above it), and the hit test takes the one drawn last.
class CVexaMenu {
public:
    // Called with the action text of a released button.
    using ClickHandler = void (*)(const std::string& actionText);
    // Told of a press on a button and, when it returns true for the press, of the moves while
    // that press lasts and of its release; the menu then does nothing else with them (no
    // hover follows the cursor, no level opens, no action runs). For a layout editor.
    using PointerHook = std::function<bool(const ButtonPointer&)>;
    // Offered every key before the menu's own use of it; true when it took the key.
    using KeyHook = std::function<bool(zkv3d::Key key, uint32_t modifiers)>;

    // Reads the tooltip colours.
    CVexaMenu();
    // Clears the screen and writes the tooltip colours back.
    ~CVexaMenu();
    CVexaMenu(const CVexaMenu&) = delete;
    CVexaMenu& operator=(const CVexaMenu&) = delete;

    // Loads a menu file and shows it; an empty path loads the start-up menu named by
    // "DefaultUIMenuFolder" in ".\Config.ini" from the menu folder beside the module. The menu
    // joins the library. False (the screen unchanged) when the file cannot be read.
    bool LoadStartupMenu(const std::string& path);
    // Shows a menu that lives elsewhere (a library menu the editor previews); null changes nothing.
    void ShowOnScreen(CMenuData* shown);
    // Removes every button from the screen and destroys the records.
    void ClearScreen();
    // Builds the shown menu's buttons again at its top level, the default buttons composed in
    // the composer's font as it is now; the menu file stays. False when no menu is shown.
    bool RebuildScreen();

    // The view changed size: every button is placed again. When the view's pixel ratio
    // changed since the buttons were made, they are made again for it, at the shown level.
    void OnViewChanged();
    // The view moved: the view's rectangle on screen is read again.
    void OnViewMoved();
    // Mouse events; each reads the cursor position from the desktop.
    void OnButtonDown();
    void OnButtonUp();
    void OnCursorMove();

    // A key pressed in the view; true when the menu took it. Tab and Shift+Tab (Backtab) move
    // the hover to the next or previous shown button, round the level; the arrow keys do the same
    // once a button is hovered (before that they are the host's). Return, Enter and Space run the
    // hovered button as a release on it does; Backspace and Escape go back a level as the
    // menu-return action does. Keys held with Ctrl, Alt or Meta, keys while nothing is shown, and
    // keys that find nothing to do (Return with no hover, Escape on the top level) are not taken.
    bool OnKey(zkv3d::Key key, uint32_t modifiers);

    // Opens the level of the hot button's children; false when it has none.
    bool EnterChildLevel();
    // Goes back to the parent level; nothing on the top level.
    void ReturnToParent();

    // Makes the button at `path` (positions among the children, from the top level down)
    // again from `item`: its offsets, alignment, tooltip and actions are copied; when it has
    // elements, its pictures are made again if what they are made from changed, and it is
    // placed again. The other buttons stay as they are. False when no button lies there.
    bool RecomposeButton(const std::vector<size_t>& path, const CMenuItemData& item);
    // Installs the hook (an empty one removes it). A press it took ends with the screen.
    void SetPointerHook(PointerHook hook);
    void SetKeyHook(KeyHook hook);
    // A button made for `item` at `path` (its place among its new siblings), with its subtree;
    // shown (and made, when it lies in the view) when its level is. False when its parent is
    // not there.
    bool InsertButton(const std::vector<size_t>& path, const CMenuItemData& item);
    // Removes the button at `path` with its subtree; when the level shown lies in it, the level
    // the button was on shows instead.
    bool RemoveButton(const std::vector<size_t>& path);
    // Moves the button at `path` to `toRow` among its siblings (counted once it left its row).
    bool MoveButton(const std::vector<size_t>& path, size_t toRow);
    // Shows the level of the children of the button at `path` (the top level for an empty
    // path); false (nothing changed) when no button with children lies there.
    bool OpenLevel(const std::vector<size_t>& path);

    // The menu file last loaded by LoadStartupMenu (empty after ShowOnScreen).
    const std::string& MenuFile() const { return menuFile; }
    // The shown menu, or null (it belongs to the library; see ForgetMenu).
    CMenuData* Menu() const { return menu; }
    // The library is about to destroy `dying`: the menu forgets it when it is the shown one.
    // The buttons stay, since they hold copies.
    void ForgetMenu(const CMenuData* dying);

    // What the screen shows, for the editor and tests.
    bool Showing() const { return showing; }
    const CVexaButton* Root() const { return root.get(); }
    const CVexaButton* CurrentLevel() const { return currentLevel; }
    const CVexaButton* Hot() const { return hot; }
    bool Pressed() const { return pressed; }
    const platform::ScreenRect& ViewRectOnScreen() const { return viewRect; }
    // The view's pixel ratio the default buttons were composed at.
    double PixelRatio() const { return pixelRatio; }
    // The levels whose buttons keep their elements, the shown one first.
    const std::list<CVexaButton*>& KeptLevels() const { return keptLevels; }

private:
    bool BuildScreen(CMenuData* shown);
    void BuildTree(CVexaButton& button, const CMenuItemData& item);
    // Shows `level` in place of the shown level: it joins the kept levels, its buttons in view
    // get their elements and every button of it is placed.
    void ShowLevel(CVexaButton& level);
    // `level` becomes the most recently shown; the levels beyond kKeptLevels lose their elements.
    void KeepLevel(CVexaButton& level);
    void DropLevel(CVexaButton& level);
    // Places the shown level's buttons on the view as it is now, making the elements of those
    // that came into it, then reads the view's rectangle. Unless `again`, a level placed at the
    // view's size as it is now is left as it is.
    void PlaceLevel(bool again = false);
    // Makes the elements of `fresh` (buttons of `level`, in item order), and again those of
    // later buttons they overlap so the drawing keeps the item order; places and shows them.
    void ComposeButtons(CVexaButton& level, const std::vector<CVexaButton*>& fresh);
    // The three image elements of one button, or its tooltip element.
    void MakeImages(CVexaButton& button);
    void MakeTip(CVexaButton& button);
    void DropElements(CVexaButton& button);
    // The button's pictures, when it shows picture files: the three states' images (a state
    // without a picture of its own shows the picture of the state before it); false for a
    // default button. `basePath` gets the path of the normal state's picture. With `shown` the
    // pictures are loaded to be shown, within the composer's budget of the shown pictures: their
    // uses go into shown->shownPictures (none when the button becomes a default button).
    bool LoadPictures(const CVexaButton& button, const QImage* images[3],
                      const std::string** basePath = nullptr, ButtonElements* shown = nullptr);
    // The picture files a button shows, each state's (null: the state shows the picture of the
    // state before it); the normal state's, or null for a default button.
    static const std::string* PicturePaths(const CVexaButton& button, const std::string* paths[3]);
    // The size of the button's normal picture as its file's header tells it (0 x 0 when it
    // cannot be read), when it shows picture files; false for a default button.
    static bool MeasurePictures(const CVexaButton& button, int32_t* width, int32_t* height);
    // Ends the uses of the shown pictures that `elements` hold.
    static void ReturnShownPictures(ButtonElements& elements);
    // The normal image's size in view pixels, found without making pixels where it can be.
    void Measure(CVexaButton& button);
    // True when the button may lie in the view of `width` x `height`; sets its `rect` when it
    // had to be measured for that.
    bool MayShow(CVexaButton& button, int32_t width, int32_t height, int32_t blankHeight);
    // Makes the buttons again (at the view's pixel ratio now) at the shown level, hovering the
    // button that was hovered.
    void Recompose();
    void Place(CVexaButton& button, int32_t width, int32_t height);
    void PlaceTip(CVexaButton& button, ViewPoint anchor, int32_t width, int32_t height);
    void ShowState(CVexaButton& button);
    void SetHidden(CVexaButton& button, bool hide);
    void SetChildrenHidden(CVexaButton& button, bool hide);
    void SetState(CVexaButton* button, int32_t newState);
    CVexaButton* HitTest(int32_t x, int32_t y);
    // The cursor relative to the view's top-left corner; `inside` tells whether it lies in the
    // view.
    ViewPoint CursorInView(bool* inside) const;
    // What a release on the hot button does: opens its level or runs its actions.
    void RunHot();
    // Moves the hover `step` shown buttons on (negative: back), round the level; with no hover
    // the first (or the last) shown button. False when the level shows no button.
    bool MoveHover(int step);
    void Dismantle(std::unique_ptr<CVexaButton> button);

    CMenuData* menu = nullptr;  // not owned
    ClickHandler clickHandler = nullptr;
    std::unique_ptr<CVexaButton> root;
    bool showing = false;
    platform::ScreenRect viewRect;
    CVexaButton* currentLevel = nullptr;
    CVexaButton* hot = nullptr;
    bool pressed = false;
    // The button the press began on: a release runs only that one, even when moves during the
    // press made another button hot. Null once its record is destroyed.
    CVexaButton* pressedOn = nullptr;  // not owned
    std::string menuFile;
    // The view's pixel ratio when the buttons were built (the host's answer, 1 from a host that
    // gives none).
    double pixelRatio = 1.0;
    // The levels whose buttons may have elements, the most recently shown first.
    std::list<CVexaButton*> keptLevels;
    // The view size the shown level was last placed at (0 x 0: none known).
    int32_t viewWidth = 0;
    int32_t viewHeight = 0;
    // The shown level's buttons for the hit test, made again when they changed.
    HitGrid hitGrid;
    bool hitGridStale = true;
    // The rank the next button's images get (ButtonElements::stackRank).
    uint64_t nextStackRank = 1;
    PointerHook pointerHook;
    KeyHook keyHook;
    // The button whose press the pointer hook took, until its release.
    const CVexaButton* captured = nullptr;  // not owned
};

// The on-screen menu. peek: the object or null, nothing made; destroy: the screen is cleared,
// the object destroyed and null returned; neither: made when absent. Made and destroyed with the
// plug-in's resources selected.
CVexaMenu* GetOnScreenMenu(bool destroy = false, bool peek = false);

// Registers what reaches the on-screen menu from the actions: the menu-return action's return
// (making the menu when absent). The menu itself observes the library while it exists, so a
// library menu it shows and the library destroys is forgotten (ForgetMenu).
void InstallOnScreenMenuHooks();

}  // namespace xui
