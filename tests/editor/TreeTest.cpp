// The menu tree: filling, the item each node holds, selecting, the refused selection change, the
// right-click menu and the rules that enable the commands.
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "editor/MenuDocument.h"
#include "editor/MenuTree.h"
#include "tests/editor/EditorFixture.h"

namespace xui::testing {
namespace {

using platform::MessageButtons;
using platform::MessageIcon;

using Popup = ScriptedDesktop::Popup;

// Each test starts with menu_ open in a shown editor and nothing selected. Node and RightClick
// resolve a path through the data of menu_, so after a rename a test must ask for the new path.
class TreeTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        // The shapes the tests need: four top-level items, so there is a first, middle and last
        // one, a branch three levels deep, and 丁 with an only child.
        menu_ = MakeMenu("演示",
                         {"甲", "甲/甲一", "甲/甲二", "甲/甲二/深", "乙", "丙", "丁", "丁/唯一"});
        Editor().OpenMenu(menu_);
        Editor().show();
        // Forgets what was asked while the editor opened, so a test can count its own messages
        // from zero.
        desktop_.ClearQuestions();
    }
    // Goes from path to item and then from item to node. The path is made of the item names in the
    // data, not of the texts the tree shows; a path that no longer exists gives null.
    QTreeWidgetItem* Node(const std::string& path) {
        return editor::FindNode(&Tree(), menu_->root.get(), ItemAt(menu_, path));
    }
    // Right-clicks the node at that path (empty: below every node).
    void RightClick(const std::string& path) {
        // Pending events run first, so that the point is taken from the tree as it then stands.
        QApplication::processEvents();
        // The point near the lower left corner is empty space only while the nodes do not fill the
        // viewport, which holds for a tree as small as this one.
        const QPoint at = path.empty() ? QPoint(5, Tree().viewport()->height() - 3)
                                       : Tree().visualItemRect(Node(path)).center();
        // Calls the handler directly instead of sending a mouse event. The point is in viewport
        // coordinates and only decides which node is meant; the popup itself opens at the
        // desktop's cursor.
        Editor().OpenTreeContextMenu(at);
    }

    // A plain pointer to the menu MakeMenu gave; the fixture does not delete it.
    CMenuData* menu_ = nullptr;
};

TEST_F(TreeTest, ShowingAMenuFillsTheWholeTreeExpandedWithNothingSelected) {
    EXPECT_EQ(TreePaths(), (std::vector<std::string>{"甲", "甲/甲一", "甲/甲二", "甲/甲二/深", "乙",
                                                     "丙", "丁", "丁/唯一"}));
    // These three are the nodes that have children, so together they stand for the whole tree
    // being open.
    for (const char* parent : {"甲", "甲/甲二", "丁"})
        EXPECT_TRUE(Node(parent)->isExpanded()) << parent;
    // The tree's current node and the editor's current item are checked apart, because they must
    // agree on there being none.
    EXPECT_EQ(Tree().currentItem(), nullptr);
    EXPECT_EQ(Editor().FindCurrentItem(), nullptr);
    EXPECT_EQ(Form().menuName->text(), "演示");
    EXPECT_FALSE(Form().menuName->isReadOnly());

    // Opening null closes the menu: the tree empties, and the name field is cleared and locked
    // since there is no menu left to rename.
    Editor().OpenMenu(nullptr);
    EXPECT_EQ(Tree().topLevelItemCount(), 0);
    EXPECT_EQ(Form().menuName->text(), "");
    EXPECT_TRUE(Form().menuName->isReadOnly());
}

