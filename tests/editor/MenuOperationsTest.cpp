// The commands of "文件(&F)" and "工具(&T)" and the button "应用菜单到屏幕": what each does to the
// library, the tree, the menu on the 3D view (the test host's overlay), the menu folder on disk
// and the settings file; every message of their failures; and where the history starts afresh.
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "core/Settings.h"
#include "editor/CDlgChooseMenu.h"
#include "editor/MenuTree.h"
#include "menudata/MenuFile.h"
#include "platform/FileCalls.h"
#include "platform/WidgetHandle.h"
#include "tests/editor/DescribeEditor.h"
#include "tests/editor/EditorFixture.h"

namespace xui::testing {
namespace {

using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageIcon;

namespace fs = std::filesystem;

// The choose-menu dialog answered as a person does: shown, `row` (from 0) picked, or -1 for none,
// then confirmed; or cancelled.
ScriptedDesktop::ModalAnswer ChooseRow(int row, bool confirm = true,
                                       std::string* caption = nullptr) {
    // The answer runs later, when the command opens its dialog, so `row` and `confirm` are copied
    // into it. The string behind `caption` stays the caller's and must still exist at that moment.
    return [row, confirm, caption](zkv3d::WindowHandle handle) {
        auto* dialog = qobject_cast<CDlgChooseMenu*>(platform::WidgetOf(handle));
        // A window of another kind is answered with 0, which is QDialog::Rejected, so the command
        // sees it as cancelled.
        if (dialog == nullptr)
            return 0;
        dialog->show();
        auto* list = dialog->findChild<QListWidget*>("menuList");
        // Read before the click, so it is the button's text while the dialog is still waiting for
        // an answer.
        if (caption != nullptr)
            *caption = dialog->findChild<QPushButton*>("confirmButton")->text().toStdString();
        // clearSelection() drops the selection but leaves the list's current row where it was.
        // Confirming with -1 therefore tests that the dialog goes by the selection and not by the
        // current row.
        if (row < 0)
            list->clearSelection();
        else
            list->setCurrentRow(row);
        QTest::mouseClick(
            dialog->findChild<QPushButton*>(confirm ? "confirmButton" : "cancelButton"),
            Qt::LeftButton);
        dialog->hide();
        return dialog->result();
    };
}

class MenuOperationsTest : public EditorTest {
protected:
    // Leaves "演示" open with its first top-level item "甲" selected, so text typed into the panel's
    // item fields in a test belongs to "甲" unless the test selects something else.
    void SetUp() override {
        EditorTest::SetUp();
        menu_ = MakeMenu("演示", {"甲", "甲/甲一", "乙"});
        // The two top-level offsets differ, so ScreenButtons() shows which button is which and in
        // what order: {11, 22} is the untouched menu.
        ItemAt(menu_, "甲")->x = 11;
        ItemAt(menu_, "乙")->x = 22;
        Editor().OpenMenu(menu_);
        Editor().show();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // panel that belongs to no item.
        ASSERT_TRUE(Editor().SelectNode(Tree().topLevelItem(0)));
        // Many tests compare the whole list of messages, so whatever was asked during the set-up
        // must be gone first.
        desktop_.ClearQuestions();
    }
    CMenuItemData* Current() { return Editor().FindCurrentItem(); }
    // The offsets of the buttons the screen shows on its top level, in order; empty when it
    // shows nothing.
    std::vector<int> ScreenButtons() {
        std::vector<int> xs;
        const CVexaMenu* screen = GetOnScreenMenu(false, true);
        if (screen == nullptr || !screen->Showing() || screen->Root() == nullptr)
            return xs;
        // Looks at the children of the root alone: "甲/甲一" lies one level down and does not appear
        // in the result.
        for (const auto& button : screen->Root()->children)
            xs.push_back(button->x);
        return xs;
    }
    std::string StartupSetting() {
        // The settings file is chosen by a call of its own, so it is named again before each read
        // instead of relying on what ran earlier.
        SetSettingsFile(kHostSettingsFile);
        return ReadSetting("UI", "DefaultUIMenuFolder", "<none>", false);
    }
    // A menu lives in a folder of its own name: "演示" is UiFolder()/演示/演示.mnu. Both the folder and
    // the file must carry the name for this to be true.
    bool Saved(const std::string& name) { return fs::exists(UiFolder() / name / (name + ".mnu")); }
    // A menu file of a menu with these items, written into a folder of the root; its path.
    std::string WriteMenuFile(const std::string& name, const std::vector<std::string>& paths,
                              const std::string& fileName = "") {
        // Made apart from the library, which may hold a menu of that name.
        CMenuDataListCtrl apart;
        // `made` is used only while `apart` exists; what leaves the function is a path string,
        // never a pointer into this local library.
        CMenuData* made = apart.CreateMenu(name);
        for (const std::string& path : paths) {
            // Splits at the last slash: "零/零一" gives the parent path "零" and the name "零一", while
            // "壹" has no slash and goes below the root.
            const std::size_t cut = path.rfind('/');
            // The parent is looked up among the items made so far, so a path must come after its
            // parent's in `paths`.
            CMenuItemData* parent =
                cut == std::string::npos ? made->root.get() : ItemAt(made, path.substr(0, cut));
            auto item = std::make_unique<CMenuItemData>();
            item->name = cut == std::string::npos ? path : path.substr(cut + 1);
            parent->AddChild(std::move(item));
        }
        const fs::path folder = root_ / "外部";
        fs::create_directories(folder);
        // The import test writes "外来" twice with different items, so a folder left by an earlier
        // call must not make this save fail.
        EXPECT_TRUE(SaveToFolder(*made, folder.string(), true));
        const fs::path file = folder / name / (name + ".mnu");
        if (fileName.empty())
            return file.string();
        // The copy has a file name that differs from the menu's own. This is how titles such as
        // ".." and "CON" reach the import, although the menu itself is saved under an ordinary
        // name.
        fs::copy_file(file, folder / fileName, fs::copy_options::overwrite_existing);
        return (folder / fileName).string();
    }
    // The count includes undone steps that can still be redone, so 0 means that the history is
    // empty and not merely wound back.
    int Steps() { return Editor().Document().Stack().count(); }

