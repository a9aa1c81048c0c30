// The entry point's request table, driven in process as the host drives the module.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/HostServices.h"
#include "platform/ResourceSwitch.h"
#include "shell/Lifecycle.h"
#include "tests/support/FakeHost.h"
#include "tests/support/ScriptedDesktop.h"

namespace xui {
namespace {

using testing::FakeHost;

const std::vector<std::string> kSevenCommands = {
    "ZKMenuEditor",  "ZKCusViewPoint",  "ZKCusPipeLayerSwitch", "ZKCusLabelSwitch",
    "ZKCusPathView", "ZKCusMenuReturn", "ZKCusMakeHole"};
const std::string kListenerLine = "AddListener {FEBF83C6-684D-429F-860B-93D917F4BD59} 0x60000001";

bool Request(uint32_t code, void* reference) {
    zkv3d::EntryRequest request{code, reference};
    return HandleEntryRequest(&request);
}

class EntryRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        CZK3DViewCommandManager::GetInstance()->Clear();
        KeepHostRecord({});
        KeepHostMainWindow(nullptr);
    }
    void TearDown() override {
        // The kept record outlives teardown; it must not point into this test's host.
        Request(zkv3d::kEntryTeardown, nullptr);
        KeepHostRecord({});
        KeepHostMainWindow(nullptr);
        CZK3DViewCommandManager::GetInstance()->Clear();
    }

    testing::ScriptedDesktop desktop_;
    testing::ScopedDesktop scoped_{&desktop_};
    FakeHost host_;
};

TEST_F(EntryRequestTest, VersionIs116BeforeAndAfterInitialisation) {
    uint32_t version = 0;
    EXPECT_TRUE(Request(zkv3d::kEntryVersion, &version));
    EXPECT_EQ(version, 116u);

    zkv3d::HostServiceRecord record = host_.Record();
    ASSERT_TRUE(Request(zkv3d::kEntryInitialise, &record));
    version = 0;
    EXPECT_TRUE(Request(zkv3d::kEntryVersion, &version));
    EXPECT_EQ(version, 116u);
    // Asking for the version touches no host service.
    EXPECT_EQ(host_.Log().Lines(), std::vector<std::string>{kListenerLine});
}

TEST_F(EntryRequestTest, VersionWithoutAReferenceAnswersFalse) {
    EXPECT_FALSE(Request(zkv3d::kEntryVersion, nullptr));
}

TEST_F(EntryRequestTest, RequestsWithoutWorkOrUnknownCodes) {
    struct Case {
        uint32_t code;
        bool answer;
    };
    for (const Case& c : {Case{1, true}, Case{0, false}, Case{5, false}, Case{7, false},
                          Case{0xffffffffu, false}}) {
        uint32_t value = 0;
        EXPECT_EQ(Request(c.code, &value), c.answer) << "code " << c.code;
        EXPECT_EQ(value, 0u) << "code " << c.code;
    }
    EXPECT_FALSE(HandleEntryRequest(nullptr));
    EXPECT_TRUE(host_.Log().Lines().empty());
    EXPECT_TRUE(host_.Commands().empty());
}

TEST_F(EntryRequestTest, InitialiseWithoutAReferenceAnswersFalseAndKeepsNothing) {
    int mainWindow = 0;
    desktop_.SetMainWindow(&mainWindow);
    EXPECT_FALSE(Request(zkv3d::kEntryInitialise, nullptr));
    EXPECT_EQ(HostRecord().messages, nullptr);
    EXPECT_EQ(HostMainWindow(), nullptr);
    EXPECT_TRUE(host_.Log().Lines().empty());
    EXPECT_TRUE(host_.Commands().empty());
}

