#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The two tooltip colours of the on-screen menu, kept process-wide and stored in
// "..\Data\ZKV3DAppXUI.ini", section "TextTipColorCfg", as up to four decimal numbers
// "r,g,b,a": the first number is the colour's lowest byte, so the bytes lie in memory in the
// order written.
namespace xui {

inline constexpr const char* kTipColorSection = "TextTipColorCfg";
inline constexpr const char* kTipTextColorKey = "TextColor";
inline constexpr const char* kTipBackgroundColorKey = "BackgroundColor";
inline constexpr const char* kTipTextColorDefault = "255,255,255,255";
inline constexpr const char* kTipBackgroundColorDefault = "0,0,0,0";

// The colours in use; both 0 until LoadTipColors reads them.
struct TipColorValues {
    uint32_t text = 0;        // copied into each tooltip when its button is built
    uint32_t background = 0;  // handed to the overlay with every tooltip creation and placement
};
TipColorValues& TipColors();

// The colour of a settings text: the text is trimmed, each number (C's atoi) keeps its low
// 8 bits, only the first four count, and bytes that get no number are 0.
uint32_t ParseTipColor(std::string_view text);
// "%d,%d,%d,%d" of the colour's bytes from the lowest up.
std::string FormatTipColor(uint32_t color);

// Reads both colours (a missing key is written with its default).
void LoadTipColors();
// Writes both colours.
void SaveTipColors();

}  // namespace xui