    // Not owned here: the library holds the menu. Once a test has deleted "演示" this pointer must
    // not be followed again.
    CMenuData* menu_ = nullptr;
};

// --- the menu on the 3D view ----------------------------------------------------------------

TEST_F(MenuOperationsTest, PreviewShowsTheMenuItselfAndAMenuWithoutItemsClearsTheScreen) {
    // Typed but not yet applied: the preview has to take the pending text over into the item
    // before it draws, which turns {11, 22} into {15, 22}.
    Form().offsetX->setText("15");
    Form().actionPreview->trigger();
    EXPECT_EQ(ScreenButtons(), (std::vector<int>{15, 22}));
    // The screen refers to the library's menu itself, and its file name is empty because the menu
    // came from memory and not from a .mnu file.
    EXPECT_EQ(GetOnScreenMenu()->Menu(), menu_);
    EXPECT_EQ(GetOnScreenMenu()->MenuFile(), "");
    EXPECT_FALSE(host_.Overlay().ElementsOf(kOnScreenGroup).empty());
    EXPECT_TRUE(Editor().Previewed());
    EXPECT_TRUE(Editor().UnsavedPreview());
    // Nothing reaches disk.
    EXPECT_FALSE(Saved("演示"));

    // A check that refuses leaves the screen as it was.
    Form().itemName->setText("乙");
    // "乙" is already the name of a sibling, so the check fails and the command stops before it
    // touches the screen.
    Form().actionPreview->trigger();
    EXPECT_EQ(MessageTexts(),
              std::vector<std::string>{"ZKV3DAppXUI: 名称\"乙\"已经存在,请更改名称!"});
    EXPECT_EQ(ScreenButtons(), (std::vector<int>{15, 22}));
    Form().itemName->setText("甲");

    // Both flags are still set from the first preview. They are cleared by hand so that the false
    // values at the end show that previewing an empty menu sets neither.
    Editor().SetPreviewed(false);
    Editor().SetUnsavedPreview(false);
    Editor().OpenMenu(MakeMenu("空", {}));
    Form().actionPreview->trigger();
    EXPECT_TRUE(ScreenButtons().empty());
    EXPECT_TRUE(host_.Overlay().ElementsOf(kOnScreenGroup).empty());
    EXPECT_FALSE(Editor().Previewed());
    EXPECT_FALSE(Editor().UnsavedPreview());
}

TEST_F(MenuOperationsTest, TheApplyButtonPreviewsAndShowsTheFreshWidth) {
    Form().widthAuto->click();
    // The 1 is a width the button does not have. The field must afterwards show what ButtonSize()
    // reports for the item, formatted by the same SizeShown() that the panel's text is compared
    // with.
    Form().picWidth->setText("1");
    QTest::mouseClick(Form().applyToScreen, Qt::LeftButton);
    EXPECT_EQ(ScreenButtons(), (std::vector<int>{11, 22}));
    int32_t width = 0;
    int32_t height = 0;
    ItemAt(menu_, "甲")->ButtonSize(&width, &height);
    EXPECT_EQ(Form().picWidth->text().toStdString(), editor::SizeShown(width));
}

TEST_F(MenuOperationsTest, UndoAfterAPreviewChangesTheMenuButNotTheScreenUntilTheNextPreview) {
    Form().offsetX->setText("15");
    Form().actionPreview->trigger();
    ASSERT_EQ(ScreenButtons(), (std::vector<int>{15, 22}));
    // The preview turned the typed 15 into a step of the history, so undo has something to take
    // back and the item returns to 11.
    Form().actionUndo->trigger();
    EXPECT_EQ(ItemAt(menu_, "甲")->x, 11);
    EXPECT_EQ(Form().offsetX->text(), "11");
    // Still 15 although the item is at 11: the buttons are a copy taken at the preview, even
    // though Menu() points to the very menu being edited.
    EXPECT_EQ(ScreenButtons(), (std::vector<int>{15, 22}));
    // With no pending edit this preview must add no step. A new step would discard the undone one,
    // and the redo below could not bring 15 back.
    Form().actionPreview->trigger();
    EXPECT_EQ(ScreenButtons(), (std::vector<int>{11, 22}));
    Form().actionRedo->trigger();
    EXPECT_EQ(ScreenButtons(), (std::vector<int>{11, 22}));
    EXPECT_EQ(ItemAt(menu_, "甲")->x, 15);
}

TEST_F(MenuOperationsTest, RestoreDefaultPutsBackTheStartupMenuOrClearsTheScreen) {
    // The editor made while the screen showed a menu file.
    editor::DestroyEditor();
    const std::string file = WriteMenuFile("起始", {"一", "二"});
    ASSERT_TRUE(GetOnScreenMenu()->LoadStartupMenu(file));
    // The first use of the editor after it was destroyed. It has to come after LoadStartupMenu(),
    // because the editor notes the menu file on screen when it is made.
    ASSERT_EQ(Editor().OnScreenMenuFile(), file);
    EXPECT_EQ(Editor().CurrentMenu()->Name(), "起始");
    EXPECT_FALSE(Form().actionRestoreDefault->isEnabled() && Editor().Previewed());

    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::size_t buttons;  // on screen afterwards
    };
    // The order matters: the second case deletes the file that the first one needs to read again.
    const Case cases[] = {
        {"the file is read again", [] {}, 2},
        {"the file can no longer be read", [&] { fs::remove(file); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each pass starts from a preview of "演示", which also has two buttons. The check on Menu()
        // below is what tells it from the start-up menu, since the count alone cannot.
        Editor().OpenMenu(menu_);
        Form().actionPreview->trigger();
        ASSERT_EQ(ScreenButtons().size(), 2u);
        ASSERT_EQ(GetOnScreenMenu()->Menu(), menu_);
        c.arrange();
        Form().actionRestoreDefault->trigger();
        EXPECT_EQ(ScreenButtons().size(), c.buttons);
        if (c.buttons > 0) {
            EXPECT_EQ(GetOnScreenMenu()->MenuFile(), file);
        }
        // Restoring ends the preview but not the state of being unsaved, so the two flags part
        // here: Previewed() is false while UnsavedPreview() stays true.
        EXPECT_FALSE(Editor().Previewed());
        EXPECT_TRUE(Editor().UnsavedPreview());
        // Only while previewed.
        GetOnScreenMenu()->ShowOnScreen(menu_);
        // ShowOnScreen() was called past the editor, so Previewed() is still false and the command
        // must leave the screen alone.
        Form().actionRestoreDefault->trigger();
        EXPECT_EQ(GetOnScreenMenu()->Menu(), menu_);
    }
}

TEST_F(MenuOperationsTest, RestoreDefaultWithNoMenuOnScreenAtTheStartClearsTheScreen) {
    // The editor of the fixture started with nothing on screen, so it has no file to go back to
    // and restoring can only clear.
    ASSERT_EQ(Editor().OnScreenMenuFile(), "");
    Form().actionPreview->trigger();
    ASSERT_FALSE(ScreenButtons().empty());
    Form().actionRestoreDefault->trigger();
    EXPECT_TRUE(ScreenButtons().empty());
    EXPECT_TRUE(host_.Overlay().ElementsOf(kOnScreenGroup).empty());
    EXPECT_FALSE(Editor().Previewed());
}

TEST_F(MenuOperationsTest, ClearScreenRemovesTheButtonsAndKeepsTheFlags) {
    Form().actionPreview->trigger();
    Form().actionClearScreen->trigger();
    EXPECT_TRUE(ScreenButtons().empty());
    EXPECT_TRUE(host_.Overlay().ElementsOf(kOnScreenGroup).empty());
    // Clearing differs from restoring the default: Previewed() stays true although no button is
    // left, so the flag must not be read as "something is on screen".
    EXPECT_TRUE(Editor().Previewed());
    EXPECT_TRUE(Editor().UnsavedPreview());
}

// --- writing ---------------------------------------------------------------------------------

TEST_F(MenuOperationsTest, SaveWritesTheStartupMenuOnlyAfterAPreview) {
    // Without a preview the menu is written where it lives, and the start-up menu stays.
    Form().itemName->setText("JiaRenamed");
    EXPECT_EQ(Editor().windowTitle(), "屏幕菜单编辑器");
    // The name typed above has not been applied yet. The save must do that first, or the file
    // would still hold the old name.
    Form().actionSave->trigger();
    EXPECT_TRUE(Saved("演示"));
    EXPECT_NE(ReadText(fs::path("Data/PublishData/UI/演示/演示.mnu")).find("JiaRenamed"),
              std::string::npos);
    EXPECT_EQ(StartupSetting(), "<none>");
    EXPECT_EQ(Editor().StatusText(), "已保存 演示");
    EXPECT_TRUE(Editor().Document().IsClean());
    EXPECT_TRUE(desktop_.Questions().empty());

    Form().actionPreview->trigger();
    // Edited after the preview: the menu is saved as it is now.
    Form().offsetX->setText("31");
    // The preview before it makes this save different from the first: it also makes "演示" the
    // start-up menu and says so in the status text.
    Form().actionSave->trigger();
    EXPECT_TRUE(Saved("演示"));
    EXPECT_EQ(StartupSetting(), "演示");
    EXPECT_EQ(Editor().StatusText(), "已保存 演示,已设为启动菜单");
    SetSettingsFile(kHostSettingsFile);
    EXPECT_EQ(ReadSetting("UI", "ShowSysUI", "", false), "1");
    EXPECT_FALSE(Editor().UnsavedPreview());
    EXPECT_NE(ReadText(fs::path("Data/PublishData/UI/演示/演示.mnu")).find("31"),
              std::string::npos);
    EXPECT_TRUE(desktop_.Questions().empty());
    // What is on disk is where the history starts.
    EXPECT_EQ(Steps(), 0);
}

TEST_F(MenuOperationsTest, AFailedSaveTheUserStartedIsToldAndStaysUnsaved) {
    struct Case {
        const char* what;
        std::function<void()> save;
    };
    const Case cases[] = {
        {"保存(&S)", [&] { Form().actionSave->trigger(); }},
        {"是 when closing",
         [&] {
             // The answer is queued before close(), which asks its question while it runs. The
             // window is shown again so that the rest of the test has it open.
             desktop_.QueueMessageAnswer(MessageAnswer::kYes);
             Editor().close();
             Editor().show();
         }},
    };
    // The name of each menu ends in `what`, so the two passes work on two different menus.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Previewed, then every item deleted: a menu without items cannot be written.
        Editor().OpenMenu(MakeMenu(std::string("将清空") + c.what, {"一"}));
        // The preview has to come before the deletion: previewing a menu that is already empty
        // sets no flag, and nothing would then be unsaved.
        Form().actionPreview->trigger();
        ASSERT_TRUE(Editor().SelectNode(Tree().topLevelItem(0)));
        Form().actionDeleteItem->trigger();
        desktop_.ClearQuestions();
        c.save();
        // The last message is compared because closing asks its own question first; the failure
        // follows the answer.
        EXPECT_EQ(MessageTexts().back(), "ZKV3DAppXUI: 保存失败:数据为空");
        EXPECT_EQ(desktop_.Messages().back().icon, MessageIcon::kError);
        EXPECT_TRUE(Editor().UnsavedPreview());
        EXPECT_EQ(StartupSetting(), "<none>");
    }
    // The host's save event says nothing when it fails.
    desktop_.ClearQuestions();
    // The menu is still empty, so this save fails as well. The difference is that nobody started
    // it from the window, and the flag alone shows that it did not succeed.
    editor::SaveEditorMenu();
    EXPECT_TRUE(desktop_.Questions().empty());
    EXPECT_TRUE(Editor().UnsavedPreview());
}

// A menu folder that takes no new entry (a read-only Data folder): the save names the cause, as
// a full disk does, and the preview stays unsaved.
TEST_F(MenuOperationsTest, ASaveIntoAReadOnlyFolderNamesTheCause) {
    struct Case {
        int error;
        const char* text;
    } cases[] = {
        {EACCES, "ZKV3DAppXUI: 保存失败:无法创建文件. (permission denied)"},
        {EROFS, "ZKV3DAppXUI: 保存失败:无法创建文件. (the file system is read-only)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Previewed anew in each pass, so that UnsavedPreview() is true when the save starts and
        // its staying true means something.
        Form().actionPreview->trigger();
        desktop_.ClearQuestions();
        platform::testing::FileCallFaults faults;
        faults.noNewFiles = true;
        // The error number decides the text in brackets: EACCES gives "permission denied", EROFS
        // "the file system is read-only".
        faults.newFileError = c.error;
        platform::testing::SetFileCallFaults(faults);
        Form().actionSave->trigger();
        // Lifted right after the save and before any ASSERT, which would leave the test at once
        // and keep file creation failing for whatever runs next.
        platform::testing::ClearFileCallFaults();
        // back() on an empty list is undefined, so a save that says nothing has to end the test
        // here.
        ASSERT_FALSE(MessageTexts().empty());
        EXPECT_EQ(MessageTexts().back(), c.text);
        EXPECT_TRUE(Editor().UnsavedPreview());
        EXPECT_EQ(StartupSetting(), "<none>");
    }
}

TEST_F(MenuOperationsTest, ClosingWithYesWhileACheckRefusesKeepsTheWindowOpen) {
    Form().actionPreview->trigger();
    Form().itemName->setText("乙");
    // The panel's edit is checked before anything is asked: refused, the window stays.
    EXPECT_FALSE(Editor().close());
    EXPECT_TRUE(Editor().isVisible());
    EXPECT_EQ(MessageTexts(),
              (std::vector<std::string>{"ZKV3DAppXUI: 名称\"乙\"已经存在,请更改名称!"}));
    EXPECT_TRUE(Editor().UnsavedPreview());
    EXPECT_FALSE(Saved("演示"));
    // Put right, the close asks about the changed menu by name and saves what the panel holds.
    Form().itemName->setText("甲甲");
    desktop_.QueueMessageAnswer(MessageAnswer::kYes);
    EXPECT_TRUE(Editor().close());
    EXPECT_EQ(MessageTexts().back(), "Zorvik提示: 是否保存对菜单\"演示\"的修改？");
    EXPECT_TRUE(Saved("演示"));
    // The name typed into the panel was applied to the menu during the close, before the question
    // about saving was answered.
    EXPECT_NE(ItemAt(menu_, "甲甲"), nullptr);
    EXPECT_FALSE(Editor().UnsavedPreview());
}

TEST_F(MenuOperationsTest, ExportWritesIntoTheChosenFolderAndMakesTheMenuTheStartupMenu) {
    const fs::path chosen = root_ / "导出到";
    fs::create_directories(chosen);
    // Cancelled: nothing.
    Form().actionExport->trigger();
    EXPECT_FALSE(fs::exists(chosen / "演示"));
    // With no folder queued the chooser counts as cancelled. It must be the only question, so no
    // message follows the cancelling.
    ASSERT_EQ(desktop_.Questions().size(), 1u);
    EXPECT_EQ(desktop_.Questions()[0].kind, ScriptedDesktop::QuestionKind::kFolder);
    EXPECT_EQ(desktop_.Questions()[0].owner, Editor().Handle());

    Form().offsetX->setText("41");
    desktop_.QueueFolder(chosen.string());
    Form().actionExport->trigger();
    EXPECT_TRUE(fs::exists(chosen / "演示" / "演示.mnu"));
    EXPECT_NE(ReadText(fs::path("导出到/演示/演示.mnu")).find("41"), std::string::npos);
    // One export writes the menu twice, into the chosen folder and into the menu folder. It needs
    // no preview to set the start-up menu, unlike a save.
    EXPECT_TRUE(Saved("演示"));
    EXPECT_EQ(StartupSetting(), "演示");
    EXPECT_EQ(Steps(), 0);

    // There already: replaced only when the user agrees.
    desktop_.ClearQuestions();
    desktop_.QueueFolder(chosen.string());
    // Answering No is not silent: the export ends as a failure that names the folder in its way.
    desktop_.QueueMessageAnswer(MessageAnswer::kNo);
    Form().actionExport->trigger();
    EXPECT_EQ(MessageTexts(),
              (std::vector<std::string>{
                  "ZKV3DAppXUI: 此路径下已经存在和菜单同名的文件夹,是否删除原文件夹?",
                  "ZKV3DAppXUI: 导出失败:此路径下已经存在和菜单同名的文件夹:演示"}));
    EXPECT_EQ(desktop_.Messages().back().icon, MessageIcon::kError);
}

TEST_F(MenuOperationsTest, ExportOfAMenuWithoutItemsFailsAndChangesNoSetting) {
    Editor().OpenMenu(MakeMenu("空", {}));
    // This folder is not created beforehand. The menu has no items, so the export fails and no
    // folder "空" may be left there.
    desktop_.QueueFolder((root_ / "导出到").string());
    Form().actionExport->trigger();
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"ZKV3DAppXUI: 导出失败:数据为空"});
    EXPECT_EQ(StartupSetting(), "<none>");
    EXPECT_FALSE(fs::exists(root_ / "导出到" / "空"));
}

// --- changing the open menu ------------------------------------------------------------------

TEST_F(MenuOperationsTest, NewMenuSkipsTakenNamesAndShowsTheEmptyMenu) {
    // Takes a number in the middle: the first new menu becomes 1, the next has to step over 2 and
    // becomes 3.
    MakeMenu("新建菜单2", {});
    Form().actionPreview->trigger();
    // The panel's pending edit reaches the menu left.
    Form().offsetX->setText("12");
    Form().actionNewMenu->trigger();
    EXPECT_EQ(ItemAt(menu_, "甲")->x, 12);
    EXPECT_EQ(Editor().CurrentMenu()->Name(), "新建菜单1");
    Form().actionNewMenu->trigger();
    EXPECT_EQ(Editor().CurrentMenu()->Name(), "新建菜单3");
    EXPECT_EQ(Tree().topLevelItemCount(), 0);
    EXPECT_EQ(Form().menuName->text(), "新建菜单3");
    EXPECT_FALSE(Form().menuName->isReadOnly());
    // The preview of "演示" was on screen before, so an empty new menu also takes the old buttons
    // away.
    EXPECT_TRUE(ScreenButtons().empty());
    EXPECT_NE(GetMenuLibrary()->FindMenu("新建菜单1"), nullptr);

    // A check that refuses keeps the menu open.
    Editor().OpenMenu(menu_);
    ASSERT_TRUE(Editor().SelectNode(Tree().topLevelItem(0)));
    // An empty item name is refused. "新建菜单4" would be the next free name, so its absence shows
    // that the check runs before the menu is created.
    Form().itemName->setText("");
    Form().actionNewMenu->trigger();
    EXPECT_EQ(Editor().CurrentMenu(), menu_);
    EXPECT_EQ(GetMenuLibrary()->FindMenu("新建菜单4"), nullptr);
}

TEST_F(MenuOperationsTest, ChooseMenuOpensPreviewsAndSavesTheChosenMenu) {
    CMenuData* other = MakeMenu("其他", {"丙", "丁"});
    ItemAt(other, "丙")->x = 5;
    std::string caption;
    // The library's menus: "演示", the "默认菜单" the editor made at its start, "其他".
    desktop_.QueueModal(ChooseRow(2, true, &caption));
    Form().actionChooseMenu->trigger();
    EXPECT_EQ(caption, "加载");
    EXPECT_EQ(Editor().CurrentMenu(), other);
    EXPECT_EQ(TreePaths(), (std::vector<std::string>{"丙", "丁"}));
    EXPECT_EQ(Tree().currentItem(), nullptr);
    // The 0 belongs to "丁", whose offset was never set.
    EXPECT_EQ(ScreenButtons(), (std::vector<int>{5, 0}));
    EXPECT_TRUE(Saved("其他"));
    EXPECT_EQ(StartupSetting(), "其他");
    // The item fields are usable as soon as a menu is open, even though no item is current in the
    // tree.
    EXPECT_TRUE(Form().itemName->isEnabled());

    // Cancelled, or confirmed with nothing selected: nothing changes.
    for (bool confirm : {false, true}) {
        // The false pass selects row 0 and cancels; the true pass selects nothing and confirms.
        // Neither may change the open menu.
        desktop_.QueueModal(ChooseRow(confirm ? -1 : 0, confirm));
        Form().actionChooseMenu->trigger();
        EXPECT_EQ(Editor().CurrentMenu(), other);
        EXPECT_EQ(TreePaths(), (std::vector<std::string>{"丙", "丁"}));
    }
    EXPECT_EQ(StartupSetting(), "其他");
}

TEST_F(MenuOperationsTest, DeleteCurrentAsksThenRemovesTheMenuItsFolderAndItsButtons) {
    Form().actionPreview->trigger();
    Form().actionSave->trigger();
    ASSERT_TRUE(Saved("演示"));
    CMenuData* other = MakeMenu("其他", {"丙"});
    Editor().OpenMenu(other);
    // Gives "其他" a folder of its own on disk, so that the deletion below can be seen to take one
    // folder and leave its neighbour.
    Editor().SaveAsStartupMenu();
    Editor().OpenMenu(menu_);
    ASSERT_TRUE(Saved("其他"));

    // No keeps everything.
    desktop_.ClearQuestions();
    // No answer is queued here, and the command must treat that as a refusal.
    Form().actionDeleteMenu->trigger();
    const auto asked = desktop_.Messages();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, "删除后无法恢复,确定删除?");
    EXPECT_EQ(asked[0].buttons, MessageButtons::kYesNo);
    EXPECT_EQ(asked[0].icon, MessageIcon::kWarning);
    EXPECT_EQ(Editor().CurrentMenu(), menu_);
    EXPECT_TRUE(Saved("演示"));

