// The commands of "编辑(&E)" on items: adding a sub-item, inserting, copying, deleting and the four
// moves, in the menu's items and in the tree's nodes (subtrees and expansion kept), their names
// and counters, the level limit, the panel's edits applied first, and undo and redo of each.
#include <QTest>

#include "editor/MenuTree.h"
#include "menudata/MenuXml.h"
#include "tests/editor/DescribeEditor.h"
#include "tests/editor/EditorFixture.h"

namespace xui::testing {
namespace {

using editor::EditorCommand;

// Runs the item commands on one small menu of six items, three levels deep. The helpers find items
// and nodes by their path of names, so a test can look again after a command has rearranged the
// tree instead of keeping node pointers.
class ItemOperationsTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        menu_ = MakeMenu("演示", {"甲", "甲/甲一", "甲/甲二", "甲/甲二/深", "乙", "丙"});
        // The action, the tip and the offset 33 below are marks for the copy test, which looks for
        // them again in the copied subtree.
        ItemAt(menu_, "甲")->AddAction("视点定位", "东门");
        ItemAt(menu_, "甲")->tipText = "甲的提示";
        ItemAt(menu_, "甲/甲二")->x = 33;
        Editor().OpenMenu(menu_);
        Editor().show();
        // Messages from the setup are dropped, so MessageTexts() in a test holds only what its own
        // commands caused.
        desktop_.ClearQuestions();
    }
    // Goes from the path to the item and from the item to its node, afresh at each call. The path
    // is read from the menu's items, so after a direct change to them ShowMenu() has to run before
    // the node can match.
    QTreeWidgetItem* Node(const std::string& path) {
        return editor::FindNode(&Tree(), menu_->root.get(), ItemAt(menu_, path));
    }
    void Select(const std::string& path) { ASSERT_TRUE(Editor().SelectNode(Node(path))); }
    // The item paths of the menu in pre-order, as TreePaths gives the nodes'.
    std::vector<std::string> ItemPaths(const CMenuData* menu) {
        std::vector<std::string> paths;
        // A std::function because the lambda calls itself. The prefix grows by one name a level:
        // "甲/" and then "甲/甲二/" give the path "甲/甲二/深". The root's own name is left out.
        std::function<void(const CMenuItemData&, const std::string&)> walk =
            [&](const CMenuItemData& item, const std::string& prefix) {
                for (const auto& child : item.children) {
                    paths.push_back(prefix + child->name);
                    walk(*child, prefix + child->name + "/");
                }
            };
        walk(*menu->root, "");
        return paths;
    }
    // The tree shows the menu's items node for node, and each node holds its own item.
    void ExpectTreeShowsMenu() {
        // Equal paths show the same names in the same order, but not that a node points at the
        // right item. After a copy, for instance, a node could still hold the original's item, so
        // the walk below compares the pointers and parents too.
        EXPECT_EQ(TreePaths(), ItemPaths(Editor().CurrentMenu()));
        std::function<void(QTreeWidgetItem*)> check = [&](QTreeWidgetItem* node) {
            const CMenuItemData* item = editor::ItemOfNode(node);
            // A fatal check leaves only this call of the lambda: the node's children are skipped
            // and the walk goes on with its siblings.
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(node->text(0).toStdString(), item->name);
            const QTreeWidgetItem* parentNode = node->parent();
            // The menu's root item has no node of its own, so the item of a top-level node must
            // have the root as its parent.
            EXPECT_EQ(item->parent, parentNode != nullptr ? editor::ItemOfNode(parentNode)
                                                          : Editor().CurrentMenu()->root.get());
            for (int i = 0; i < node->childCount(); ++i)
                check(node->child(i));
        };
        for (int i = 0; i < Tree().topLevelItemCount(); ++i)
            check(Tree().topLevelItem(i));
    }
    // Gives "-" when no item is current, so a comparison with an expected name fails instead of
    // reading through a null pointer.
    std::string CurrentName() {
        const CMenuItemData* item = Editor().FindCurrentItem();
        return item != nullptr ? item->name : "-";
    }

