// The button font command: how the composer's font settings and the font chooser's record map
// onto each other, what the command stores, and the menu on the 3D view composed again.
#include <QAction>

#include <filesystem>

#include "core/Settings.h"
#include "editor/ButtonFontConfig.h"
#include "tests/editor/EditorFixture.h"

namespace xui::testing {
namespace {

using editor::ApplyChosenFont;
using editor::ChooserFontOf;
using platform::FontChoice;

// A field that a case leaves out keeps its type's default, and all seven fields are compared, so
// the defaults of the two structures have to map onto each other as well. The size loses its
// fraction, 16.9 giving 16, and the alpha 0x80 becomes 0xFF while the colour stays. Style 7 has
// the bits of bold and italic set and is still regular, so the value is judged as a whole. The
// face "字" plus 30 letters is 31 characters but 33 bytes in UTF-8.
TEST(ButtonFontMapping, TheChooserStartsFromTheSettings) {
    struct Case {
        const char* what;
        ButtonFontSettings settings;
        FontChoice expected;
    };
    const Case cases[] = {
        {"regular, the size truncated, the caption colour opaque",
         {.faceName = "幼圆", .style = 0, .size = 16.9f, .captionColor = 0x80FF8000},
         {.face = "幼圆", .pixelSize = 16, .weight = 400, .color = 0xFFFF8000}},
        {"bold", {.faceName = "宋体", .style = 1}, {.face = "宋体", .weight = 700}},
        {"italic",
         {.faceName = "宋体", .style = 2},
         {.face = "宋体", .weight = 400, .italic = true}},
        {"bold italic with both effects",
         {.faceName = "宋体", .style = 3, .underline = true, .strikeout = true},
         {.face = "宋体", .weight = 700, .italic = true, .underline = true, .strikeout = true}},
        {"a style outside 0 to 3 is regular",
         {.faceName = "宋体", .style = 7},
         {.face = "宋体", .weight = 400}},
        {"a face of more than 31 characters is cut there",
         {.faceName = std::string(40, 'a')},
         {.face = std::string(31, 'a')}},
        {"characters, not bytes, are counted",
         {.faceName = "字" + std::string(30, 'b') + "体字"},
         {.face = "字" + std::string(30, 'b')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fields are compared one by one, so a failure names the field that differs.
        const FontChoice font = ChooserFontOf(c.settings);
        EXPECT_EQ(font.face, c.expected.face);
        EXPECT_EQ(font.pixelSize, c.expected.pixelSize);
        EXPECT_EQ(font.weight, c.expected.weight);
        EXPECT_EQ(font.italic, c.expected.italic);
        EXPECT_EQ(font.underline, c.expected.underline);
        EXPECT_EQ(font.strikeout, c.expected.strikeout);
        EXPECT_EQ(font.color, c.expected.color);
    }
}

// The pressed caption is the chosen colour with each channel taken from 255: 0x20, 0x40 and 0x80
// give 0xDF, 0xBF and 0x7F. The size is the height without its sign, held between 8 and 72, so -30
// gives 30, 5 gives 8 and 96 gives 72. Style adds 1 for a weight of exactly 700 and 2 for italic.
// Cases that name no colour count on a chosen font being white by default.
TEST(ButtonFontMapping, AChosenFontGivesStyleSizeColoursAndEffects) {
    struct Case {
        const char* what;
        FontChoice chosen;
        int32_t style;
        float size;
        uint32_t caption;
        uint32_t pressed;
    };
    const Case cases[] = {
        {"pure white text: the pressed caption is black, both opaque",
         {.face = "黑体", .pixelSize = 20, .color = 0x00FFFFFF},
         0,
         20,
         0xFFFFFFFF,
         0xFF000000},
        {"each channel inverted on its own",
         {.face = "", .pixelSize = 16, .color = 0xFF204080},
         0,
         16,
         0xFF204080,
         0xFFDFBF7F},
        {"bold is weight 700 exactly",
         {.face = "", .pixelSize = 16, .weight = 700},
         1,
         16,
         0xFFFFFFFF,
         0xFF000000},
        {"bold italic",
         {.face = "", .pixelSize = 16, .weight = 700, .italic = true},
         3,
         16,
         0xFFFFFFFF,
         0xFF000000},
        {"a semibold italic face is italic only",
         {.face = "", .pixelSize = 16, .weight = 600, .italic = true},
         2,
         16,
         0xFFFFFFFF,
         0xFF000000},
        {"an extra bold face is regular",
         {.face = "", .pixelSize = 16, .weight = 800},
         0,
         16,
         0xFFFFFFFF,
         0xFF000000},
        {"below 8 pixels the size is 8",
         {.face = "", .pixelSize = 5},
         0,
         8,
         0xFFFFFFFF,
         0xFF000000},
        {"above 72 pixels the size is 72",
         {.face = "", .pixelSize = 96},
         0,
         72,
         0xFFFFFFFF,
         0xFF000000},
        {"a height given negative counts by its size",
         {.face = "", .pixelSize = -30},
         0,
         30,
         0xFFFFFFFF,
         0xFF000000},
        {"the ends of the range are kept",
         {.face = "", .pixelSize = 72},
         0,
         72,
         0xFFFFFFFF,
         0xFF000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The settings start with a face and an underline that no case chooses, so the checks show
        // that an empty face and a cleared effect are written too, not skipped as if nothing had
        // been chosen.
        ButtonFontSettings settings{.faceName = "old", .underline = true};
        ApplyChosenFont(c.chosen, &settings);
        EXPECT_EQ(settings.faceName, c.chosen.face);
        EXPECT_EQ(settings.style, c.style);
        EXPECT_EQ(settings.size, c.size);
        EXPECT_EQ(settings.captionColor, c.caption);
        EXPECT_EQ(settings.pressedCaptionColor, c.pressed);
        EXPECT_EQ(settings.underline, c.chosen.underline);
        EXPECT_EQ(settings.strikeout, c.chosen.strikeout);
    }
}

// Fixture for the command itself: it reads back the settings file, as raw bytes or key by key, and
// measures the composed menu through the width of a button.
class ButtonFontTest : public EditorTest {
protected:
    std::string SettingsBytes() const { return ReadText("Data/ZKV3DAppXUI.ini"); }
    std::string FontSetting(const char* key) const {
        // The plug-in's file is selected before reading, so the value does not depend on which
        // settings file was in use. A key that is absent comes back as "<missing>" and cannot pass
        // for an empty value.
        SetSettingsFile(kPluginSettingsFile);
        return ReadSetting(kButtonFontSection, key, "<missing>", false);
    }
    // The width of the normal image of the on-screen menu's first top-level button.
    uint32_t FirstButtonWidth() const {
        // Gives 0 when the menu has no root or no button, so a caller can tell that nothing was
        // composed before it compares widths.
        const CVexaButton* root = GetOnScreenMenu()->Root();
        return root != nullptr && !root->children.empty()
                   ? root->children[0]->composed->images[0].record.width
                   : 0;
    }
};

TEST_F(ButtonFontTest, CancellingTheChooserChangesNothingNotEvenTheSettingsFile) {
    Editor().show();
    // A copy, not a reference: comparing the composer's settings with a reference to themselves
    // would always succeed.
    const ButtonFontSettings before = GetButtonComposer()->FontSettings();
    const std::string bytes = SettingsBytes();
    // Two failed reads would compare as equal, so the file is first shown to have content.
    ASSERT_NE(bytes, "");
    // Equal bytes do not rule out that the file was written again with the same content; the time
    // of the last write is there to catch that.
    const auto written = std::filesystem::last_write_time(root_ / "Data/ZKV3DAppXUI.ini");
    // An empty choice stands for a cancelled chooser.
    desktop_.QueueFont(std::nullopt);
    Form().actionButtonFont->trigger();

    ASSERT_EQ(desktop_.Questions().size(), 1u);
    const ScriptedDesktop::Question& asked = desktop_.Questions().front();
    EXPECT_EQ(asked.kind, ScriptedDesktop::QuestionKind::kFont);
    EXPECT_EQ(asked.owner, Editor().Handle());
    ASSERT_TRUE(asked.font.has_value());
    EXPECT_EQ(asked.font->face, before.faceName);
    // The chooser gets whole pixels, so the stored size is truncated here just as the mapping does
    // it.
    EXPECT_EQ(asked.font->pixelSize, int(before.size));
    EXPECT_EQ(GetButtonComposer()->FontSettings(), before);
    EXPECT_EQ(SettingsBytes(), bytes);
    EXPECT_EQ(std::filesystem::last_write_time(root_ / "Data/ZKV3DAppXUI.ini"), written);
}

TEST_F(ButtonFontTest, AChosenFontIsStoredAndTheMenuOnTheViewIsComposedInIt) {
    CMenuData* menu = MakeMenu("预览", {"视点", "视点/东门"});
    ItemAt(menu, "视点")->picWidth = 0;  // as wide as its caption
    CVexaMenu* screen = GetOnScreenMenu();
    screen->ShowOnScreen(menu);
    // Measured in the old font and required to be above 0, so that the later comparison means a
    // wider button and not merely one that exists.
    const uint32_t narrow = FirstButtonWidth();
    ASSERT_GT(narrow, 0u);
    // The number of overlay elements before the change. The same number afterwards means that the
    // old buttons were taken away when the new ones were made.
    const std::size_t elements = host_.Overlay().Elements().size();

    // The editor's current item, "默认项目", as wide as its caption.
    Form().widthAuto->click();
    // The text is copied now because the field itself is expected to change once the font does.
    const std::string shownWidth = Form().picWidth->text().toStdString();

    desktop_.QueueFont(FontChoice{.face = "WenQuanYi Micro Hei",
                                  .pixelSize = 40,
                                  .weight = 700,
                                  .italic = true,
                                  .underline = true,
                                  .color = 0xFF0000FF});
    Form().actionButtonFont->trigger();

    // Bold and italic add up to style 3, and the pressed caption is the inverse of blue, which is
    // yellow.
    const ButtonFontSettings& font = GetButtonComposer()->FontSettings();
    EXPECT_EQ(font.faceName, "WenQuanYi Micro Hei");
    EXPECT_EQ(font.style, 3);
    EXPECT_EQ(font.size, 40.0f);
    EXPECT_EQ(font.captionColor, 0xFF0000FF);
    EXPECT_EQ(font.pressedCaptionColor, 0xFFFFFF00);
    // The colour is stored as a decimal number with blue in the high byte and red in the low one:
    // blue, 0x0000FF in the setting, becomes 0xFF0000, which is 16711680. The style is stored as a
    // word, not as its number.
    const std::pair<const char*, const char*> stored[] = {{"FontFamily", "WenQuanYi Micro Hei"},
                                                          {"FontStyle", "粗体斜体"},
                                                          {"FontSize", "40"},
                                                          {"FontColor", "16711680"},
                                                          {"UnderLine", "1"},
                                                          {"StrikeOut", "0"}};
    for (const auto& [key, value] : stored)
        EXPECT_EQ(FontSetting(key), value) << key;

    // The buttons on the view are made again, wider for the larger caption; none is left over.
    EXPECT_TRUE(screen->Showing());
    EXPECT_EQ(screen->Menu(), menu);
    EXPECT_GT(FirstButtonWidth(), narrow);
    EXPECT_EQ(host_.Overlay().Elements().size(), elements);
    // The panel shows the item's width in the new font.
    EXPECT_GT(std::stoi(Form().picWidth->text().toStdString()), std::stoi(shownWidth));
}

TEST_F(ButtonFontTest, AFontThatCannotBeStoredIsReportedAsAFailedSave) {
    // The editor is started while the settings file is still in order, so the failure below comes
    // from the font command and not from the start.
    Editor().show();
    // The settings file cannot be replaced: a folder stands where it goes.
    const std::filesystem::path file = root_ / "Data/ZKV3DAppXUI.ini";
    std::filesystem::remove(file);
    // The folder is given a subfolder because an empty one could simply be removed to make room
    // for the file.
    std::filesystem::create_directories(file / "占位");
    desktop_.ClearQuestions();
    desktop_.QueueFont(FontChoice{.face = "WenQuanYi Micro Hei", .pixelSize = 30});
    Form().actionButtonFont->trigger();
    ASSERT_FALSE(desktop_.Messages().empty());
    const auto told = desktop_.Messages().back();
    // rfind with position 0 looks at the start of the text alone, so this asks whether the message
    // begins with the prefix. The next check asks that a reason follows it.
    EXPECT_EQ(told.text.rfind("保存失败:", 0), 0u) << told.text;
    EXPECT_GT(told.text.size(), std::string("保存失败:").size());
    EXPECT_EQ(told.caption, "ZKV3DAppXUI");
    EXPECT_EQ(told.icon, platform::MessageIcon::kError);
    EXPECT_TRUE(Editor().StatusText().startsWith("按钮字体未保存"))
        << Editor().StatusText().toStdString();
    // The folder is not empty, so remove() would fail on it; remove_all takes the subfolder along
    // and clears the path before the fixture is taken down.
    std::filesystem::remove_all(file);
}

}  // namespace
}  // namespace xui::testing
