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
    if (overlay->GroupExists(kOnScreenGroup) == 1)
        overlay->RemoveGroup(kOnScreenGroup);
    overlay->CreateGroup(kOnScreenGroup, kGroupLayer, kGroupKind);
    pixelRatio = ViewPixelRatio();
    if (!root)
        root = std::make_unique<CVexaButton>();
    // Records for the whole tree (copies of the items, no pixels): a level opened later is made
    // from them, whatever becomes of the menu meanwhile.
    BuildTree(*root, *shown->root);
    showing = true;
    ShowLevel(*root);
    return true;
}

void CVexaMenu::BuildTree(CVexaButton& button, const CMenuItemData& item) {
    button.CopyFromItem(item);
    button.children.reserve(item.children.size());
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

// --- levels ---------------------------------------------------------------------------------

void CVexaMenu::ShowLevel(CVexaButton& level) {
    if (currentLevel != nullptr && currentLevel != &level)
        SetChildrenHidden(*currentLevel, true);
    currentLevel = &level;
    KeepLevel(level);
    SetChildrenHidden(level, false);
    PlaceLevel();
}

void CVexaMenu::KeepLevel(CVexaButton& level) {
    keptLevels.remove(&level);
    keptLevels.push_front(&level);
    while (keptLevels.size() > kKeptLevels) {
        DropLevel(*keptLevels.back());
        keptLevels.pop_back();
    }
}

void CVexaMenu::DropLevel(CVexaButton& level) {
    for (const auto& child : level.children)
        DropElements(*child);
    level.placedWidth = 0;
    level.placedHeight = 0;
}

// --- making the elements --------------------------------------------------------------------

const std::string* CVexaMenu::PicturePaths(const CVexaButton& button, const std::string* paths[3]) {
    auto usable = [](const std::string& path) { return !path.empty() && FileExists(path); };
    const std::string* base = nullptr;
    for (const std::string* path : {&button.normalPic, &button.hoverPic, &button.downPic}) {
        if (usable(*path)) {
            base = path;
            break;
        }
    }
    paths[0] = base;
    paths[1] = base != nullptr && button.hoverPic != *base && usable(button.hoverPic)
                   ? &button.hoverPic
                   : nullptr;
    paths[2] = base != nullptr && button.downPic != button.hoverPic && usable(button.downPic)
                   ? &button.downPic
                   : nullptr;
    return base;
}

bool CVexaMenu::LoadPictures(const CVexaButton& button, const QImage* images[3],
                             const std::string** basePath, ButtonElements* shown) {
    CAutoWidthImage* composer = GetButtonComposer();
    const std::string* paths[3];
    const std::string* base = PicturePaths(button, paths);
    if (base == nullptr)
        return false;
    if (basePath != nullptr)
        *basePath = base;
    bool tooLarge = false;
    auto load = [&](const std::string& path) {
        const QImage* loaded = nullptr;
        if (shown == nullptr) {
            tooLarge |= composer->LoadPictureChecked(path, &loaded) == PictureLoad::kTooLarge;
            return loaded;
        }
        const PictureLoad result = composer->LoadShownPicture(path, &loaded);
        tooLarge |= result == PictureLoad::kTooLarge || result == PictureLoad::kOverBudget;
        if (result == PictureLoad::kLoaded)
            shown->shownPictures.push_back(path);
        return loaded;
    };
    // A state without a picture of its own shows the picture of the state before it.
    for (int state = 0; state < 3; ++state)
        images[state] = paths[state] != nullptr ? load(*paths[state]) : images[state - 1];
    // A picture too large to show, or beyond the budget of the shown pictures, makes the item a
    // default button, in every state alike.
    if (tooLarge && shown != nullptr)
        ReturnShownPictures(*shown);
    return !tooLarge;
}

bool CVexaMenu::MeasurePictures(const CVexaButton& button, int32_t* width, int32_t* height) {
    CAutoWidthImage* composer = GetButtonComposer();
    const std::string* paths[3];
    if (PicturePaths(button, paths) == nullptr)
        return false;
    *width = *height = 0;
    bool tooLarge = false;
    for (int state = 0; state < 3; ++state) {
        int32_t w = 0;
        int32_t h = 0;
        if (paths[state] == nullptr)
            continue;
        const PictureLoad result = composer->PeekPicture(*paths[state], &w, &h);
        tooLarge |= result == PictureLoad::kTooLarge;
        // The normal state's picture gives the size; one that cannot be read gives none.
        if (state == 0 && result == PictureLoad::kLoaded) {
            *width = w;
            *height = h;
        }
    }
    return !tooLarge;
}

void CVexaMenu::ReturnShownPictures(ButtonElements& elements) {
    if (CAutoWidthImage* composer = GetButtonComposer(false, true)) {
        for (const std::string& path : elements.shownPictures)
            composer->ReturnShownPicture(path);
    }
    elements.shownPictures.clear();
}

void CVexaMenu::Measure(CVexaButton& button) {
    if (button.sized)
        return;
    button.sized = true;
    button.width = 0;
    button.height = 0;
    // Picture files are shown as they are, one pixel for each view pixel; their sizes come
    // from the files' headers, so measuring decodes no picture.
    if (MeasurePictures(button, &button.width, &button.height))
        return;
    if (!GetButtonComposer()->ComposedSizeAt(button.name, button.picWidth, &button.width,
                                             &button.height))
        button.width = button.height = 0;
}

bool CVexaMenu::MayShow(CVexaButton& button, int32_t width, int32_t height, int32_t blankHeight) {
    const int32_t mode = button.Anchor();
    // An alignment outside the three gives no rectangle: where its pictures lie is the host's
    // to say, so they are made as for a button in view.
    if (mode < 0 || mode > 8)
        return true;
    const ViewPoint anchor =
        AnchorPoint(button.x, button.y, button.hAlign, button.vAlign, width, height);
    auto inView = [&](const ViewRect& r) {
        // A button without pixels (its picture could not be had) shows where its point lies.
        if (r.left == r.right || r.top == r.bottom)
            return r.left >= 0 && r.left <= width && r.top >= 0 && r.top <= height;
        return r.left < width && r.right > 0 && r.top < height && r.bottom > 0;
    };
    if (!button.sized) {
        const bool pictures =
            !button.normalPic.empty() || !button.hoverPic.empty() || !button.downPic.empty();
        // Before measuring (a caption's outline, a picture's file), the largest size the button
        // can have rules out most buttons far from the view: a default button is as high as the
        // blank picture and at most kMaxButtonWidth wide, a picture at most kMaxPictureSide.
        if (pictures || ClampButtonWidth(button.picWidth) == 0) {
            const int32_t side = std::max(kMaxButtonWidth, kMaxPictureSide);
            ViewRect bound;
            ButtonRect(anchor, mode, side, pictures ? std::max(side, blankHeight) : blankHeight,
                       &bound);
            if (!inView(bound))
                return false;
        }
        Measure(button);
    }
    ButtonRect(anchor, mode, button.width, button.height, &button.rect);
    return inView(button.rect);
}

void CVexaMenu::ComposeButtons(CVexaButton& level, const std::vector<CVexaButton*>& fresh) {
    zkv3d::IScreenOverlayService* overlay = Overlay();
    if (overlay == nullptr || fresh.empty())
        return;
    // The overlay draws elements in the order they were made. A later button that overlaps one
    // made now (or one made again for that) is made again after it, so the drawing keeps the
    // item order where buttons overlap.
    std::vector<CVexaButton*> order;
    std::vector<ViewRect> made;
    auto overlapsMade = [&](const ViewRect& r) {
        return std::any_of(made.begin(), made.end(), [&](const ViewRect& m) {
            return r.left < m.right && m.left < r.right && r.top < m.bottom && m.top < r.bottom;
        });
    };
    size_t next = 0;
    bool tipsBefore = false;
    for (const auto& child : level.children) {
        CVexaButton* button = child.get();
        if (next < fresh.size() && fresh[next] == button) {
            ++next;
        } else if (next == 0 || button->composed == nullptr || !overlapsMade(button->rect)) {
            tipsBefore |= button->composed != nullptr && !button->composed->tipId.IsNull();
            continue;
        }
        order.push_back(button);
        made.push_back(button->rect);
    }
    for (CVexaButton* button : order) {
        DropElements(*button);
        MakeImages(*button);
    }
    // Tooltips lie above every button: the level's tips made before these images are made again
    // after them, then the new buttons' tips.
    if (tipsBefore) {
        for (const auto& child : level.children) {
            if (child->composed != nullptr && !child->composed->tipId.IsNull()) {
                overlay->RemoveElement(child->composed->tipId);
                child->composed->tipId = {};
                MakeTip(*child);
                if (viewWidth > 0 && viewHeight > 0)
                    PlaceTip(*child,
                             AnchorPoint(child->x, child->y, child->hAlign, child->vAlign,
                                         viewWidth, viewHeight),
                             viewWidth, viewHeight);
                ShowState(*child);
            }
        }
    }
    for (CVexaButton* button : order) {
        MakeTip(*button);
        if (viewWidth > 0 && viewHeight > 0)
            Place(*button, viewWidth, viewHeight);
        ShowState(*button);
    }
    // The overlay holds the pixels now: the composer's images are freed, so the menu costs its
    // pictures once, in the overlay.
    if (CAutoWidthImage* composer = GetButtonComposer(false, true)) {
        composer->ReleaseImages();
        composer->TellLeftOutPictures();
    }
    hitGridStale = true;
}

void CVexaMenu::MakeImages(CVexaButton& button) {
    zkv3d::IScreenOverlayService* overlay = Overlay();
    if (overlay == nullptr)
        return;
    CAutoWidthImage* composer = GetButtonComposer();
    button.composed = std::make_unique<ButtonElements>();
    ButtonElements& elements = *button.composed;
    elements.stackRank = nextStackRank++;
    const QImage* image[3] = {nullptr, nullptr, nullptr};
    const bool pictures = LoadPictures(button, image, nullptr, &elements);
    if (!pictures) {
        composer->SetRequestedWidth(button.picWidth);
        // Composed at the view's pixel ratio; picture files are shown as they are.
        image[0] = composer->ComposeButton(button.name, kButtonNormal, pixelRatio);
        image[1] = composer->ComposeButton(button.name, kButtonHover, pixelRatio);
        image[2] = composer->ComposeButton(button.name, kButtonPressed, pixelRatio);
    }
    const int32_t anchor = button.Anchor();
    for (int state = 0; state < 3; ++state) {
        ButtonImage& element = elements.images[state];
        zkv3d::ImageElementRecord& record = element.record;
        record.anchor = anchor;
        if (state > 0 && image[state] == image[state - 1]) {
            // The same picture as the state before: its pixel list serves again.
            zkv3d::ImageElementRecord& before = elements.images[state - 1].record;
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
    // the composer no default button: a level of many holds each of their images once.
    for (ButtonImage& element : elements.images)
        std::vector<uint32_t>().swap(element.record.pixels);
    if (!pictures)
        composer->ReleaseComposedButtons();
    // The size as made (a picture file may have changed since it was measured).
    button.sized = true;
    button.width = elements.images[kStateNormal].ViewWidth();
    button.height = elements.images[kStateNormal].ViewHeight();
}

void CVexaMenu::MakeTip(CVexaButton& button) {
    zkv3d::IScreenOverlayService* overlay = Overlay();
    if (overlay == nullptr || button.composed == nullptr || button.tipText.empty())
        return;
    ButtonElements& elements = *button.composed;
    elements.tip.text = button.tipText;
    elements.tip.color = TipColors().text;
    elements.tip.anchor = TipAnchorOfSide(button.tipSide);
    overlay->CreateTextElement(elements.tip, TipColors().background, &elements.tipId);
    HideElement(*overlay, elements.tipId, true);
}

void CVexaMenu::DropElements(CVexaButton& button) {
    if (button.composed == nullptr)
        return;
    if (zkv3d::IScreenOverlayService* overlay = Overlay()) {
        for (const ButtonImage& element : button.composed->images) {
            if (!element.id.IsNull())
                overlay->RemoveElement(element.id);
        }
        if (!button.composed->tipId.IsNull())
            overlay->RemoveElement(button.composed->tipId);
    }
    ReturnShownPictures(*button.composed);
    button.composed.reset();
    hitGridStale = true;
}

// --- placing --------------------------------------------------------------------------------

void CVexaMenu::OnViewChanged() {
    if (!showing)
        return;
    // The view may have gone to a screen of another pixel ratio (a host tells it as a change of
    // the view): the default buttons are composed again for it, at the level that was shown.
    if (ViewPixelRatio() != pixelRatio) {
        Recompose();
        return;
    }
    PlaceLevel(true);
}

void CVexaMenu::Recompose() {
    pixelRatio = ViewPixelRatio();
    GetButtonComposer()->ClearCache();
    for (CVexaButton* level : keptLevels)
        DropLevel(*level);
    keptLevels.clear();
    if (currentLevel == nullptr)
        return;
    // The records stay, so the shown level, the hover and a press keep their buttons.
    KeepLevel(*currentLevel);
    PlaceLevel();
}

void CVexaMenu::PlaceLevel(bool again) {
    if (!showing || currentLevel == nullptr || Overlay() == nullptr)
        return;
    // The pictures refused while the level's buttons are made are told in one message.
    const CollectedPictureRefusals refusals;
    CVexaButton& level = *currentLevel;
    zkv3d::IViewService* view = HostRecord().view;
    int width = 0;
    int height = 0;
    if (view != nullptr)
        view->ViewSize(&width, &height);
    hitGridStale = true;
    std::vector<CVexaButton*> fresh;
    if (width <= 0 || height <= 0) {
        // Positions are fractions of the view's size: a view without area (or no view service)
        // places nothing and cannot tell what lies in it, so every button of the level is made,
        // at its creation place; the next change to a real size places them.
        viewWidth = viewHeight = 0;
        for (const auto& child : level.children) {
            if (child->composed == nullptr)
                fresh.push_back(child.get());
        }
        ComposeButtons(level, fresh);
        OnViewMoved();
        return;
    }
    viewWidth = width;
    viewHeight = height;
    // A level shown again at the size it was placed at has its elements where they belong.
    if (!again && level.placedWidth == width && level.placedHeight == height) {
        OnViewMoved();
        return;
    }
    int32_t blankWidth = 0;
    int32_t blankHeight = 0;
    if (!GetButtonComposer()->ComposedSizeAt({}, kMaxButtonWidth, &blankWidth, &blankHeight))
        blankHeight = 0;
    for (const auto& child : level.children) {
        if (child->composed != nullptr)
            Place(*child, width, height);
        else if (MayShow(*child, width, height, blankHeight))
            fresh.push_back(child.get());
    }
    ComposeButtons(level, fresh);
    // Pictures decoded only to learn a button's size (one that then lay outside the view) are
    // not kept either.
    if (CAutoWidthImage* composer = GetButtonComposer(false, true))
        composer->ReleaseImages();
    level.placedWidth = width;
    level.placedHeight = height;
    OnViewMoved();
}

void CVexaMenu::Place(CVexaButton& button, int32_t width, int32_t height) {
    zkv3d::IScreenOverlayService* overlay = Overlay();
    if (overlay == nullptr)
        return;
    const ViewPoint anchor =
        AnchorPoint(button.x, button.y, button.hAlign, button.vAlign, width, height);
    // Placing and hit-testing are in view pixels, whatever the pixel ratio of the images.
    ButtonRect(anchor, button.Anchor(), button.width, button.height, &button.rect);
    if (button.composed == nullptr)
        return;
    const double w = width;
    const double h = height;
    for (ButtonImage& element : button.composed->images) {
        element.record.x = anchor.x / w;
        element.record.y = anchor.y / h;
        element.record.relWidth = element.ViewWidth() / w;
        element.record.relHeight = element.ViewHeight() / h;
        if (!element.id.IsNull())
            overlay->PlaceImageElement(element.id, element.record);
    }
    PlaceTip(button, anchor, width, height);
}

void CVexaMenu::PlaceTip(CVexaButton& button, ViewPoint anchor, int32_t width, int32_t height) {
    zkv3d::IScreenOverlayService* overlay = Overlay();
    if (overlay == nullptr || button.composed == nullptr || button.tipText.empty())
        return;
    ButtonElements& elements = *button.composed;
    const ButtonImage& hoverImage = elements.images[kStateHover];
    const int32_t hoverW = hoverImage.ViewWidth();
    const int32_t hoverH = hoverImage.ViewHeight();
    const ViewPoint centre = ButtonCentre(anchor, hoverImage.record.anchor, hoverW, hoverH);
    const ViewPoint tipAt = TipPoint(centre, button.tipSide, hoverW, hoverH);
    elements.tip.x = tipAt.x / static_cast<double>(width);
    elements.tip.y = tipAt.y / static_cast<double>(height);
    if (!elements.tipId.IsNull())
        overlay->PlaceTextElement(elements.tipId, elements.tip, TipColors().background);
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
    hitGridStale = true;
    if (button.composed == nullptr)
        return;
    for (const ButtonImage& element : button.composed->images)
        HideElement(*overlay, element.id, true);
    HideElement(*overlay, button.composed->tipId, true);
    if (!hide)
        HideElement(*overlay, button.composed->images[kStateNormal].id, false);
}

void CVexaMenu::ShowState(CVexaButton& button) {
    zkv3d::IScreenOverlayService* overlay = Overlay();
    if (overlay == nullptr || button.composed == nullptr || button.hidden)
        return;
    HideElement(*overlay, button.composed->images[button.state].id, false);
    if (button.state != kStateNormal)
        HideElement(*overlay, button.composed->tipId, false);
}

void CVexaMenu::SetChildrenHidden(CVexaButton& button, bool hide) {
    for (const auto& child : button.children)
        SetHidden(*child, hide);
}

void CVexaMenu::SetState(CVexaButton* button, int32_t newState) {
    zkv3d::IScreenOverlayService* overlay = Overlay();
    if (button == nullptr || button->hidden || overlay == nullptr || button->composed == nullptr)
        return;
    if (newState < 0)
        newState = kStateNormal;
    if (newState > kStatePressed || newState == button->state)
        return;
    const ButtonElements& elements = *button->composed;
    HideElement(*overlay, elements.images[button->state].id, true);
    HideElement(*overlay, elements.images[newState].id, false);
    HideElement(*overlay, elements.tipId, newState == kStateNormal);
    button->state = newState;
}

// --- mouse ----------------------------------------------------------------------------------

CVexaButton* CVexaMenu::HitTest(int32_t x, int32_t y) {
    if (currentLevel == nullptr)
        return nullptr;
    const auto& children = currentLevel->children;
    if (hitGridStale) {
        std::vector<HitEntry> entries;
        for (size_t i = 0; i < children.size(); ++i) {
            const CVexaButton& child = *children[i];
            if (!child.hidden && child.composed != nullptr)
                entries.push_back({child.rect, child.composed->stackRank, static_cast<int32_t>(i)});
        }
        hitGrid.Build(std::move(entries), viewWidth, viewHeight);
        hitGridStale = false;
    }
    // The topmost as drawn: of the buttons under the point, the one whose images were made last.
    const int32_t found = hitGrid.Find(x, y);
    return found < 0 ? nullptr : children[static_cast<size_t>(found)].get();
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
    if (captured != nullptr) {
        // A press the pointer hook took: the moves are its, wherever the cursor goes.
        if (pointerHook)
            pointerHook({PointerPhase::kDrag, captured, at});
        return;
    }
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
    // A new press ends an earlier press whose release never came (released outside the
    // window), so a later release on its button runs nothing.
    pressed = false;
    pressedOn = nullptr;
    captured = nullptr;
    if (hit == nullptr)
        return;
    SetState(hit, kStatePressed);
    if (hot != hit)
        SetState(hot, kStateNormal);
    hot = hit;
    if (pointerHook && pointerHook({PointerPhase::kPress, hit, at})) {
        // The hook may have changed the screen; the press is its while the button lasts.
        if (showing && hot == hit)
            captured = hit;
        return;
    }
    pressed = true;
    pressedOn = hit;
}

void CVexaMenu::OnButtonUp() {
    if (!showing)
        return;
    bool inside = false;
    const ViewPoint at = CursorInView(&inside);
    if (captured != nullptr) {
        const CVexaButton* const button = captured;
        captured = nullptr;
        if (pointerHook)
            pointerHook({PointerPhase::kRelease, button, at});
        // The hook may have made the screen again: the buttons show what the cursor is over.
        if (showing) {
            CVexaButton* hit = HitTest(at.x, at.y);
            if (hit != hot)
                SetState(hot, kStateNormal);
            hot = hit;
            SetState(hit, kStateHover);
        }
        return;
    }
    if (!pressed)
        return;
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
    CVexaButton& level = *hot;
    hot = nullptr;
    ShowLevel(level);
    OnCursorMove();
    return true;
}

void CVexaMenu::ReturnToParent() {
    if (!showing || currentLevel == nullptr || currentLevel->parent == nullptr)
        return;
    hot = nullptr;
    ShowLevel(*currentLevel->parent);
    OnCursorMove();
}

bool CVexaMenu::RecomposeButton(const std::vector<size_t>& path, const CMenuItemData& item) {
    if (!showing || !root || path.empty())
        return false;
    CVexaButton* button = root.get();
    for (size_t position : path) {
        if (position >= button->children.size())
            return false;
        button = button->children[position].get();
    }
    CVexaButton& level = *button->parent;
    CVexaButton copy;
    copy.CopyFromItem(item);
    const bool sameLook = button->SameLook(copy);
    const bool sameTip = button->tipText == copy.tipText && button->tipSide == copy.tipSide;
    button->CopyFromItem(item);
    hitGridStale = true;
    if (!sameLook)
        button->sized = false;
    if (button->composed == nullptr) {
        // Made when its level is placed next, if it then lies in the view.
        level.placedWidth = level.placedHeight = 0;
        if (&level == currentLevel)
            PlaceLevel();
        return true;
    }
    if (!sameLook) {
        ComposeButtons(level, {button});
        return true;
    }
    if (!sameTip) {
        if (zkv3d::IScreenOverlayService* overlay = Overlay();
            overlay != nullptr && !button->composed->tipId.IsNull()) {
            overlay->RemoveElement(button->composed->tipId);
            button->composed->tipId = {};
        }
        MakeTip(*button);
        ShowState(*button);
    }
    const int32_t anchor = button->Anchor();
    for (ButtonImage& element : button->composed->images)
        element.record.anchor = anchor;
    if (viewWidth > 0 && viewHeight > 0)
        Place(*button, viewWidth, viewHeight);
    return true;
}

void CVexaMenu::SetPointerHook(PointerHook hook) {
    pointerHook = std::move(hook);
    captured = nullptr;
}

// --- keyboard -------------------------------------------------------------------------------

bool CVexaMenu::OnKey(zkv3d::Key key, uint32_t modifiers) {
    using zkv3d::Key;
    if (!showing || currentLevel == nullptr)
        return false;
    if (keyHook && keyHook(key, modifiers))
        return true;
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
    // The buttons that can be seen: shown, and with their pictures (in the view).
    std::vector<CVexaButton*> shown;
    for (const auto& child : currentLevel->children) {
        if (!child->hidden && child->composed != nullptr)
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
    keptLevels.clear();
    hitGrid.Build({}, 0, 0);
    hitGridStale = true;
    currentLevel = nullptr;
    hot = nullptr;
    pressedOn = nullptr;
    captured = nullptr;
    showing = false;
}

void CVexaMenu::Dismantle(std::unique_ptr<CVexaButton> button) {
    DropElements(*button);
    for (auto& child : button->children)
        Dismantle(std::move(child));
}

}  // namespace xui