TEST_F(EntryRequestTest, InitialiseKeepsTheRecordAndMainWindowAndRegistersInOrder) {
    int mainWindow = 0;
    desktop_.SetMainWindow(&mainWindow);
    zkv3d::HostServiceRecord record = host_.Record();
    ASSERT_TRUE(Request(zkv3d::kEntryInitialise, &record));
    // The record is copied: the host's own may go away.
    record = {};

    EXPECT_EQ(HostRecord().messages, &host_.Messages());
    EXPECT_EQ(HostRecord().projectData, &host_.ProjectData());
    EXPECT_EQ(HostRecord().overlay, &host_.Overlay());
    EXPECT_EQ(HostRecord().paths, &host_.Paths());
    EXPECT_EQ(HostMainWindow(), &mainWindow);
    EXPECT_EQ(host_.Log().Lines(), std::vector<std::string>{kListenerLine});
    EXPECT_EQ(host_.Commands(), kSevenCommands);

    ASSERT_EQ(host_.Messages().Listeners().size(), 1u);
    const zkv3d::ListenerRegistration* r = host_.Messages().Listeners()[0];
    EXPECT_EQ(r->id, ListenerId());
    EXPECT_EQ(r->value, 0xafffffffu);
    EXPECT_TRUE(r->text.empty());
    // The listener answers every code, known or not, with true.
    for (uint32_t code : {zkv3d::code::kViewChanged, zkv3d::code::kTick, 0x12345678u}) {
        EXPECT_TRUE(host_.SendEvent(code)) << code;
    }
    EXPECT_TRUE(r->listener->OnReference(nullptr));
    for (const std::string& name : kSevenCommands) {
        EXPECT_TRUE(host_.RunCommand(name, {"甲", "乙"})) << name;
        EXPECT_TRUE(host_.RunCommand(name)) << name;
    }
}

TEST_F(EntryRequestTest, InitialiseWithoutMessageSystemKeepsTheRecordButRegistersNothing) {
    host_.LeaveOut(FakeHost::Service::kMessages);
    zkv3d::HostServiceRecord record = host_.Record();
    EXPECT_TRUE(Request(zkv3d::kEntryInitialise, &record));
    EXPECT_EQ(HostRecord().messages, nullptr);
    EXPECT_EQ(HostRecord().projectData, &host_.ProjectData());
    EXPECT_TRUE(host_.Commands().empty());
    EXPECT_TRUE(host_.Log().Lines().empty());
    // Teardown has no message system to remove the listener from.
    EXPECT_TRUE(Request(zkv3d::kEntryTeardown, nullptr));
    EXPECT_TRUE(host_.Log().Lines().empty());
}

TEST_F(EntryRequestTest, TeardownAsFirstRequestAnswersTrueAndTouchesNothing) {
    EXPECT_TRUE(Request(zkv3d::kEntryTeardown, nullptr));
    EXPECT_TRUE(host_.Log().Lines().empty());
}

TEST_F(EntryRequestTest, TeardownRemovesTheListenerKeepsTheRecordAndAllowsANewStart) {
    zkv3d::HostServiceRecord record = host_.Record();
    ASSERT_TRUE(Request(zkv3d::kEntryInitialise, &record));
    EXPECT_TRUE(Request(zkv3d::kEntryTeardown, nullptr));
    EXPECT_EQ(host_.Log().Lines().back(), "RemoveListener {FEBF83C6-684D-429F-860B-93D917F4BD59}");
    EXPECT_TRUE(host_.Messages().Listeners().empty());
    EXPECT_EQ(HostRecord().messages, &host_.Messages());

    // A later initialisation starts again; the commands replace themselves in place.
    ASSERT_TRUE(Request(zkv3d::kEntryInitialise, &record));
    EXPECT_EQ(host_.Messages().Listeners().size(), 1u);
    EXPECT_EQ(host_.Commands(), kSevenCommands);
}

TEST_F(EntryRequestTest, ASecondInitialiseWithoutTeardownRegistersTheListenerOnce) {
    zkv3d::HostServiceRecord record = host_.Record();
    ASSERT_TRUE(Request(zkv3d::kEntryInitialise, &record));
    ASSERT_TRUE(Request(zkv3d::kEntryInitialise, &record));
    EXPECT_EQ(host_.Log().Lines(), std::vector<std::string>{kListenerLine});
    EXPECT_EQ(host_.Messages().Listeners().size(), 1u);
    EXPECT_EQ(host_.Commands(), kSevenCommands);

    // A record with another message system: the listener is registered there too.
    FakeHost other;
    zkv3d::HostServiceRecord otherRecord = other.Record();
    ASSERT_TRUE(Request(zkv3d::kEntryInitialise, &otherRecord));
    EXPECT_EQ(other.Messages().Listeners().size(), 1u);
    EXPECT_TRUE(Request(zkv3d::kEntryTeardown, nullptr));
    EXPECT_TRUE(other.Messages().Listeners().empty());
    KeepHostRecord({});
}

TEST_F(EntryRequestTest, EveryRequestRestoresTheResourceSelection) {
    const void* before = platform::CurrentResourceModule();
    zkv3d::HostServiceRecord record = host_.Record();
    for (uint32_t code : {3u, 1u, 2u, 7u}) {
        Request(code, code == 3u ? &record : nullptr);
        EXPECT_EQ(platform::CurrentResourceModule(), before) << code;
    }
}

}  // namespace
}  // namespace xui
