#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "onscreen/ButtonPlacement.h"
#include "zkv3d/guid.h"
#include "zkv3d/overlay.h"

namespace xui {

class CMenuItemData;

// Button states of the on-screen menu; they index the three image elements.
enum : int32_t { kStateNormal = 0, kStateHover = 1, kStatePressed = 2 };

// One image element of a button: the record handed to the overlay and the element's identifier
// (null until the overlay created it).
struct ButtonImage {
    zkv3d::ImageElementRecord record;
    zkv3d::Guid id;

    // The image's size in view pixels: its pixels over its pixel ratio (a button composed for a
    // high-density view has more pixels than it covers view pixels).
    int32_t ViewWidth() const { return InViewPixels(record.width); }
    int32_t ViewHeight() const { return InViewPixels(record.height); }

private:
    int32_t InViewPixels(uint32_t pixels) const;
};

// One button of the on-screen menu, built from one menu item. Every field is a copy, so a
// button never refers to its item after building.
struct CVexaButton {
    // Records as they are before the item's fields are copied in.
    CVexaButton();
    CVexaButton(const CVexaButton&) = delete;
    CVexaButton& operator=(const CVexaButton&) = delete;

    std::string actionText;  // "type,parameter;" for each action of the item
    ButtonImage images[3];   // normal, hover, pressed
    ViewRect rect;           // where the normal image lies, in view pixels
    int32_t x = 10;          // the item's offsets
    int32_t y = 50;
    int32_t hAlign = 1;
    int32_t vAlign = 1;
    std::string tipText;
    int32_t tipSide = 1;  // 0 left, 1 right, 2 above, 3 below
    zkv3d::TextElementRecord tip;
    zkv3d::Guid tipId;
    bool hidden = true;
    int32_t state = kStateNormal;
    std::vector<std::unique_ptr<CVexaButton>> children;  // owned, in item order
    CVexaButton* parent = nullptr;

    // Copies the item's position, alignment, tooltip and action text, and sets the anchors of
    // the three images and of the tooltip from them. Makes no images and no elements.
    void CopyFromItem(const CMenuItemData& item);
};

// The action text of an item: for each action pair its type, ",", its parameter and ";".
std::string ActionTextOf(const CMenuItemData& item);

// A tooltip shows at most this many characters: more fit no screen at the tip's size, and the
// host lays out and draws all it is given (a tip of megabytes took a minute and gigabytes).
inline constexpr size_t kMaxTipCharacters = 2048;
// The tip text as the overlay gets it: the whole text, or its first kMaxTipCharacters
// characters (UTF-8, never part of one).
std::string ShownTipText(std::string_view text);

}  // namespace xui