    // A new name typed into the panel applies first; the folder the menu had goes.
    Form().menuName->setText("改名");
    desktop_.QueueMessageAnswer(MessageAnswer::kYes);
    Form().actionDeleteMenu->trigger();
    // The rename reached the menu in memory but never the disk, so the library is checked for both
    // names while the folder to disappear is still called "演示".
    EXPECT_EQ(Editor().CurrentMenu(), nullptr);
    EXPECT_EQ(GetMenuLibrary()->FindMenu("演示"), nullptr);
    EXPECT_EQ(GetMenuLibrary()->FindMenu("改名"), nullptr);
    EXPECT_FALSE(fs::exists(UiFolder() / "演示"));
    EXPECT_TRUE(Saved("其他"));
    // A picture that lies directly in the menu folder, beside the menus' own folders, has to
    // survive the deletion.
    EXPECT_TRUE(fs::exists(UiFolder() / "空白菜单按钮-常态.png"));
    EXPECT_TRUE(ScreenButtons().empty());
    EXPECT_EQ(Tree().topLevelItemCount(), 0);
    EXPECT_TRUE(Form().menuName->isReadOnly());
    EXPECT_FALSE(Form().itemName->isEnabled());
    // With no menu open the panel falls back to its defaults, so nothing of the deleted item "甲"
    // stays visible.
    EXPECT_EQ(Form().offsetX->text(), "0");
    EXPECT_EQ(Form().normalPic->text(), "默认");
    EXPECT_EQ(Form().picWidth->text(), "96");
    EXPECT_EQ(Steps(), 0);
}

