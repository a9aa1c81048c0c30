// Undo and redo in the window: every kind of step puts back the menu's tree, the item fields,
// the expansion of the nodes it touched and the selection exactly; typing is one step when the
// field is left; steps nest; a fresh history where the editor starts over; the two commands,
// their keys and when they are enabled.
#include <QDialog>
#include <QFocusEvent>
#include <QTest>
#include <QTimer>
#include <QUndoView>

#include "editor/MenuTree.h"
#include "tests/editor/DescribeEditor.h"
#include "tests/editor/EditorFixture.h"

namespace xui::testing {
namespace {

class UndoTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        menu_ = MakeMenu("演示", {"甲", "甲/甲一", "甲/甲二", "乙", "丙", "丙/丙一"});
        ItemAt(menu_, "乙")->AddAction("视点定位", "东门");
        Editor().OpenMenu(menu_);
        Editor().show();
        ASSERT_TRUE(Editor().SelectNode(Node("乙")));
        desktop_.ClearQuestions();
    }
    QTreeWidgetItem* Node(const std::string& path) {
        return editor::FindNode(&Tree(), menu_->root.get(), ItemAt(menu_, path));
    }
    // The field loses the focus to another control, as a person tabbing away.
    void Leave(QWidget* field) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(field, &out);
    }
    // Types into a field key by key, as a person does, and leaves it.
    void TypeInto(QLineEdit* field, const QString& text) {
        field->clear();
        for (const QChar c : text)
            field->insert(QString(c));
        Leave(field);
    }
    int Steps() { return Editor().Document().Stack().count(); }
    bool CanUndo() { return Form().actionUndo->isEnabled(); }
    bool CanRedo() { return Form().actionRedo->isEnabled(); }

    CMenuData* menu_ = nullptr;
};

