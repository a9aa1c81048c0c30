// The editor as the host reaches it: the plug-in initialised through its entry point over the
// fake host, then the commands and events that show, save, refresh and end the editor.
#include "actions/ActionHooks.h"
#include "core/Settings.h"
#include "platform/Guid.h"
#include "shell/Lifecycle.h"
#include "shell/Listener.h"
#include "tests/editor/EditorFixture.h"
#include "tests/shell/InitialisedPlugin.h"
#include "zkv3d/message_codes.h"

namespace xui::testing {
namespace {

namespace code = zkv3d::code;

// Gathers the editors from Qt's own list of top-level widgets, hidden ones included, and not from
// GetMenuEditor. A second window, or one left behind after teardown, shows up here even when
// GetMenuEditor knows nothing of it.
std::vector<editor::CDlgMenuEditor*> EditorWindows() {
    std::vector<editor::CDlgMenuEditor*> windows;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* editor = qobject_cast<editor::CDlgMenuEditor*>(window))
            windows.push_back(editor);
    }
    return windows;
}

class HooksTest : public InitialisedPlugin<EditorTest> {
protected:
    // Looks for the editor without making one. Tests rely on a null here meaning that no editor
    // exists yet, so a check must not go through a call that creates it.
    editor::CDlgMenuEditor* Peek() { return editor::GetMenuEditor(false, true); }
};