TEST_F(MenuOperationsTest, DeleteCurrentRemovesOnlyTheFolderNamedExactlyAfterTheMenu) {
    // Puts a real menu on disk next to the odd names below; each deletion is checked against its
    // survival.
    Editor().SaveAsStartupMenu();
    ASSERT_TRUE(Saved("演示"));
    struct Case {
        const char* name;  // of the menu deleted
        std::function<void()> arrange;
    };
    const fs::path elsewhere = root_ / "别处";
    const Case cases[] = {
        // A menu such a name came from (a project, an old file) must not take the menu folder,
        // its parent or another folder with it.
        {"..", [] {}},
        {".", [] {}},
        {"UI/演示", [] {}},
        // A link named after the menu goes as a link; what it points at stays.
        {"链接菜单",
         [&] {
             // The target gets a file first, so a deletion that followed the link would be noticed
             // by the loss of that file.
             fs::create_directories(elsewhere);
             std::ofstream(elsewhere / "留下.txt") << "x";
             fs::create_directory_symlink(elsewhere, UiFolder() / "链接菜单");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        // Built by hand and added to the library directly, because the panel's name check refuses
        // a name such as "..".
        auto menu = std::make_unique<CMenuData>();
        menu->root->name = c.name;
        // Taken before AddMenu(), which is handed the unique_ptr itself and may leave it empty.
        CMenuData* raw = menu.get();
        ASSERT_TRUE(GetMenuLibrary()->AddMenu(menu));
        Editor().OpenMenu(raw);
        desktop_.QueueMessageAnswer(MessageAnswer::kYes);
        Form().actionDeleteMenu->trigger();
        EXPECT_EQ(GetMenuLibrary()->FindMenu(c.name), nullptr);
        EXPECT_TRUE(Saved("演示"));
        EXPECT_TRUE(fs::exists(UiFolder() / "空白菜单按钮-常态.png"));
    }
    // symlink_status() looks at the link itself. A plain exists() on the path follows it, and
    // would also be false for a link left behind with its target gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(UiFolder() / "链接菜单")));
    EXPECT_TRUE(fs::exists(elsewhere / "留下.txt"));
}

TEST_F(MenuOperationsTest, ImportRefusesWhatItCannotReadOrNameWithTheirMessages) {
    const std::string good = WriteMenuFile("外来", {"一"});
    fs::create_directories(root_ / "外部");
    std::ofstream(root_ / "外部" / "坏.mnu") << "<这不是菜单";
    struct Case {
        std::string file;
        std::string message;
        MessageIcon icon;
    };
    // The file "无扩展名" is never created, yet it gets the message about the kind of file: the
    // extension is judged before anything is read. "大写.MNU" shows that letter case counts.
    const Case cases[] = {
        {WriteMenuFile("大写", {"一"}, "大写.MNU"), "只能导入mnu文件!", MessageIcon::kInformation},
        {(root_ / "外部" / "无扩展名").string(), "只能导入mnu文件!", MessageIcon::kInformation},
        {(root_ / "外部" / "坏.mnu").string(), "导入失败:解析文件失败!", MessageIcon::kError},
        // "...mnu" is titled "..": a menu of that name would name the menu folder's parent.
        {WriteMenuFile("点点", {"一"}, "...mnu"), "导入失败:菜单名称不能用作文件夹名:..",
         MessageIcon::kError},
        {WriteMenuFile("设备名", {"一"}, "CON.mnu"), "导入失败:菜单名称不能用作文件夹名:CON",
         MessageIcon::kError},
    };
    // Counted after the files were written, which adds nothing here because WriteMenuFile() works
    // in a library of its own.
    const int menus = GetMenuLibrary()->MenuCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        desktop_.ClearQuestions();
        desktop_.QueueOpenFile(c.file);
        Form().actionImportMenu->trigger();
        const auto messages = desktop_.Messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, c.message);
        EXPECT_EQ(messages[0].icon, c.icon);
        EXPECT_EQ(messages[0].caption, "ZKV3DAppXUI");
        EXPECT_EQ(GetMenuLibrary()->MenuCount(), menus);
        EXPECT_EQ(Editor().CurrentMenu(), menu_);
    }
    // The chooser offers menu files, owned by the editor; cancelled it does nothing.
    desktop_.ClearQuestions();
    // Nothing is queued, so the chooser comes back cancelled and remains the only question.
    Form().actionImportMenu->trigger();
    ASSERT_EQ(desktop_.Questions().size(), 1u);
    EXPECT_EQ(desktop_.Questions()[0].kind, ScriptedDesktop::QuestionKind::kOpenFile);
    EXPECT_EQ(desktop_.Questions()[0].filter, "mnu 文件(*.mnu)");
    EXPECT_EQ(desktop_.Questions()[0].owner, Editor().Handle());
    EXPECT_EQ(GetMenuLibrary()->MenuCount(), menus);
    (void)good;
}

