// The fake host: the delivery rules and scripted answers every other test relies on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/FakeHost.h"
#include "zkv3d/app_tools.h"

namespace xui::testing {
namespace {

namespace code = zkv3d::code;

// The fixed sender makes log lines predictable: 0x11, 2, 3 and the bytes 4 to 11 print as
// {00000011-0002-0003-0405-060708090A0B}. The payload is only pointed to, so it must stay alive
// until the send returns.
zkv3d::MessageRecord Message(uint32_t c, void* payload) {
    zkv3d::MessageRecord m;
    m.senderId = zkv3d::Guid{0x11, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    m.code = c;
    m.channels = {code::kChannel};
    m.payload = payload;
    return m;
}

bool Send(FakeHost& host, uint32_t c, void* payload = nullptr) {
    zkv3d::MessageRecord m = Message(c, payload);
    void* out = nullptr;
    return host.Messages().Send(&m, &out);
}

TEST(FakeHostTest, SendsReachEveryListenerInOrderAndNestedSendsFinishFirst) {
    FakeHost host;
    std::vector<std::string> seen;
    ScriptedListener& first = host.AddExtraListener([&](zkv3d::MessageRecord& m) {
        seen.push_back("first " + *zkv3d::PayloadText(m));
        // Only "outer" starts a nested send. This listener also receives its own "inner", so
        // without the check it would send without end.
        if (*zkv3d::PayloadText(m) == "outer") {
            std::string inner = "inner";
            Send(host, code::kCommandText, &inner);
        }
        return true;
    });
    host.AddExtraListener([&](zkv3d::MessageRecord& m) {
        seen.push_back("second " + *zkv3d::PayloadText(m));
        return false;
    });
    std::string outer = "outer";
    // The second listener answers false, yet the send answers true: one refusal among the
    // listeners does not make the result false.
    EXPECT_TRUE(Send(host, code::kCommandText, &outer));

    // "outer" reaches the first listener, whose nested "inner" runs through both listeners before
    // "outer" moves on to the second. That is why "second outer" comes last.
    EXPECT_EQ(seen, (std::vector<std::string>{"first outer", "first inner", "second inner",
                                              "second outer"}));
    // Sends are recorded when they begin, not when they end, so "outer" stands before "inner"
    // although its delivery finished later.
    EXPECT_EQ(host.Messages().SentTexts(code::kCommandText),
              (std::vector<std::string>{"outer", "inner"}));
    // Entry 0 is the outer send, with one answer per listener in the order they were added. The
    // nested send keeps its own answers and does not mix them into these.
    EXPECT_EQ(host.Messages().Sent()[0].answers, (std::vector<bool>{true, false}));
    const std::string sender = "{00000011-0002-0003-0405-060708090A0B}";
    EXPECT_TRUE(host.Log().Contains("send 0xb0000014 " + sender + " outer"));
    EXPECT_EQ(host.Log().StartingWith("send ").size(), 2u);
    EXPECT_EQ(first.Received(), (std::vector<uint32_t>{code::kCommandText, code::kCommandText}));
}

TEST(FakeHostTest, ListenersAddedOrRemovedDuringADelivery) {
    FakeHost host;
    // Both pointers are declared ahead of the listeners because the first callback captures them
    // by reference and is registered before either is set.
    ScriptedListener* late = nullptr;
    ScriptedListener* victim = nullptr;
    host.AddExtraListener([&](zkv3d::MessageRecord& m) {
        // Adds a listener on the first tick only. A second one would move `late` to a listener
        // that has not yet received anything, and the last check would fail.
        if (late == nullptr)
            late = &host.AddExtraListener();
        if (victim != nullptr) {
            // The pointer is cleared after the removal so that the second tick does not remove the
            // same listener again.
            host.RemoveExtraListener(*victim);
            victim = nullptr;
        }
        return true;
    });
    int victimCalls = 0;
    victim = &host.AddExtraListener([&](zkv3d::MessageRecord&) {
        ++victimCalls;
        return true;
    });

    EXPECT_TRUE(host.SendEvent(code::kTick));
    // Removed before its turn: not called; added during the delivery: waits for the next one.
    EXPECT_EQ(victimCalls, 0);
    ASSERT_NE(late, nullptr);
    EXPECT_TRUE(late->Received().empty());
    EXPECT_TRUE(host.SendEvent(code::kTick));
    // One code, not two: the tick during which it was added never reached it, the following one
    // did.
    EXPECT_EQ(late->Received(), std::vector<uint32_t>{code::kTick});
}

TEST(FakeHostTest, OnlyListenersOfTheMessageChannelReceiveIt) {
    FakeHost host;
    ScriptedListener& other = host.AddExtraListener();
    // The registration is taken out before its channels change and added again afterwards, so the
    // test does not depend on when the message system reads them.
    host.Messages().RemoveListener(other.Registration());
    other.Registration()->channels = {0x70000000};
    host.Messages().AddListener(other.Registration());
    // The event answers true even though no listener of its channel exists.
    EXPECT_TRUE(host.SendEvent(code::kTick));
    EXPECT_TRUE(other.Received().empty());
}

TEST(FakeHostTest, ScriptedAnswersOfSends) {
    FakeHost host;
    host.Messages().SetPipeClassTable({{"给水", {"管线.给水", "管线.中水"}}});
    zkv3d::PipeClassTable table;
    // No listener is registered here, so the scripted table alone fills the caller's map through
    // the payload pointer.
    EXPECT_TRUE(Send(host, code::kPipeClassTable, &table));
    EXPECT_EQ(table.at("给水"), (std::vector<std::string>{"管线.给水", "管线.中水"}));

    // The hook decides both results of a send: the false it returns and the out pointer it sets
    // must reach the caller unchanged.
    host.Messages().SetSendHook(code::kOpenProperty, [](zkv3d::MessageRecord* m, void** out) {
        *out = m->payload;
        return false;
    });
    std::string text = "OpenProperty,场景.1号楼";
    zkv3d::MessageRecord m = Message(code::kOpenProperty, &text);
    void* out = nullptr;
    EXPECT_FALSE(host.Messages().Send(&m, &out));
    EXPECT_EQ(out, &text);
}

TEST(FakeHostTest, ExtraPluginContributesTypesAndRunsItsCommands) {
    FakeHost host;
    // The plug-in has to be added before the watcher, since the order of the command texts checked
    // below follows from the order of registration.
    FakeActionPlugin& plugin = host.AddActionPlugin();
    FakeActionType& flood = plugin.AddType("XUI_Flood", "开始淹没分析");
    std::vector<std::string> commandTexts;
    ScriptedListener& watcher = host.AddExtraListener([&](zkv3d::MessageRecord& m) {
        if (m.code == code::kCommandText)
            commandTexts.push_back(*zkv3d::PayloadText(m));
        return true;
    });

    zkv3d::ActionTypeList types;
    Send(host, code::kActionTypeQuery, &types);
    ASSERT_EQ(types.size(), 1u);
    EXPECT_EQ(types[0], &flood);

    // The lower-case key still matches XUI_Flood. The executed text keeps the sender's spelling,
    // while the completion text carries the type's own.
    std::string command = "xui_flood,河道";
    Send(host, code::kCommandText, &command);
    EXPECT_EQ(flood.Executed(), std::vector<std::string>{"xui_flood,河道"});
    // The plug-in registered first, so its completion text, sent from inside the delivery,
    // reaches the watcher before the command text does.
    EXPECT_EQ(commandTexts,
              (std::vector<std::string>{"XUI_AppCmdDone,XUI_Flood,河道", "xui_flood,河道"}));
    // The same two texts in the opposite order: the watcher sees them as deliveries reach it, this
    // list holds them as the sends began.
    EXPECT_EQ(host.Messages().SentTexts(code::kCommandText),
              (std::vector<std::string>{"xui_flood,河道", "XUI_AppCmdDone,XUI_Flood,河道"}));

    plugin.Unregister();
    const auto gone = host.Messages().SentWithCode(code::kActionTypeGone);
    ASSERT_EQ(gone.size(), 1u);
    // The payload is an untyped pointer to the interface part of the type, so the expected address
    // needs the same cast before the two are compared.
    EXPECT_EQ(gone[0].payload, static_cast<IScreenCustomCmdCfg*>(&flood));
    EXPECT_EQ(watcher.Received().back(), code::kActionTypeGone);
    // With the listener gone the command reaches no type, so the count stays at the one earlier
    // run.
    Send(host, code::kCommandText, &command);
    EXPECT_EQ(flood.Executed().size(), 1u);
}

TEST(FakeHostTest, ServicesRecordCallsAndKeepState) {
    FakeHost host;
    zkv3d::ProjectDataRecord stored;
    stored.id = zkv3d::Guid{1, 2, 3, {}};
    stored.children.resize(2);
    host.ProjectData().Store(stored);
    zkv3d::ProjectDataRecord read;
    // The identifier is the input of ReadData: it selects the stored record, and the children are
    // filled in from it.
    read.id = stored.id;
    EXPECT_TRUE(host.ProjectData().ReadData(&read));
    EXPECT_EQ(read.children.size(), 2u);
    read.id = zkv3d::Guid{9, 9, 9, {}};
    EXPECT_FALSE(host.ProjectData().ReadData(&read));

    host.Visibility().SetUnknown("场景.无");
    EXPECT_TRUE(host.Visibility().SetObjectHidden("场景.道路", true, true));
    EXPECT_FALSE(host.Visibility().SetObjectHidden("场景.无", false, false));
    EXPECT_TRUE(host.Visibility().IsHidden("场景.道路"));

    zkv3d::IScreenOverlayService& overlay = host.Overlay();
    EXPECT_EQ(overlay.GroupExists("VexaMen"), 0);
    overlay.CreateGroup("VexaMen", 1, 2);
    zkv3d::ImageElementRecord image;
    image.width = 2;
    image.height = 1;
    image.pixels = {0xff0000ffu, 0xff00ff00u};
    zkv3d::Guid id;
    ASSERT_TRUE(overlay.CreateImageElement(image, &id, 1.0));
    // A 2x1 image needs two pixels. With one left, the creation is refused.
    image.pixels.pop_back();
    zkv3d::Guid refused;
    EXPECT_FALSE(overlay.CreateImageElement(image, &refused, 1.0));
    EXPECT_TRUE(overlay.SetElementHidden(id, true));
    // The hidden element still counts as a member of its group; hiding does not remove it.
    ASSERT_EQ(host.Overlay().ElementsOf("VexaMen").size(), 1u);
    EXPECT_TRUE(host.Overlay().Find(id)->hidden);
    // Removing the group takes its elements along, so the identifier is no longer found and
    // removing the element on its own fails.
    EXPECT_TRUE(overlay.RemoveGroup("VexaMen"));
    EXPECT_EQ(host.Overlay().Find(id), nullptr);
    EXPECT_FALSE(overlay.RemoveElement(id));

    // The whole log is compared, so a call missing here, such as Store, SetUnknown or IsHidden,
    // must leave no line. A refused image gets no number, and an identifier no longer known is
    // written as #?.
    EXPECT_EQ(host.Log().Lines(),
              (std::vector<std::string>{
                  "ReadData {00000001-0002-0003-0000-000000000000} 1",
                  "ReadData {00000009-0009-0009-0000-000000000000} 0",
                  "SetObjectHidden 场景.道路 1 1",
                  "SetObjectHidden 场景.无 0 0",
                  "GroupExists VexaMen",
                  "CreateGroup VexaMen 1 2",
                  "CreateImageElement #1 2x1 at 0,0 size 0.1x0.1 anchor 0 opacity 1",
                  "CreateImageElement failed 2x1 at 0,0 size 0.1x0.1 anchor 0 opacity 1",
                  "SetElementHidden #1 1",
                  "RemoveGroup VexaMen",
                  "RemoveElement #?",
              }));
}

TEST(FakeHostTest, LeftOutServicesAreNullAndAppToolsFollowTheHost) {
    {
        // The inner scope ends the host before the last check, which needs it destroyed.
        FakeHost host;
        host.AppTools().SetGridIndex(true);
        EXPECT_TRUE(ZKV3D::APP::IsZK3DViewGridIndex());
        host.LeaveOut(FakeHost::Service::kAppTools);
        EXPECT_FALSE(ZKV3D::APP::IsZK3DViewGridIndex());
        // Putting the service back shows that leaving it out only hid it: the grid index set
        // earlier is still true.
        host.LeaveOut(FakeHost::Service::kAppTools, false);
        EXPECT_TRUE(ZKV3D::APP::IsZK3DViewGridIndex());

        host.LeaveOut(FakeHost::Service::kOverlay);
        host.LeaveOut(FakeHost::Service::kView);
        // The record is taken after the services are left out, so those two pointers are null
        // while the others still point to the host's objects.
        const zkv3d::HostServiceRecord r = host.Record();
        EXPECT_EQ(r.overlay, nullptr);
        EXPECT_EQ(r.view, nullptr);
        EXPECT_EQ(r.messages, &host.Messages());
        EXPECT_EQ(r.visibility, &host.Visibility());
    }
    // A host that is gone leaves no implementation behind.
    EXPECT_FALSE(ZKV3D::APP::OpenSceneManager());
}

}  // namespace
}  // namespace xui::testing