TEST_F(TreeTest, SelectItemFindsTheNodeAlongTheItemsNames) {
    struct Case {
        const char* path;
    };
    for (const char* path : {"甲/甲二/深", "丁/唯一", "乙"}) {
        SCOPED_TRACE(path);
        CMenuItemData* item = ItemAt(menu_, path);
        // SelectItem returns the node it made current, or null when it finds none, in which case
        // the current node stays.
        QTreeWidgetItem* node = Editor().SelectItem(item);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(Tree().currentItem(), node);
        EXPECT_EQ(Editor().FindCurrentItem(), item);
        // The way back: the names read off the node must lead through the data to the same item.
        std::vector<std::string> names = editor::PathOfNode(node);
        EXPECT_EQ(CMenuData::FindByPath(menu_->root.get(), names), item);
    }
    // None, and an item of another menu, select nothing.
    QTreeWidgetItem* before = Tree().currentItem();
    EXPECT_EQ(Editor().SelectItem(nullptr), nullptr);
    // This item shares its name with one in the open menu, so a match by name alone would wrongly
    // select 甲 here.
    CMenuData* other = MakeMenu("其他", {"甲"});
    EXPECT_EQ(Editor().SelectItem(ItemAt(other, "甲")), nullptr);
    EXPECT_EQ(Tree().currentItem(), before);
}