TEST_F(MenuOperationsTest, ImportOpensPreviewsAndSavesTheMenuAndAsksBeforeReplacingOne) {
    const std::string file = WriteMenuFile("外来", {"一", "二"});
    Form().offsetX->setText("70");
    desktop_.QueueOpenFile(file);
    Form().actionImportMenu->trigger();
    CMenuData* imported = GetMenuLibrary()->FindMenu("外来");
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(Editor().CurrentMenu(), imported);
    EXPECT_EQ(TreePaths(), (std::vector<std::string>{"一", "二"}));
    // An import selects the first item, while choosing a menu from the list leaves the tree
    // without a current item.
    EXPECT_EQ(Current(), ItemAt(imported, "一"));
    EXPECT_TRUE(Form().itemName->isEnabled());
    EXPECT_EQ(ScreenButtons().size(), 2u);
    EXPECT_TRUE(Saved("外来"));
    EXPECT_EQ(StartupSetting(), "外来");
    EXPECT_EQ(Steps(), 0);
    // The pending edit reached the menu left.
    EXPECT_EQ(ItemAt(menu_, "甲")->x, 70);

    // The same name again: No keeps the old menu, Yes replaces it (the open one too).
    const std::string again = WriteMenuFile("外来", {"三"});
    desktop_.ClearQuestions();
    desktop_.QueueOpenFile(again);
    desktop_.QueueMessageAnswer(MessageAnswer::kNo);
    Form().actionImportMenu->trigger();
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"ZKV3DAppXUI: 已经存在同名菜单,是否覆盖?"});
    EXPECT_EQ(desktop_.Messages()[0].buttons, MessageButtons::kYesNo);
    EXPECT_EQ(desktop_.Messages()[0].icon, MessageIcon::kQuestion);
    // The same pointer as before, so No has not even swapped the menu for an equal one.
    EXPECT_EQ(GetMenuLibrary()->FindMenu("外来"), imported);

    desktop_.QueueOpenFile(again);
    desktop_.QueueMessageAnswer(MessageAnswer::kYes);
    Form().actionImportMenu->trigger();
    // Looked up by name again, because `imported` pointed to the menu that was replaced and must
    // not be followed any more.
    CMenuData* replaced = GetMenuLibrary()->FindMenu("外来");
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(Editor().CurrentMenu(), replaced);
    EXPECT_EQ(TreePaths(), std::vector<std::string>{"三"});
    // The screen has to move to the new menu too; otherwise it would still refer to the one that
    // was replaced.
    EXPECT_EQ(GetOnScreenMenu()->Menu(), replaced);
    EXPECT_EQ(ScreenButtons().size(), 1u);
}

