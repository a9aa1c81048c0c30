#pragma once
#include "composer/CAutoWidthImage.h"
#include "platform/Desktop.h"

// How the caption font of the composed buttons and the font chooser's record map onto each other
// for the command "按钮字体配置(&F)...". No Qt here: the chooser is the desktop's.
namespace xui::editor {

// The sizes the chooser's font is held to, in pixels.
inline constexpr int kMinButtonFontPixels = 8;
inline constexpr int kMaxButtonFontPixels = 72;
// The longest face name the chooser is given, in characters.
inline constexpr int kMaxFaceNameCharacters = 31;

// The font the chooser starts from: the settings' face (at most kMaxFaceNameCharacters), their
// size truncated to whole pixels, weight 700 for the bold styles and 400 otherwise, italic for
// the italic styles, the effects, and the caption colour fully opaque.
platform::FontChoice ChooserFontOf(const ButtonFontSettings& settings);

// The settings a chosen font gives: its face; style bold when the weight is exactly 700, italic,
// both or regular; its pixel height held to 8..72; the caption colour opaque and the pressed
// caption colour its inverse (each of red, green and blue 255 minus the chosen one); the effects.
void ApplyChosenFont(const platform::FontChoice& chosen, ButtonFontSettings* settings);

}  // namespace xui::editor