TEST_F(TreeTest, NodesHoldTheirItemsSoSiblingsOfOneNameAreEditedApart) {
    // Two top-level items named "乙" (a file can hold them) and, below "丁", a user item named
    // "返回上级" beside the return child.
    auto twin = std::make_unique<CMenuItemData>();
    twin->name = "乙";
    CMenuItemData* second = twin.get();
    // Added straight to the data, where nothing stops a second 乙; the tree does not know of it
    // until ShowMenu below.
    menu_->root->AddChild(std::move(twin));
    CMenuItemData* ding = ItemAt(menu_, "丁");
    auto user = std::make_unique<CMenuItemData>();
    user->name = "返回上级";
    ding->AddChild(std::move(user));
    // The user's item of the same name does not count as the return child, so a real one is still
    // added at the end. The children of 丁 are then 唯一, the user's item and the return child, at 0,
    // 1 and 2.
    ASSERT_TRUE(ding->EnsureReturnChild());
    CMenuItemData* returnChild = ding->children.back().get();
    // Fills the tree again, since the items were added without going through the document.
    Editor().ShowMenu();

    struct Case {
        const char* what;
        QTreeWidgetItem* node;
        CMenuItemData* item;
        CMenuItemData* twinItem;
    };
    // The node pointers are taken once, before the loop, and stay usable because a rename changes
    // a node's text and does not replace the node. A path finds the first 乙, so the second is
    // reached by its place at the end.
    const Case cases[] = {
        {"second 乙", Tree().topLevelItem(Tree().topLevelItemCount() - 1), second,
         ItemAt(menu_, "乙")},
        {"the return child", Node("丁")->child(2), returnChild, ding->children[1].get()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Copied before the edit, so the check at the end compares with the name the twin had.
        const std::string twinName = c.twinItem->name;
        ASSERT_TRUE(Editor().SelectNode(c.node));
        EXPECT_EQ(Editor().FindCurrentItem(), c.item);
        // The tip text reaches the item as it is typed, without leaving the node.
        Form().tipText->setText("这一个");
        EXPECT_EQ(c.item->tipText, "这一个");
        EXPECT_EQ(c.twinItem->tipText, "");
        // Looking up by item must also tell the twins apart, not stop at the first node of that
        // name.
        EXPECT_EQ(Editor().SelectItem(c.item), c.node);
        // Its name is a sibling's, so leaving it takes a new one, which reaches this item only.
        EXPECT_FALSE(Editor().SelectNode(Node("丙")));
        // Both cases can use the same new name: the first renames a top-level item, the second a
        // child of 丁, so the two are not siblings.
        Form().itemName->setText("改名");
        ASSERT_TRUE(Editor().SelectNode(Node("丙")));
        EXPECT_EQ(c.item->name, "改名");
        EXPECT_EQ(c.node->text(0), "改名");
        EXPECT_EQ(c.twinItem->name, twinName);
    }
}

TEST_F(TreeTest, ASelectionChangeIsRefusedWhileACheckFails) {
    // Gives the last case a name that is already taken by another menu.
    MakeMenu("其他", {});
    struct Case {
        const char* what;
        // A plain function pointer, which the lambdas below convert to because they capture
        // nothing. The field is looked up in the form when the case runs.
        QLineEdit* (*field)(Ui::CDlgMenuEditor&);
        const char* typed;
        const char* message;
    };
    const auto itemName = [](Ui::CDlgMenuEditor& f) { return f.itemName; };
    const auto menuName = [](Ui::CDlgMenuEditor& f) { return f.menuName; };
    // Names are compared without surrounding spaces: two blanks count as empty, and \" 其他 \"
    // collides with 其他, which the message quotes trimmed.
    const Case cases[] = {
        {"empty item name", itemName, "  ", "名称不能为空!"},
        {"a sibling's name", itemName, "乙", "名称\"乙\"已经存在,请更改名称!"},
        {"empty menu name", menuName, "", "菜单名称不能为空!"},
        {"another menu's name", menuName, " 其他 ", "菜单\"其他\"已经存在,请更改名称!"},
    };
    // Both ways of changing the node must be refused alike: a call to SelectNode, which reports it
    // by returning false, and a real click, where the view starts the change itself.
    for (bool byMouse : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (byMouse ? " (mouse)" : ""));
            // Succeeds in each round because the one before ended with valid names and 丙 selected.
            ASSERT_TRUE(Editor().SelectNode(Node("甲")));
            desktop_.ClearQuestions();
            c.field(Form())->setText(QString::fromUtf8(c.typed));
            if (byMouse) {
                QTest::mouseClick(Tree().viewport(), Qt::LeftButton, {},
                                  Tree().visualItemRect(Node("丙")).center());
            } else {
                EXPECT_FALSE(Editor().SelectNode(Node("丙")));
            }
            EXPECT_EQ(Tree().currentItem(), Node("甲"));
            // The current node and the highlighted ones are separate state in Qt. After a refused
            // click both must be back on 甲, or the tree would show one node and the panel another.
            EXPECT_EQ(Tree().selectedItems(), QList<QTreeWidgetItem*>{Node("甲")});
            const auto messages = desktop_.Messages();
            // Exactly one message: putting the selection back must not run the failed check a
            // second time.
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].text, c.message);
            EXPECT_EQ(messages[0].caption, "ZKV3DAppXUI");
            EXPECT_EQ(messages[0].buttons, MessageButtons::kOk);
            EXPECT_EQ(messages[0].icon, MessageIcon::kError);
            // The refused text stays in the field and reaches neither the item nor the menu.
            EXPECT_EQ(ItemAt(menu_, "甲")->name, "甲");
            EXPECT_EQ(menu_->Name(), "演示");
            // Put right, the change goes through.
            Form().itemName->setText("甲");
            // Both fields are restored whichever one the case changed, so the next round starts
            // clean.
            Form().menuName->setText("演示");
            EXPECT_TRUE(Editor().SelectNode(Node("丙")));
        }
    }
}

TEST_F(TreeTest, ASelectionChangeAppliesThePanelToTheItemLeftAndShowsTheNewOne) {
    ASSERT_TRUE(Editor().SelectNode(Node("甲/甲一")));
    // Stored without the blanks, which is why the item is found below as 甲/甲壹.
    Form().itemName->setText(" 甲壹 ");
    // Only the leading number counts: \"12abc\" is stored as 12, and the rest is dropped without
    // refusing the change.
    Form().offsetX->setText("12abc");
    Form().offsetY->setText("-3");
    Form().hAlignRight->setChecked(true);
    Form().menuName->setText("演示二");
    ASSERT_TRUE(Editor().SelectNode(Node("乙")));
    // Found by its new name, so a null here means the rename was not applied.
    const CMenuItemData* left = ItemAt(menu_, "甲/甲壹");
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->x, 12);
    EXPECT_EQ(left->y, -3);
    EXPECT_EQ(left->hAlign, kAlignRight);
    EXPECT_EQ(menu_->Name(), "演示二");
    EXPECT_EQ(Node("甲/甲壹")->text(0), "甲壹");
    EXPECT_EQ(Form().itemName->text(), "乙");
    // Zero is the offset of 乙 itself; the 12 typed for the item before must not linger in the
    // panel.
    EXPECT_EQ(Form().offsetX->text(), "0");
    EXPECT_TRUE(Form().hAlignLeft->isChecked());
    EXPECT_TRUE(Editor().RowButtonsHeld() || !Form().modifyAction->isEnabled());
}