    CMenuData* menu_ = nullptr;
};

TEST_F(ItemOperationsTest, AddSubItemAppendsUnderTheCurrentItemAndGivesItsFirstChildAWayBack) {
    Select("乙");
    Form().actionAddSubItem->trigger();
    EXPECT_EQ(CurrentName(), "新建子项目1");
    Select("乙");
    Form().actionAddSubItem->trigger();
    ExpectTreeShowsMenu();
    // The first command gave 乙 the new item and, behind it, the way back. The second appended
    // after both, so the way back is no longer last. 乙 had to be selected again in between because
    // the new item becomes the current one.
    EXPECT_EQ(TreePaths(),
              (std::vector<std::string>{"甲", "甲/甲一", "甲/甲二", "甲/甲二/深", "乙",
                                        "乙/新建子项目1", "乙/返回上级", "乙/新建子项目2", "丙"}));
    const CMenuItemData* back = ItemAt(menu_, "乙/返回上级");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->actions, (std::vector<ActionPair>{{kReturnActionType, kNoParameter}}));
    EXPECT_EQ(ItemAt(menu_, "乙/新建子项目2")->level, 2);
    EXPECT_TRUE(Node("乙")->isExpanded());
    EXPECT_EQ(Form().itemName->text(), "新建子项目2");
    EXPECT_TRUE(Form().itemName->isEnabled());

    // Without a selection the new item goes to the top level, and the counter skips a name
    // taken there; nothing gets a way back.
    MakeMenu("另一个", {});
    // Numbers 1 and 2 are used, so 3 comes next. An item with that very name is put straight into
    // the menu's data, which the tree learns of only through ShowMenu(), and the command must go
    // on to 4.
    auto taken = std::make_unique<CMenuItemData>();
    taken->name = "新建子项目3";
    menu_->root->AddChild(std::move(taken));
    Editor().ShowMenu();
    Form().actionAddSubItem->trigger();
    EXPECT_EQ(CurrentName(), "新建子项目4");
    EXPECT_EQ(Editor().FindCurrentItem()->parent, menu_->root.get());
    EXPECT_EQ(TreePaths().back(), "新建子项目4");
    ExpectTreeShowsMenu();
}

TEST_F(ItemOperationsTest, AddSubItemWithoutAMenuMakesANewMenuFirst) {
    Editor().OpenMenu(nullptr);
    Form().actionAddSubItem->trigger();
    ASSERT_NE(Editor().CurrentMenu(), nullptr);
    EXPECT_EQ(Editor().CurrentMenu()->Name(), "新建菜单1");
    // One command makes both the menu and the item. The item's parent is the root, so no way back
    // is added beside it.
    EXPECT_EQ(TreePaths(), std::vector<std::string>{"新建子项目1"});
    EXPECT_EQ(CurrentName(), "新建子项目1");
    EXPECT_TRUE(Form().itemName->isEnabled());
    EXPECT_FALSE(Form().menuName->isReadOnly());
}