TEST_F(UndoTest, EachPanelEditIsOneStepThatUndoAndRedoPutBackExactly) {
    struct Case {
        const char* what;
        std::function<void()> edit;
        std::function<void()> arrange = [] {};
    };
    const Case cases[] = {
        {"typing a tip", [this] { TypeInto(Form().tipText, "东门提示"); }},
        {"typing a picture path", [this] { TypeInto(Form().hoverPic, "悬停.png"); }},
        {"an offset, left", [this] { TypeInto(Form().offsetX, "-25"); }},
        {"the width, left", [this] { TypeInto(Form().picWidth, "140"); }},
        {"the name, left", [this] { TypeInto(Form().itemName, "乙改"); }},
        {"an alignment", [this] { Form().vAlignBottom->click(); }},
        {"the tip position", [this] { Form().tipPos->setCurrentIndex(3); }},
        {"width automatic", [this] { Form().widthAuto->click(); }},
        {"default pictures", [this] { Form().defaultPics->click(); },
         [this] { ItemAt(menu_, "乙")->normalPic = "其他.png"; }},
        {"offsets and menu name applied by a selection change",
         [this] {
             Form().offsetY->setText("77");
             Form().menuName->setText("演示二");
             ASSERT_TRUE(Editor().SelectNode(Node("丙")));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        Editor().OpenMenu(menu_);
        ASSERT_TRUE(Editor().SelectNode(Node("乙")));
        const std::string before = Describe(Editor());
        c.edit();
        const std::string after = Describe(Editor());
        ASSERT_NE(after, before);
        EXPECT_EQ(Steps(), 1);
        EXPECT_TRUE(CanUndo());
        EXPECT_FALSE(CanRedo());

        Editor().Undo();
        EXPECT_EQ(Describe(Editor()), before);
        EXPECT_FALSE(CanUndo());
        EXPECT_TRUE(CanRedo());
        Editor().Redo();
        EXPECT_EQ(Describe(Editor()), after);
        Editor().Undo();
        EXPECT_EQ(Describe(Editor()), before);
        // Nodes hold the items put back, so editing goes on as before.
        EXPECT_EQ(Editor().FindCurrentItem(), ItemAt(menu_, "乙"));
        Form().tipText->setText("再改");
        EXPECT_EQ(ItemAt(menu_, "乙")->tipText, "再改");
        Leave(Form().tipText);
    }
}

TEST_F(UndoTest, TypingIsOneStepWhenTheFieldIsLeftAndEachFieldIsItsOwn) {
    Form().tipText->clear();
    for (const QChar c : QString("一二三"))
        Form().tipText->insert(QString(c));
    // Still typing: nothing to take back yet, but the item holds the text.
    EXPECT_EQ(ItemAt(menu_, "乙")->tipText, "一二三");
    EXPECT_EQ(Steps(), 0);
    // Moving to another field ends the typing even before the focus event comes.
    Form().normalPic->setText("常态.png");
    EXPECT_EQ(Steps(), 1);
    Leave(Form().normalPic);
    EXPECT_EQ(Steps(), 2);
    Leave(Form().normalPic);
    EXPECT_EQ(Steps(), 2);

    Editor().Undo();
    EXPECT_EQ(ItemAt(menu_, "乙")->normalPic, "");
    EXPECT_EQ(ItemAt(menu_, "乙")->tipText, "一二三");
    EXPECT_EQ(Form().tipText->text(), "一二三");
    Editor().Undo();
    EXPECT_EQ(ItemAt(menu_, "乙")->tipText, "");
    EXPECT_EQ(Form().tipText->text(), "");

    // Undo while typing takes back the typing, which has become a step.
    Editor().Redo();
    Form().hoverPic->setText("悬停.png");
    Editor().Undo();
    EXPECT_EQ(ItemAt(menu_, "乙")->hoverPic, "");
    EXPECT_EQ(ItemAt(menu_, "乙")->tipText, "一二三");
    EXPECT_EQ(Form().hoverPic->text(), "默认");
    // Typing back what was there, or leaving a field untouched, is no step.
    Form().tipText->setText("一二三四");
    Form().tipText->setText("一二三");
    Leave(Form().tipText);
    Leave(Form().offsetX);
    EXPECT_EQ(Steps(), 2);
    EXPECT_EQ(Editor().Document().Stack().index(), 1);
}

TEST_F(UndoTest, UndoShowsTheStepWhereItBeganAndRedoReturnsToTheViewUndoLeft) {
    TypeInto(Form().tipText, "乙的提示");
    ASSERT_TRUE(Editor().SelectNode(Node("丙/丙一")));
    Node("甲")->setExpanded(false);
    EXPECT_EQ(Steps(), 1);
    Editor().Undo();
    EXPECT_EQ(Editor().FindCurrentItem(), ItemAt(menu_, "乙"));
    EXPECT_EQ(Form().itemName->text(), "乙");
    EXPECT_EQ(Form().tipText->text(), "");
    // A node the step did not touch keeps the expansion the user gave it.
    EXPECT_FALSE(Node("甲")->isExpanded());
    EXPECT_EQ(Steps(), 1);
    Editor().Redo();
    EXPECT_EQ(Editor().FindCurrentItem(), ItemAt(menu_, "丙/丙一"));
    EXPECT_FALSE(Node("甲")->isExpanded());
    EXPECT_EQ(ItemAt(menu_, "乙")->tipText, "乙的提示");
    // And back again from there.
    ASSERT_TRUE(Editor().SelectNode(Node("甲/甲二")));
    Editor().Undo();
    EXPECT_EQ(Editor().FindCurrentItem(), ItemAt(menu_, "乙"));
    Editor().Redo();
    EXPECT_EQ(Editor().FindCurrentItem(), ItemAt(menu_, "甲/甲二"));
}

TEST_F(UndoTest, StepsNestAndRecordNothingWithoutAChange) {
    editor::MenuDocument& document = Editor().Document();
    {
        editor::StepScope outer(document, "删除动作");
        document.SetActions(ItemAt(menu_, "乙"), {}, "删除动作");
        {
            editor::StepScope inner(document, "添加动作");
            document.SetActions(ItemAt(menu_, "乙"), {{"图层控制", "场景.道路"}}, "添加动作");
        }
        EXPECT_EQ(Steps(), 0);
    }
    ASSERT_EQ(Steps(), 1);
    EXPECT_EQ(document.Stack().text(0), "删除动作");
    // The action report shows the item's actions as they were put back.
    Editor().Undo();
    CMenuItemData* yi = ItemAt(menu_, "乙");
    ASSERT_EQ(yi->actions.size(), 1u);
    EXPECT_EQ(yi->actions[0].parameter, "东门");
    EXPECT_EQ(Form().actionReport->topLevelItem(0)->text(2), "东门");
    Editor().Redo();
    EXPECT_EQ(Form().actionReport->topLevelItem(0)->text(2), "场景.道路");

    {
        editor::StepScope unchanged(document, "无变化");
        document.SetFields(yi, editor::FieldsOf(*yi), "无变化");
    }
    EXPECT_EQ(Steps(), 1);

    // No menu open: nothing is recorded.
    Editor().OpenMenu(nullptr);
    {
        editor::StepScope none(document, "无菜单");
        document.SetOffset(yi, 1, 1);
    }
    EXPECT_EQ(Steps(), 0);
}

TEST_F(UndoTest, OpeningAMenuStartsAFreshHistoryAndAStepOpenAcrossItRecordsNothing) {
    TypeInto(Form().tipText, "提示");
    ASSERT_EQ(Steps(), 1);
    CMenuData* other = MakeMenu("其他", {"一"});
    Editor().OpenMenu(other);
    EXPECT_EQ(Steps(), 0);
    EXPECT_FALSE(CanUndo());
    {
        editor::StepScope across(Editor().Document(), "跨菜单");
        Editor().OpenMenu(menu_);
        Editor().Document().SetOffset(ItemAt(menu_, "甲"), 3, 0);
    }
    EXPECT_EQ(Steps(), 0);
    EXPECT_EQ(ItemAt(menu_, "甲")->x, 3);
    // A menu the library destroys takes its history with it.
    ASSERT_TRUE(Editor().SelectNode(Node("甲")));
    TypeInto(Form().tipText, "提示");
    ASSERT_EQ(Steps(), 1);
    ASSERT_TRUE(GetMenuLibrary()->RemoveMenu("演示"));
    EXPECT_EQ(Steps(), 0);
}

TEST_F(UndoTest, UndoingARenameKeepsTheNameAnotherMenuTookMeanwhile) {
    Form().menuName->setText("新名");
    ASSERT_TRUE(Editor().Panel().ValidateMenuName());
    ASSERT_EQ(Steps(), 1);
    Editor().Undo();
    EXPECT_EQ(menu_->Name(), "演示");
    EXPECT_EQ(Form().menuName->text(), "演示");
    Editor().Redo();
    EXPECT_EQ(menu_->Name(), "新名");
    MakeMenu("演示", {});
    Editor().Undo();
    EXPECT_EQ(menu_->Name(), "新名");
    EXPECT_EQ(Form().menuName->text(), "新名");
}

TEST_F(UndoTest, TheCommandsSitInTheEditMenuWithTheirKeysAndFollowTheStack) {
    const QList<QAction*> entries = Form().menuEdit->actions();
    ASSERT_GE(entries.size(), 3);
    EXPECT_EQ(entries[0], Form().actionUndo);
    EXPECT_EQ(entries[1], Form().actionRedo);
    EXPECT_EQ(entries[2]->objectName(), "actionUndoHistory");
    EXPECT_TRUE(entries[3]->isSeparator());
    EXPECT_EQ(Form().actionUndo->objectName(), "actionUndo");
    EXPECT_EQ(Form().actionUndo->text(), "撤销(&Z)");
    EXPECT_EQ(Form().actionRedo->objectName(), "actionRedo");
    EXPECT_EQ(Form().actionRedo->text(), "重做(&Y)");
    EXPECT_EQ(Form().actionUndo->shortcuts(), QList<QKeySequence>{QKeySequence("Ctrl+Z")});
    EXPECT_EQ(Form().actionRedo->shortcuts(),
              (QList<QKeySequence>{QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")}));
    EXPECT_FALSE(CanUndo());
    EXPECT_FALSE(CanRedo());

    // Typing in a field and opening the menu: the typing is the step the menu offers.
    Form().tipText->setText("键");
    EXPECT_FALSE(CanUndo());
    emit Form().menuEdit->aboutToShow();
    EXPECT_TRUE(CanUndo());
    // The entries name the step they take back and do again, keeping mnemonic and keys.
    EXPECT_EQ(Form().actionUndo->text(), "撤销 修改提示内容(&Z)");
    EXPECT_EQ(Form().actionRedo->text(), "重做(&Y)");
    Editor().Undo();
    emit Form().menuEdit->aboutToShow();
    EXPECT_EQ(Form().actionUndo->text(), "撤销(&Z)");
    EXPECT_EQ(Form().actionRedo->text(), "重做 修改提示内容(&Y)");
    EXPECT_EQ(Editor().StatusText(), "已撤销 修改提示内容");
    Editor().Redo();
    EXPECT_EQ(Editor().StatusText(), "已重做 修改提示内容");
    EXPECT_EQ(Form().actionUndo->shortcuts(), QList<QKeySequence>{QKeySequence("Ctrl+Z")});
    EXPECT_EQ(Form().actionUndo->shortcut(), QKeySequence("Ctrl+Z"));

    // The keys on the tree.
    Editor().activateWindow();
    Tree().setFocus();
    QApplication::processEvents();
    struct Case {
        QKeyCombination key;
        const char* tipAfter;
    };
    const Case cases[] = {
        {Qt::CTRL | Qt::Key_Z, ""},
        {Qt::CTRL | Qt::Key_Y, "键"},
        {Qt::CTRL | Qt::Key_Z, ""},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Z, "键"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        QTest::keyClick(&Tree(), c.key.key(), c.key.keyboardModifiers());
        EXPECT_EQ(ItemAt(menu_, "乙")->tipText, c.tipAfter);
    }
}

TEST_F(UndoTest, TheHistoryListGoesBackToAnyStepWithAClick) {
    ASSERT_TRUE(Editor().SelectNode(Tree().topLevelItem(0)));
    Form().offsetX->setText("5");
    Form().actionInsertItem->trigger();
    Form().actionCopyItem->trigger();
    ASSERT_EQ(Steps(), 3);
    const std::vector<std::string> before = TreePaths();
    // The history opens as a list of the steps after "<打开菜单>"; a click on row 1 goes back to
    // the state after the first step, through the document as undo does.
    std::vector<std::string> rows;
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = Editor().findChild<QDialog*>("undoHistory");
        ASSERT_NE(dialog, nullptr);
        auto* view = dialog->findChild<QUndoView*>("undoHistoryList");
        ASSERT_NE(view, nullptr);
        shown = true;
        for (int r = 0; r < view->model()->rowCount(); ++r)
            rows.push_back(view->model()->index(r, 0).data().toString().toStdString());
        dialog->show();
        const QRect cell = view->visualRect(view->model()->index(1, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        dialog->accept();
    });
    emit Form().menuEdit->aboutToShow();
    Editor().ApplyCommandStates();
    Editor().findChild<QAction*>("actionUndoHistory")->trigger();
    ASSERT_TRUE(shown);
    EXPECT_EQ(rows,
              (std::vector<std::string>{"<打开菜单>", "修改菜单项", "插入菜单项", "复制菜单项"}));
    EXPECT_EQ(Editor().Document().Stack().index(), 1);
    EXPECT_EQ(ItemAt(menu_, "甲")->x, 5);
    EXPECT_EQ(TreePaths().size(), before.size() - 2);
    // And forward again with redo.
    Editor().Redo();
    Editor().Redo();
    EXPECT_EQ(TreePaths(), before);
}

TEST_F(UndoTest, ABigMenuKeepsAHundredStepsTooTheOldestGoingFirst) {
    // A step holds only what it changes, so the menu's size does not shorten the history.
    EXPECT_EQ(Editor().Document().Stack().undoLimit(), 100);
    CMenuData* big = MakeMenu("大菜单", {});
    for (int i = 0; i < 19999; ++i) {
        auto item = std::make_unique<CMenuItemData>();
        item->name = std::to_string(i);
        big->root->AddChild(std::move(item));
    }
    Editor().OpenMenu(big);
    EXPECT_EQ(Editor().Document().Stack().undoLimit(), 100);
    CMenuItemData* first = big->root->children[0].get();
    for (int i = 0; i < 120; ++i) {
        editor::ItemFields fields = editor::FieldsOf(*first);
        fields.x = i + 1;
        Editor().Document().SetFields(first, fields, "修改");
    }
    EXPECT_EQ(Steps(), 100);
    while (Editor().Document().Stack().canUndo())
        Editor().Undo();
    EXPECT_EQ(first->x, 20);
}

}  // namespace
}  // namespace xui::testing