TEST_F(TreeTest, AnEmptySelectionKeepsThePanelAndLaterEditsReachNoItem) {
    ASSERT_TRUE(Editor().SelectNode(Node("乙")));
    // Null is a valid target: the call succeeds and leaves no current item.
    ASSERT_TRUE(Editor().SelectNode(nullptr));
    EXPECT_EQ(Editor().FindCurrentItem(), nullptr);
    EXPECT_EQ(Form().itemName->text(), "乙");
    Form().tipText->setText("无处");
    // An emptied picture field shows 默认 even when no item is there to take the change.
    Form().normalPic->setText("");
    EXPECT_EQ(ItemAt(menu_, "乙")->tipText, "");
    EXPECT_EQ(Form().normalPic->text(), "默认");
}

TEST_F(TreeTest, RightClickOnEmptySpaceClearsTheSelectionAndOffersOnlyAddAndInsert) {
    // Selected first, so that the click on empty space has something to clear.
    ASSERT_TRUE(Editor().SelectNode(Node("乙")));
    // An arbitrary place unlike the clicked point, to show that the popup takes its position from
    // the cursor.
    desktop_.SetCursor(321, 654);
    RightClick("");
    EXPECT_EQ(Tree().currentItem(), nullptr);
    const Popup popup = desktop_.LastPopup();
    // Each entry shows its key after a tab, as the menu bar's menu does.
    EXPECT_EQ(popup.texts,
              (std::vector<std::string>{
                  "撤销(&Z)\tCtrl+Z", "重做(&Y)\tCtrl+Y", "撤销历史(&H)...", "-",
                  "添加子菜单项(&A)", "插入菜单项(&I)\tIns", "复制菜单项(&C)",
                  "删除菜单项(&D)\tDel", "重命名(&M)\tF2", "-", "剪切(&X)\tCtrl+X",
                  "复制到剪贴板(&O)\tCtrl+C", "粘贴(&V)\tCtrl+V", "-", "上移(&U)\tCtrl+Up",
                  "下移(&L)\tCtrl+Down", "置顶(&T)\tCtrl+Home", "置底(&B)\tCtrl+End"}));
    // Adding, inserting and pasting work without a current item. The other item commands need one,
    // and the undo entries are off because nothing has been changed yet.
    EXPECT_EQ(popup.enabled, (std::vector<std::string>{"添加子菜单项(&A)", "插入菜单项(&I)\tIns",
                                                       "粘贴(&V)\tCtrl+V"}));
    // The popup is recorded among the questions, and as the latest one it is the last entry.
    const ScriptedDesktop::Question& asked = desktop_.Questions().back();
    EXPECT_EQ(asked.owner, Editor().Handle());
    EXPECT_EQ(asked.at.x, 321);
    EXPECT_EQ(asked.at.y, 654);
}