TEST_F(MenuOperationsTest, InsertExternalMenuLinksTheFilesItemsBelowANewSibling) {
    const std::string file = WriteMenuFile("部件", {"零", "零/零一", "壹"});
    // A sibling already named "链接1": the counter skips it.
    Editor().ShowMenu();
    ASSERT_TRUE(Editor().SelectItem(ItemAt(menu_, "甲/甲一")));
    // Left pending on "甲一". The insert applies it first, and so finds "链接1" taken and names its
    // own item "链接2".
    Form().itemName->setText("链接1");
    desktop_.QueueOpenFile(file);
    Form().actionInsertExternal->trigger();
    ASSERT_NE(ItemAt(menu_, "甲/链接1"), nullptr);
    const CMenuItemData* link = ItemAt(menu_, "甲/链接2");
    ASSERT_NE(link, nullptr);
    // The new item keeps its parent: right after the item selected, among its siblings.
    EXPECT_EQ(link->parent, ItemAt(menu_, "甲"));
    // "链接1" is at index 0 below "甲", so directly after it is 1.
    EXPECT_EQ(link->IndexInParent(), 1);
    EXPECT_EQ(Current(), link);
    // "返回上级" is not in the file: inserting adds it as the last item below the link.
    EXPECT_EQ(TreePaths(), (std::vector<std::string>{"甲", "甲/链接1", "甲/链接2", "甲/链接2/零",
                                                     "甲/链接2/零/零一", "甲/链接2/壹",
                                                     "甲/链接2/返回上级", "乙"}));
    // Counted from the top level as 1: "甲" is 1, "链接2" 2, "零" 3 and "零一" 4, so the levels stored
    // for the file's items must be shifted when they are inserted.
    EXPECT_EQ(ItemAt(menu_, "甲/链接2/零/零一")->level, 4);
    // The link sits below "甲", so the top level on screen keeps its two buttons although the menu
    // was previewed and saved.
    EXPECT_EQ(ScreenButtons(), (std::vector<int>{11, 22}));
    EXPECT_TRUE(Saved("演示"));
    EXPECT_EQ(StartupSetting(), "演示");

    // At the top level without a selection; a file of the wrong kind; one that cannot be read.
    ASSERT_TRUE(Editor().SelectNode(nullptr));
    desktop_.QueueOpenFile(file);
    Form().actionInsertExternal->trigger();
    // The top level has neither "链接1" nor "链接2", yet the name is "链接3": the numbering does not
    // start again for another parent.
    EXPECT_EQ(ItemAt(menu_, "链接3")->parent, menu_->root.get());
    EXPECT_EQ(menu_->root->children.back()->name, "链接3");

    const std::vector<std::string> before = TreePaths();
    fs::create_directories(root_ / "外部");
    std::ofstream(root_ / "外部" / "坏.mnu") << "<VexaMenu>";
    struct Case {
        std::string file;
        const char* message;
        MessageIcon icon;
    };
    const Case cases[] = {
        {WriteMenuFile("大写", {"一"}, "大写.Mnu"), "只能插入mnu菜单文件!",
         MessageIcon::kInformation},
        {(root_ / "外部" / "坏.mnu").string(), "插入失败:解析文件失败!", MessageIcon::kError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        desktop_.ClearQuestions();
        desktop_.QueueOpenFile(c.file);
        Form().actionInsertExternal->trigger();
        ASSERT_EQ(desktop_.Messages().size(), 1u);
        EXPECT_EQ(desktop_.Messages()[0].text, c.message);
        EXPECT_EQ(desktop_.Messages()[0].icon, c.icon);
        EXPECT_EQ(TreePaths(), before);
    }
}

TEST_F(MenuOperationsTest, AMenuNameThatCannotNameItsFolderIsRefusedWithItsOldNameBack) {
    // The menu file's name must fit in 255 bytes: 60 letters and 64 characters of 3 bytes each
    // with ".mnu" make 256, one fewer character 253.
    std::string longName(60, 'a');
    for (int i = 0; i < 63; ++i)
        longName += "菜";
    const std::string tooLong = longName + "菜";
    // Besides the length, the names cover the two dot entries, both kinds of slash, a colon, a dot
    // at the end and a Windows device name, which is refused in lower case too.
    for (const std::string& name :
         {std::string(".."), std::string("."), std::string("a/b"), std::string("a\\b"),
          std::string("a:b"), std::string("名字."), std::string("nul"), tooLong}) {
        SCOPED_TRACE(name);
        desktop_.ClearQuestions();
        Form().menuName->setText(QString::fromStdString(name));
        EXPECT_FALSE(Editor().Panel().ValidateMenuName());
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{"ZKV3DAppXUI: " +
                                                           editor::MenuNameUnusableMessage(name)});
        // The refusal resets both the menu and the field, so each name in the loop is tried from
        // "演示" again.
        EXPECT_EQ(menu_->Name(), "演示");
        EXPECT_EQ(Form().menuName->text(), "演示");
    }
    // With ".mnu" this name takes 60 + 63 * 3 + 4 = 253 bytes, so it fits and is taken over.
    Form().menuName->setText(QString::fromStdString(longName));
    EXPECT_TRUE(Editor().Panel().ValidateMenuName());
    EXPECT_EQ(menu_->Name(), longName);
}