TEST_F(HooksTest, ZKMenuEditorTwiceShowsOneWindowMadeOnce) {
    EXPECT_EQ(Peek(), nullptr);
    ASSERT_TRUE(host_.RunCommand("ZKMenuEditor"));
    editor::CDlgMenuEditor* first = Peek();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    // Hidden between the two commands, so the visibility checked below comes from the second
    // command and not from the first.
    first->hide();
    ASSERT_TRUE(host_.RunCommand("ZKMenuEditor"));
    EXPECT_EQ(Peek(), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(EditorWindows(), std::vector<editor::CDlgMenuEditor*>{first});
    // The window the host's main window was at initialisation.
    EXPECT_EQ(HostMainWindow(), MainHandle());
}

TEST_F(HooksTest, ShowingAnExistingEditorClearsTheUnsavedPreviewOnlyWhenTheCommandAsks) {
    struct Case {
        const char* what;
        std::function<void()> show;
        bool unsavedAfter;
    };
    // The two command routes clear the flag and the event leaves it. The event must stay last: the
    // closing check after the loop needs the flag it leaves set.
    const Case cases[] = {
        {"command ZKMenuEditor", [&] { host_.RunCommand("ZKMenuEditor"); }, false},
        {"command text MenuEditor", [&] { host_.SendTextEvent(code::kCommandText, "MenuEditor"); },
         false},
        {"event 0x60000010", [&] { host_.SendEvent(code::kShowEditor); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a hidden editor with the flag set, whatever the case before it
        // left.
        Editor().hide();
        Editor().SetUnsavedPreview(true);
        c.show();
        EXPECT_TRUE(Editor().isVisible());
        EXPECT_EQ(Editor().UnsavedPreview(), c.unsavedAfter);
    }
    // The flag left set still asks at closing.
    Editor().close();
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Zorvik提示: 是否保存？"});
}

TEST_F(HooksTest, TeardownWithAnUnsavedPreviewEndsTheEditorWithoutAQuestion) {
    ASSERT_TRUE(host_.RunCommand("ZKMenuEditor"));
    Editor().SetUnsavedPreview(true);
    // The flag is set at this point, so an ordinary close would ask whether to save. Teardown has
    // to go past that question, destroy the window and release the menu library as well.
    ASSERT_TRUE(Request(zkv3d::kEntryTeardown, nullptr));
    EXPECT_EQ(Peek(), nullptr);
    EXPECT_TRUE(EditorWindows().empty());
    EXPECT_TRUE(desktop_.Questions().empty());
    EXPECT_EQ(GetMenuLibrary(false, true), nullptr);
}

// Sends the same event in three states: no editor, an editor whose menu was never previewed, and
// an editor after Preview(). Only the third may write the menu folder and the start-up settings.
TEST_F(HooksTest, TheSaveEventSavesOnlyAnUnsavedPreviewAndMakesNoEditor) {
    host_.SendEvent(code::kSaveEditorMenu);
    EXPECT_EQ(Peek(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(UiFolder() / "默认菜单"));

    // The menu the editor made up at its start, untouched, replaces no start-up menu.
    SetSettingsFile(kHostSettingsFile);
    // A start-up folder other than 默认菜单, so a save made by mistake would show as a changed
    // setting.
    WriteSetting("UI", "DefaultUIMenuFolder", "用户菜单");
    ASSERT_TRUE(host_.RunCommand("ZKMenuEditor"));
    host_.SendEvent(code::kSaveEditorMenu);
    EXPECT_FALSE(std::filesystem::exists(UiFolder() / "默认菜单"));
    // The settings file is chosen again before each read, so the result does not depend on which
    // file was current after the event.
    SetSettingsFile(kHostSettingsFile);
    EXPECT_EQ(ReadSetting("UI", "DefaultUIMenuFolder", "", false), "用户菜单");

    ASSERT_TRUE(Editor().Preview());
    // Drops whatever the preview reported, so the last check of this test counts only what the
    // save itself says.
    desktop_.ClearQuestions();
    host_.SendEvent(code::kSaveEditorMenu);
    EXPECT_TRUE(std::filesystem::exists(UiFolder() / "默认菜单" / "默认菜单.mnu"));
    SetSettingsFile(kHostSettingsFile);
    EXPECT_EQ(ReadSetting("UI", "ShowSysUI", "", false), "1");
    EXPECT_EQ(ReadSetting("UI", "DefaultUIMenuFolder", "", false), "默认菜单");
    // Saving leaves the flag that closing asks about, and says nothing.
    EXPECT_TRUE(Editor().UnsavedPreview());
    EXPECT_TRUE(desktop_.Questions().empty());
}

TEST_F(HooksTest, SceneStartOpensTheFirstMenuOnlyWhenTheEditorHasNone) {
    host_.SendEvent(code::kSceneStarted);
    EXPECT_EQ(Peek(), nullptr);

    // With an editor there are two cases: an open menu (second) survives the event, while an
    // editor holding no menu gets the library's first one.
    ASSERT_TRUE(host_.RunCommand("ZKMenuEditor"));
    CMenuData* first = GetMenuLibrary()->MenuAt(0);
    CMenuData* second = MakeMenu("第二", {"项"});
    Editor().OpenMenu(second);
    host_.SendEvent(code::kSceneStarted);
    EXPECT_EQ(Editor().CurrentMenu(), second);
    Editor().OpenMenu(nullptr);
    host_.SendEvent(code::kSceneStarted);
    EXPECT_EQ(Editor().CurrentMenu(), first);
    EXPECT_EQ(TreePaths(), std::vector<std::string>{"默认项目"});
}

TEST_F(HooksTest, AProjectLoadOpensTheLibrarysFirstMenu) {
    ASSERT_TRUE(host_.RunCommand("ZKMenuEditor"));
    CMenuData* first = GetMenuLibrary()->MenuAt(0);
    Editor().OpenMenu(MakeMenu("第二", {"项"}));
    // The record carries nothing but the id of the menu data kind. That is enough for the load
    // event to move the editor from the second menu back to the first, with no node selected.
    zkv3d::ProjectDataRecord stored;
    ASSERT_TRUE(platform::ParseGuid(kMenuDataKindText, &stored.id));
    host_.ProjectData().Store(stored);
    host_.SendEvent(code::kProjectLoad);
    EXPECT_EQ(Editor().CurrentMenu(), first);
    EXPECT_EQ(Tree().currentItem(), nullptr);

    // An empty library leaves the editor with no menu.
    Editor().OpenMenu(nullptr);
    GetMenuLibrary()->Clear();
    host_.SendEvent(code::kProjectLoad);
    EXPECT_EQ(Editor().CurrentMenu(), nullptr);
    EXPECT_TRUE(Form().menuName->isReadOnly());
}

TEST_F(HooksTest, TheEditorOwnsTheParameterDialogs) {
    EXPECT_EQ(Peek(), nullptr);
    // Asking for the owner makes the editor: Peek() is null before this call and not after it. A
    // second call returns the same handle.
    const zkv3d::WindowHandle owner = ActionEditorOwner();
    ASSERT_NE(Peek(), nullptr);
    EXPECT_EQ(owner, Peek()->Handle());
    EXPECT_EQ(ActionEditorOwner(), owner);
    EXPECT_EQ(RegisteredActionHooks().parameterDialog, &editor::EditActionParameter);
}

TEST_F(HooksTest, AMenuTheLibraryDestroysIsLetGoByTheEditorAndTheScreen) {
    ASSERT_TRUE(host_.RunCommand("ZKMenuEditor"));
    CMenuData* shown = Editor().CurrentMenu();
    // The same menu is now held by both the editor and the on-screen menu, so its removal has to
    // reach both. Neither may keep a pointer to the destroyed menu.
    GetOnScreenMenu()->ShowOnScreen(shown);
    ASSERT_TRUE(GetMenuLibrary()->RemoveMenu(shown->Name()));
    EXPECT_EQ(Editor().CurrentMenu(), nullptr);
    EXPECT_EQ(Tree().topLevelItemCount(), 0);
    EXPECT_EQ(Form().menuName->text(), "");
    EXPECT_TRUE(Form().menuName->isReadOnly());
    EXPECT_FALSE(Form().itemName->isEnabled());
    EXPECT_EQ(GetOnScreenMenu()->Menu(), nullptr);
    // Another menu going changes nothing in the editor.
    CMenuData* other = MakeMenu("其他", {"项"});
    Editor().OpenMenu(other);
    MakeMenu("第三", {});
    ASSERT_TRUE(GetMenuLibrary()->RemoveMenu("第三"));
    EXPECT_EQ(Editor().CurrentMenu(), other);
}

}  // namespace
}  // namespace xui::testing