TEST_F(TreeTest, RightClickOnANodeSelectsItAndRunsTheChosenEntry) {
    int added = 0;
    int copied = 0;
    // Counts the triggers, so that a command which ran can be told from one that was only offered.
    // The lambdas refer to locals of this test, so the actions must not fire after it ends.
    QObject::connect(Form().actionAddSubItem, &QAction::triggered, [&] { ++added; });
    QObject::connect(Form().actionCopyItem, &QAction::triggered, [&] { ++copied; });
    // The entries after "撤销(&Z)", "重做(&Y)", "撤销历史(&H)..." and their separator.
    desktop_.QueuePopupChoice(4);
    // Choices count from 0 and separators count too: three undo entries and the line take 0 to 3,
    // so 4 is 添加子菜单项.
    RightClick("丙");
    // The entry ran on the node clicked: its new sub-item is selected.
    EXPECT_EQ(Editor().FindCurrentItem(), ItemAt(menu_, "丙/新建子项目1"));
    EXPECT_EQ(added, 1);
    // Nothing chosen, or a refused change of node: the menu still opens and runs what is chosen.
    RightClick("乙");
    // No choice was queued for this popup, so it closes without running anything and the count
    // stays at 1.
    EXPECT_EQ(added, 1);
    // An empty name keeps the selection on 乙, so the click on 甲 cannot move it.
    Form().itemName->setText("");
    // Two places after 添加子菜单项, at 4, comes 复制菜单项.
    desktop_.QueuePopupChoice(6);
    RightClick("甲");
    EXPECT_EQ(Editor().FindCurrentItem(), ItemAt(menu_, "乙"));
    EXPECT_EQ(copied, 1);
}