TEST_F(ItemOperationsTest, InsertItemPutsTheNewItemRightAfterTheCurrentOne) {
    struct Case {
        const char* selected;  // empty: none
        std::vector<std::string> siblingsAfter;
        const char* parent;  // the new item's parent path; empty: the top level
    };
    // The cases run on the same menu and build on each other, so their order matters. Case two
    // leaves 新建项目2 at the end, case three with no selection appends 新建项目3 behind it, and case four
    // puts 新建项目4 right after 甲, ahead of them all. The number rises with each insertion, whatever
    // the level.
    const Case cases[] = {
        {"甲/甲一", {"甲一", "新建项目1", "甲二"}, "甲"},
        {"丙", {"甲", "乙", "丙", "新建项目2"}, ""},
        {"", {"甲", "乙", "丙", "新建项目2", "新建项目3"}, ""},
        {"甲", {"甲", "新建项目4", "乙", "丙", "新建项目2", "新建项目3"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        if (*c.selected)
            Select(c.selected);
        else
            ASSERT_TRUE(Editor().SelectNode(nullptr));
        Form().actionInsertItem->trigger();
        const CMenuItemData* added = Editor().FindCurrentItem();
        ASSERT_NE(added, nullptr);
        const CMenuItemData* parent = *c.parent ? ItemAt(menu_, c.parent) : menu_->root.get();
        EXPECT_EQ(added->parent, parent);
        std::vector<std::string> siblings;
        for (const auto& child : parent->children)
            siblings.push_back(child->name);
        EXPECT_EQ(siblings, c.siblingsAfter);
        ExpectTreeShowsMenu();
    }
    // The counter skips names the siblings hold.
    Select("乙");
    // Four items were inserted above, so 5 would be next. 丙 takes that name directly in the data,
    // and the insertion has to use 6.
    ItemAt(menu_, "丙")->name = "新建项目5";
    Editor().ShowMenu();
    Select("乙");
    Form().actionInsertItem->trigger();
    EXPECT_EQ(CurrentName(), "新建项目6");
}

TEST_F(ItemOperationsTest, InsertIntoAnEmptyMenuEnablesThePanel) {
    Editor().OpenMenu(MakeMenu("空", {}));
    // The panel is switched off explicitly, so that it is the insertion that must switch it on.
    Editor().EnablePanel(false);
    Form().actionInsertItem->trigger();
    EXPECT_EQ(TreePaths(), std::vector<std::string>{"新建项目1"});
    EXPECT_TRUE(Form().itemName->isEnabled());
    EXPECT_EQ(Form().itemName->text(), "新建项目1");
}

TEST_F(ItemOperationsTest, CopyItemCopiesTheSubtreeAfterTheItemWithTheFirstFreeSuffix) {
    // 甲 stays open and 甲二 is closed, so the copy has to reproduce two different states. A copy
    // that opened or closed everything would fail one of the two checks below.
    Node("甲/甲二")->setExpanded(false);
    Select("甲");
    Form().actionCopyItem->trigger();
    EXPECT_EQ(CurrentName(), "甲(副本1)");
    ExpectTreeShowsMenu();
    const CMenuItemData* copy = ItemAt(menu_, "甲(副本1)");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->IndexInParent(), 1);
    EXPECT_EQ(copy->tipText, "甲的提示");
    EXPECT_EQ(copy->actions, ItemAt(menu_, "甲")->actions);
    EXPECT_EQ(ItemAt(menu_, "甲(副本1)/甲二")->x, 33);
    // Different pointers show that the child was duplicated and is not shared with the original.
    EXPECT_NE(ItemAt(menu_, "甲(副本1)/甲二"), ItemAt(menu_, "甲/甲二"));
    // Levels and numbers follow the tree again.
    EXPECT_EQ(ItemAt(menu_, "甲(副本1)/甲二/深")->level, 3);
    // Ids follow pre-order: 甲, 甲一, 甲二 and 深 take 1 to 4, so the copy behind them gets 5.
    EXPECT_EQ(copy->id, 5);
    // The copied nodes open and close as the original's.
    EXPECT_TRUE(Node("甲(副本1)")->isExpanded());
    EXPECT_FALSE(Node("甲(副本1)/甲二")->isExpanded());

    // Copying the original again: "(副本1)" is taken, so the copy takes "(副本2)", right after it.
    Select("甲");
    Form().actionCopyItem->trigger();
    EXPECT_EQ(CurrentName(), "甲(副本2)");
    std::vector<std::string> top;
    for (int i = 0; i < Tree().topLevelItemCount(); ++i)
        top.push_back(Tree().topLevelItem(i)->text(0).toStdString());
    // The second copy goes right after the item copied and not after the earlier copy, so 副本2
    // stands ahead of 副本1.
    EXPECT_EQ(top, (std::vector<std::string>{"甲", "甲(副本2)", "甲(副本1)", "乙", "丙"}));
    // A deeper copy stays with its siblings.
    Select("甲/甲二/深");
    Form().actionCopyItem->trigger();
    EXPECT_EQ(Editor().FindCurrentItem()->parent, ItemAt(menu_, "甲/甲二"));
    EXPECT_EQ(CurrentName(), "深(副本1)");
    ExpectTreeShowsMenu();
}

TEST_F(ItemOperationsTest, DeleteItemRemovesItsSubtreeAndShowsTheNeighbour) {
    Select("甲/甲二");
    // Typed but not applied when the item goes. The text must not end up on the neighbour the
    // panel shows next, whose tip is expected to be empty below.
    Form().tipText->setText("将被删除");
    Form().actionDeleteItem->trigger();
    ExpectTreeShowsMenu();
    EXPECT_EQ(TreePaths(), (std::vector<std::string>{"甲", "甲/甲一", "乙", "丙"}));
    // The tree chose a neighbour, which the panel shows.
    EXPECT_EQ(CurrentName(), "甲一");
    EXPECT_EQ(Form().itemName->text(), "甲一");
    EXPECT_EQ(Form().tipText->text(), "");
    EXPECT_TRUE(desktop_.Questions().empty());

    // Each deletion makes a neighbour current or leaves none, so every path is selected anew.
    // Deleting 甲 takes its remaining child 甲一 along. After 丙 the menu is empty and the panel has
    // to switch off.
    for (const char* path : {"甲", "乙", "丙"}) {
        Select(path);
        Form().actionDeleteItem->trigger();
    }
    EXPECT_EQ(Tree().topLevelItemCount(), 0);
    EXPECT_TRUE(menu_->root->children.empty());
    EXPECT_FALSE(Form().itemName->isEnabled());
    // With no item left the action report still keeps one row, and its second column is blank.
    EXPECT_EQ(Form().actionReport->topLevelItemCount(), 1);
    EXPECT_EQ(Form().actionReport->topLevelItem(0)->text(1), "");
}

TEST_F(ItemOperationsTest, MovesReorderItemAndNodeKeepingTheSubtreeAndItsExpansion) {
    struct Case {
        const char* path;
        EditorCommand move;
        std::vector<std::string> top;
    };
    // Each case starts from the order the one before left. From 甲 乙 丙, moving 甲 down gives 乙 甲 丙,
    // to the bottom 乙 丙 甲, up again 乙 甲 丙, and to the top 甲 乙 丙. Then 丙 goes to the top.
    const Case cases[] = {
        {"甲", EditorCommand::kMoveDown, {"乙", "甲", "丙"}},
        {"甲", EditorCommand::kMoveBottom, {"乙", "丙", "甲"}},
        {"甲", EditorCommand::kMoveUp, {"乙", "甲", "丙"}},
        {"甲", EditorCommand::kMoveTop, {"甲", "乙", "丙"}},
        {"丙", EditorCommand::kMoveTop, {"丙", "甲", "乙"}},
        // At its place already: nothing changes.
        {"丙", EditorCommand::kMoveTop, {"丙", "甲", "乙"}},
    };
    // Indexed by the command's distance from kMoveUp, so the entries must stand in the order of
    // the enumerators. kMoveTop, for example, is expected to be two further on and picks
    // actionMoveTop.
    QAction* const entries[] = {Form().actionMoveUp, Form().actionMoveDown, Form().actionMoveTop,
                                Form().actionMoveBottom};
    // One node open and one closed below it. Taking a node out of a tree widget and putting it
    // back can lose its expansion, so both states are checked after every move.
    Node("甲/甲二")->setExpanded(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + std::to_string(int(c.move)));
        Select(c.path);
        entries[int(c.move) - int(EditorCommand::kMoveUp)]->trigger();
        std::vector<std::string> items;
        std::vector<std::string> nodes;
        for (const auto& child : menu_->root->children)
            items.push_back(child->name);
        for (int i = 0; i < Tree().topLevelItemCount(); ++i)
            nodes.push_back(Tree().topLevelItem(i)->text(0).toStdString());
        EXPECT_EQ(items, c.top);
        EXPECT_EQ(nodes, c.top);
        EXPECT_EQ(CurrentName(), c.path);
        ExpectTreeShowsMenu();
        EXPECT_TRUE(Node("甲")->isExpanded());
        EXPECT_FALSE(Node("甲/甲二")->isExpanded());
    }
    // Inside a level too.
    Select("甲/甲一");
    // Called directly and not through the menu entry. 甲一 changes places with 甲二, which takes its
    // child 深 along, and the top level stays 丙 甲 乙.
    Editor().MoveItem(EditorCommand::kMoveDown);
    EXPECT_EQ(TreePaths(),
              (std::vector<std::string>{"丙", "甲", "甲/甲二", "甲/甲二/深", "甲/甲一", "乙"}));
    EXPECT_EQ(CurrentName(), "甲一");
}

