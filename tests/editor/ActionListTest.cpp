// The action column at work: adding, modifying, deleting, moving and running the current item's
// actions from the five buttons and the two context menus, with the parameter dialog answered as
// a person would, and every message the commands give.
#include <QComboBox>
#include <QDialog>
#include <QInputMethodEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <optional>

#include "actions/ActionHooks.h"
#include "editor/ActionCommands.h"
#include "tests/editor/EditorFixture.h"
#include "tests/support/FakeActionPlugin.h"
#include "tests/support/OperateDialog.h"
#include "zkv3d/message_codes.h"

namespace xui::testing {
namespace {

using editor::ActionCommand;
using Pairs = std::vector<ActionPair>;

// Prefix that MessageTexts() puts before every text expected here, so an expected message is
// written as kCaption plus the bare sentence. One operand must be a std::string, since two C
// strings cannot be added.
constexpr const char* kCaption = "ZKV3DAppXUI: ";

// Answers the next modal dialog as a person: it is shown (so it starts up), `act` works it.
void AnswerDialog(ScriptedDesktop& desktop, std::function<void(QDialog&)> act) {
    // The answer is queued before the command that opens the dialog is run: the click comes back
    // once the modal dialog has closed, so nothing after it could still work the dialog.
    desktop.QueueModal(Operate(std::move(act)));
}

// Types text into a field as a person with an input method does: the text is committed at once.
void Commit(QWidget* field, const std::string& text) {
    // The event carries no preedit text, just a commit string, and sendEvent delivers it
    // synchronously, so the field holds the text when this returns. A selection in the field is
    // replaced; without one the text goes in at the cursor.
    QInputMethodEvent event;
    event.setCommitString(QString::fromStdString(text));
    QApplication::sendEvent(field, &event);
}

// Dialog answers: type over the parameter field and confirm; pick a choice and confirm; cancel.
std::function<void(QDialog&)> Type(const std::string& text) {
    // The text is captured by value because the returned function runs later, when the dialog
    // opens, and by then the caller's string may be gone.
    return [text](QDialog& d) {
        auto* field = d.findChild<QPlainTextEdit*>("parameterText");
        // Selecting everything first makes the commit replace what the dialog put into the field,
        // be it a prompt or the old parameter. Without it "东门" would be inserted into that text.
        field->selectAll();
        Commit(field, text);
        QTest::mouseClick(d.findChild<QPushButton*>("confirmButton"), Qt::LeftButton);
    };
}
std::function<void(QDialog&)> Pick(const std::string& entry) {
    return [entry](QDialog& d) {
        auto* choices = d.findChild<QComboBox*>("parameterChoices");
        // findText gives -1 for an entry that is not offered. The check is an EXPECT, so the
        // failure is recorded and the function still goes on to press the confirm button instead
        // of leaving the dialog open.
        const int index = choices->findText(QString::fromStdString(entry));
        EXPECT_GE(index, 0) << entry;
        choices->setCurrentIndex(index);
        QTest::mouseClick(d.findChild<QPushButton*>("confirmButton"), Qt::LeftButton);
    };
}
// A plain function with the signature of a dialog answer, so the case tables can name it directly,
// where Type and Pick have to be called to build their answers.
void Cancel(QDialog& d) {
    QTest::mouseClick(d.findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
}

using Popup = ScriptedDesktop::Popup;

// Fixture for the action column. Give() sets an item's actions and the report, the tests press a
// button or open a menu, and Item()->actions and Rows() are then compared separately, so a command
// that updates the item but not the report, or the reverse, is caught.
class ActionListTest : public EditorTest {
protected:
    void SetUp() override {
        // The base fixture is set up before the hooks are registered, and TearDown mirrors this:
        // the hooks are withdrawn before the base fixture is taken down.
        EditorTest::SetUp();
        // The editor's parameter dialog, as the editor registers it at initialisation.
        RegisterActionHooks(hooks_);
    }
    void TearDown() override {
        WithdrawActionHooks(hooks_);
        EditorTest::TearDown();
    }
    // The editor started on its default menu, shown, with the item "默认项目" current.
    CMenuItemData* Item() {
        // The item is looked up anew on each call instead of being kept, because a test may
        // destroy the editor between cases. The result is null when the tree has no current item,
        // so Give() and the checks that dereference it need one.
        Editor().show();
        return Editor().FindCurrentItem();
    }
    // Selects the type list's entry of that text.
    void ChooseType(const std::string& entry) {
        // Exactly one match is demanded, so neither a missing entry nor one listed twice goes
        // unnoticed. A failed ASSERT leaves this helper, not the calling test, which carries on
        // with the selection it had.
        const auto found =
            Form().actionTypeList->findItems(QString::fromStdString(entry), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << entry;
        Form().actionTypeList->setCurrentItem(found.front());
    }
    // Puts pairs into the current item and shows it with the row of `focus` focused (-1 none).
    void Give(const Pairs& pairs, int focus = -1) {
        // The actions are written straight into the item, past the commands, so ShowItem() has to
        // follow to bring the report into line. The row is focused last, once the report shows the
        // new pairs.
        Item()->actions = pairs;
        Editor().ShowItem();
        FocusRow(focus);
    }
    void FocusRow(int row) {
        QTreeWidget* report = Form().actionReport;
        // Making the null item current clears the focus. topLevelItem also gives null for a row
        // past the end, so such a row leaves nothing focused either.
        report->setCurrentItem(row >= 0 ? report->topLevelItem(row) : nullptr);
    }
    // The report's rows as pairs of their type and parameter cells.
    Pairs Rows() {
        Pairs rows;
        for (int i = 0; i < Form().actionReport->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = Form().actionReport->topLevelItem(i);
            // Checks the number column along the way: a row with a type shows its position counted
            // from 1, so the row at index 1 must read "2", while the blank row shows no number.
            // For an item without actions Rows() therefore gives one pair of empty strings, not an
            // empty list.
            EXPECT_EQ(row->text(0).toStdString(),
                      row->text(1).isEmpty() ? "" : std::to_string(i + 1));
            rows.push_back({row->text(1).toStdString(), row->text(2).toStdString()});
        }
        return rows;
    }
    int Modals() const {
        int count = 0;
        // Counts the modal dialogs among the recorded questions, leaving out message boxes, popups
        // and the like. Tests that check the number call ClearQuestions() just before the command,
        // so that earlier questions do not count.
        for (const ScriptedDesktop::Question& q : desktop_.Questions())
            count += q.kind == ScriptedDesktop::QuestionKind::kModal;
        return count;
    }
    // Right-clicks the report's row (-1: below every row) or the type list's entry (-1: below).
    void RightClickReport(int row) {
        // Pending show and layout events are handled first, because visualItemRect and the
        // viewport's height are read next and must describe the widget as it finally lies.
        QApplication::processEvents();
        QTreeWidget* report = Form().actionReport;
        // The point is in viewport coordinates. For -1 it lies 3 pixels above the lower edge,
        // which misses the rows only while they do not fill the report.
        const QPoint at = row >= 0 ? report->visualItemRect(report->topLevelItem(row)).center()
                                   : QPoint(5, report->viewport()->height() - 3);
        Editor().ActionColumn().OpenReportContextMenu(at);
    }
    // Works as RightClickReport does: the handler is called directly with a viewport position. For
    // -1 the list must be short enough to leave space under its last entry, which is why one test
    // removes entries first.
    void RightClickTypeList(int entry) {
        QApplication::processEvents();
        QListWidget* list = Form().actionTypeList;
        const QPoint at = entry >= 0 ? list->visualItemRect(list->item(entry)).center()
                                     : QPoint(5, list->viewport()->height() - 3);
        Editor().ActionColumn().OpenTypeListContextMenu(at);
    }
    // The index of a caption among the report menu's entries, separators counted.
    static int ReportMenuIndex(const std::string& caption) {
        // A separator takes up an index of its own, so the entry after one is two further on. With
        // the menu of ten lines tested below, "删除(&D)" is 2, the separator 3, "置底(&B)" 7 and
        // "执行(&P)" 9. An unknown caption records a failure and gives -1.
        int index = 0;
        for (const editor::ActionMenuEntry& entry : editor::ReportMenuEntries()) {
            if (caption == entry.caption)
                return index;
            index += entry.separatorAfter ? 2 : 1;
        }
        ADD_FAILURE() << caption;
        return -1;
    }

    // One object serves both registration and withdrawal, so TearDown hands back the very hooks
    // that SetUp registered.
    ActionHooks hooks_{.editorOwner = &editor::EditorOwnerWindow,
                       .parameterDialog = &editor::EditActionParameter};
};

// Each case starts a fresh editor, gives the item its actions, chooses an entry and presses the
// add button. It then compares the item, the report, the number of dialogs and the messages, so a
// refusal is shown to be silent or spoken as the case states.
TEST_F(ActionListTest, AddingAsksTheParameterOfTheChosenTypeAndRefusesWhatCannotBeAdded) {
    struct Case {
        const char* what;
        std::function<void(FakeHost&)> arrange;  // before the editor starts
        const char* entry;                       // the chosen entry; null: none chosen
        std::function<void(QDialog&)> dialog;    // null: no dialog is expected
        Pairs before;
        Pairs after;
        // The defaults let a case that expects no message end after its pairs; the icon is
        // compared only when a message is expected.
        std::vector<std::string> messages = {};
        platform::MessageIcon icon = platform::MessageIcon::kNone;
    };
    const Case cases[] = {
        {"a viewpoint typed into the dialog",
         {},
         "移动到视点",
         Type("东门"),
         {},
         {{"移动到视点", "东门"}}},
        {"a second action goes after the first",
         {},
         "管线分类开关",
         Pick("燃气"),
         {{"移动到视点", "东门"}},
         {{"移动到视点", "东门"}, {"管线分类开关", "燃气"}}},
        {"the same pair again is refused without a word",
         {},
         "移动到视点",
         Type("东门"),
         {{"移动到视点", "东门"}},
         {{"移动到视点", "东门"}}},
        {"a cancelled dialog adds nothing", {}, "移动到视点", Cancel, {}, {}},
        {"the untouched prompt says what is missing; given up, it adds nothing",
         {},
         "移动到视点",
         [](QDialog& d) {
             // Confirming the untouched prompt gives the warning and leaves the dialog open, so
             // the second click still has a dialog to cancel. Both clicks fall within one modal
             // question, and the case expects a count of one.
             QTest::mouseClick(d.findChild<QPushButton*>("confirmButton"), Qt::LeftButton);
             QTest::mouseClick(d.findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
         },
         {},
         {},
         {"请输入视点名称!"},
         platform::MessageIcon::kWarning},
        {"a type without parameters gets its fixed text",
         {},
         "返回上级菜单",
         nullptr,
         {},
         {{"返回上级菜单", "无需参数"}}},
        {"a contributed type without parameters and without a fixed text",
         [](FakeHost& host) { host.AddActionPlugin().AddType("XUI_Reset", "复位视图"); },
         "复位视图",
         nullptr,
         {},
         {{"复位视图", "无需参数"}}},
        {"a contributed type asks in its own way, not through the dialog",
         [](FakeHost& host) {
             // The answer comes from the plug-in's type itself, so the new pair carries "北门"
             // although no dialog is queued and none may be counted.
             host.AddActionPlugin().AddType("XUI_Flight", "飞行定位").SetEditAnswer("北门");
         },
         "飞行定位",
         nullptr,
         {},
         {{"飞行定位", "北门"}}},
        {"the flood analysis is added without asking its type",
         [](FakeHost& host) {
             // The answer "问过" serves as a tracer: had the type been asked, it would stand as the
             // parameter. The expected pair holds "淹没分析" instead, which shows that the type was
             // passed over.
             host.AddActionPlugin().AddType("XUI_Flood", "开始淹没分析").SetEditAnswer("问过");
         },
         "开始淹没分析",
         nullptr,
         {},
         {{"开始淹没分析", "淹没分析"}}},
        {"a path of the host, fetched when adding",
         [](FakeHost& host) {
             // This runs after the loop has emptied the host's paths, so these two are the whole
             // choice that the dialog can offer.
             host.Paths().SetPaths({"环线漫游", "东门巡游"});
         },
         "路径漫游",
         Pick("东门巡游"),
         {},
         {{"路径漫游", "东门巡游"}}},
        {"path roaming while the host has no path",
         {},
         "路径漫游",
         nullptr,
         {},
         {},
         {"没有漫游路径!"}},
        {"no entry chosen",
         {},
         nullptr,
         nullptr,
         {},
         {},
         {"请先选择动作类型!"},
         platform::MessageIcon::kInformation},
        {"a piece of a display name split at \"_\" names no type",
         [](FakeHost& host) { host.AddActionPlugin().AddType("XUI_Fake", "甲_乙"); },
         "乙",
         nullptr,
         {},
         {},
         {"没有名为\"乙\"的动作类型!"},
         platform::MessageIcon::kWarning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new editor over a new registry, which lists the types contributed by then.
        editor::DestroyEditor();
        // Passing true rebuilds the registry. The order matters: the old editor is gone by now,
        // and the next one starts inside Give(), after the case has added its plug-in types and
        // paths.
        GetActionRegistry(true);
        // Paths set by one case must not reach the next: the case expecting "没有漫游路径!" comes right
        // after one that gives the host two paths.
        host_.Paths().SetPaths({});
        if (c.arrange)
            c.arrange(host_);
        // Give() reaches the editor through Item(), which starts it. Whatever the case arranges
        // has to be in place before this line.
        Give(c.before);
        if (c.entry != nullptr) {
            ChooseType(c.entry);
        } else {
            Form().actionTypeList->clearSelection();
        }
        // The owner is noted while the dialog is open, as the dialog may be gone after the click.
        // Starting from null means that an answer which never ran fails the comparison at the end
        // of the loop.
        QWidget* owner = nullptr;
        if (c.dialog) {
            AnswerDialog(desktop_, [&](QDialog& d) {
                owner = d.parentWidget();
                c.dialog(d);
            });
        }
        // Forgets what starting the editor may have asked, so the counts below belong to the click
        // alone. The dialog answer queued above stays queued.
        desktop_.ClearQuestions();
        Form().addAction->click();
        EXPECT_EQ(Item()->actions, c.after);
        // An item without actions still shows one blank row, so the empty list is translated into
        // a pair of empty strings before comparing.
        EXPECT_EQ(Rows(), (c.after.empty() ? Pairs{{"", ""}} : c.after));
        EXPECT_EQ(Modals(), c.dialog ? 1 : 0);
        std::vector<std::string> messages;
        for (const std::string& m : c.messages)
            messages.push_back(kCaption + m);
        EXPECT_EQ(MessageTexts(), messages);
        if (!c.messages.empty()) {
            EXPECT_EQ(desktop_.Messages().front().icon, c.icon);
        }
        // The dialog's owner is the editor window.
        if (c.dialog) {
            EXPECT_EQ(owner, &Editor());
        }
    }
}

// With the list emptied there is nothing to choose, and the message differs from the one for an
// entry not chosen: the command tells an empty list from a missing selection.
TEST_F(ActionListTest, AnEmptyTypeListHasNothingToAdd) {
    Give({});
    Form().actionTypeList->clear();
    Form().addAction->click();
    EXPECT_EQ(MessageTexts(),
              std::vector<std::string>{std::string(kCaption) + "没有可添加的动作!"});
    EXPECT_TRUE(Item()->actions.empty());
    // Its context menu does not even open.
    RightClickTypeList(-1);
    // No popup has been opened in this test, so the last popup having no texts means that the
    // right-click opened none.
    EXPECT_TRUE(desktop_.LastPopup().texts.empty());
}

// Covers modification by the button: the pair at the focused index is replaced and its neighbours
// keep their places. Where no change is made, the item, the report and the dialog count show
// whether it was refused before, after or without asking.
TEST_F(ActionListTest, ModifyingAsksFromTheOldParameterAndReplacesThePairInPlace) {
    struct Case {
        const char* what;
        Pairs before;
        int row;
        std::function<void(QDialog&)> dialog;  // null: no dialog is expected
        Pairs after;
        const char* message;  // null: none
    };
    // Three kinds of row for the cases to aim at: a single text, a list of comma-separated values,
    // and an action that takes no parameter and so cannot be modified.
    const Pairs three = {
        {"移动到视点", "东门"}, {"闪烁模型", "1,10,场景.道路"}, {"挖洞", "无需参数"}};
    const Case cases[] = {
        {"a text edited where it stands",
         three,
         1,
         [](QDialog& d) {
             // The field must open with the old parameter, not with a prompt. The cursor is then
             // moved to the end, so ",场景.建筑" is appended to "1,10,场景.道路" and nothing is replaced.
             auto* field = d.findChild<QPlainTextEdit*>("parameterText");
             EXPECT_EQ(field->toPlainText(), "1,10,场景.道路");
             field->moveCursor(QTextCursor::End);
             Commit(field, ",场景.建筑");
             // Return has to confirm the dialog here although the field is a multi-line one. If it
             // put a line break into the text, the dialog would stay open and the parameter would
             // be wrong.
             QTest::keyClick(field, Qt::Key_Return);
         },
         {{"移动到视点", "东门"}, {"闪烁模型", "1,10,场景.道路,场景.建筑"}, {"挖洞", "无需参数"}},
         nullptr},
        {"a new pair the item holds already is refused",
         {{"移动到视点", "东门"}, {"移动到视点", "西门"}},
         1,
         Type("东门"),
         {{"移动到视点", "东门"}, {"移动到视点", "西门"}},
         nullptr},
        {"a cancelled dialog changes nothing", three, 0, Cancel, three, nullptr},
        {"an action without parameters", three, 2, nullptr, three, "此动作不需要参数,无法修改."},
        {"path roaming while the host has no path",
         {{"路径漫游", "环线漫游"}},
         0,
         nullptr,
         {{"路径漫游", "环线漫游"}},
         "没有漫游路径!"},
        {"an action of a type no plug-in brings any more",
         {{"开始淹没分析", "淹没分析"}},
         0,
         nullptr,
         {{"开始淹没分析", "淹没分析"}},
         "没有名为\"开始淹没分析\"的动作类型!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Give(c.before, c.row);
        if (c.dialog)
            AnswerDialog(desktop_, c.dialog);
        desktop_.ClearQuestions();
        // click() does nothing on a disabled button, which would make the cases that expect no
        // change pass for the wrong reason. The button is on even for an action without
        // parameters, which is refused with a message instead.
        ASSERT_TRUE(Form().modifyAction->isEnabled());
        Form().modifyAction->click();
        EXPECT_EQ(Item()->actions, c.after);
        EXPECT_EQ(Rows(), c.after);
        EXPECT_EQ(Modals(), c.dialog ? 1 : 0);
        EXPECT_EQ(MessageTexts(), c.message != nullptr
                                      ? std::vector<std::string>{kCaption + std::string(c.message)}
                                      : std::vector<std::string>{});
    }
}

// Looks at both sides of path modification: the choices offered with the old path preselected, and
// a second modification after the host's list has been emptied.
TEST_F(ActionListTest, ModifyingPathRoamingOffersTheHostsPathsFetchedOnce) {
    host_.Paths().SetPaths({"环线漫游", "东门巡游"});
    Give({{"路径漫游", "环线漫游"}}, 0);
    std::vector<std::string> offered;
    AnswerDialog(desktop_, [&](QDialog& d) {
        auto* choices = d.findChild<QComboBox*>("parameterChoices");
        for (int i = 0; i < choices->count(); ++i)
            offered.push_back(choices->itemText(i).toStdString());
        EXPECT_EQ(choices->currentText(), "环线漫游");
        // Pick() merely builds the answer, so it is called at once with the open dialog, after the
        // offered entries have been noted.
        Pick("东门巡游")(d);
    });
    Form().modifyAction->click();
    EXPECT_EQ(offered, (std::vector<std::string>{"环线漫游", "东门巡游"}));
    EXPECT_EQ(Item()->actions, (Pairs{{"路径漫游", "东门巡游"}}));
    // Paths once fetched are kept: the host losing them later does not stop a modification.
    host_.Paths().SetPaths({});
    // The row is focused again so that the second modification has a row to work on, whatever the
    // first left focused.
    FocusRow(0);
    // The host has no path now, so finding "环线漫游" in the dialog proves that the kept list is used.
    // Pick records a failure if the entry is not offered.
    AnswerDialog(desktop_, Pick("环线漫游"));
    Form().modifyAction->click();
    EXPECT_EQ(Item()->actions, (Pairs{{"路径漫游", "环线漫游"}}));
}

// The focus goes with the moved pair, not with the row number: moving the third of 甲, 乙, 丙 to the
// top gives 丙, 甲, 乙 with row 0 focused. A deletion leaves no row focused.
TEST_F(ActionListTest, DeletingAndMovingWorkOnTheFocusedRowsPairAndKeepItFocused) {
    const Pairs abc = {{"图层开关", "甲"}, {"图层开关", "乙"}, {"图层开关", "丙"}};
    struct Case {
        ActionCommand command;
        int row;
        Pairs after;
        int focused;  // the row focused afterwards, -1 none
    };
    const Case cases[] = {
        {ActionCommand::kDelete, 1, {abc[0], abc[2]}, -1},
        {ActionCommand::kMoveUp, 1, {abc[1], abc[0], abc[2]}, 0},
        {ActionCommand::kMoveDown, 1, {abc[0], abc[2], abc[1]}, 2},
        {ActionCommand::kMoveTop, 2, {abc[2], abc[0], abc[1]}, 0},
        {ActionCommand::kMoveBottom, 0, {abc[1], abc[2], abc[0]}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.command));
        Give(abc, c.row);
        // The command is run directly because moving to the top and to the bottom have no button
        // of their own; they are reached through the menu.
        Editor().ActionColumn().RunActionCommand(c.command);
        EXPECT_EQ(Item()->actions, c.after);
        EXPECT_EQ(Rows(), c.after);
        QTreeWidgetItem* current = Form().actionReport->currentItem();
        // The current item may be null, as after a deletion, and is turned into -1 to match the
        // table.
        EXPECT_EQ(current != nullptr ? Form().actionReport->indexOfTopLevelItem(current) : -1,
                  c.focused);
    }
    // Deleting the last action leaves the blank row, and the row buttons off.
    Give({abc[0]}, 0);
    Form().deleteAction->click();
    EXPECT_TRUE(Item()->actions.empty());
    EXPECT_EQ(Rows(), (Pairs{{"", ""}}));
    // The blank row is no action, so the four buttons that need one go off, while adding stays
    // possible.
    for (QToolButton* b :
         {Form().modifyAction, Form().deleteAction, Form().moveActionUp, Form().moveActionDown})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(Form().addAction->isEnabled());
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(ActionListTest, TheReportsMenuFollowsTheFocusedRowAndRunsTheChosenCommand) {
    // Return on a row modifies it, as the entry shows.
    const std::vector<std::string> all = {"添加(&A)...", "修改(&E)...\tReturn",
                                          "删除(&D)",    "-",
                                          "上移(&U)",    "下移(&L)",
                                          "置顶(&T)",    "置底(&B)",
                                          "-",           "执行(&P)"};
    struct Case {
        const char* what;
        Pairs pairs;
        int row;  // right-clicked, -1 below every row
        std::vector<std::string> enabled;
    };
    const Pairs two = {{"移动到视点", "东门"}, {"返回上级菜单", "无需参数"}};
    const Case cases[] = {
        {"the blank row", {}, 0, {"添加(&A)..."}},
        {"below the rows", two, -1, {"添加(&A)..."}},
        {"the first of two rows",
         two,
         0,
         {"添加(&A)...", "修改(&E)...\tReturn", "删除(&D)", "下移(&L)", "置底(&B)", "执行(&P)"}},
        {"the second of two rows",
         two,
         1,
         {"添加(&A)...", "修改(&E)...\tReturn", "删除(&D)", "上移(&U)", "置顶(&T)", "执行(&P)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The focus is set to what the click must change: nothing is focused before a row is
        // clicked, and row 0 is focused before a click below the rows, which has to take the focus
        // away.
        Give(c.pairs, c.row >= 0 ? -1 : 0);
        // An unlikely cursor position, so that finding 777 in the recorded question shows that the
        // menu opens at the cursor and not at the point handed to the handler.
        desktop_.SetCursor(777, 444);
        desktop_.ClearQuestions();
        RightClickReport(c.row);
        const Popup popup = desktop_.LastPopup();
        EXPECT_EQ(popup.texts, all);
        EXPECT_EQ(popup.enabled, c.enabled);
        ASSERT_FALSE(desktop_.Questions().empty());
        EXPECT_EQ(desktop_.Questions().back().owner, Editor().Handle());
        EXPECT_EQ(desktop_.Questions().back().at.x, 777);
        // The right-clicked row is the focused one, and the buttons follow it.
        EXPECT_EQ(Editor().ActionColumn().SelectedActionRow() != nullptr,
                  c.row >= 0 && !c.pairs.empty());
        // With two rows, only the second can go up and only the first down. The blank row is also
        // row 0, hence the extra condition on the pairs in the next check.
        EXPECT_EQ(Form().moveActionUp->isEnabled(), c.row == 1);
        EXPECT_EQ(Form().moveActionDown->isEnabled(), c.row == 0 && !c.pairs.empty());
    }
    // A chosen entry runs; a disabled one does nothing.
    Give(two);
    desktop_.QueuePopupChoice(ReportMenuIndex("置底(&B)"));
    RightClickReport(0);
    EXPECT_EQ(Item()->actions, (Pairs{two[1], two[0]}));
    // The pair now stands last, so this entry is disabled and choosing it must leave the order
    // alone. Deleting row 1 afterwards removes two[0], which the first choice moved there.
    desktop_.QueuePopupChoice(ReportMenuIndex("置底(&B)"));
    RightClickReport(1);
    EXPECT_EQ(Item()->actions, (Pairs{two[1], two[0]}));
    desktop_.QueuePopupChoice(ReportMenuIndex("删除(&D)"));
    RightClickReport(1);
    EXPECT_EQ(Item()->actions, (Pairs{two[1]}));
}

TEST_F(ActionListTest, RunningSendsTheRowsActionAtOnceWithoutChangingTheItem) {
    Give({{"移动到视点", "东门"}, {"返回上级菜单", "无需参数"}});
    // A row shown but never applied to the item runs as shown.
    Form().actionReport->addTopLevelItem(new QTreeWidgetItem(QStringList{"3", "打开图层", "道路"}));
    const Pairs before = Item()->actions;
    // The text sent is the type's internal name, a comma and the parameter, not the display name
    // shown in the row.
    for (const auto& [row, sent] : std::vector<std::pair<int, const char*>>{
             {2, "XUI_OpenLayerSwitch,道路"}, {0, "XUI_ViewPoint,东门"}}) {
        SCOPED_TRACE(sent);
        desktop_.QueuePopupChoice(ReportMenuIndex("执行(&P)"));
        RightClickReport(row);
        // Checked with ASSERT because back() on an empty list is undefined.
        ASSERT_FALSE(host_.Messages().SentTexts(zkv3d::code::kCommandText).empty());
        EXPECT_EQ(host_.Messages().SentTexts(zkv3d::code::kCommandText).back(), sent);
        EXPECT_EQ(Item()->actions, before);
    }
    // Also when no item is current any more: the report keeps the rows of the item last shown.
    Tree().setCurrentItem(nullptr);
    ASSERT_EQ(Editor().FindCurrentItem(), nullptr);
    FocusRow(1);
    desktop_.QueuePopupChoice(ReportMenuIndex("执行(&P)"));
    RightClickReport(1);
    EXPECT_EQ(host_.Messages().SentTexts(zkv3d::code::kCommandText).back(),
              "XUI_MenuReturn,无需参数");
    // The row commands that change an item do nothing without one.
    Editor().ActionColumn().RunActionCommand(ActionCommand::kDelete);
    // No dialog answer is queued, so both commands have to return before asking anything. The
    // empty message list covers the whole test, the runs above included.
    Editor().ActionColumn().RunActionCommand(ActionCommand::kAdd);
    EXPECT_TRUE(MessageTexts().empty());
}

// Each case must leave exactly one step on the stack, under the command's own name. Undo and redo
// are then checked on the item and on the report, since both have to follow.
TEST_F(ActionListTest, EachCommandThatChangesTheActionsIsOneStepToUndoAndRedo) {
    const Pairs ab = {{"图层开关", "甲"}, {"图层开关", "乙"}};
    struct Case {
        const char* step;  // the undo entry's name
        std::function<void()> act;
        Pairs after;
    };
    const Case cases[] = {
        {"添加动作",
         [this] {
             ChooseType("移动到视点");
             AnswerDialog(desktop_, Type("东门"));
             Form().addAction->click();
         },
         {ab[0], ab[1], {"移动到视点", "东门"}}},
        {"修改动作",
         [this] {
             FocusRow(1);
             AnswerDialog(desktop_, Type("丙"));
             Form().modifyAction->click();
         },
         {ab[0], {"图层开关", "丙"}}},
        {"删除动作",
         [this] {
             FocusRow(0);
             Form().deleteAction->click();
         },
         {ab[1]}},
        {"上移动作",
         [this] {
             FocusRow(1);
             Form().moveActionUp->click();
         },
         {ab[1], ab[0]}},
        {"下移动作",
         [this] {
             FocusRow(0);
             Form().moveActionDown->click();
         },
         {ab[1], ab[0]}},
        {"置顶动作",
         [this] {
             FocusRow(1);
             Editor().ActionColumn().RunActionCommand(ActionCommand::kMoveTop);
         },
         {ab[1], ab[0]}},
        {"置底动作",
         [this] {
             FocusRow(0);
             Editor().ActionColumn().RunActionCommand(ActionCommand::kMoveBottom);
         },
         {ab[1], ab[0]}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        Give(ab);
        // Fresh() comes after Give(), so the document's history starts from these two pairs and
        // the count below is that of the command alone.
        Editor().Document().Fresh();
        c.act();
        EXPECT_EQ(Item()->actions, c.after);
        // An ASSERT, since the name of step 0 is read next and needs a step to be there.
        ASSERT_EQ(Editor().Document().Stack().count(), 1);
        EXPECT_EQ(Editor().Document().Stack().text(0).toStdString(), c.step);
        Editor().Undo();
        EXPECT_EQ(Item()->actions, ab);
        EXPECT_EQ(Rows(), ab);
        Editor().Redo();
        EXPECT_EQ(Item()->actions, c.after);
        EXPECT_EQ(Rows(), c.after);
    }
    // What leaves the actions as they were is no step: a cancelled dialog, a refused duplicate,
    // a move that cannot go further, running an action.
    Give(ab);
    Editor().Document().Fresh();
    // The chosen type stays selected for both adds below. The second types "甲", which with this
    // type equals the first pair already held, so it is refused after the dialog.
    ChooseType("图层开关");
    AnswerDialog(desktop_, Cancel);
    Form().addAction->click();
    AnswerDialog(desktop_, Type("甲"));
    Form().addAction->click();
    // Row 0 is at the top already, so moving it there changes nothing and may not leave an empty
    // step to undo.
    FocusRow(0);
    Editor().ActionColumn().RunActionCommand(ActionCommand::kMoveTop);
    FocusRow(0);
    Editor().ActionColumn().RunActionCommand(ActionCommand::kRun);
    EXPECT_EQ(Item()->actions, ab);
    EXPECT_EQ(Editor().Document().Stack().count(), 0);
}

TEST_F(ActionListTest, TheTypeListsMenuSelectsTheEntryUnderTheCursorAndAddsIt) {
    Give({});
    // The last three entries, so that there is room below them.
    QListWidget* list = Form().actionTypeList;
    // takeItem hands the entry over to the caller, who has to delete it. Taking from the front
    // keeps the last three entries in their order.
    while (list->count() > 3)
        delete list->takeItem(0);
    // Below the last entry the last one is taken: "返回上级菜单", which adds without a dialog.
    desktop_.QueuePopupChoice(0);
    // The popup choice is queued beforehand because the menu is opened, answered and acted upon
    // within this one call.
    RightClickTypeList(-1);
    EXPECT_EQ(list->currentRow(), list->count() - 1);
    EXPECT_EQ(desktop_.LastPopup().texts, std::vector<std::string>{"使用此动作(&A)..."});
    EXPECT_EQ(desktop_.LastPopup().enabled, std::vector<std::string>{"使用此动作(&A)..."});
    EXPECT_EQ(Item()->actions, (Pairs{{"返回上级菜单", "无需参数"}}));

    // The dialog is confirmed untouched, so the pair added below carries the parameter that it
    // starts with, "扫略标注".
    AnswerDialog(desktop_, [](QDialog& d) {
        QTest::mouseClick(d.findChild<QPushButton*>("confirmButton"), Qt::LeftButton);
    });
    desktop_.QueuePopupChoice(0);
    // One call meets both queued answers in turn: the menu entry is chosen, then the dialog it
    // leads to is confirmed.
    RightClickTypeList(0);
    EXPECT_EQ(list->currentItem()->text(), "标注开关");
    EXPECT_EQ(Item()->actions, (Pairs{{"返回上级菜单", "无需参数"}, {"标注开关", "扫略标注"}}));

    // Without a current item the entry is offered disabled.
    Tree().setCurrentItem(nullptr);
    // No choice is queued this time, as the test just looks at which entries the menu would offer
    // as enabled.
    RightClickTypeList(0);
    EXPECT_TRUE(desktop_.LastPopup().enabled.empty());
}

}  // namespace
}  // namespace xui::testing
