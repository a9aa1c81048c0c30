/*
 * Checks how a list of actions is run: each "name,parameter" piece goes out as a command text with
 * the type's key, and a completion text sends the next one. Types that complete at once send that
 * completion from inside their own handling, so the messages of a list nest, up to a bound that
 * the long-list tests measure. The host fake records what is sent, and LaterListener shows the
 * order another plug-in sees. Most checks clear the log or the records after making the registry,
 * because its type query is recorded as well.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string_view>

#include "actions/ActionEvents.h"
#include "shell/Commands.h"
#include "tests/actions/ActionsFixture.h"
#include "tests/support/RunOnStack.h"

namespace xui::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using ActionRun = ActionsTest;

// At file level because the menu-return hook is a plain function pointer, so the lambda that
// counts cannot capture.
int menuReturns = 0;

TEST_F(ActionRun, ViewPointWaitsForACompletionThenTheNextActionGoesOut) {
    menuReturns = 0;
    RegisterActionHooks({.menuReturn = [] { ++menuReturns; }});
    CCustomCmdCtrl* registry = GetActionRegistry();
    // Drops the registry's type query from the log; otherwise Sends() would begin with it.
    host.Log().Clear();

    EXPECT_TRUE(registry->RunActionList("移动到视点,东门;返回上级菜单,无需参数;"));
    EXPECT_THAT(Sends(),
                ElementsAre("send 0xb0000014 L XUI_ViewPoint,东门", "send 0xb0000009 L 东门"));
    // The second action must not go out yet: a viewpoint action sends no completion of its own,
    // and the run waits for one from outside.
    EXPECT_EQ(menuReturns, 0);
    EXPECT_TRUE(registry->WaitsForCompletion());

    // The host reports the viewpoint reached, in another letter case.
    host.Log().Clear();
    // Only the prefix differs in case. The completion sends the menu return, which completes at
    // once, so its own completion follows in the same call.
    host.SendTextEvent(zkv3d::code::kCommandText, "xui_appcmddone,XUI_ViewPoint,东门");
    EXPECT_THAT(Sends(), ElementsAre("send 0xb0000014 L XUI_MenuReturn,无需参数",
                                     "send 0xb0000014 F XUI_AppCmdDone,XUI_MenuReturn,无需参数"));
    EXPECT_EQ(menuReturns, 1);

    // After the last action a completion sends nothing; the run stays marked as running.
    host.Log().Clear();
    host.SendTextEvent(zkv3d::code::kCommandText, "XUI_AppCmdDone,XUI_ViewPoint,东门");
    EXPECT_THAT(Sends(), IsEmpty());
    EXPECT_TRUE(registry->Running());
    // Running and waiting are separate states: the run still counts as running, but no action is
    // left to wait for.
    EXPECT_FALSE(registry->WaitsForCompletion());
}

TEST_F(ActionRun, EveryMessageHasAFreshIdentifierAndTheOneChannel) {
    GetActionRegistry()->RunActionList("打开关联属性,甲;返回上级菜单,无需参数;");
    const auto& sent = host.Messages().Sent();
    // At least five messages: command text, property request and completion for the first action,
    // command text and completion for the second.
    ASSERT_GE(sent.size(), 5u);
    std::set<zkv3d::Guid> ids;
    std::set<zkv3d::Guid> completionSenders;
    for (const MessageCopy& m : sent) {
        EXPECT_THAT(m.channels, ElementsAre(zkv3d::code::kChannel));
        EXPECT_FALSE(m.messageId.IsNull());
        ids.insert(m.messageId);
        if (m.text.rfind("XUI_AppCmdDone,", 0) == 0) {
            EXPECT_NE(m.senderId, ListenerId());
            completionSenders.insert(m.senderId);
        } else {
            EXPECT_EQ(m.senderId, ListenerId()) << m.text;
        }
    }
    EXPECT_EQ(ids.size(), sent.size());
    // Two completions under two different senders: each one gets a sender of its own, not one
    // shared identifier.
    EXPECT_EQ(completionSenders.size(), 2u);
}

TEST_F(ActionRun, TheFirstPieceIsTrimmedTheOthersGoOutAsTheyAre) {
    // The blanks around the name go, so the type is found; the blank before "甲" belongs to the
    // parameter and is still there in the command text and in the completion.
    GetActionRegistry()->RunActionList(" 打开图层 , 甲;");
    EXPECT_THAT(CommandTexts(),
                ElementsAre("XUI_OpenLayerSwitch, 甲", "XUI_AppCmdDone,XUI_OpenLayerSwitch, 甲"));
}

TEST_F(ActionRun, ADisplayNameNoTypeHasGoesOutWithAnEmptyKeyAndStopsTheRun) {
    CCustomCmdCtrl* registry = GetActionRegistry();
    EXPECT_TRUE(registry->RunActionList("开始淹没分析,淹没分析;返回上级菜单,无需参数;"));
    // The key is empty but the comma stays, so the text starts with it. No type takes this text
    // up, no completion comes, and the menu return is not sent.
    EXPECT_THAT(CommandTexts(), ElementsAre(",淹没分析"));
    EXPECT_EQ(registry->Next(), 1);
}

TEST_F(ActionRun, AnEmptyActionStopsTheRunThere) {
    CCustomCmdCtrl* registry = GetActionRegistry();
    EXPECT_TRUE(registry->RunActionList("返回上级菜单,无需参数;;打开关联属性,甲;"));
    EXPECT_THAT(CommandTexts(),
                ElementsAre("XUI_MenuReturn,无需参数", "XUI_AppCmdDone,XUI_MenuReturn,无需参数"));
    // Action 0 ran, the empty action 1 was passed and ended the run, so the position is 2 although
    // action 2 was not sent.
    EXPECT_EQ(registry->Next(), 2);
    // A list of nothing but separators holds no action to run.
    EXPECT_FALSE(registry->RunActionList(""));
    EXPECT_FALSE(registry->RunActionList(";"));
}

TEST_F(ActionRun, ANewRunAbandonsTheWaitingOneAndItsLateCompletionAdvancesTheNewOne) {
    CCustomCmdCtrl* registry = GetActionRegistry();
    registry->RunActionList("移动到视点,东门;返回上级菜单,无需参数;");
    registry->RunActionList("移动到视点,西门;打开关联属性,场景.建筑.1号楼;");
    // This completion names the first run's "东门" while the second run waits on "西门". A completion
    // is not matched against the waiting action, so the second run moves on to its property
    // action.
    host.SendTextEvent(zkv3d::code::kCommandText, "XUI_AppCmdDone,XUI_ViewPoint,东门");
    EXPECT_THAT(CommandTexts(), ElementsAre("XUI_ViewPoint,东门", "XUI_ViewPoint,西门",
                                            "XUI_OpenProperty,场景.建筑.1号楼",
                                            "XUI_AppCmdDone,XUI_OpenProperty,场景.建筑.1号楼"));
}

TEST_F(ActionRun, ACompletionWithNoRunInProgressSendsNothing) {
    // The answer is false because no run was there to continue.
    EXPECT_FALSE(ReceiveCommandText("XUI_AppCmdDone,XUI_ViewPoint,东门"));
    host.SendTextEvent(zkv3d::code::kCommandText, "XUI_AppCmdDone,XUI_ViewPoint,东门");
    EXPECT_THAT(Sends(), ElementsAre("send 0xb0000017 L"));  // only the registry's type query
    EXPECT_FALSE(GetActionRegistry()->Running());
}

TEST_F(ActionRun, TheCommandMenuReturnContinuesAWaitingRun) {
    CCustomCmdCtrl* registry = GetActionRegistry();
    registry->RunActionList("移动到视点,东门;移动到视点,西门;");
    // Continues the run directly, without a completion text. The first action went out with
    // RunActionList, so this sends the second, and the next call finds none left.
    EXPECT_TRUE(registry->RunNext());
    EXPECT_FALSE(registry->RunNext());
    EXPECT_THAT(CommandTexts(), ElementsAre("XUI_ViewPoint,东门", "XUI_ViewPoint,西门"));
}

TEST_F(ActionRun, WithoutMessageSystemNothingIsSentAndTheRunStaysWhereItIs) {
    CCustomCmdCtrl* registry = GetActionRegistry();
    // Taken away after the registry was made, so its type query could still go out; the sends
    // below are the ones that must fail.
    LeaveOut(FakeHost::Service::kMessages);
    EXPECT_FALSE(registry->RunActionList("返回上级菜单,无需参数;"));
    // The position stays at 0: an action that could not be sent does not count as done.
    EXPECT_EQ(registry->Next(), 0);
    EXPECT_FALSE(registry->Running());
    EXPECT_FALSE(CCustomCmdCtrl::SendCompletion(&BuiltInTypes().menuReturn, "无需参数"));
    EXPECT_FALSE(CCustomCmdCtrl::SendCommandText("XUI_MenuReturn"));
    EXPECT_TRUE(host.Log().StartingWith("send 0xb0000014").empty());
}

TEST_F(ActionRun, SendCompletionNeedsATypeAndAParameter) {
    EXPECT_FALSE(CCustomCmdCtrl::SendCompletion(nullptr, "x"));
    EXPECT_FALSE(CCustomCmdCtrl::SendCompletion(&BuiltInTypes().menuReturn, ""));
    EXPECT_TRUE(CCustomCmdCtrl::SendCompletion(&BuiltInTypes().menuReturn, "x"));
    EXPECT_THAT(CommandTexts(), ElementsAre("XUI_AppCmdDone,XUI_MenuReturn,x"));
}

TEST_F(ActionRun, ListsMixBuiltInAndContributedActionsAsTheHostRunsThem) {
    FakeActionPlugin& plugin = host.AddActionPlugin();
    FakeActionType& flood = plugin.AddType("FLOOD_Start", "开始淹没分析");
    CCustomCmdCtrl* registry = GetActionRegistry();
    host.Log().Clear();

    registry->RunActionList("打开关联属性,场景.泵站;开始淹没分析,淹没分析;返回上级菜单,无需参数;");
    // In these lines L marks a message sent under the listener's identifier and F one sent under
    // another. A contributed action waits its turn like a built-in one, and its own completion
    // sends the menu return.
    EXPECT_THAT(Sends(), ElementsAre("send 0xb0000014 L XUI_OpenProperty,场景.泵站",
                                     "send 0xb00003e7 L OpenProperty,场景.泵站",
                                     "send 0xb0000014 F XUI_AppCmdDone,XUI_OpenProperty,场景.泵站",
                                     "send 0xb0000014 L FLOOD_Start,淹没分析",
                                     "send 0xb0000014 F XUI_AppCmdDone,FLOOD_Start,淹没分析",
                                     "send 0xb0000014 L XUI_MenuReturn,无需参数",
                                     "send 0xb0000014 F XUI_AppCmdDone,XUI_MenuReturn,无需参数"));
    EXPECT_THAT(flood.Executed(), ElementsAre("FLOOD_Start,淹没分析"));
    EXPECT_FALSE(registry->WaitsForCompletion());
}

TEST_F(ActionRun, ASendThatThrowsLeavesLaterRunsWorking) {
    // Throws only for the one text with "炸", so the same listener lets the second run pass.
    host.AddExtraListener([](zkv3d::MessageRecord& m) {
        const std::string* text = zkv3d::PayloadText(m);
        if (m.code == zkv3d::code::kCommandText && text != nullptr && *text == "XUI_MenuReturn,炸")
            throw std::runtime_error("a listener failed");
        return true;
    });
    CCustomCmdCtrl* registry = GetActionRegistry();
    EXPECT_ANY_THROW(registry->RunActionList("返回上级菜单,炸;打开关联属性,甲;"));
    // Drops what the broken run had sent before the throw, so the texts below belong to the second
    // run.
    host.Messages().ClearRecords();
    // Both actions must go out in full: nothing the thrown run left behind, such as a position or
    // a nesting count, may hold the new run back.
    EXPECT_TRUE(registry->RunActionList("打开关联属性,乙;返回上级菜单,无需参数;"));
    EXPECT_THAT(CommandTexts(),
                ElementsAre("XUI_OpenProperty,乙", "XUI_AppCmdDone,XUI_OpenProperty,乙",
                            "XUI_MenuReturn,无需参数", "XUI_AppCmdDone,XUI_MenuReturn,无需参数"));
}

// A list of `count` actions, each completing at once.
std::string LongList(int count) {
    std::string list;
    // LongList(2) gives "打开关联属性,场景.楼0;打开关联属性,场景.楼1;". The number in each parameter lets the order
    // checks tell the actions apart.
    for (int i = 0; i < count; ++i)
        list += "打开关联属性,场景.楼" + std::to_string(i) + ";";
    return list;
}

// A listener of another plug-in, registered after the plug-in's own: the texts of what it
// receives, in order, and the stack position of each property request it receives.
struct LaterListener {
    // The lambda keeps `this`, so the object must stay where it was made and outlive the sends; a
    // copy would receive nothing.
    explicit LaterListener(FakeHost& host) {
        host.AddExtraListener([this](zkv3d::MessageRecord& m) {
            // The type query carries a type list and not a string, so the code is checked before
            // the payload is read as text.
            if (CodeCarriesText(m.code) && m.payload != nullptr)
                texts.push_back(*zkv3d::PayloadText(m));
            // The address of the listener's own frame, taken as a number. The stack grows
            // downwards on the usual platforms, so a deeper call gives a smaller value.
            if (m.code == zkv3d::code::kOpenProperty)
                requestFrames.push_back(reinterpret_cast<uintptr_t>(__builtin_frame_address(0)));
            return true;
        });
    }
    std::vector<std::string> texts;
    std::vector<uintptr_t> requestFrames;
};

// What LaterListener receives of LongList(count) when the first `depth` actions nest, each sent
// from inside the completion of the one before: their property requests, in order; then the
// deepest one's completion and command text; then, for each later action, sent once the one
// before has returned, its request, completion and command text; last the completions and
// command texts of the nested ones, from the inside out.
std::vector<std::string> NestedOrder(int count, int depth) {
    const auto request = [](int i) { return "OpenProperty,场景.楼" + std::to_string(i); };
    const auto done = [](int i) {
        return "XUI_AppCmdDone,XUI_OpenProperty,场景.楼" + std::to_string(i);
    };
    const auto command = [](int i) { return "XUI_OpenProperty,场景.楼" + std::to_string(i); };
    std::vector<std::string> order;
    // Needs 1 <= depth <= count. With count 4 and depth 2 the order is request 0, request 1, done
    // 1, command 1, then request, done and command of 2, the same of 3, and last done 0, command
    // 0. That is three texts for each action whatever the depth.
    for (int i = 0; i < depth; ++i)
        order.push_back(request(i));
    order.push_back(done(depth - 1));
    order.push_back(command(depth - 1));
    for (int i = depth; i < count; ++i) {
        order.push_back(request(i));
        order.push_back(done(i));
        order.push_back(command(i));
    }
    for (int i = depth - 2; i >= 0; --i) {
        order.push_back(done(i));
        order.push_back(command(i));
    }
    return order;
}

// The first position where the two lists differ; -1 when they are equal.
long FirstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    // This form of std::mismatch stops at the end of the shorter list, so a list that is a prefix
    // of the other gives the shorter length: {x, y} against {x} gives 1.
    const auto [ia, ib] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return ia == a.end() && ib == b.end() ? -1 : long(ia - a.begin());
}

TEST_F(ActionRun, OtherListenersSeeTheMessagesOfAShortListNestedInOneAnother) {
    LaterListener later(host);
    GetActionRegistry()->RunActionList(LongList(3));
    // Each completion, and the next action it sends, arrives inside the action before: the later
    // listener gets every request first and the command texts last, from the inside out.
    EXPECT_THAT(
        later.texts,
        ElementsAre("OpenProperty,场景.楼0", "OpenProperty,场景.楼1", "OpenProperty,场景.楼2",
                    "XUI_AppCmdDone,XUI_OpenProperty,场景.楼2", "XUI_OpenProperty,场景.楼2",
                    "XUI_AppCmdDone,XUI_OpenProperty,场景.楼1", "XUI_OpenProperty,场景.楼1",
                    "XUI_AppCmdDone,XUI_OpenProperty,场景.楼0", "XUI_OpenProperty,场景.楼0"));
    // Three nested actions with two deliveries each, the command text and the completion.
    EXPECT_EQ(listener.DeepestNesting(), 6);
}

TEST_F(ActionRun, MenuReturnInsideAHandlerReturnsAfterTheNextActionsWereSent) {
    FakeActionType& flood = host.AddActionPlugin().AddType("FLOOD_Start", "开始淹没分析");
    // Without a completion of its own, the flood action can be continued only by the command
    // called below.
    flood.SetSendsCompletion(false);
    // Compared through string_view, so the characters decide and not the pointers.
    const auto menuReturn = std::find_if(
        HostCommands().begin(), HostCommands().end(),
        [](const HostCommand& c) { return std::string_view(c.name) == "ZKCusMenuReturn"; });
    ASSERT_NE(menuReturn, HostCommands().end());
    // Another plug-in ends its action inside its own handler, as the host runs the command.
    std::vector<std::string> sentWhenItReturned;
    host.AddExtraListener([&](zkv3d::MessageRecord& m) {
        const std::string* text = zkv3d::PayloadText(m);
        if (m.code == zkv3d::code::kCommandText && text != nullptr && *text == "FLOOD_Start,区1") {
            // Runs inside the delivery of the flood action's text. The list of texts is copied
            // right after the call returns, which shows whether the later actions had gone out by
            // then.
            menuReturn->callback(nullptr);
            sentWhenItReturned = CommandTexts();
        }
        return true;
    });
    GetActionRegistry()->RunActionList("开始淹没分析,区1;打开关联属性,甲;返回上级菜单,无需参数;");
    EXPECT_THAT(
        sentWhenItReturned,
        ElementsAre("FLOOD_Start,区1", "XUI_OpenProperty,甲", "XUI_AppCmdDone,XUI_OpenProperty,甲",
                    "XUI_MenuReturn,无需参数", "XUI_AppCmdDone,XUI_MenuReturn,无需参数"));
    // Nothing more was sent after the handler returned, so no action went out twice.
    EXPECT_EQ(CommandTexts(), sentWhenItReturned);
}

TEST_F(ActionRun, AHundredThousandActionsRunToTheEndInOrderOnA1MbStack) {
    constexpr int kCount = 100'000;
    LaterListener later(host);
    CCustomCmdCtrl* registry = GetActionRegistry();
    host.Messages().ClearRecords();
    // 1 << 20 is 1 MiB of stack. If every action nested inside the one before, 100,000 of them
    // would have to fit into it.
    ASSERT_TRUE(
        RunOnStack(1 << 20, [&] { EXPECT_TRUE(registry->RunActionList(LongList(kCount))); }));

    const auto& sent = host.Messages().Sent();
    // Command text, property request and completion for each action: 300,000 messages.
    ASSERT_EQ(sent.size(), size_t(3 * kCount));
    EXPECT_EQ(registry->Next(), kCount);
    // Command text and completion: two deliveries to the plug-in's listener for each action on
    // its way. The first ones nest as short lists do, within both bounds.
    const int depth = listener.DeepestNesting() / 2;
    // At least two nested actions are needed, because the stack use per action is divided by depth
    // - 1.
    ASSERT_GE(depth, 2);
    EXPECT_LE(depth, CCustomCmdCtrl::kMaxNestedSends);
    // Comparing by first difference reports one position when it fails, where a container matcher
    // would print 300,000 texts.
    EXPECT_EQ(FirstDifference(later.texts, NestedOrder(kCount, depth)), -1) << "depth " << depth;

    ASSERT_EQ(later.requestFrames.size(), size_t(kCount));
    const uintptr_t outermost = later.requestFrames[0];
    const uintptr_t deepest =
        *std::min_element(later.requestFrames.begin(), later.requestFrames.end());
    // The first `depth` requests come from the nested chain, so the first and the last of them lie
    // depth - 1 actions apart. With depth 5 and 8,000 bytes between them, one action takes 2,000.
    const double perAction = double(outermost - later.requestFrames[depth - 1]) / (depth - 1);
    // The deepest request anywhere in the run may pass the budget by at most two actions' worth of
    // stack. `deepest` is the minimum of the same list, so the unsigned difference cannot wrap.
    EXPECT_LE(outermost - deepest, CCustomCmdCtrl::kNestedStackBudget + 2 * perAction);
    RecordProperty("NestedActions", depth);
    RecordProperty("StackBytesPerAction", int(perAction));
    std::printf("nested actions: %d, stack bytes per action: %.0f\n", depth, perAction);
}

TEST_F(ActionRun, LongListsOfContributedActionsRunOnA1MbStackToo) {
    host.AddActionPlugin().AddType("FLOOD_Start", "开始淹没分析");
    std::string list;
    for (int i = 0; i < 20'000; ++i)
        list += "开始淹没分析,区" + std::to_string(i) + ";返回上级菜单,无需参数;";
    CCustomCmdCtrl* registry = GetActionRegistry();
    host.Messages().ClearRecords();
    ASSERT_TRUE(RunOnStack(1 << 20, [&] { registry->RunActionList(list); }));
    const std::vector<std::string> texts = CommandTexts();
    // 20,000 pairs with two actions each, and a command text and a completion for each action:
    // 80,000 texts. Pair i starts at index 4 * i, which puts the last flood action at 79,996.
    ASSERT_EQ(texts.size(), 80'000u);
    EXPECT_EQ(texts[0], "FLOOD_Start,区0");
    EXPECT_EQ(texts[2], "XUI_MenuReturn,无需参数");
    EXPECT_EQ(texts[79'996], "FLOOD_Start,区19999");
    EXPECT_EQ(registry->Next(), 40'000);
    // Doubled because the nesting counts deliveries, two for each nested action, while the limit
    // counts actions.
    EXPECT_LE(listener.DeepestNesting(), 2 * CCustomCmdCtrl::kMaxNestedSends);
}

}  // namespace
}  // namespace xui::testing
