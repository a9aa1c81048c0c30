#include "onscreen/CVexaMenu.h"

#include <algorithm>
#include <vector>

#include "actions/ActionHooks.h"
#include "actions/CCustomCmdCtrl.h"
#include "composer/CAutoWidthImage.h"
#include "core/FileFunctions.h"
#include "core/HostServices.h"
#include "core/Settings.h"
#include "core/Singleton.h"
#include "menudata/CMenuData.h"
#include "menudata/CMenuDataListCtrl.h"
#include "menudata/MenuFile.h"
#include "onscreen/TipColors.h"
#include "platform/ResourceSwitch.h"
#include "zkv3d/overlay.h"
#include "zkv3d/view.h"

namespace xui {
namespace {

constinit SingletonHolder<CVexaMenu> onScreenMenuHolder;

// Layer and kind of the overlay group, and the opacity of every image element.
constexpr int kGroupLayer = 1;
constexpr int kGroupKind = 2;
constexpr double kImageOpacity = 1.0;

// The settings key naming the start-up menu's folder, and its default.
constexpr const char* kUiSection = "UI";
constexpr const char* kStartupMenuKey = "DefaultUIMenuFolder";
constexpr const char* kStartupMenuDefault = "UI";

zkv3d::IScreenOverlayService* Overlay() {
    return HostRecord().overlay;
}

// A released button's actions go to the action registry as one action list.
void RunClickedActions(const std::string& actionText) {
    GetOnScreenMenu();
    GetActionRegistry()->RunActionList(actionText);
}

void HideElement(zkv3d::IScreenOverlayService& overlay, const zkv3d::Guid& id, bool hide) {
    if (!id.IsNull())
        overlay.SetElementHidden(id, hide);
}

}  // namespace

CVexaMenu::CVexaMenu() {
    AddMenuDestroyingObserver(this, [this](const CMenuData* dying) { ForgetMenu(dying); });
    LoadTipColors();
}

CVexaMenu::~CVexaMenu() {
    RemoveMenuDestroyingObserver(this);
    ClearScreen();
    menu = nullptr;
    ClearScreen();
    SaveTipColors();
}

CVexaMenu* GetOnScreenMenu(bool destroy, bool peek) {
    if (peek)
        return onScreenMenuHolder.Access(false, true);
    CResourceSwitch resources;
    return onScreenMenuHolder.Access(destroy, false, [](CVexaMenu& shown) { shown.ClearScreen(); });
}

void InstallOnScreenMenuHooks() {
    RegisterActionHooks({.menuReturn = [] { GetOnScreenMenu()->ReturnToParent(); }});
}

void CVexaMenu::ForgetMenu(const CMenuData* dying) {
    if (menu == dying)
        menu = nullptr;
}

// --- building -------------------------------------------------------------------------------

bool CVexaMenu::LoadStartupMenu(const std::string& path) {
    std::string file = path;
    if (file.empty()) {
        SetSettingsFile(kHostSettingsFile);
        const std::string name =
            ReadSetting(kUiSection, kStartupMenuKey, kStartupMenuDefault, true);
        std::string menuFolder;
        if (!MenuFolder(&menuFolder))
            return false;
        file = menuFolder + "/" + name + "/" + name + ".mnu";
    }
    auto loaded = std::make_unique<CMenuData>();
    menu = loaded.get();
    if (!LoadFile(*loaded, file, true)) {
        menu = nullptr;
        return false;
    }
    ClearScreen();
    GetButtonComposer()->ClearCache();
    BuildScreen(menu);
    clickHandler = &RunClickedActions;
    // The buttons hold copies, so they stay on screen even when the library refuses the menu.
    if (!GetMenuLibrary()->AddMenu(loaded))
        menu = nullptr;
    menuFile = file;
    return true;
}

void CVexaMenu::ShowOnScreen(CMenuData* shown) {
    menuFile.clear();
    menu = shown;
    if (menu == nullptr)
        return;
    GetButtonComposer()->ClearCache();
    ClearScreen();
    BuildScreen(menu);
    clickHandler = &RunClickedActions;
}

bool CVexaMenu::RebuildScreen() {
    if (!showing || menu == nullptr)
        return false;
    GetButtonComposer()->ClearCache();
    ClearScreen();
    return BuildScreen(menu);
}

bool CVexaMenu::BuildScreen(CMenuData* shown) {
    zkv3d::IScreenOverlayService* overlay = Overlay();
    if (shown == nullptr || overlay == nullptr || !shown->root)
        return false;
    // The pictures this build refuses are told in one message.
    const CollectedPictureRefusals refusals;
    if (overlay->GroupExists(kOnScreenGroup) == 1)
        overlay->RemoveGroup(kOnScreenGroup);
    overlay->CreateGroup(kOnScreenGroup, kGroupLayer, kGroupKind);
    pixelRatio = ViewPixelRatio();
    if (!root)
        root = std::make_unique<CVexaButton>();
    BuildTree(*root, *shown->root);
    // The overlay draws a group's elements in the order they were made: tooltips made after
    // every button lie above all of them, so a long tip never disappears behind a neighbour.
    BuildTips(*root);
    // The overlay holds the pixels now: the composer's images of this build are freed, so the
    // menu costs its pictures once, in the overlay.
    if (CAutoWidthImage* composer = GetButtonComposer(false, true))
        composer->ReleaseImages();
    showing = true;
    PlaceAll();
    SetChildrenHidden(*root, false);
    currentLevel = root.get();
    return true;
}

void CVexaMenu::BuildTree(CVexaButton& button, const CMenuItemData& item) {
    button.CopyFromItem(item);
    BuildElements(button, item);
    for (const auto& child : item.children) {
        if (!child)
            continue;
        auto record = std::make_unique<CVexaButton>();
        BuildTree(*record, *child);
        button.children.push_back(std::move(record));
    }
    for (const auto& child : button.children)
        child->parent = &button;
}

void CVexaMenu::BuildElements(CVexaButton& button, const CMenuItemData& item) {
    zkv3d::IScreenOverlayService* overlay = Overlay();
    if (overlay == nullptr)
        return;
    CAutoWidthImage* composer = GetButtonComposer();
    const QImage* image[3] = {nullptr, nullptr, nullptr};
    auto usable = [](const std::string& path) { return !path.empty() && FileExists(path); };
    const std::string* base = nullptr;
    for (const std::string* path : {&item.normalPic, &item.hoverPic, &item.downPic}) {
        if (usable(*path)) {
            base = path;
            break;
        }
    }
    if (base != nullptr) {
        // A state without a picture of its own shows the picture of the state before it.
        bool tooLarge = false;
        auto load = [&](const std::string& path) {
            const QImage* loaded = nullptr;
            tooLarge |= composer->LoadPictureChecked(path, &loaded) == PictureLoad::kTooLarge;
            return loaded;
        };
        image[0] = load(*base);
        image[1] = item.hoverPic != *base && usable(item.hoverPic) ? load(item.hoverPic) : image[0];
        image[2] =
            item.downPic != item.hoverPic && usable(item.downPic) ? load(item.downPic) : image[1];
        // A picture too large to show makes the item a default button, in every state alike.
        if (tooLarge)
            base = nullptr;
    }
    if (base == nullptr) {
        composer->SetRequestedWidth(item.picWidth);
        // Composed at the view's pixel ratio; picture files are shown as they are.
        image[0] = composer->ComposeButton(item.name, kButtonNormal, pixelRatio);
        image[1] = composer->ComposeButton(item.name, kButtonHover, pixelRatio);
        image[2] = composer->ComposeButton(item.name, kButtonPressed, pixelRatio);
    }
    for (int state = 0; state < 3; ++state) {
        ButtonImage& element = button.images[state];
        zkv3d::ImageElementRecord& record = element.record;
        if (state > 0 && image[state] == image[state - 1]) {
            // The same picture as the state before: its pixel list serves again.
            zkv3d::ImageElementRecord& before = button.images[state - 1].record;
            record.pixels = std::move(before.pixels);
            record.width = before.width;
            record.height = before.height;
            record.pixelRatio = before.pixelRatio;
        } else {
            // A picture that could not be loaded, or whose pixel list could not be had, leaves
            // this state's element empty (0 x 0).
            CAutoWidthImage::CopyPixels(image[state], &record);
        }
        record.relWidth =
            record.height != 0 ? record.relHeight * record.width / record.height : 0.0;
        overlay->CreateImageElement(record, &element.id, kImageOpacity);
        HideElement(*overlay, element.id, true);
    }
    // The overlay keeps its own copy; the records keep only the sizes the placing needs, and
    // the composer no default button: a menu of many holds each of their images once.
    for (ButtonImage& element : button.images)
        std::vector<uint32_t>().swap(element.record.pixels);
    if (base == nullptr)
        composer->ReleaseComposedButtons();
}

void CVexaMenu::BuildTips(CVexaButton& button) {
    zkv3d::IScreenOverlayService* overlay = Overlay();
    if (overlay == nullptr)
        return;
    if (!button.tipText.empty()) {
        button.tip.text = button.tipText;
        button.tip.color = TipColors().text;
        overlay->CreateTextElement(button.tip, TipColors().background, &button.tipId);
        HideElement(*overlay, button.tipId, true);
    }
    for (const auto& child : button.children)
        BuildTips(*child);
}

// --- placing --------------------------------------------------------------------------------

void CVexaMenu::OnViewChanged() {
    if (!showing)
        return;
    // The view may have gone to a screen of another pixel ratio (a host tells it as a change of
    // the view): the default buttons are composed again for it, at the level that was shown.
    if (menu != nullptr && ViewPixelRatio() != pixelRatio) {
        Recompose();
        return;
    }
    PlaceAll();
}

void CVexaMenu::Recompose() {
    // The shown level and the hovered button as positions among their siblings: the records
    // are made again, so no pointer into the old ones survives.
    std::vector<size_t> levelPath;
    for (const CVexaButton* at = currentLevel; at != nullptr && at->parent != nullptr;
         at = at->parent)
        levelPath.push_back(PositionAmongSiblings(*at));
    std::reverse(levelPath.begin(), levelPath.end());
    const bool hadHot = hot != nullptr;
    const size_t hotAt = hadHot ? PositionAmongSiblings(*hot) : 0;

    GetButtonComposer()->ClearCache();
    ClearScreen();
    if (!BuildScreen(menu))
        return;
    for (size_t position : levelPath) {
        if (position >= currentLevel->children.size() ||
            currentLevel->children[position]->children.empty())
            break;
        CVexaButton* level = currentLevel->children[position].get();
        SetChildrenHidden(*currentLevel, true);
        SetChildrenHidden(*level, false);
        currentLevel = level;
    }
    if (hadHot && hotAt < currentLevel->children.size()) {
        hot = currentLevel->children[hotAt].get();
        SetState(hot, kStateHover);
    }
}

size_t CVexaMenu::PositionAmongSiblings(const CVexaButton& button) {
    const auto& siblings = button.parent->children;
    return static_cast<size_t>(
        std::find_if(siblings.begin(), siblings.end(),
                     [&](const auto& sibling) { return sibling.get() == &button; }) -
        siblings.begin());
}

void CVexaMenu::PlaceAll() {
    zkv3d::IViewService* view = HostRecord().view;
    if (!showing || view == nullptr)
        return;
    int width = 0;
    int height = 0;
    view->ViewSize(&width, &height);
    // Positions are fractions of the view's size: a view without area places nothing, and the
    // next change to a real size places everything.
    if (width > 0 && height > 0 && root)
        PlaceTree(*root, width, height);
    OnViewMoved();
}

void CVexaMenu::PlaceTree(CVexaButton& button, int32_t width, int32_t height) {
    Place(button, width, height);
    for (const auto& child : button.children)
        PlaceTree(*child, width, height);
}

void CVexaMenu::Place(CVexaButton& button, int32_t width, int32_t height) {
    zkv3d::IScreenOverlayService* overlay = Overlay();
    if (overlay == nullptr)
        return;
    const ViewPoint anchor =
        AnchorPoint(button.x, button.y, button.hAlign, button.vAlign, width, height);
    const zkv3d::ImageElementRecord& normal = button.images[kStateNormal].record;
    // Placing and hit-testing are in view pixels, whatever the pixel ratio of the images.
    ButtonRect(anchor, normal.anchor, button.images[kStateNormal].ViewWidth(),
               button.images[kStateNormal].ViewHeight(), &button.rect);
    const double w = width;
    const double h = height;
    for (ButtonImage& element : button.images) {
        element.record.x = anchor.x / w;
        element.record.y = anchor.y / h;
        element.record.relWidth = element.ViewWidth() / w;
        element.record.relHeight = element.ViewHeight() / h;
        if (!element.id.IsNull())
            overlay->PlaceImageElement(element.id, element.record);
    }
    if (!button.tipText.empty()) {
        const ButtonImage& hoverImage = button.images[kStateHover];
        const zkv3d::ImageElementRecord& hover = hoverImage.record;
        const int32_t hoverW = hoverImage.ViewWidth();
        const int32_t hoverH = hoverImage.ViewHeight();
        const ViewPoint centre = ButtonCentre(anchor, hover.anchor, hoverW, hoverH);
        const ViewPoint tipAt = TipPoint(centre, button.tipSide, hoverW, hoverH);
        button.tip.x = tipAt.x / w;
        button.tip.y = tipAt.y / h;
        if (!button.tipId.IsNull())
            overlay->PlaceTextElement(button.tipId, button.tip, TipColors().background);
    }
}

void CVexaMenu::OnViewMoved() {
    zkv3d::IViewService* view = HostRecord().view;
    if (view == nullptr)
        return;
    zkv3d::WindowHandle window = nullptr;
    if (!view->ViewWindow(&window) || window == nullptr)
        return;
    platform::ScreenRect rect;
    if (platform::Desktop().ClientRectOnScreen(window, &rect))
        viewRect = rect;
}

// --- showing, hiding, states -----------------------------------------------------------------

void CVexaMenu::SetHidden(CVexaButton& button, bool hide) {
    zkv3d::IScreenOverlayService* overlay = Overlay();
    if (overlay == nullptr)
        return;
    button.hidden = hide;
    button.state = kStateNormal;
    for (const ButtonImage& element : button.images)
        HideElement(*overlay, element.id, true);
    HideElement(*overlay, button.tipId, true);
    if (!hide)
        HideElement(*overlay, button.images[kStateNormal].id, false);
}

void CVexaMenu::SetChildrenHidden(CVexaButton& button, bool hide) {
    for (const auto& child : button.children)
        SetHidden(*child, hide);
}

void CVexaMenu::SetState(CVexaButton* button, int32_t newState) {
    zkv3d::IScreenOverlayService* overlay = Overlay();
    if (button == nullptr || button->hidden || overlay == nullptr)
        return;
    if (newState < 0)
        newState = kStateNormal;
    if (newState > kStatePressed || newState == button->state)
        return;
    HideElement(*overlay, button->images[button->state].id, true);
    HideElement(*overlay, button->images[newState].id, false);
    HideElement(*overlay, button->tipId, newState == kStateNormal);
    button->state = newState;
}

// --- mouse ----------------------------------------------------------------------------------

CVexaButton* CVexaMenu::HitTest(int32_t x, int32_t y) const {
    if (currentLevel == nullptr)
        return nullptr;
    for (const auto& child : currentLevel->children) {
        if (!child->hidden && child->rect.Contains(x, y))
            return child.get();
    }
    return nullptr;
}

ViewPoint CVexaMenu::CursorInView(bool* inside) const {
    const platform::ScreenPoint cursor = platform::Desktop().CursorPos();
    *inside = cursor.x >= viewRect.left && cursor.x < viewRect.right && cursor.y >= viewRect.top &&
              cursor.y < viewRect.bottom;
    return {static_cast<int32_t>(int64_t{cursor.x} - viewRect.left),
            static_cast<int32_t>(int64_t{cursor.y} - viewRect.top)};
}

void CVexaMenu::OnCursorMove() {
    if (!showing)
        return;
    bool inside = false;
    const ViewPoint at = CursorInView(&inside);
    if (!inside)
        return;
    CVexaButton* hit = HitTest(at.x, at.y);
    if (hit == hot)
        return;
    SetState(hot, kStateNormal);
    SetState(hit, kStateHover);
    hot = hit;
}

void CVexaMenu::OnButtonDown() {
    if (!showing)
        return;
    bool inside = false;
    const ViewPoint at = CursorInView(&inside);
    if (!inside)
        return;
    CVexaButton* hit = HitTest(at.x, at.y);
    if (hit == nullptr) {
        // A new press on no button: an earlier press whose release never came (released
        // outside the window) is over, so a later release on its button runs nothing.
        pressed = false;
        pressedOn = nullptr;
        return;
    }
    SetState(hit, kStatePressed);
    if (hot != hit)
        SetState(hot, kStateNormal);
    hot = hit;
    pressed = true;
    pressedOn = hit;
}

void CVexaMenu::OnButtonUp() {
    if (!showing || !pressed)
        return;
    bool inside = false;
    const ViewPoint at = CursorInView(&inside);
    CVexaButton* hit = HitTest(at.x, at.y);
    // A release ends the press wherever it happens; the buttons then show what the cursor is over.
    CVexaButton* const pressedButton = pressedOn;
    pressed = false;
    pressedOn = nullptr;
    if (hit != hot) {
        SetState(hot, kStateNormal);
        hot = hit;
    }
    SetState(hit, kStateHover);
    // The host reports moves while the button is held, so `hot` follows the cursor onto other
    // buttons: only a release on the button the press began on runs anything.
    if (hit == nullptr || hit != pressedButton)
        return;
    RunHot();
}

void CVexaMenu::RunHot() {
    if (hot == nullptr || clickHandler == nullptr)
        return;
    if (!hot->children.empty()) {
        EnterChildLevel();
        return;
    }
    // The actions may re-enter the menu (a return, a new menu, its destruction): nothing of
    // this object is touched once they run.
    const std::string actionText = hot->actionText;
    const ClickHandler handler = clickHandler;
    handler(actionText);
}

bool CVexaMenu::EnterChildLevel() {
    if (!showing || hot == nullptr || hot->children.empty())
        return false;
    SetChildrenHidden(*currentLevel, true);
    SetChildrenHidden(*hot, false);
    currentLevel = hot;
    hot = nullptr;
    OnCursorMove();
    return true;
}

void CVexaMenu::ReturnToParent() {
    if (!showing || currentLevel == nullptr || currentLevel->parent == nullptr)
        return;
    SetChildrenHidden(*currentLevel, true);
    SetChildrenHidden(*currentLevel->parent, false);
    currentLevel = currentLevel->parent;
    hot = nullptr;
    OnCursorMove();
}

// --- keyboard -------------------------------------------------------------------------------

bool CVexaMenu::OnKey(zkv3d::Key key, uint32_t modifiers) {
    using zkv3d::Key;
    if (!showing || currentLevel == nullptr)
        return false;
    // Combinations with these are the host's shortcuts.
    if ((modifiers & (zkv3d::kModControl | zkv3d::kModAlt | zkv3d::kModMeta)) != 0)
        return false;
    const bool shift = (modifiers & zkv3d::kModShift) != 0;
    switch (key) {
        case Key::kTab:
            return MoveHover(shift ? -1 : 1);
        case Key::kBacktab:
            return MoveHover(-1);
        case Key::kRight:
        case Key::kDown:
            return hot != nullptr && MoveHover(1);
        case Key::kLeft:
        case Key::kUp:
            return hot != nullptr && MoveHover(-1);
        case Key::kReturn:
        case Key::kEnter:
        case Key::kSpace:
            if (hot == nullptr)
                return false;
            // The key ends a mouse press still held, as a release would.
            pressed = false;
            pressedOn = nullptr;
            SetState(hot, kStateHover);
            RunHot();
            return true;
        case Key::kBackspace:
        case Key::kEscape:
            if (currentLevel->parent == nullptr)
                return false;
            ReturnToParent();
            return true;
    }
    return false;
}

bool CVexaMenu::MoveHover(int step) {
    std::vector<CVexaButton*> shown;
    for (const auto& child : currentLevel->children) {
        if (!child->hidden)
            shown.push_back(child.get());
    }
    if (shown.empty())
        return false;
    const auto count = static_cast<int>(shown.size());
    int at = static_cast<int>(std::find(shown.begin(), shown.end(), hot) - shown.begin());
    if (at == count)
        at = step > 0 ? -1 : count;
    CVexaButton* next = shown[((at + step) % count + count) % count];
    if (next == hot)
        return true;
    SetState(hot, kStateNormal);
    SetState(next, kStateHover);
    hot = next;
    return true;
}

// --- clearing -------------------------------------------------------------------------------

void CVexaMenu::ClearScreen() {
    if (root)
        Dismantle(std::move(root));
    if (zkv3d::IScreenOverlayService* overlay = Overlay()) {
        if (overlay->GroupExists(kOnScreenGroup) == 1)
            overlay->RemoveGroup(kOnScreenGroup);
    }
    currentLevel = nullptr;
    hot = nullptr;
    pressedOn = nullptr;
    showing = false;
}

void CVexaMenu::Dismantle(std::unique_ptr<CVexaButton> button) {
    if (zkv3d::IScreenOverlayService* overlay = Overlay()) {
        for (const ButtonImage& element : button->images) {
            if (!element.id.IsNull())
                overlay->RemoveElement(element.id);
        }
        if (!button->tipId.IsNull())
            overlay->RemoveElement(button->tipId);
    }
    for (auto& child : button->children)
        Dismantle(std::move(child));
}

}  // namespace xui
