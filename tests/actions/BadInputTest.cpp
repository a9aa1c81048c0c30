#include <gmock/gmock.h>

#include "actions/ActionEvents.h"
#include "tests/actions/ActionsFixture.h"

namespace xui::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using BadInput = ActionsTest;

TEST_F(BadInput, OddCommandTextsAreTakenOrIgnoredAsTheirKeysSay) {
    host.Messages().SetPipeClassTable({{"电力", {"电力.高压"}}});
    const struct {
        std::string text;
        bool taken;
    } cases[] = {
        {"", false},
        {",", false},
        {",,,,", false},
        {";", false},
        {"CreateHole", false},
        {"XUI_AppCmdDone", false},  // no run in progress
        {"XUI_APPCMDDONE,,,", false},
        {"XUI_MenuReturn", true},  // a key with an empty parameter
        {"xUi_MeNuReTuRn,无需参数", true},
        {"XUI_LabelSwitch", true},
        {"XUI_OpenLayerSwitch", false},      // no piece
        {"XUI_CloseLayerSwitch,,,,", true},  // an empty first piece and empty layer names
        {"XUI_PipeLayerSwitch,,,", false},   // "" is no class
        {"XUI_PipeLayerSwitch,电力,", true},
        {"XUI_CycleFlash,,,", false},  // only two pieces: the last empty one is dropped
        {"XUI_CycleFlash,x,y,甲", true},
        {"XUI_CycleFlash,1e999,-1e999,甲", true},
        {"XUI_CycleFlash,nan,inf,甲", true},
        {"XUI_CycleFlash,1e-320,0.001,甲", true},
        {"XUI_PathView,,,路径", true},  // the first piece, empty, names the path
        {"XUI_\xff\xfe,\x80", false},
        {std::string("XUI_ViewPoint\0,东门", 18), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReceiveCommandText(c.text), c.taken);
    }
    // The flashes with odd numbers step without trouble and end.
    for (uint64_t ms : {0, 1, 500, 1000, 5000}) {
        desktop.SetMilliseconds(1'000'000 + ms);
        host.SendEvent(zkv3d::code::kTick);
    }
    EXPECT_EQ(BuiltInTypes().flash.Entries().size(), 2u);  // infinite or "nan" (0) lengths
}

TEST_F(BadInput, ParametersWithManyCommasAndOfAMegabyteGoThroughWhole) {
    const std::string big(1 << 20, 'x');
    std::string commas(10'000, ',');
    CCustomCmdCtrl* registry = GetActionRegistry();
    ASSERT_TRUE(registry->RunActionList("打开关联属性," + big + ";移动到视点," + commas + "甲;"));
    // (Compared as flags: a failure message of megabytes helps nobody.)
    EXPECT_TRUE(host.Messages().SentTexts(zkv3d::code::kOpenProperty) ==
                std::vector<std::string>{"OpenProperty," + big});
    // Empty middle pieces are kept, so the commas arrive as they were written.
    EXPECT_TRUE(host.Messages().SentTexts(zkv3d::code::kFlyToViewpoint) ==
                std::vector<std::string>{commas + "甲"});

    for (const char* key : {"XUI_LayerSwitch,", "XUI_PipeLayerSwitch,", "XUI_CycleFlash,",
                            "XUI_LabelSwitch,", "XUI_PathView,", "XUI_MakeHole,"}) {
        SCOPED_TRACE(key);
        EXPECT_NO_FATAL_FAILURE(ReceiveCommandText(key + big));
        EXPECT_NO_FATAL_FAILURE(ReceiveCommandText(key + commas));
    }
    // The path is the first piece: the whole megabyte, then an empty name before the commas.
    EXPECT_TRUE(host.Messages().SentTexts(zkv3d::code::kFlyThrough) ==
                (std::vector<std::string>{big, ""}));
}

TEST_F(BadInput, ActionsWithoutPiecesOrNamesGoOutAsEmptyKeys) {
    CCustomCmdCtrl* registry = GetActionRegistry();
    host.Log().Clear();
    EXPECT_TRUE(registry->RunActionList(",;"));            // one empty piece: an empty text
    EXPECT_TRUE(registry->RunActionList(" ,甲;"));         // an empty display name
    EXPECT_TRUE(registry->RunActionList("返回上级菜单"));  // no "," and no ";"
    // Commas at the end of an action are dropped, those inside it kept.
    EXPECT_TRUE(registry->RunActionList(" 移动到视点 ,,甲,,乙,,;"));
    EXPECT_THAT(CommandTexts(), ElementsAre("", ",甲", "XUI_MenuReturn", "XUI_ViewPoint,,甲,,乙"));
}

}  // namespace
}  // namespace xui::testing
