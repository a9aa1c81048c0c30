#include "onscreen/TipColors.h"

#include <cstdio>

#include "core/Settings.h"
#include "platform/Text.h"

namespace xui {
namespace {
TipColorValues tipColors;
}  // namespace

TipColorValues& TipColors() {
    return tipColors;
}

uint32_t ParseTipColor(std::string_view text) {
    // A fresh colour: bytes without a number stay 0 rather than keeping an older colour's bytes.
    uint32_t color = 0;
    int taken = 0;
    auto take = [&](std::string_view number) {
        if (taken < 4) {
            const auto byte = static_cast<uint32_t>(platform::ParseInt(number)) & 0xFFu;
            color |= byte << (8 * taken);
        }
        ++taken;
    };
    // The rest of the text is a view that moves forward, so a long value is read in one pass.
    std::string_view rest = platform::TrimView(text);
    // A "," counts only after at least one character; a leading "," ends the numbers.
    // Past the fourth number nothing more counts.
    for (size_t comma = rest.find(','); comma != std::string_view::npos && comma > 0 && taken < 4;
         comma = rest.find(',')) {
        take(rest.substr(0, comma));
        rest = platform::TrimView(rest.substr(comma + 1));
    }
    if (!rest.empty() && taken < 4)
        take(rest);
    return color;
}

std::string FormatTipColor(uint32_t color) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d,%d,%d,%d", static_cast<int>(color & 0xFF),
                  static_cast<int>((color >> 8) & 0xFF), static_cast<int>((color >> 16) & 0xFF),
                  static_cast<int>((color >> 24) & 0xFF));
    return buffer;
}

void LoadTipColors() {
    SetSettingsFile(kPluginSettingsFile);
    // The section is read once for both colours; a key that is missing is read (and so written
    // with its default) on its own.
    const SettingsSection section = ReadSettingSection(kTipColorSection);
    const auto read = [&](const char* key, const char* defaultText) {
        // The stored text is read where the section holds it: a value of megabytes is not
        // copied for the four numbers at its start.
        if (const std::string* stored = section.Value(key))
            return ParseTipColor(*stored);
        return ParseTipColor(ReadSetting(kTipColorSection, key, defaultText, true));
    };
    tipColors.text = read(kTipTextColorKey, kTipTextColorDefault);
    tipColors.background = read(kTipBackgroundColorKey, kTipBackgroundColorDefault);
}

void SaveTipColors() {
    SetSettingsFile(kPluginSettingsFile);
    WriteSetting(kTipColorSection, kTipTextColorKey, FormatTipColor(tipColors.text));
    WriteSetting(kTipColorSection, kTipBackgroundColorKey, FormatTipColor(tipColors.background));
}

}  // namespace xui