TEST_F(ItemOperationsTest, PendingPanelEditsAreAppliedFirstAndARefusedCheckStopsTheOperation) {
    struct Case {
        const char* what;
        QAction* (*entry)(Ui::CDlgMenuEditor&);
    };
    // Lambdas without captures turn into plain function pointers. Each picks its entry from the
    // form when the case runs.
    const Case cases[] = {
        {"add sub-item", [](Ui::CDlgMenuEditor& f) { return f.actionAddSubItem; }},
        {"insert", [](Ui::CDlgMenuEditor& f) { return f.actionInsertItem; }},
        {"copy", [](Ui::CDlgMenuEditor& f) { return f.actionCopyItem; }},
        {"move down", [](Ui::CDlgMenuEditor& f) { return f.actionMoveDown; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Opened again for each case, so the tree also shows the name and offset put back directly
        // in the data at the end of the case before. Items added by earlier cases stay in the
        // menu.
        Editor().OpenMenu(menu_);
        Select("乙");
        // A sibling's name: refused, nothing happens.
        const std::vector<std::string> before = TreePaths();
        desktop_.ClearQuestions();
        // 乙 and 丙 are siblings at the top level, so this name is a duplicate. The command must
        // stop after the message, with the tree as it was.
        Form().itemName->setText("丙");
        c.entry(Form())->trigger();
        EXPECT_EQ(TreePaths(), before);
        EXPECT_EQ(MessageTexts(),
                  std::vector<std::string>{"ZKV3DAppXUI: 名称\"丙\"已经存在,请更改名称!"});
        // A name and an offset typed but not yet applied reach the item before it acts.
        Form().itemName->setText("乙乙");
        Form().offsetX->setText("44");
        c.entry(Form())->trigger();
        ASSERT_NE(ItemAt(menu_, "乙乙"), nullptr);
        EXPECT_EQ(ItemAt(menu_, "乙乙")->x, 44);
        ExpectTreeShowsMenu();
        // The name and offset are put back by hand so that the next case can find 乙 by its path,
        // and so that typing 44 is a real change again.
        ItemAt(menu_, "乙乙")->name = "乙";
        ItemAt(menu_, "乙")->x = 0;
    }
}

TEST_F(ItemOperationsTest, NoItemIsMadeDeeperThanAMenuFileCanHold) {
    // A chain down to the deepest level an item may lie at.
    CMenuItemData* deepest = ItemAt(menu_, "丙");
    // 丙 lies at level 1, so the chain starts at level 2, and its last item lies exactly at
    // MaxMenuLevel(). One level further is what the command must refuse.
    for (int level = 2; level <= MaxMenuLevel(); ++level) {
        auto child = std::make_unique<CMenuItemData>();
        child->name = "层" + std::to_string(level);
        CMenuItemData* raw = child.get();
        deepest->AddChild(std::move(child));
        deepest = raw;
    }
    Editor().ShowMenu();
    ASSERT_TRUE(Editor().SelectItem(deepest) != nullptr);
    const std::size_t before = deepest->children.size();
    Form().actionAddSubItem->trigger();
    EXPECT_EQ(deepest->children.size(), before);
    EXPECT_EQ(MessageTexts(),
              std::vector<std::string>{"ZKV3DAppXUI: 菜单层次太深,不能再添加下一级菜单项!"});
    // Beside it, and a copy of it, still fit.
    Form().actionInsertItem->trigger();
    // A new sibling lies at the same level as the deepest item, so the limit does not stop it. The
    // parent's children grow from one to two here and to three with the copy, while the message
    // count below stays at one.
    EXPECT_EQ(deepest->parent->children.size(), 2u);
    ASSERT_TRUE(Editor().SelectItem(deepest) != nullptr);
    Form().actionCopyItem->trigger();
    EXPECT_EQ(deepest->parent->children.size(), 3u);
    EXPECT_EQ(MessageTexts().size(), 1u);
    ExpectTreeShowsMenu();
}

TEST_F(ItemOperationsTest, EachOperationIsOneStepThatUndoAndRedoPutBackExactly) {
    struct Case {
        const char* what;
        const char* selected;
        QAction* (*entry)(Ui::CDlgMenuEditor&);
    };
    const Case cases[] = {
        {"add the first sub-item", "乙", [](Ui::CDlgMenuEditor& f) { return f.actionAddSubItem; }},
        {"add a top-level sub-item", "", [](Ui::CDlgMenuEditor& f) { return f.actionAddSubItem; }},
        {"insert", "甲/甲一", [](Ui::CDlgMenuEditor& f) { return f.actionInsertItem; }},
        {"copy", "甲", [](Ui::CDlgMenuEditor& f) { return f.actionCopyItem; }},
        {"delete", "甲/甲二", [](Ui::CDlgMenuEditor& f) { return f.actionDeleteItem; }},
        {"move up", "丙", [](Ui::CDlgMenuEditor& f) { return f.actionMoveUp; }},
        {"move down", "甲", [](Ui::CDlgMenuEditor& f) { return f.actionMoveDown; }},
        {"move to the top", "丙", [](Ui::CDlgMenuEditor& f) { return f.actionMoveTop; }},
        {"move to the bottom", "甲", [](Ui::CDlgMenuEditor& f) { return f.actionMoveBottom; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Editor().OpenMenu(menu_);
        Node("甲/甲二")->setExpanded(false);
        // An edit typed but not yet applied is applied first: a step of its own.
        if (*c.selected) {
            Select(c.selected);
            Form().offsetY->setText("9");
        }
        // Counted before the typed offset is applied, so with a selection the expected growth is
        // two steps, the edit and the command. Without a selection nothing was typed, and it is
        // one.
        const int stepsBefore = Editor().Document().Stack().count();
        QAction* entry = c.entry(Form());
        // Applied here explicitly so that the description taken next lies between the two steps.
        // One Undo() must lead back to exactly this state, with the offset kept.
        Editor().ApplyPendingEdits();
        const std::string before = Describe(Editor());
        entry->trigger();
        const std::string after = Describe(Editor());
        // Without a visible change the comparisons after undo and redo would hold even if both did
        // nothing.
        ASSERT_NE(after, before);
        EXPECT_EQ(Editor().Document().Stack().count(), stepsBefore + (*c.selected ? 2 : 1));
        Editor().Undo();
        EXPECT_EQ(Describe(Editor()), before);
        Editor().Redo();
        EXPECT_EQ(Describe(Editor()), after);
        // Undone a second time, since a redo may leave the right picture and yet items that the
        // next undo can no longer put back.
        Editor().Undo();
        EXPECT_EQ(Describe(Editor()), before);
        ExpectTreeShowsMenu();
        // Undo everything: the menu as it came.
        while (Editor().Document().Stack().canUndo())
            Editor().Undo();
        // An offset typed for 乙 was a step of its own, so undoing everything must take the 9 back
        // to 0 as well.
        EXPECT_EQ(ItemAt(menu_, "乙")->y, 0);
    }
}

TEST_F(ItemOperationsTest, AfterEveryCommandTheEnablingRulesApplyAsAfterASelection) {
    // The state a selection of each item leaves, to compare with what the commands leave.
    const auto states = [&] {
        // Pairs each control's name with its state, so a failed comparison names the control that
        // differs.
        std::vector<std::pair<std::string, bool>> out;
        for (QWidget* w : std::initializer_list<QWidget*>{
                 Form().modifyAction, Form().deleteAction, Form().moveActionUp,
                 Form().moveActionDown, Form().addAction, Form().widthAuto, Form().widthFixed})
            out.emplace_back(w->objectName().toStdString(), w->isEnabled());
        return out;
    };
    // Clears the selection and selects the same item again, which runs the enabling rules as for a
    // user's click. It ends on the item it started from, so the test can go on with the next
    // command.
    const auto reselected = [&] {
        CMenuItemData* item = Editor().FindCurrentItem();
        Editor().SelectNode(nullptr);
        Editor().SelectItem(item);
        return states();
    };
    ASSERT_TRUE(Editor().SelectNode(Tree().topLevelItem(0)));
    // Insert: a blank action row, whose buttons stay off.
    Form().actionInsertItem->trigger();
    // Saved first, because reselected() runs those rules again and replaces what the command left.
    const auto afterInsert = states();
    EXPECT_FALSE(Form().modifyAction->isEnabled());
    EXPECT_FALSE(Form().deleteAction->isEnabled());
    EXPECT_FALSE(Form().moveActionUp->isEnabled());
    EXPECT_FALSE(Form().moveActionDown->isEnabled());
    EXPECT_EQ(afterInsert, reselected());
    // Copy of an item with a picture: the picture governs the width, the radios stay off.
    Form().normalPic->setText(QString::fromStdString(WritePicture("button.png", 40, 20)));
    Form().actionCopyItem->trigger();
    EXPECT_FALSE(Form().widthAuto->isEnabled());
    EXPECT_FALSE(Form().widthFixed->isEnabled());
    EXPECT_EQ(states(), reselected());
    // Add a sub-item: the same.
    Form().actionAddSubItem->trigger();
    EXPECT_EQ(states(), reselected());
}

TEST_F(ItemOperationsTest, TheStatusLineSaysWhatTheLastCommandDid) {
    // 甲 with 甲一, 甲二 and 甲二/深.
    ASSERT_TRUE(Editor().SelectNode(Tree().topLevelItem(0)));
    Form().actionCopyItem->trigger();
    // Four because the subtree counts: 甲, 甲一, 甲二 and 深.
    EXPECT_EQ(Editor().StatusText(), "已复制 4 个菜单项");
    Form().actionMoveTop->trigger();
    // The copy is the current item, so it is what moves, from second place to first. Places in the
    // message count from 1.
    EXPECT_EQ(Editor().StatusText(), "已移动 甲(副本1) 到第 1 位");
    // Refused by a check: why nothing happened.
    Form().itemName->setText("");
    // An empty name does not pass the panel's check, so nothing is inserted, and the status line
    // must give the reason instead of keeping the text of the move.
    Form().actionInsertItem->trigger();
    EXPECT_EQ(Editor().StatusText(), "未执行:请先改正菜单项参数");
}

}  // namespace
}  // namespace xui::testing