TEST_F(TreeTest, MoveCommandsFollowThePlaceAmongSiblings) {
    struct Case {
        const char* path;
        std::vector<std::string> moves;  // the enabled ones of 上移 下移 置顶 置底
    };
    // The first sibling cannot go up or to the top, the last cannot go down or to the bottom, and
    // an only child cannot move at all. The level does not matter: 甲/甲一 has the same moves as 甲.
    const Case cases[] = {
        {"甲", {"下移(&L)\tCtrl+Down", "置底(&B)\tCtrl+End"}},
        {"乙",
         {"上移(&U)\tCtrl+Up", "下移(&L)\tCtrl+Down", "置顶(&T)\tCtrl+Home", "置底(&B)\tCtrl+End"}},
        {"丁", {"上移(&U)\tCtrl+Up", "置顶(&T)\tCtrl+Home"}},
        {"丁/唯一", {}},
        {"甲/甲二/深", {}},
        {"甲/甲一", {"下移(&L)\tCtrl+Down", "置底(&B)\tCtrl+End"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Nothing is queued, so the popup only records its entries and the menu stays unchanged
        // from case to case.
        RightClick(c.path);
        std::vector<std::string> expected = {"添加子菜单项(&A)",         "插入菜单项(&I)\tIns",
                                             "复制菜单项(&C)",           "删除菜单项(&D)\tDel",
                                             "重命名(&M)\tF2",           "剪切(&X)\tCtrl+X",
                                             "复制到剪贴板(&O)\tCtrl+C", "粘贴(&V)\tCtrl+V"};
        // The move entries come last in the popup, so appending them keeps the order in which the
        // enabled ones are recorded.
        expected.insert(expected.end(), c.moves.begin(), c.moves.end());
        EXPECT_EQ(desktop_.LastPopup().enabled, expected);
    }
}

TEST_F(TreeTest, OpeningAMenuOfTheMenuBarAppliesTheRules) {
    struct Case {
        const char* what;
        // A std::function because these lambdas capture the test's menus; the two selectors after
        // it capture nothing and stay plain pointers.
        std::function<void()> arrange;
        QMenu* (*menu)(Ui::CDlgMenuEditor&);
        QAction* (*entry)(Ui::CDlgMenuEditor&);
        bool enabled;
    };
    const auto tools = [](Ui::CDlgMenuEditor& f) { return f.menuTools; };
    const auto file = [](Ui::CDlgMenuEditor& f) { return f.menuFile; };
    const auto preview = [](Ui::CDlgMenuEditor& f) { return f.actionPreview; };
    const auto restore = [](Ui::CDlgMenuEditor& f) { return f.actionRestoreDefault; };
    const auto deleteMenu = [](Ui::CDlgMenuEditor& f) { return f.actionDeleteMenu; };
    const auto choose = [](Ui::CDlgMenuEditor& f) { return f.actionChooseMenu; };
    CMenuData* empty = MakeMenu("空", {});
    // The cases run in this order on one editor, and what one arranges stays for the next. The one
    // that empties the library must come last, as the case before it needs menus there.
    const Case cases[] = {
        {"preview of a menu with items", [&] { Editor().OpenMenu(menu_); }, tools, preview, true},
        {"preview of a menu without items", [&] { Editor().OpenMenu(empty); }, tools, preview,
         false},
        {"preview without a menu", [&] { Editor().OpenMenu(nullptr); }, tools, preview, false},
        {"restore before a preview", [&] { Editor().SetPreviewed(false); }, tools, restore, false},
        {"restore after a preview", [&] { Editor().SetPreviewed(true); }, tools, restore, true},
        {"delete without a menu", [&] { Editor().OpenMenu(nullptr); }, file, deleteMenu, false},
        {"delete with a menu", [&] { Editor().OpenMenu(empty); }, file, deleteMenu, true},
        {"choose with menus in the library", [] {}, file, choose, true},
        {"choose with an empty library",
         [&] {
             // Closed first, so that the editor shows no menu while the library is emptied.
             Editor().OpenMenu(nullptr);
             GetMenuLibrary()->Clear();
         },
         file, choose, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        QAction* entry = c.entry(Form());
        // Starts from the opposite state, so that a pass proves the rule was applied and did not
        // just find the entry that way.
        entry->setEnabled(!c.enabled);
        // Emitted by hand: the rules run on this signal, and the menu itself need not appear on
        // the screen.
        emit c.menu(Form())->aboutToShow();
        EXPECT_EQ(entry->isEnabled(), c.enabled);
    }
}

TEST_F(TreeTest, TheMenuBarHoldsEveryCommandWithItsPromptText) {
    // One expected menu entry; the caption \"-\" marks a separator, whose other fields are not
    // compared.
    struct Entry {
        const char* objectName;
        const char* caption;
        const char* prompt;
    };
    const std::vector<Entry> file = {
        {"actionNewMenu", "新建菜单(&N)", "新建一套屏幕菜单"},
        {"actionImportMenu", "打开菜单文件(&O)...", "将外部菜单配置文件导入系统"},
        {"actionSave", "保存(&S)", ""},
        {"actionExport", "导出(&E)...", "将指定菜单配置导出为外部文件"},
        {"", "-", ""},
        {"actionChooseMenu", "选择菜单(&C)...", "加载已有的屏幕菜单"},
        {"actionDeleteMenu", "删除当前(&D)", "删除当期正在编辑的屏幕菜单"},
    };
    const std::vector<Entry> edit = {
        {"actionUndo", "撤销(&Z)", "撤销上一步修改"},
        {"actionRedo", "重做(&Y)", "重做上一步撤销的修改"},
        {"actionUndoHistory", "撤销历史(&H)...", "显示撤销历史,单击一步回到那一步"},
        {"", "-", ""},
        {"actionAddSubItem", "添加子菜单项(&A)", "添加子菜单"},
        {"actionInsertItem", "插入菜单项(&I)", "在当前位置后面插入一个同级菜单项目"},
        {"actionCopyItem", "复制菜单项(&C)", "复制当前选中的菜单项,并插入到之后的位置"},
        {"actionDeleteItem", "删除菜单项(&D)", "删除当前选择菜单项目"},
        {"actionRenameItem", "重命名(&M)", "在菜单树中修改当前选择菜单项的名称"},
        {"", "-", ""},
        {"actionCutItem", "剪切(&X)", "将当前选择的菜单项连同其子项剪切到剪贴板"},
        {"actionCopyToClipboard", "复制到剪贴板(&O)", "将当前选择的菜单项连同其子项复制到剪贴板"},
        {"actionPaste", "粘贴(&V)", "将剪贴板中的菜单项插入到当前菜单项之后"},
        {"", "-", ""},
        {"actionMoveUp", "上移(&U)", "将当前选择的菜单项上移一个位置"},
        {"actionMoveDown", "下移(&L)", "将当前选择的菜单项下移一个位置"},
        {"actionMoveTop", "置顶(&T)", "将当前选择的菜单项移动到所在目录的第一个位置"},
        {"actionMoveBottom", "置底(&B)", "将当前选择的菜单项移动到所在目录的最后一个位置"},
    };
    const std::vector<Entry> tools = {
        {"actionPreview", "预览(&P)", "将当前的菜单配置应用到三维漫游中"},
        {"actionLayoutMode", "在屏幕上布局(&L)", "在三维视图上拖动按钮布置当前菜单，修改即时显示"},
        {"actionRestoreDefault", "恢复默认菜单(&R)", "恢复原来的默认菜单"},
        {"", "-", ""},
        {"actionInsertExternal", "插入外部菜单(&I)...",
         "复用现有的菜单配置，作为一部分插入当前编辑的菜单层次"},
        {"actionClearScreen", "清除屏幕菜单(&C)", ""},
        {"", "-", ""},
        {"actionButtonFont", "按钮字体配置(&F)...", "配置默认生成的按钮字体样式"},
    };
    struct Menu {
        QMenu* menu;
        const char* objectName;
        const char* title;
        const std::vector<Entry>* entries;
    };
    const Menu menus[] = {{Form().menuFile, "menuFile", "文件(&F)", &file},
                          {Form().menuEdit, "menuEdit", "编辑(&E)", &edit},
                          {Form().menuTools, "menuTools", "工具(&T)", &tools}};
    QList<QAction*> bar = Editor().menuBar()->actions();
    // Must hold before the loop, which reads the bar at 0 to 2.
    ASSERT_EQ(bar.size(), 3);
    for (int m = 0; m < 3; ++m) {
        const Menu& menu = menus[m];
        SCOPED_TRACE(menu.title);
        EXPECT_EQ(bar[m]->menu(), menu.menu);
        EXPECT_EQ(menu.menu->objectName(), menu.objectName);
        EXPECT_EQ(menu.menu->title(), menu.title);
        const QList<QAction*> actions = menu.menu->actions();
        // Stops this test on a differing count, because the loop below uses one index for both
        // lists.
        ASSERT_EQ(actions.size(), qsizetype(menu.entries->size()));
        for (int i = 0; i < actions.size(); ++i) {
            const Entry& e = (*menu.entries)[i];
            SCOPED_TRACE(e.caption);
            EXPECT_EQ(actions[i]->isSeparator(), std::string(e.caption) == "-");
            if (actions[i]->isSeparator())
                continue;
            EXPECT_EQ(actions[i]->objectName(), e.objectName);
            EXPECT_EQ(actions[i]->text(), e.caption);
            EXPECT_EQ(actions[i]->statusTip(), e.prompt);
            // Without a prompt the tooltip is the caption less its ampersand: 保存(&S) gives 保存(S).
            // The text is a copy, so removing the character leaves the action as it is.
            EXPECT_EQ(actions[i]->toolTip(),
                      *e.prompt ? QString(e.prompt) : actions[i]->text().remove("&"));
        }
    }
}

TEST_F(TreeTest, ASelectionChangeAppliesThePanelOnlyWhenItHoldsAnEdit) {
    ASSERT_TRUE(Editor().SelectNode(Node("乙")));
    // Changed behind the panel's back: a panel that holds no edit leaves the item alone.
    ItemAt(menu_, "乙")->x = 40;
    ASSERT_TRUE(Editor().SelectNode(Node("丙")));
    // The panel still showed 0 for this item; writing it back on leaving would have lost the 40.
    EXPECT_EQ(ItemAt(menu_, "乙")->x, 40);
    // The direct change went past the document, so it made no step either.
    EXPECT_EQ(Editor().Document().Stack().count(), 0);
    // A field changed since the item was shown is applied as the selection leaves it.
    Form().offsetX->setText("12");
    ASSERT_TRUE(Editor().SelectNode(Node("丁")));
    EXPECT_EQ(ItemAt(menu_, "丙")->x, 12);
    // The 12 typed for 丙 is the one step so far.
    EXPECT_EQ(Editor().Document().Stack().count(), 1);
    // Showing the next item is no edit of it.
    ASSERT_TRUE(Editor().SelectNode(Node("甲")));
    EXPECT_EQ(Editor().Document().Stack().count(), 1);
}

TEST_F(TreeTest, TheTreeFollowsTheDocumentNodeByNode) {
    editor::MenuDocument& document = Editor().Document();
    // Kept to compare addresses later: a tree that was filled anew would hold other node objects.
    QTreeWidgetItem* jia = Node("甲");
    QTreeWidgetItem* deep = Node("甲/甲二/深");
    // A name, an item put in, one moved below another parent: the other nodes stay the same
    // objects.
    editor::ItemFields fields = editor::FieldsOf(*ItemAt(menu_, "乙"));
    // The fields are a copy of the item's with only the name changed, so the step leaves the rest
    // of 乙 as it was.
    fields.name = "乙改";
    document.SetFields(ItemAt(menu_, "乙"), fields, "修改菜单项");
    auto item = std::make_unique<CMenuItemData>();
    item->name = "新";
    // Place 0 puts 新 ahead of 唯一. Ownership of the item passes to the document.
    document.InsertItem(ItemAt(menu_, "丁"), 0, std::move(item), "插入菜单项");
    // 甲一 had no children before; it becomes a parent here and must open to show 丙.
    document.MoveItem(ItemAt(menu_, "丙"), ItemAt(menu_, "甲/甲一"), 0, "移动菜单项");
    EXPECT_EQ(TreePaths(),
              (std::vector<std::string>{"甲", "甲/甲一", "甲/甲一/丙", "甲/甲二", "甲/甲二/深",
                                        "乙改", "丁", "丁/新", "丁/唯一"}));
    EXPECT_EQ(Node("甲"), jia);
    EXPECT_EQ(Node("甲/甲二/深"), deep);
    EXPECT_TRUE(Node("甲/甲一")->isExpanded());
    // A subtree taken out and put back opens as it was; the current item follows the document.
    ASSERT_TRUE(Editor().SelectNode(Node("甲/甲一")));
    // Collapsed on purpose: nodes open by default, so only a closed one shows that its state was
    // kept and not just set afresh.
    Node("甲/甲二")->setExpanded(false);
    // Kept across the removal to check that undo puts back this very item and not a copy of it.
    CMenuItemData* removed = ItemAt(menu_, "甲/甲二");
    document.RemoveItem(removed, "删除菜单项");
    EXPECT_EQ(Node("甲/甲二"), nullptr);
    // Whichever item is current after the removal, the editor and the tree must name the same one.
    EXPECT_EQ(Editor().FindCurrentItem(), editor::ItemOfNode(Tree().currentItem()));
    Editor().Undo();
    ASSERT_NE(Node("甲/甲二"), nullptr);
    EXPECT_EQ(ItemAt(menu_, "甲/甲二"), removed);
    EXPECT_FALSE(Node("甲/甲二")->isExpanded());
    // Undo also brings back the item that was current before the step, and the panel shows it
    // again.
    EXPECT_EQ(Editor().FindCurrentItem(), ItemAt(menu_, "甲/甲一"));
    EXPECT_EQ(Tree().currentItem(), Node("甲/甲一"));
    EXPECT_EQ(Form().itemName->text(), "甲一");
}

}  // namespace
}  // namespace xui::testing
