// The dialogs as the editor and the actions run them: modally through the desktop, over an owner,
// with what each ending gives the caller.
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include "actions/ActionHooks.h"
#include "actions/CCustomCmdCtrl.h"
#include "editor/ActionParameterDialog.h"
#include "editor/CDlgChooseMenu.h"
#include "menudata/CMenuDataListCtrl.h"
#include "tests/editor_dialogs/DialogFixture.h"

namespace xui::testing {
namespace {

using RunDialogsTest = DialogTest;

// Looks the button up by its object name and clicks it without a null check, so the dialog must
// have a button of that name.
void Press(QDialog& dialog, const char* button) {
    QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton);
}

// ChooseMenuName returns only after its dialog has ended, so the user's steps are queued on the
// desktop before the call and run while the dialog is up.
TEST_F(RunDialogsTest, AChosenMenuNameReachesTheCallerOnlyWhenOneWasConfirmed) {
    struct Case {
        const char* what;
        std::vector<std::string> menus;
        std::function<void(QDialog&)> act;  // null: nobody answers, the dialog is rejected
        bool chosen;
        const char* name;
    };
    const Case cases[] = {
        {"confirmed at once",
         {"甲", "乙"},
         [](QDialog& d) { Press(d, "confirmButton"); },
         true,
         "甲"},
        {"another entry confirmed",
         {"甲", "乙"},
         [](QDialog& d) {
             // Row 1 is the second menu, so a result of 乙 can't come from the entry that is
             // selected at the start.
             d.findChild<QListWidget*>("menuList")->setCurrentRow(1);
             Press(d, "confirmButton");
         },
         true,
         "乙"},
        {"confirmed from an empty library",
         {},
         [](QDialog& d) { Press(d, "confirmButton"); },
         false,
         "unchanged"},
        {"confirmed with no entry selected",
         {"甲"},
         [](QDialog& d) {
             // The dialog itself accepts this with an empty name, but the caller must get false
             // and keep its own text.
             d.findChild<QListWidget*>("menuList")->clearSelection();
             Press(d, "confirmButton");
         },
         false,
         "unchanged"},
        {"cancelled", {"甲"}, [](QDialog& d) { Press(d, "cancelButton"); }, false, "unchanged"},
        {"not answered", {"甲"}, nullptr, false, "unchanged"},
    };
    // Shared by the cases and compared by address, to show that the dialog is parented to the
    // widget the caller passed.
    QWidget owner;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMenuDataListCtrl library;
        for (const std::string& menu : c.menus)
            library.CreateMenu(menu);
        // Filled in by the queued step while the dialog runs and checked after the call. Both are
        // fresh for each case, so a step that never ran would leave them empty and fail the
        // checks.
        QWidget* parent = nullptr;
        std::string caption;
        if (c.act) {
            // The step captures this iteration's locals by reference, so it has to be used up by
            // the call below and not linger into the next case.
            desktop.QueueModal(Operate([&](QDialog& d) {
                parent = d.parentWidget();
                caption = S(d.findChild<QPushButton*>("confirmButton")->text());
                c.act(d);
            }));
        }
        // A marker no menu is called, so any write to the name shows up, even one that only
        // empties it.
        std::string name = "unchanged";
        EXPECT_EQ(ChooseMenuName(&owner, &library, CDlgChooseMenu::kPurposeLoad, &name), c.chosen);
        EXPECT_EQ(name, c.name);
        if (c.act) {
            EXPECT_EQ(caption, "加载");
            EXPECT_EQ(parent, &owner);
        }
        // Stops here if nothing was recorded, since front() needs an element.
        ASSERT_EQ(desktop.Questions().size(), 1u);
        EXPECT_EQ(desktop.Questions().front().kind, ScriptedDesktop::QuestionKind::kModal);
        // Without clearing, the second case would find two questions where exactly one is
        // expected.
        desktop.ClearQuestions();
    }
}

