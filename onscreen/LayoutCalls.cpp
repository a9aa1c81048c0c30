// The calls a layout editor makes on the on-screen menu: one button made again from its item,
// a level opened by its path, and the hooks that hand it presses, drags and keys.
#include <cstddef>
#include <utility>

#include "composer/CAutoWidthImage.h"
#include "core/HostServices.h"
#include "onscreen/ButtonPath.h"
#include "onscreen/CVexaMenu.h"
#include "zkv3d/overlay.h"
#include "zkv3d/view.h"

namespace xui {

bool CVexaMenu::ViewSizeNow(int32_t* width, int32_t* height) {
    zkv3d::IViewService* view = HostRecord().view;
    if (view == nullptr)
        return false;
    int w = 0;
    int h = 0;
    view->ViewSize(&w, &h);
    *width = w;
    *height = h;
    return w > 0 && h > 0;
}

bool CVexaMenu::RecomposeButton(const std::vector<size_t>& path, const CMenuItemData& item) {
    if (!showing || !root || path.empty())
        return false;
    CVexaButton* button = ButtonAtPath(*root, path);
    if (button == nullptr)
        return false;
    CVexaButton copy;
    copy.CopyFromItem(item);
    const bool sameLook = button->SameLook(copy);
    const bool sameTip = button->tipText == copy.tipText && button->tipSide == copy.tipSide;
    button->CopyFromItem(item);
    zkv3d::IScreenOverlayService* overlay = HostRecord().overlay;
    if (overlay != nullptr && (!sameLook || !sameTip)) {
        const int32_t state = button->state;
        if (!sameLook) {
            for (ButtonImage& element : button->images) {
                if (!element.id.IsNull())
                    overlay->RemoveElement(element.id);
                element.id = {};
            }
            BuildElements(*button, item);
        }
        if (!button->tipId.IsNull())
            overlay->RemoveElement(button->tipId);
        button->tipId = {};
        MakeTip(*button);
        // The new elements are hidden: the button shows again as it was.
        SetHidden(*button, button->hidden);
        SetState(button, state);
    }
    int32_t width = 0;
    int32_t height = 0;
    if (ViewSizeNow(&width, &height))
        Place(*button, width, height);
    return true;
}

bool CVexaMenu::OpenLevel(const std::vector<size_t>& path) {
    if (!showing || !root || currentLevel == nullptr)
        return false;
    CVexaButton* level = ButtonAtPath(*root, path);
    if (level == nullptr || (level != root.get() && level->children.empty()))
        return false;
    if (level == currentLevel)
        return true;
    SetChildrenHidden(*currentLevel, true);
    SetChildrenHidden(*level, false);
    currentLevel = level;
    hot = nullptr;
    pressed = false;
    pressedOn = nullptr;
    captured = nullptr;
    return true;
}

namespace {

// True when `button` is `top` or lies below it.
bool Within(const CVexaButton* button, const CVexaButton& top) {
    for (; button != nullptr; button = button->parent) {
        if (button == &top)
            return true;
    }
    return false;
}

}  // namespace

bool CVexaMenu::InsertButton(const std::vector<size_t>& path, const CMenuItemData& item) {
    if (!showing || !root || path.empty())
        return false;
    const std::vector<size_t> parentPath(path.begin(), path.end() - 1);
    CVexaButton* parent = ButtonAtPath(*root, parentPath);
    const size_t row = path.back();
    if (parent == nullptr || row > parent->children.size())
        return false;
    auto record = std::make_unique<CVexaButton>();
    BuildTree(*record, item);
    record->parent = parent;
    BuildTips(*record);
    if (CAutoWidthImage* composer = GetButtonComposer(false, true))
        composer->ReleaseImages();
    int32_t width = 0;
    int32_t height = 0;
    if (ViewSizeNow(&width, &height))
        PlaceTree(*record, width, height);
    CVexaButton& added = *record;
    parent->children.insert(parent->children.begin() + static_cast<std::ptrdiff_t>(row),
                            std::move(record));
    if (parent == currentLevel)
        SetHidden(added, false);
    return true;
}

bool CVexaMenu::RemoveButton(const std::vector<size_t>& path) {
    if (!showing || !root || path.empty())
        return false;
    CVexaButton* button = ButtonAtPath(*root, path);
    if (button == nullptr)
        return false;
    CVexaButton& parent = *button->parent;
    // The level shown lies in what goes: the level the button was on shows instead.
    if (Within(currentLevel, *button)) {
        SetChildrenHidden(*currentLevel, true);
        currentLevel = &parent;
        SetChildrenHidden(parent, false);
    }
    if (Within(hot, *button))
        hot = nullptr;
    if (Within(pressedOn, *button)) {
        pressedOn = nullptr;
        pressed = false;
    }
    if (Within(captured, *button))
        captured = nullptr;
    auto slot = parent.children.begin() + static_cast<std::ptrdiff_t>(path.back());
    std::unique_ptr<CVexaButton> taken = std::move(*slot);
    parent.children.erase(slot);
    Dismantle(std::move(taken));
    return true;
}

bool CVexaMenu::MoveButton(const std::vector<size_t>& path, size_t toRow) {
    if (!showing || !root || path.empty())
        return false;
    CVexaButton* button = ButtonAtPath(*root, path);
    if (button == nullptr || toRow >= button->parent->children.size())
        return false;
    auto& siblings = button->parent->children;
    std::unique_ptr<CVexaButton> taken = std::move(siblings[path.back()]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(path.back()));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(toRow), std::move(taken));
    return true;
}

void CVexaMenu::SetPointerHook(PointerHook hook) {
    pointerHook = std::move(hook);
    captured = nullptr;
}

void CVexaMenu::SetKeyHook(KeyHook hook) {
    keyHook = std::move(hook);
}

}  // namespace xui
