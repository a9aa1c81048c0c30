// The scripted desktop: each question is logged with everything it was asked with, answered
// from its queue in order, and given the safe answer once the queue is empty.
#include "tests/support/ScriptedDesktop.h"

#include <gtest/gtest.h>

namespace xui::testing {
namespace {

using platform::FontChoice;
using platform::MenuEntry;
using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageIcon;
using Kind = ScriptedDesktop::QuestionKind;

// Six boxes go through one desktop: the first two use up the queued answers and the last four meet
// an empty queue, so the log must hold both phases in the order they were asked.
TEST(ScriptedDesktop, MessagesAreAnsweredInOrderThenSafelyAndLoggedWithTheirDefault) {
    ScriptedDesktop desktop;
    // Only the address of this variable matters: it stands in for a window handle and is compared
    // with the owner kept in the log.
    int owner = 0;
    desktop.QueueMessageAnswer(MessageAnswer::kYes);
    desktop.QueueMessageAnswer(MessageAnswer::kCancel);
    EXPECT_EQ(desktop.ShowMessage(&owner, "是否保存？", "Zorvik提示", MessageButtons::kYesNo,
                                  MessageIcon::kQuestion, MessageAnswer::kNo),
              MessageAnswer::kYes);
    // The queued kCancel must win over the default kYes, so the default is logged but does not
    // decide the answer.
    EXPECT_EQ(desktop.ShowMessage(&owner, "t", "c", MessageButtons::kYesNoCancel,
                                  MessageIcon::kWarning, MessageAnswer::kYes),
              MessageAnswer::kCancel);
    // The queue is empty: each kind of box gets its safe button, not its default.
    const std::pair<MessageButtons, MessageAnswer> safe[] = {
        {MessageButtons::kOk, MessageAnswer::kOk},
        {MessageButtons::kYesNo, MessageAnswer::kNo},
        {MessageButtons::kOkCancel, MessageAnswer::kCancel},
        {MessageButtons::kYesNoCancel, MessageAnswer::kCancel},
    };
    // Every row passes kYes as the default and no row expects it, so a desktop that fell back on
    // the default would fail all four. For kOk, kYes is not even a button of the box.
    for (const auto& [buttons, answer] : safe) {
        EXPECT_EQ(desktop.ShowMessage(nullptr, "t", "c", buttons, MessageIcon::kNone,
                                      MessageAnswer::kYes),
                  answer);
    }

    const std::vector<ScriptedDesktop::Question> messages = desktop.Messages();
    // Two answered boxes and four with the queue empty.
    ASSERT_EQ(messages.size(), 6u);
    const ScriptedDesktop::Question& first = messages[0];
    EXPECT_EQ(first.owner, &owner);
    EXPECT_EQ(first.text, "是否保存？");
    EXPECT_EQ(first.caption, "Zorvik提示");
    EXPECT_EQ(first.buttons, MessageButtons::kYesNo);
    EXPECT_EQ(first.icon, MessageIcon::kQuestion);
    EXPECT_EQ(first.defaultAnswer, MessageAnswer::kNo);
    EXPECT_EQ(first.answer, MessageAnswer::kYes);
    EXPECT_EQ(messages[1].defaultAnswer, MessageAnswer::kYes);
    EXPECT_EQ(messages[1].icon, MessageIcon::kWarning);
    // Index 3 is the second row of the table above, kYesNo. The log records the safe answer that
    // was given, even though nothing had been queued for it.
    EXPECT_EQ(messages[3].answer, MessageAnswer::kNo);
}

// Each chooser is asked twice, once with an answer waiting and once without, and an empty path is
// how both of them report a cancelled choice.
TEST(ScriptedDesktop, ChoosersLogCaptionFiltersAndStartAndAreCancelledWhenNothingIsQueued) {
    ScriptedDesktop desktop;
    int owner = 0;
    desktop.QueueOpenFile("/menus/a.mnu");
    desktop.QueueFolder("/menus");
    EXPECT_EQ(desktop.ChooseOpenFile(&owner, "打开菜单", "菜单文件 (*.mnu);;所有文件 (*)",
                                     "/menus/old.mnu"),
              "/menus/a.mnu");
    EXPECT_EQ(desktop.ChooseFolder(&owner, "请选择目录:", "/start"), "/menus");
    EXPECT_EQ(desktop.ChooseOpenFile(nullptr, "c", "f", ""), "");
    EXPECT_EQ(desktop.ChooseFolder(nullptr, "p", ""), "");

    const std::vector<ScriptedDesktop::Question>& asked = desktop.Questions();
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[0].kind, Kind::kOpenFile);
    EXPECT_EQ(asked[0].owner, &owner);
    EXPECT_EQ(asked[0].caption, "打开菜单");
    EXPECT_EQ(asked[0].filter, "菜单文件 (*.mnu);;所有文件 (*)");
    EXPECT_EQ(asked[0].startPath, "/menus/old.mnu");
    EXPECT_EQ(asked[1].kind, Kind::kFolder);
    // The folder chooser's prompt is logged as text, while the file chooser's title is logged as
    // caption.
    EXPECT_EQ(asked[1].text, "请选择目录:");
    EXPECT_EQ(asked[1].startPath, "/start");
    EXPECT_EQ(asked[2].kind, Kind::kOpenFile);
    EXPECT_EQ(asked[3].kind, Kind::kFolder);
}

// ChooseFont both reads and writes its argument: the caller's font is the starting point, and it
// is overwritten only when the call returns true.
TEST(ScriptedDesktop, TheFontChooserStartsFromTheFontAndChangesItOnlyWhenAnswered) {
    ScriptedDesktop desktop;
    FontChoice chosen;
    chosen.face = "SimHei";
    chosen.pixelSize = 20;
    chosen.weight = 300;
    chosen.color = 0xFF102030;
    desktop.QueueFont(chosen);
    // A queued nullopt is an explicit cancel. It uses up one answer, so the second call below is
    // cancelled by the queue and the third by its being empty.
    desktop.QueueFont(std::nullopt);

    FontChoice font;
    // Face and weight differ from the queued font, so the checks can tell a replaced value from
    // one that was left alone.
    font.face = "SimSun";
    font.weight = 700;
    ASSERT_TRUE(desktop.ChooseFont(nullptr, &font));
    EXPECT_EQ(font.face, "SimHei");
    EXPECT_EQ(font.weight, 300);
    EXPECT_EQ(font.color, 0xFF102030u);
    // Cancelled, queued or not: the font stays.
    EXPECT_FALSE(desktop.ChooseFont(nullptr, &font));
    EXPECT_FALSE(desktop.ChooseFont(nullptr, &font));
    EXPECT_EQ(font.face, "SimHei");

    ASSERT_EQ(desktop.Questions().size(), 3u);
    // The log keeps a copy of the font as it was before the answer: question 0 still shows SimSun
    // at 700 although the variable now holds SimHei. Question 1 starts from SimHei because the
    // first answer had already changed the font.
    ASSERT_TRUE(desktop.Questions()[0].font.has_value());
    EXPECT_EQ(desktop.Questions()[0].font->face, "SimSun");
    EXPECT_EQ(desktop.Questions()[0].font->weight, 700);
    EXPECT_EQ(desktop.Questions()[1].font->face, "SimHei");
}

// As with a person: only an enabled entry that is no separator can be chosen.
TEST(ScriptedDesktop, PopupMenusGiveTheQueuedEntryWhenAPersonCouldChooseIt) {
    // Index 1 is a separator that is also enabled, so only its separator flag can rule it out.
    // Index 2 is an ordinary entry that is disabled, which leaves 0 and 3 as the choices a person
    // has.
    const std::vector<MenuEntry> entries = {{"剪切"}, {"", true, true}, {"粘贴", false}, {"删除"}};
    struct Case {
        std::optional<int> queued;  // nullopt: nothing queued
        int result;
    };
    // Indexes 0 and 3 come back as queued. The separator 1, the disabled 2, the index 4 one past
    // the end, both negative numbers and the empty queue all give -1.
    const Case cases[] = {
        {0, 0}, {3, 3}, {1, -1}, {2, -1}, {4, -1}, {-1, -1}, {-7, -1}, {std::nullopt, -1},
    };
    // A new desktop for each row keeps a choice or log entry of one row from reaching the next, so
    // the log must hold exactly one question.
    for (const Case& c : cases) {
        ScriptedDesktop desktop;
        if (c.queued)
            desktop.QueuePopupChoice(*c.queued);
        int owner = 0;
        // The -100 marks the row with nothing queued in a failure message, as -1 is itself one of
        // the queued values.
        EXPECT_EQ(desktop.PopupMenu(&owner, entries, {30, 40}), c.result)
            << c.queued.value_or(-100);
        ASSERT_EQ(desktop.Questions().size(), 1u);
        const ScriptedDesktop::Question& q = desktop.Questions()[0];
        EXPECT_EQ(q.kind, Kind::kPopup);
        EXPECT_EQ(q.owner, &owner);
        EXPECT_EQ(q.at.x, 30);
        EXPECT_EQ(q.at.y, 40);
        ASSERT_EQ(q.entries.size(), entries.size());
        EXPECT_EQ(q.entries[0].text, "剪切");
        EXPECT_TRUE(q.entries[1].separator);
        EXPECT_FALSE(q.entries[2].enabled);
        // What is logged is the result handed to the caller, not the queued index: a queued 1 is
        // logged as -1.
        EXPECT_EQ(q.result, c.result);
    }
    // Queued choices are used in order, one per menu.
    ScriptedDesktop desktop;
    desktop.QueuePopupChoice(3);
    desktop.QueuePopupChoice(0);
    EXPECT_EQ(desktop.PopupMenu(nullptr, entries, {}), 3);
    EXPECT_EQ(desktop.PopupMenu(nullptr, entries, {}), 0);
    EXPECT_EQ(desktop.PopupMenu(nullptr, entries, {}), -1);
}

// A dialog's own state stands in for its fields: the answer sets it and returns the result.
struct FakeDialog {
    std::string name;
    bool accepted = false;
};

TEST(ScriptedDesktop, ModalDialogsAreAnsweredByTheQueuedFunctionOrRejected) {
    ScriptedDesktop desktop;
    FakeDialog dialog;
    desktop.QueueModal([](zkv3d::WindowHandle handle) {
        // The handle is the very pointer given to RunModal, so this cast is valid only as long as
        // the test runs FakeDialog objects.
        auto* d = static_cast<FakeDialog*>(handle);
        d->name = "新菜单";
        d->accepted = true;
        return 1;
    });
    desktop.QueueModal([](zkv3d::WindowHandle) { return 0; });
    desktop.QueueModal(nullptr);  // an empty answer rejects as an empty queue does

    EXPECT_EQ(desktop.RunModal(&dialog), 1);
    EXPECT_EQ(dialog.name, "新菜单");
    EXPECT_TRUE(dialog.accepted);
    // Cleared so that the last check would notice if the first function were run again.
    dialog.accepted = false;
    // These three zeros have different sources: a function that returns 0, the empty function, and
    // the queue with nothing left.
    EXPECT_EQ(desktop.RunModal(&dialog), 0);
    EXPECT_EQ(desktop.RunModal(&dialog), 0);
    EXPECT_EQ(desktop.RunModal(&dialog), 0);
    EXPECT_FALSE(dialog.accepted);

    ASSERT_EQ(desktop.Questions().size(), 4u);
    for (const ScriptedDesktop::Question& q : desktop.Questions()) {
        EXPECT_EQ(q.kind, Kind::kModal);
        // For a modal question the owner field holds the dialog that is run, not a parent window.
        EXPECT_EQ(q.owner, &dialog);
    }
    EXPECT_EQ(desktop.Questions()[0].result, 1);
    EXPECT_EQ(desktop.Questions()[1].result, 0);
}

// A dialog that asks in turn (a message box, a dialog of its own) takes the next answers, and
// the log keeps the order in which the questions were put.
TEST(ScriptedDesktop, QuestionsAskedFromInsideADialogTakeTheNextAnswers) {
    ScriptedDesktop desktop;
    FakeDialog outer;
    FakeDialog inner;
    // Captures by reference because the function puts more questions to the same desktop while the
    // outer RunModal is still in progress. It is queued first, so the outer dialog takes it and
    // the inner one gets the function after it.
    desktop.QueueModal([&](zkv3d::WindowHandle handle) {
        const MessageAnswer sure =
            desktop.ShowMessage(handle, "确定？", "c", MessageButtons::kYesNo,
                                MessageIcon::kQuestion, MessageAnswer::kNo);
        const int innerResult = desktop.RunModal(&inner);
        // Returns 1 only if both nested answers arrived, kYes from the box and 5 from the inner
        // dialog, so a wrong one shows in the outer result.
        return sure == MessageAnswer::kYes && innerResult == 5 ? 1 : 0;
    });
    desktop.QueueModal([](zkv3d::WindowHandle handle) {
        static_cast<FakeDialog*>(handle)->name = "inner";
        return 5;
    });
    // Queued after both modal functions but used between them, which works because message answers
    // and modal answers wait in separate queues.
    desktop.QueueMessageAnswer(MessageAnswer::kYes);

    EXPECT_EQ(desktop.RunModal(&outer), 1);
    EXPECT_EQ(inner.name, "inner");
    const std::vector<ScriptedDesktop::Question>& asked = desktop.Questions();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].kind, Kind::kModal);
    EXPECT_EQ(asked[0].owner, &outer);
    // The outer dialog is logged before its function runs, hence index 0, but its result is known
    // only after both nested questions. It has to be filled in afterwards, in a log that has grown
    // meanwhile.
    EXPECT_EQ(asked[0].result, 1);
    EXPECT_EQ(asked[1].kind, Kind::kMessage);
    EXPECT_EQ(asked[1].owner, &outer);
    EXPECT_EQ(asked[2].kind, Kind::kModal);
    EXPECT_EQ(asked[2].owner, &inner);
    EXPECT_EQ(asked[2].result, 5);

    // An answer that clears the log leaves nothing to update.
    desktop.QueueModal([&](zkv3d::WindowHandle) {
        desktop.ClearQuestions();
        return 1;
    });
    // The result still reaches the caller although the entry is gone, and the finished question is
    // not logged again.
    EXPECT_EQ(desktop.RunModal(&outer), 1);
    EXPECT_TRUE(desktop.Questions().empty());
}

}  // namespace
}  // namespace xui::testing