// The text goes in as the starting value and comes out as the result through one pointer. In the
// cases that are not accepted, the expected result equals the text passed in.
TEST_F(RunDialogsTest, TheParameterDialogGivesTheConfirmedParameterAndKeepsTheTextOtherwise) {
    struct Case {
        const char* what;
        const char* type;
        const char* text;
        std::vector<std::string> paths;
        std::function<void(QDialog&)> act;
        bool accepted;
        const char* result;
    };
    auto confirm = [](QDialog& d) { Press(d, "confirmButton"); };
    auto typeAtEnd = [](QDialog& d) {
        auto* field = d.findChild<QPlainTextEdit*>("parameterText");
        // The cursor is moved so that the typed characters follow the existing text: 东门 becomes
        // 东门-2. At the start of the field they would give -2东门.
        field->moveCursor(QTextCursor::End);
        QTest::keyClicks(field, "-2");
        Press(d, "confirmButton");
    };
    const Case cases[] = {
        {"a pipe class", "管线分类开关", "燃气", {}, confirm, true, "燃气"},
        {"the caller's path names",
         "路径漫游",
         "",
         {"环线", "东门巡游"},
         [](QDialog& d) {
             // Index 1 is the second of the caller's path names, which shows that the choices come
             // from the passed list in its order.
             d.findChild<QComboBox*>("parameterChoices")->setCurrentIndex(1);
             Press(d, "confirmButton");
         },
         true,
         "东门巡游"},
        {"a passed text is edited, not cleared",
         "移动到视点",
         "东门",
         {},
         typeAtEnd,
         true,
         "东门-2"},
        {"an empty text starts from the prompt, which the first edit clears",
         "移动到视点",
         "",
         {},
         typeAtEnd,
         true,
         "-2"},
        // OK says what is missing and the dialog stays; the person then gives up.
        {"the untouched prompt",
         "打开关联属性",
         "",
         {},
         [](QDialog& d) {
             Press(d, "confirmButton");
             Press(d, "cancelButton");
         },
         false,
         ""},
        {"cancelled",
         "移动到视点",
         "东门",
         {},
         [](QDialog& d) { Press(d, "cancelButton"); },
         false,
         "东门"},
        {"escaped",
         "移动到视点",
         "东门",
         {},
         [](QDialog& d) { QTest::keyClick(d.focusWidget(), Qt::Key_Escape); },
         false,
         "东门"},
    };
    QWidget owner;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget* parent = nullptr;
        std::string name;
        // The parent and object name are read inside the step, while the dialog is running; the
        // call below hands back only the flag and the text.
        desktop.QueueModal(Operate([&](QDialog& d) {
            parent = d.parentWidget();
            name = S(d.objectName());
            c.act(d);
        }));
        std::string text = c.text;
        EXPECT_EQ(RunActionParameterDialog(&owner, c.type, &text, c.paths), c.accepted);
        EXPECT_EQ(text, c.result);
        // The same object name is expected for every action type, so all the types must run in one
        // kind of dialog.
        EXPECT_EQ(name, "chooseAction");
        EXPECT_EQ(parent, &owner);
    }
}

// The whole way from the registry: the dialog registered as the actions' parameter dialog, and an
// untouched prompt, which the registry refuses as empty, so no action gets the prompt as its
// parameter.
TEST_F(RunDialogsTest, TheRegistryRefusesAnUntouchedPromptAndTakesATypedName) {
    // Kept in a named variable because the same hooks are handed to WithdrawActionHooks at the
    // end. The path list is empty, as this action takes typed text.
    const ActionHooks hooks{.parameterDialog = [](zkv3d::WindowHandle owner,
                                                  const std::string& type, std::string* text) {
        return RunActionParameterDialog(owner, type, text, {});
    }};
    RegisterActionHooks(hooks);
    CCustomCmdCtrl* registry = GetActionRegistry();

    // OK on the untouched prompt says what is missing and keeps the dialog: it cannot end with
    // the prompt or nothing as the parameter.
    desktop.QueueModal(Operate([](QDialog& d) {
        Press(d, "confirmButton");
        Press(d, "cancelButton");
    }));
    std::string parameter;
    EXPECT_FALSE(registry->EditActionParameters("移动到视点", &parameter));
    EXPECT_EQ(parameter, "");
    // Comparing the whole list also proves that there was just one message: pressing OK gave it
    // and cancelling added none.
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"请输入视点名称!"});

    desktop.QueueModal(Operate([](QDialog& d) {
        // No cursor move is needed, because the first typed character clears the prompt. The
        // trailing blank is deliberate: the parameter is expected back without it, as "East gate".
        QTest::keyClicks(d.findChild<QPlainTextEdit*>("parameterText"), "East gate ");
        // Qt::Key_Enter is the keypad's key, distinct from the Qt::Key_Return that EndDialog
        // sends. It goes to a multi-line field, where it must confirm the dialog and not add a
        // line break.
        QTest::keyClick(d.findChild<QPlainTextEdit*>("parameterText"), Qt::Key_Enter);
    }));
    EXPECT_TRUE(registry->EditActionParameters("移动到视点", &parameter));
    EXPECT_EQ(parameter, "East gate");

    GetActionRegistry(true);
    // Hooks are registered through free functions and not on an object of this test, so they are
    // withdrawn here to keep them from reaching later tests.
    WithdrawActionHooks(hooks);
}

}  // namespace
}  // namespace xui::testing
