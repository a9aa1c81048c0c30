#include "onscreen/CVexaButton.h"

#include <cmath>

#include "menudata/CMenuItemData.h"

namespace xui {
namespace {
// The tooltip's character size in pixels.
constexpr double kTipTextSize = 20.0;
// Each image's height as a fraction of the view height until the view places it.
constexpr double kCreationRelativeHeight = 0.05;
}  // namespace

ButtonElements::ButtonElements() {
    for (ButtonImage& image : images) {
        image.record.relHeight = kCreationRelativeHeight;
        // The width follows the image's proportion (0.05 x width / height); before there is an
        // image its size is 0 x 0 and there is no proportion, so the width is 0.
        image.record.relWidth = 0.0;
        image.record.anchor = zkv3d::kAnchorCentre;
    }
    tip.size = kTipTextSize;
    tip.anchor = zkv3d::kAnchorCentre;
}

int32_t ButtonImage::InViewPixels(uint32_t pixels) const {
    const double ratio = record.pixelRatio;
    if (!std::isfinite(ratio) || ratio <= 1.0)
        return static_cast<int32_t>(pixels);
    // The composer makes each side a whole number of pixels closest to its size times the
    // ratio, so rounding gives the size back.
    return static_cast<int32_t>(std::lround(pixels / ratio));
}

void CVexaButton::CopyFromItem(const CMenuItemData& item) {
    x = item.x;
    y = item.y;
    hAlign = item.hAlign;
    vAlign = item.vAlign;
    tipText = ShownTipText(item.tipText);
    tipSide = item.tipPos;
    actionText = ActionTextOf(item);
    name = item.name;
    normalPic = item.normalPic;
    hoverPic = item.hoverPic;
    downPic = item.downPic;
    picWidth = item.picWidth;
}

bool CVexaButton::SameLook(const CVexaButton& other) const {
    return name == other.name && normalPic == other.normalPic && hoverPic == other.hoverPic &&
           downPic == other.downPic && picWidth == other.picWidth;
}

std::string ShownTipText(std::string_view text) {
    size_t characters = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        // Each character starts with a byte that is no continuation byte (10xxxxxx).
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80 &&
            ++characters > kMaxTipCharacters)
            return std::string(text.substr(0, at));
    }
    return std::string(text);
}

std::string ActionTextOf(const CMenuItemData& item) {
    std::string text;
    for (const ActionPair& action : item.actions) {
        text += action.type;
        text += ',';
        text += action.parameter;
        text += ';';
    }
    return text;
}

}  // namespace xui
