// A host that runs only a Qt GUI application (no widgets): there is no editor, and every road
// to it answers without making a window.
#include <QApplication>

#include "actions/ActionHooks.h"
#include "editor/CDlgMenuEditor.h"
#include "editor/MenuEditor.h"
#include "platform/QtDesktop.h"
#include "shell/Lifecycle.h"
#include "tests/onscreen/OnScreenFixture.h"
#include "zkv3d/message_codes.h"

namespace xui::testing {
namespace {

TEST_F(OnScreenTest, WithoutQtWidgetsTheEditorIsRefusedAndEveryRoadToItAnswers) {
    ASSERT_FALSE(platform::QtWidgetsAvailable());
    CZK3DViewCommandManager::GetInstance()->Clear();
    zkv3d::HostServiceRecord record = host_.Record();
    zkv3d::EntryRequest initialise{zkv3d::kEntryInitialise, &record};
    ASSERT_TRUE(HandleEntryRequest(&initialise));
    EXPECT_TRUE(host_.RunCommand("ZKMenuEditor"));
    host_.SendEvent(zkv3d::code::kShowEditor);
    host_.SendTextEvent(zkv3d::code::kCommandText, "MenuEditor");
    host_.SendEvent(zkv3d::code::kSaveEditorMenu);
    EXPECT_EQ(editor::GetMenuEditor(), nullptr);
    EXPECT_EQ(editor::GetMenuEditor(false, true), nullptr);
    EXPECT_EQ(ActionEditorOwner(), nullptr);
    EXPECT_EQ(editor::EditorOwnerWindow(), nullptr);
    zkv3d::EntryRequest teardown{zkv3d::kEntryTeardown, nullptr};
    EXPECT_TRUE(HandleEntryRequest(&teardown));
    CZK3DViewCommandManager::GetInstance()->Clear();
}

}  // namespace
}  // namespace xui::testing
