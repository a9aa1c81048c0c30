#include <gmock/gmock.h>

#include "tests/actions/ActionsFixture.h"

namespace xui::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Flash : public ActionsTest {
protected:
    // Sets the clock to `offset` ms after `start`, delivers a tick and returns the visibility
    // calls it made.
    std::vector<std::string> TickAt(uint64_t start, uint64_t offset) {
        host.Log().Clear();
        desktop.SetMilliseconds(start + offset);
        host.SendEvent(zkv3d::code::kTick);
        return host.Log().StartingWith("SetObjectHidden");
    }
    CCmd_CycleFlash& flash = BuiltInTypes().flash;
};

TEST_F(Flash, ModelsBlinkByPeriodAndAreShownForGoodAfterTheDuration) {
    using Lines = std::vector<std::string>;
    const Lines kShown = {"SetObjectHidden 场景.道路 0 1"};
    const Lines kHidden = {"SetObjectHidden 场景.道路 1 1"};
    const Lines kNone = {};
    struct Tick {
        uint64_t offset;  // ms after the action
        Lines calls;
        size_t entries;  // running entries afterwards
    };
    const struct {
        const char* parameter;
        std::vector<Tick> ticks;
    } cases[] = {
        {"1,10,场景.道路",
         {{0, kShown, 1},
          {999, kShown, 1},
          {1000, kHidden, 1},
          {1999, kHidden, 1},
          {2000, kShown, 1},
          {9999, kHidden, 1},
          {10000, kNone, 1},
          {10001, kShown, 0},
          {11000, kNone, 0}}},
        {"-1,10,场景.道路", {{500, kShown, 1}, {1500, kHidden, 1}, {10500, kShown, 0}}},
        // Duration 0: shown and removed as soon as any time has passed.
        {"1,0,场景.道路", {{0, kShown, 1}, {1, kShown, 0}}},
        // Period 0: no blinking; shown and removed after the duration.
        {"0,10,场景.道路", {{0, kNone, 1}, {5000, kNone, 1}, {10001, kShown, 0}}},
        // Texts that are not numbers read as 0.
        {"abc,xyz,场景.道路", {{0, kNone, 1}, {1, kShown, 0}}},
        {"0.5,1.2,甲,乙",
         {{0, {"SetObjectHidden 甲 0 1", "SetObjectHidden 乙 0 1"}, 1},
          {600, {"SetObjectHidden 甲 1 1", "SetObjectHidden 乙 1 1"}, 1},
          {1300, {"SetObjectHidden 甲 0 1", "SetObjectHidden 乙 0 1"}, 0}}},
    };
    uint64_t start = 1'000'000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameter);
        start += 100'000;
        desktop.SetMilliseconds(start);
        host.Log().Clear();
        ASSERT_TRUE(
            GetActionRegistry()->OfferToBuiltIns(std::string("XUI_CycleFlash,") + c.parameter));
        // No visibility change until the first tick.
        EXPECT_THAT(host.Log().StartingWith("SetObjectHidden"), IsEmpty());
        EXPECT_EQ(CommandTexts().back(),
                  std::string("XUI_AppCmdDone,XUI_CycleFlash,") + c.parameter);
        for (const Tick& t : c.ticks) {
            SCOPED_TRACE(t.offset);
            EXPECT_EQ(TickAt(start, t.offset), t.calls);
            EXPECT_EQ(flash.Entries().size(), t.entries);
        }
    }
}

