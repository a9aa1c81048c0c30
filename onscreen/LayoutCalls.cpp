// The calls a layout editor makes on the on-screen menu besides making one button again
// (RecomposeButton): buttons put in, taken out and moved one at a time, a level opened by its
// path, and the hook that hands it the keys.
#include <cstddef>
#include <utility>

#include "onscreen/ButtonPath.h"
#include "onscreen/CVexaMenu.h"

namespace xui {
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
    CVexaButton& added = *record;
    parent->children.insert(parent->children.begin() + static_cast<std::ptrdiff_t>(row),
                            std::move(record));
    hitGridStale = true;
    // Its level is placed again when shown next (now, when it is the one shown), which makes
    // the new button's elements if it lies in the view.
    parent->placedWidth = parent->placedHeight = 0;
    if (parent == currentLevel) {
        SetHidden(added, false);
        PlaceLevel();
    }
    return true;
}

bool CVexaMenu::RemoveButton(const std::vector<size_t>& path) {
    if (!showing || !root || path.empty())
        return false;
    CVexaButton* button = ButtonAtPath(*root, path);
    if (button == nullptr || button->parent == nullptr)
        return false;
    CVexaButton& parent = *button->parent;
    // Nothing may keep pointing into what goes.
    keptLevels.remove_if([&](const CVexaButton* level) { return Within(level, *button); });
    if (Within(hot, *button))
        hot = nullptr;
    if (Within(pressedOn, *button)) {
        pressedOn = nullptr;
        pressed = false;
    }
    if (Within(captured, *button))
        captured = nullptr;
    // The level shown lies in what goes: the level the button was on shows instead.
    if (Within(currentLevel, *button)) {
        currentLevel = nullptr;
        ShowLevel(parent);
    }
    auto slot = parent.children.begin() + static_cast<std::ptrdiff_t>(path.back());
    std::unique_ptr<CVexaButton> taken = std::move(*slot);
    parent.children.erase(slot);
    Dismantle(std::move(taken));
    hitGridStale = true;
    return true;
}

bool CVexaMenu::MoveButton(const std::vector<size_t>& path, size_t toRow) {
    if (!showing || !root || path.empty())
        return false;
    CVexaButton* button = ButtonAtPath(*root, path);
    if (button == nullptr || button->parent == nullptr || toRow >= button->parent->children.size())
        return false;
    CVexaButton& parent = *button->parent;
    auto& siblings = parent.children;
    std::unique_ptr<CVexaButton> taken = std::move(siblings[path.back()]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(path.back()));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(toRow), std::move(taken));
    hitGridStale = true;
    // Buttons are drawn in item order: the moved one is made again where it now belongs.
    DropElements(*button);
    parent.placedWidth = parent.placedHeight = 0;
    if (&parent == currentLevel)
        PlaceLevel();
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
    hot = nullptr;
    pressed = false;
    pressedOn = nullptr;
    captured = nullptr;
    ShowLevel(*level);
    return true;
}

void CVexaMenu::SetKeyHook(KeyHook hook) {
    keyHook = std::move(hook);
}

}  // namespace xui
