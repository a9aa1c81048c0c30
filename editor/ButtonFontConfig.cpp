// The command "按钮字体配置(&F)...": the caption font of the composed buttons, chosen through the
// desktop's font chooser and stored in the settings.
#include "editor/ButtonFontConfig.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "core/FileFunctions.h"
#include "core/HostServices.h"
#include "core/Settings.h"
#include "editor/CDlgMenuEditor.h"
#include "onscreen/CVexaMenu.h"
#include "platform/Desktop.h"
#include "platform/FileErrors.h"

namespace xui::editor {
namespace {

constexpr int kRegularWeight = 400;
constexpr int kBoldWeight = 700;
constexpr uint32_t kOpaque = 0xFF000000;

// The first `count` characters of a UTF-8 text.
std::string FirstCharacters(std::string_view text, int count) {
    std::size_t end = 0;
    for (int taken = 0; end < text.size() && taken < count; ++taken) {
        ++end;
        // Continuation bytes belong to the character before them.
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            ++end;
    }
    return std::string(text.substr(0, end));
}

}  // namespace

platform::FontChoice ChooserFontOf(const ButtonFontSettings& settings) {
    platform::FontChoice font;
    font.face = FirstCharacters(settings.faceName, kMaxFaceNameCharacters);
    font.pixelSize = static_cast<int>(settings.size);
    const bool bold = settings.style == 1 || settings.style == 3;
    font.weight = bold ? kBoldWeight : kRegularWeight;
    font.italic = settings.style == 2 || settings.style == 3;
    font.underline = settings.underline;
    font.strikeout = settings.strikeout;
    font.color = kOpaque | (settings.captionColor & 0x00FFFFFF);
    return font;
}

void ApplyChosenFont(const platform::FontChoice& chosen, ButtonFontSettings* settings) {
    if (settings == nullptr)
        return;
    settings->faceName = chosen.face;
    // Only 700 itself counts as bold: a semibold (600) or extra bold (800) face stays regular.
    const bool bold = chosen.weight == kBoldWeight;
    settings->style = bold && chosen.italic ? 3 : bold ? 1 : chosen.italic ? 2 : 0;
    // The chooser offers point sizes: a height outside the range is brought to its nearer end.
    const int height = std::abs(chosen.pixelSize);
    settings->size = float(std::clamp(height, kMinButtonFontPixels, kMaxButtonFontPixels));
    settings->captionColor = kOpaque | (chosen.color & 0x00FFFFFF);
    settings->pressedCaptionColor = kOpaque | (~chosen.color & 0x00FFFFFF);
    settings->underline = chosen.underline;
    settings->strikeout = chosen.strikeout;
}

void CDlgMenuEditor::ChooseFontSettings() {
    CAutoWidthImage* composer = GetButtonComposer();
    platform::FontChoice font = ChooserFontOf(composer->FontSettings());
    if (!platform::Desktop().ChooseFont(Handle(), &font))
        return;
    ApplyChosenFont(font, &composer->FontSettings());
    // A font not stored shows now but is gone at the next start: said as every failed write is.
    if (!composer->SaveFontSettings()) {
        const std::string cause = platform::FileErrorText(composer->SaveFontError()) + " (" +
                                  FileName(kPluginSettingsFile) + ")";
        platform::Desktop().ShowMessage(Handle(), std::string("保存失败:") + cause,
                                        kApplicationTitle, platform::MessageButtons::kOk,
                                        platform::MessageIcon::kError,
                                        platform::MessageAnswer::kOk);
        Report(QStringLiteral("按钮字体未保存: ") + QString::fromStdString(cause));
    } else {
        Report(QStringLiteral("已保存按钮字体"));
    }
    // The default buttons on the 3D view (a preview, or the start-up menu) show the new font
    // at once.
    if (CVexaMenu* screen = GetOnScreenMenu(false, true))
        screen->RebuildScreen();
    // Built again at the top level: the layout mode shows the current item's level again.
    layout_->ShowCurrentLevel();
    // An automatic width shown in the panel is that of the caption in the new font.
    panel_->RefreshWidth();
}

}  // namespace xui::editor