TEST_F(Flash, FewerThanThreePiecesAreNotTaken) {
    for (const char* text : {"XUI_CycleFlash,1,10", "XUI_CycleFlash,1,10,", "XUI_CycleFlash"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(flash.Execute(text));
    }
    EXPECT_TRUE(flash.Entries().empty());
    EXPECT_THAT(CommandTexts(), IsEmpty());
}

TEST_F(Flash, EntriesAreIndependentAndAFailingCallEndsTheStep) {
    host.Visibility().SetUnknown("无此模型");
    ASSERT_TRUE(flash.Execute("XUI_CycleFlash,1,5,甲"));
    ASSERT_TRUE(flash.Execute("XUI_CycleFlash,1,5,无此模型,乙"));
    ASSERT_TRUE(flash.Execute("XUI_CycleFlash,2,5,甲"));
    EXPECT_THAT(TickAt(1'000'000, 1500),
                ElementsAre("SetObjectHidden 甲 1 1", "SetObjectHidden 无此模型 1 1"));
    EXPECT_EQ(flash.Entries().size(), 3u);
    // At the end the failing entry stays, and every step stops at it.
    EXPECT_THAT(TickAt(1'000'000, 6000),
                ElementsAre("SetObjectHidden 甲 0 1", "SetObjectHidden 无此模型 0 1"));
    EXPECT_EQ(flash.Entries().size(), 2u);
    LeaveOut(FakeHost::Service::kVisibility);
    EXPECT_THAT(TickAt(1'000'000, 7000), IsEmpty());
    EXPECT_EQ(flash.Entries().size(), 2u);
}

// A host whose first visibility call starts many more flashes, so the list of running flashes
// moves while a step is handing one entry's models to the host.
class StartingVisibility : public zkv3d::IObjectVisibilityService {
public:
    explicit StartingVisibility(CCmd_CycleFlash* flash) : flash_(flash) {}
    bool SetObjectHidden(const std::string& name, bool hidden, bool) override {
        if (calls.empty()) {
            for (int i = 0; i < 64; ++i)
                flash_->Execute("XUI_CycleFlash,1,5,新" + std::to_string(i));
        }
        calls.push_back(name + (hidden ? " 1" : " 0"));
        return true;
    }
    std::vector<std::string> calls;

private:
    CCmd_CycleFlash* flash_;
};

TEST_F(Flash, AStepKeepsItsModelsWhenAHostCallStartsOtherFlashes) {
    ASSERT_TRUE(flash.Execute("XUI_CycleFlash,1,5,甲甲甲甲甲甲甲甲,乙乙乙乙乙乙乙乙,丙"));
    StartingVisibility visibility(&flash);
    zkv3d::HostServiceRecord record = host.Record();
    record.visibility = &visibility;
    KeepHostRecord(record);
    desktop.SetMilliseconds(1'001'500);
    StepFlashes();
    KeepHostRecord(host.Record());
    // The first entry's three models, then each new one's at its first step.
    ASSERT_EQ(visibility.calls.size(), 3u + 64u);
    EXPECT_THAT(std::vector<std::string>(visibility.calls.begin(), visibility.calls.begin() + 3),
                ElementsAre("甲甲甲甲甲甲甲甲 1", "乙乙乙乙乙乙乙乙 1", "丙 1"));
    EXPECT_EQ(visibility.calls.back(), "新63 0");
    EXPECT_EQ(flash.Entries().size(), 65u);
}

TEST_F(Flash, SceneStartUpReadsTheNamedFlashDefinitions) {
    // UTF-8 with its byte-order mark; without one the file would be read as GBK.
    PutFile(
        root / "bin/Config.ini",
        "\xEF\xBB\xBF[Flash]\r\nItemList=甲,乙,丙\r\n甲=场景.道路,2.5\r\n乙=单独\r\n丙=a,b,c\r\n");
    host.SendEvent(zkv3d::code::kSceneStarted);
    const auto& d = flash.Definitions();
    const auto at = [&](const char* name) -> const CCmd_CycleFlash::FlashDefinition& {
        const auto* entry = d.Find(name);
        static const CCmd_CycleFlash::FlashDefinition none{"missing", "", -1, false};
        return entry != nullptr ? entry->second : none;
    };
    ASSERT_EQ(d.Size(), 2u);
    EXPECT_EQ(at("甲").name, "甲");
    EXPECT_EQ(at("甲").first, "场景.道路");
    EXPECT_EQ(at("甲").value, 2.5);
    EXPECT_TRUE(at("甲").enabled);
    EXPECT_EQ(at("丙").value, 0.0);

    // Names are looked up as single reads look them up: letter case ignored, blanks around a
    // name dropped, the first of duplicate keys, only in the first [Flash] section.
    PutFile(root / "bin/Config.ini",
            "[Flash]\r\nItemList=Ab, cd ,ef\r\nAB=x,1\r\ncd=y,2\r\ncd=z,3\r\n[Other]\r\n"
            "ef=w,4\r\n[FLASH]\r\nef=v,5\r\n");
    host.SendEvent(zkv3d::code::kSceneStarted);
    ASSERT_EQ(d.Size(), 2u);
    EXPECT_EQ(at("Ab").first, "x");
    EXPECT_EQ(at(" cd ").value, 2.0);

    // A missing list is written with its empty default and empties the table.
    PutFile(root / "bin/Config.ini", "");
    host.SendEvent(zkv3d::code::kSceneStarted);
    EXPECT_TRUE(flash.Definitions().Empty());
    EXPECT_EQ(FileText("bin/Config.ini"), "[Flash]\r\nItemList=\r\n");
    EXPECT_EQ(SettingsFile(), ".\\Config.ini");
}

}  // namespace
}  // namespace xui::testing
