// The editor's start-up: which menu it opens, what it selects, its lists, icons, timer and place.
#include <QHeaderView>
#include <QListWidget>
#include <QStatusBar>

#include "menudata/MenuFile.h"
#include "platform/QtDesktop.h"
#include "tests/editor/EditorFixture.h"

namespace xui::testing {
namespace {

// Writes the menu folder UI/<name> of a menu with the given top-level items; its file's path.
std::string WriteMenuFolder(const std::filesystem::path& uiFolder, const std::string& name,
                            const std::vector<std::string>& items) {
    // The root's name serves as the menu's name, and so as the name of its folder and file. The
    // menu is local: only what is saved to disk outlives this call.
    CMenuData menu;
    menu.root->name = name;
    for (const std::string& itemName : items) {
        auto item = std::make_unique<CMenuItemData>();
        item->name = itemName;
        menu.root->AddChild(std::move(item));
    }
    // EXPECT and not ASSERT, since a fatal assertion cannot return from a function that gives a
    // value. The path is therefore returned even if saving failed.
    EXPECT_TRUE(SaveToFolder(menu, uiFolder.string(), true)) << menu.errorText;
    return (uiFolder / name / (name + ".mnu")).string();
}

std::vector<std::string> EnabledFields(Ui::CDlgMenuEditor& form) {
    std::vector<std::string> enabled;
    // A sample of the panel's fields, not the full set. A test that expects seven names means that
    // the whole sample is enabled.
    for (QWidget* w : std::initializer_list<QWidget*>{form.itemName, form.offsetX, form.normalPic,
                                                      form.widthAuto, form.tipPos,
                                                      form.actionTypeList, form.actionReport}) {
        if (w->isEnabled())
            enabled.push_back(w->objectName().toStdString());
    }
    return enabled;
}

TEST_F(EditorTest, WithoutAnOnScreenMenuTheEditorOpensANewDefaultMenuWithItsItemSelected) {
    // The first call makes the editor and runs its start-up, so whatever the start-up should find
    // has to be in place before it.
    Editor();
    ASSERT_NE(GetOnScreenMenu(false, true), nullptr);  // made by the start-up
    EXPECT_EQ(Editor().OnScreenMenuFile(), "");
    CMenuDataListCtrl* library = GetMenuLibrary();
    ASSERT_EQ(library->MenuCount(), 1);
    EXPECT_EQ(Editor().CurrentMenu(), library->FindMenu("默认菜单"));
    EXPECT_EQ(TreePaths(), std::vector<std::string>{"默认项目"});
    ASSERT_NE(Editor().FindCurrentItem(), nullptr);
    EXPECT_EQ(Editor().FindCurrentItem()->name, "默认项目");
    EXPECT_EQ(Form().itemName->text().toStdString(), "默认项目");
    EXPECT_EQ(Form().menuName->text().toStdString(), "默认菜单");
    EXPECT_FALSE(Form().menuName->isReadOnly());
    EXPECT_EQ(EnabledFields(Form()).size(), 7u);
    EXPECT_TRUE(desktop_.Questions().empty());
}

TEST_F(EditorTest, TheEditorOpensTheLibraryMenuNamedByTheOnScreenMenusFileTitle) {
    struct Case {
        const char* what;
        bool removedFromLibrary;  // the library no longer holds the menu the screen shows
        const char* opened;
        std::vector<std::string> tree;
    };
    // The screen shows the same file in both rows. With "演示" removed from the library its title
    // matches nothing, and the editor turns to the default menu instead.
    const Case cases[] = {
        {"file title found", false, "演示", {"东门", "西门"}},
        {"file title matches no menu", true, "默认菜单", {"默认项目"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = WriteMenuFolder(UiFolder(), "演示", {"东门", "西门"});
        ASSERT_TRUE(GetOnScreenMenu()->LoadStartupMenu(file));
        if (c.removedFromLibrary) {
            // Success also shows that loading the file had put "演示" into the library.
            ASSERT_TRUE(GetMenuLibrary()->RemoveMenu("演示"));
        }
        EXPECT_EQ(Editor().OnScreenMenuFile(), file);
        ASSERT_NE(Editor().CurrentMenu(), nullptr);
        EXPECT_EQ(Editor().CurrentMenu()->Name(), c.opened);
        EXPECT_EQ(TreePaths(), c.tree);
        // The first top-level node is selected and shown.
        EXPECT_EQ(Tree().currentItem(), Tree().topLevelItem(0));
        EXPECT_EQ(Form().itemName->text().toStdString(), c.tree.front());
        // The editor goes first because it still has a menu of the library open; only then are the
        // on-screen menu and the library started afresh for the next row.
        editor::DestroyEditor();
        GetOnScreenMenu(true);
        GetMenuLibrary(true);
    }
}

TEST_F(EditorTest, ALibraryHoldingTheDefaultMenuHasItOpenedAndGivenAnItemOnlyWhenEmpty) {
    struct Case {
        std::vector<std::string> items;
        std::vector<std::string> tree;
    };
    // An existing default menu keeps its own items. Only the empty one is given "默认项目", so that
    // there is something to select.
    const Case cases[] = {
        {{"甲", "乙"}, {"甲", "乙"}},
        {{}, {"默认项目"}},
    };
    for (const Case& c : cases) {
        CMenuData* existing = MakeMenu("默认菜单", c.items);
        EXPECT_EQ(Editor().CurrentMenu(), existing);
        EXPECT_EQ(GetMenuLibrary()->MenuCount(), 1);
        EXPECT_EQ(TreePaths(), c.tree);
        // front() needs at least one child. For the empty row that holds because the editor,
        // started a few lines above, has added one by now.
        EXPECT_EQ(Editor().FindCurrentItem(), existing->root->children.front().get());
        editor::DestroyEditor();
        GetMenuLibrary(true);
    }
}

TEST_F(EditorTest, AnOpenedMenuWithoutItemsLeavesThePanelDisabled) {
    const std::string file = WriteMenuFolder(UiFolder(), "演示", {"东门"});
    // The empty menu is in the library before the file of the same name is loaded, and the load
    // must not replace it.
    CMenuData* empty = MakeMenu("演示", {});
    // The library keeps its own empty "演示"; the screen shows the file's.
    ASSERT_TRUE(GetOnScreenMenu()->LoadStartupMenu(file));
    EXPECT_EQ(Editor().CurrentMenu(), empty);
    // No default item is added here, unlike for an empty "默认菜单".
    EXPECT_EQ(Tree().topLevelItemCount(), 0);
    EXPECT_EQ(Editor().FindCurrentItem(), nullptr);
    EXPECT_TRUE(EnabledFields(Form()).empty());
    EXPECT_FALSE(Form().menuName->isReadOnly());
}

TEST_F(EditorTest, StartUpFillsTheListsSetsTheIconsAndStartsTheFocusTimer) {
    // Registered before the editor is first asked for, because the start-up fills the type list
    // from the registry. The underscore makes two entries of this one type.
    host_.AddActionPlugin().AddType("XUI_Fake", "甲_乙");
    EXPECT_FALSE(Editor().Previewed());
    EXPECT_FALSE(Editor().UnsavedPreview());
    QStringList tips;
    for (int i = 0; i < Form().tipPos->count(); ++i)
        tips << Form().tipPos->itemText(i);
    EXPECT_EQ(tips, (QStringList{"左", "右", "上", "下"}));

    // One entry per piece of each display name between "_", in registry order.
    std::vector<std::string> expected;
    for (const std::string& name : GetActionRegistry()->Types()) {
        for (const std::string& piece : SplitText('_', name))
            expected.push_back(piece);
    }
    std::vector<std::string> listed;
    for (int i = 0; i < Form().actionTypeList->count(); ++i)
        listed.push_back(Form().actionTypeList->item(i)->text().toStdString());
    EXPECT_EQ(listed, expected);
    // Guards the two reads by index that follow.
    ASSERT_GE(listed.size(), 2u);
    EXPECT_EQ(listed[0], "甲");
    EXPECT_EQ(listed[1], "乙");
    EXPECT_EQ(Form().actionTypeList->currentRow(), 0);
    // Rows 1.2 times their usual height.
    QListWidget plain;
    plain.addItem("甲");
    // Measured against a plain list, so the check holds for any font. The product is cut to a
    // whole number: a usual height of 17 would give 20.
    EXPECT_EQ(Form().actionTypeList->sizeHintForRow(0), int(plain.sizeHintForRow(0) * 1.2));

    for (QToolButton* button : {Form().addAction, Form().modifyAction, Form().deleteAction,
                                Form().moveActionUp, Form().moveActionDown}) {
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_FALSE(button->icon().isNull());
        EXPECT_EQ(button->iconSize(), QSize(16, 16));
        EXPECT_FALSE(button->icon().pixmap(16, 16).toImage().isNull());
    }
    QTreeWidgetItem* header = Form().actionReport->headerItem();
    EXPECT_EQ(header->text(0), "序号");
    EXPECT_EQ(header->text(1), "动作类型");
    EXPECT_EQ(header->text(2), "动作参数");
    EXPECT_EQ(Form().actionReport->header()->sectionSize(0), 50);
    EXPECT_EQ(Form().actionReport->header()->sectionSize(1), 100);

    EXPECT_TRUE(Editor().FocusTimerRunning());
    EXPECT_FALSE(Editor().RowButtonsHeld());
}

TEST_F(EditorTest, TheWindowStartsCentredOnTheMainWindowsBottomEdge) {
    struct Case {
        platform::ScreenRect main;
    };
    // For a frame 704 wide the first row gives x = 100 + (1200 - 704) / 2 = 348. In the second,
    // (301 - 704) / 2 is -201 and not -202, so the window reaches out to the left.
    const Case cases[] = {
        {{100, 50, 1300, 850}},
        // Narrower than the editor, odd width: the half rounds toward zero.
        {{0, 0, 301, 400}},
        {{-500, 0, 200, 300}},
    };
    for (const Case& c : cases) {
        // Set before the editor is made, as the place is worked out at start-up; for the same
        // reason the editor is destroyed after each row.
        desktop_.SetClientRect(MainHandle(), c.main);
        const QSize size = Editor().frameGeometry().size();
        const int width = c.main.right - c.main.left;
        EXPECT_EQ(Editor().pos(),
                  QPoint(c.main.left + (width - size.width()) / 2, c.main.bottom - size.height()));
        editor::DestroyEditor();
    }
    // Without a main window the window stays where it was made.
    KeepHostMainWindow(nullptr);
    // A second editor, made without the start-up's placing, tells where an unplaced window lands.
    const QPoint made = editor::CDlgMenuEditor().pos();
    EXPECT_EQ(Editor().pos(), made);
}

TEST_F(EditorTest, TheWindowIsAToolWindowOfAboutTheFormsSize) {
    EXPECT_EQ(Editor().windowTitle(), "屏幕菜单编辑器");
    EXPECT_EQ(Editor().objectName(), "menuEditor");
    EXPECT_TRUE(Editor().windowFlags().testFlag(Qt::Tool));
    // Marked as the plug-in's, so the desktop never takes it for the host's main window.
    EXPECT_TRUE(Editor().property(platform::kPluginWindowProperty).toBool());
    // Without a parent no other widget deletes the editor, so its end has to come from
    // DestroyEditor.
    EXPECT_EQ(Editor().parent(), nullptr);
    EXPECT_EQ(Editor().width(), 704);
    // The form between the menu bar and the status line.
    EXPECT_EQ(Editor().height() - Editor().menuBar()->sizeHint().height() -
                  Editor().statusBar()->sizeHint().height(),
              447);
}

}  // namespace
}  // namespace xui::testing
