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

// The overlay elements of a button whose pixels were made: its three images and its tooltip.
// A button gets them when it is shown in the view, and loses them when its level is no longer
// kept (CVexaMenu), so a menu costs pixels only for what can be seen.
struct ButtonElements {
    // Records as they are before the button's fields are copied in.
    ButtonElements();

    ButtonImage images[3];  // normal, hover, pressed
    zkv3d::TextElementRecord tip;
    zkv3d::Guid tipId;
    // When the images were made, among every button of the menu: the overlay draws the images
    // made later above those made earlier.
    uint64_t stackRank = 0;
    // The picture files these images show, each one use of the composer's budget of the shown
    // pictures (LoadShownPicture) until the elements are dropped.
    std::vector<std::string> shownPictures;
};

// One button of the on-screen menu, built from one menu item. Every field is a copy, so a
// button never refers to its item after building; what it shows is made from these copies
// when its level is shown.
struct CVexaButton {
    CVexaButton() = default;
    CVexaButton(const CVexaButton&) = delete;
    CVexaButton& operator=(const CVexaButton&) = delete;

    std::string actionText;  // "type,parameter;" for each action of the item
    // What the pictures are made from: the item's name, picture files and picture width.
    std::string name;
    std::string normalPic;
    std::string hoverPic;
    std::string downPic;
    int32_t picWidth = 0;
    ViewRect rect;   // where the normal image lies, in view pixels (once its size is known)
    int32_t x = 10;  // the item's offsets
    int32_t y = 50;
    int32_t hAlign = 1;
    int32_t vAlign = 1;
    std::string tipText;
    int32_t tipSide = 1;  // 0 left, 1 right, 2 above, 3 below
    // The normal image's size in view pixels, once `sized` (measured or made).
    bool sized = false;
    int32_t width = 0;
    int32_t height = 0;
    // The elements, while the button has pixels; null otherwise.
    std::unique_ptr<ButtonElements> composed;
    bool hidden = true;
    int32_t state = kStateNormal;
    std::vector<std::unique_ptr<CVexaButton>> children;  // owned, in item order
    CVexaButton* parent = nullptr;
    // As a level: the view size its buttons were last placed at; 0 x 0 while they have to be
    // placed (and the ones in view given their elements) when it is shown.
    int32_t placedWidth = 0;
    int32_t placedHeight = 0;

    // Copies the item's position, alignment, tooltip, action text and what its pictures are
    // made from. Makes no images and no elements.
    void CopyFromItem(const CMenuItemData& item);
    // The anchor mode of the button's alignment (AnchorOfAlignment).
    int32_t Anchor() const { return AnchorOfAlignment(hAlign, vAlign); }
    // True when the pictures are made from other fields than before the item was copied in.
    bool SameLook(const CVexaButton& other) const;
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