TEST_F(MenuOperationsTest, ChooseMenuListsTheMenusOnDiskTooAndMarksTheStartupMenu) {
    // "磁盘菜单" is saved in the menu folder but not held; "演示" is the start-up menu.
    CMenuData* apart = MakeMenu("磁盘菜单", {"盘一", "盘二"});
    ASSERT_TRUE(SaveToFolder(*apart, UiFolder().string(), true));
    // Removed from the library once it is on disk, so the dialog can find it only by looking into
    // the menu folder. `apart` must not be used after this.
    GetMenuLibrary()->RemoveMenu("磁盘菜单");
    ASSERT_FALSE(GetMenuLibrary()->HasMenu("磁盘菜单"));
    SetSettingsFile(kHostSettingsFile);
    // Written straight into the settings: "演示" has not been saved in this test, so its mark in the
    // list comes from the setting and not from a folder on disk.
    ASSERT_TRUE(WriteSetting("UI", "DefaultUIMenuFolder", "演示"));
    std::vector<std::string> texts;
    desktop_.QueueModal([&](zkv3d::WindowHandle handle) {
        auto* dialog = qobject_cast<CDlgChooseMenu*>(platform::WidgetOf(handle));
        if (dialog == nullptr)
            return 0;
        dialog->show();
        auto* list = dialog->findChild<QListWidget*>("menuList");
        for (int r = 0; r < list->count(); ++r)
            texts.push_back(list->item(r)->text().toStdString());
        // The last row is the menu found on disk, since the menus already held are listed before
        // it.
        list->setCurrentRow(list->count() - 1);
        QTest::mouseClick(dialog->findChild<QPushButton*>("confirmButton"), Qt::LeftButton);
        dialog->hide();
        return dialog->result();
    });
    Form().actionChooseMenu->trigger();
    EXPECT_EQ(texts, (std::vector<std::string>{"演示 (启动菜单)", "默认菜单", "磁盘菜单 (磁盘)"}));
    // Chosen, it is read from disk and held, opened, shown and made the start-up menu.
    CMenuData* loaded = GetMenuLibrary()->FindMenu("磁盘菜单");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Editor().CurrentMenu(), loaded);
    EXPECT_EQ(TreePaths(), (std::vector<std::string>{"盘一", "盘二"}));
    EXPECT_EQ(StartupSetting(), "磁盘菜单");
    EXPECT_EQ(Editor().StatusText(), "磁盘菜单 已设为启动菜单");
}

}  // namespace
}  // namespace xui::testing
