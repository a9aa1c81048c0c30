// The action hooks: each subsystem registers and withdraws its own entries without touching
// another's, and every call does its safe nothing while its entry is null.
#include <gtest/gtest.h>

#include <string>

#include "actions/ActionHooks.h"

namespace xui {
namespace {

int editorWindow = 0;
int otherWindow = 0;
int returns = 0;

zkv3d::WindowHandle EditorWindow() {
    return &editorWindow;
}
zkv3d::WindowHandle OtherWindow() {
    return &otherWindow;
}
bool AppendingDialog(zkv3d::WindowHandle, const std::string& name, std::string* text) {
    *text += "+" + name;
    return true;
}
bool RefusingDialog(zkv3d::WindowHandle, const std::string&, std::string* text) {
    *text = "half-edited";
    return false;
}
void CountReturn() {
    ++returns;
}

// What the three calls answer now: the owner, the dialog's text of "旧" ("refused" when it
// answered false) and the number of returns one call added.
struct Answers {
    zkv3d::WindowHandle owner;
    std::string dialogText;
    int returned;
};
Answers Ask() {
    Answers answers{ActionEditorOwner(), "旧", 0};
    if (!ShowActionParameterDialog(answers.owner, "类型", &answers.dialogText))
        answers.dialogText = "refused(" + answers.dialogText + ")";
    const int before = returns;
    ReturnMenuToParent();
    answers.returned = returns - before;
    return answers;
}

TEST(ActionHooks, EachSubsystemRegistersAndWithdrawsOnlyItsOwnEntries) {
    WithdrawActionHooks(RegisteredActionHooks());
    struct Step {
        const char* what;
        void (*change)();
        Answers expected;
    };
    const Step steps[] = {
        {"nothing registered", [] {}, {nullptr, "refused(旧)", 0}},
        {"the editor registers owner and dialog",
         [] {
             RegisterActionHooks(
                 {.editorOwner = &EditorWindow, .parameterDialog = &AppendingDialog});
         },
         {&editorWindow, "旧+类型", 0}},
        {"the on-screen menu registers its return",
         [] { RegisterActionHooks({.menuReturn = &CountReturn}); },
         {&editorWindow, "旧+类型", 1}},
        {"a refusing dialog leaves the text as it was",
         [] { RegisterActionHooks({.parameterDialog = &RefusingDialog}); },
         {&editorWindow, "refused(旧)", 1}},
        {"another owner replaces the editor's",
         [] { RegisterActionHooks({.editorOwner = &OtherWindow}); },
         {&otherWindow, "refused(旧)", 1}},
        {"withdrawing the editor's owner leaves the one registered since",
         [] {
             WithdrawActionHooks(
                 {.editorOwner = &EditorWindow, .parameterDialog = &AppendingDialog});
         },
         {&otherWindow, "refused(旧)", 1}},
        {"withdrawing the return leaves the rest",
         [] { WithdrawActionHooks({.menuReturn = &CountReturn}); },
         {&otherWindow, "refused(旧)", 0}},
        {"withdrawing what is registered clears everything",
         [] { WithdrawActionHooks(RegisteredActionHooks()); },
         {nullptr, "refused(旧)", 0}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        const Answers answers = Ask();
        EXPECT_EQ(answers.owner, step.expected.owner);
        EXPECT_EQ(answers.dialogText, step.expected.dialogText);
        EXPECT_EQ(answers.returned, step.expected.returned);
    }
    // A dialog without a text to edit is refused before it is shown.
    RegisterActionHooks({.parameterDialog = &AppendingDialog});
    EXPECT_FALSE(ShowActionParameterDialog(nullptr, "类型", nullptr));
    WithdrawActionHooks(RegisteredActionHooks());
}

}  // namespace
}  // namespace xui
