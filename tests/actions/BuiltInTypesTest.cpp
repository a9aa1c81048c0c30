/*
 * Runs action texts through the built-in types and compares what reached the fake host: messages,
 * layer calls, the settings file and message boxes. Many tests call Execute on one type; others go
 * through the registry's RunActionList or OfferToBuiltIns, or send a host event. Logs are compared
 * in order, so the sequence of effects is fixed as well. A type that reports its end sends
 * XUI_AppCmdDone followed by the whole action text, and a missing completion therefore shows an
 * action that was refused or broke off, except for the view point, which reports nothing.
 */
#include <gmock/gmock.h>

#include <functional>

#include "actions/ActionEvents.h"
// The built-in types and the menu model together: neither may define a name the other does.
#include "actions/CBuiltInCmd.h"
#include "actions/CCmd_LabelSwitch.h"
#include "menudata/CMenuItemData.h"
#include "platform/FileCalls.h"
#include "platform/ResourceSwitch.h"
#include "tests/actions/ActionsFixture.h"

namespace xui::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using BuiltIns = ActionsTest;

// The parameter dialog as a user who types "新" and presses OK: records each display name it was
// shown for and whether the plug-in's resources were selected meanwhile.
struct DialogCall {
    std::string name;
    std::string text;
    bool pluginResources;
};
// At namespace scope because AcceptingDialog is a free function with no state of its own. The test
// empties it before each call it checks.
std::vector<DialogCall> dialogCalls;
bool AcceptingDialog(zkv3d::WindowHandle, const std::string& name, std::string* text) {
    // Recorded before *text is overwritten, so the entry holds the text the dialog was given.
    dialogCalls.push_back(
        {name, *text, platform::CurrentResourceModule() == platform::PluginResourceModule()});
    *text = "新";
    return true;
}

// Goes through the table twice: first before this test registers a dialog, when EditParameters
// returns false and leaves the text alone, then with AcceptingDialog in place.
TEST_F(BuiltIns, SlotsOfEveryType) {
    struct Case {
        IScreenCustomCmdCfg* type;
        const char* key;
        const char* name;
        bool needsParameters;
    };
    BuiltInActionTypes& t = BuiltInTypes();
    const Case cases[] = {
        {&t.viewPoint, "XUI_ViewPoint", "移动到视点", true},
        {&t.layerSwitch, "XUI_LayerSwitch", "图层开关", true},
        {&t.openLayers, "XUI_OpenLayerSwitch", "打开图层", true},
        {&t.closeLayers, "XUI_CloseLayerSwitch", "关闭图层", true},
        {&t.pipeClasses, "XUI_PipeLayerSwitch", "管线分类开关", true},
        {&t.flyThrough, "XUI_PathView", "路径漫游", true},
        {&t.flash, "XUI_CycleFlash", "闪烁模型", true},
        {&t.openProperty, "XUI_OpenProperty", "打开关联属性", true},
        {&t.labelSwitch, "XUI_LabelSwitch", "标注开关", true},
        {&t.makeHole, "XUI_MakeHole", "挖洞", false},
        {&t.menuReturn, "XUI_MenuReturn", "返回上级菜单", false},
        {&t.commandDone, "XUI_AppCmdDone", "命令执行完毕", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.type->GetTypeKey(), c.key);
        EXPECT_EQ(c.type->GetDisplayName(), c.name);
        EXPECT_EQ(c.type->NeedsParameters(), c.needsParameters);
        // A type without parameters supplies this fixed text itself; for the others the fixed
        // parameter is empty.
        EXPECT_EQ(c.type->GetFixedParameter(), c.needsParameters ? "" : "无需参数");
        // "旧" differs from both the dialog's "新" and the fixed parameter, so finding it again
        // proves that nothing wrote to the text.
        std::string text = "旧";
        EXPECT_FALSE(c.type->EditParameters(nullptr, &text));
        EXPECT_EQ(text, "旧");
    }

    // With a dialog that accepts, exactly the types that need parameters show it, each with its
    // own display name, and take its text; the others keep the text and show nothing.
    static int module;
    // Just the address of the static int counts: it stands for the plug-in's module, and
    // AcceptingDialog compares the currently selected module with it.
    platform::SetPluginResourceModule(&module);
    RegisterActionHooks({.parameterDialog = &AcceptingDialog});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        dialogCalls.clear();
        std::string text = "旧";
        EXPECT_EQ(c.type->EditParameters(nullptr, &text), c.needsParameters);
        EXPECT_EQ(text, c.needsParameters ? "新" : "旧");
        if (c.needsParameters) {
            // An assertion that stops the test, because the next lines index the first entry.
            ASSERT_EQ(dialogCalls.size(), 1u);
            EXPECT_EQ(dialogCalls[0].name, c.name);
            EXPECT_EQ(dialogCalls[0].text, "旧");
            EXPECT_TRUE(dialogCalls[0].pluginResources);
        } else {
            EXPECT_THAT(dialogCalls, IsEmpty());
        }
        // A null text is refused even by the types that would show the dialog.
        EXPECT_FALSE(c.type->EditParameters(nullptr, nullptr));
    }
    // Cleared because the module is set through a free function and would otherwise stay set for
    // the tests that follow.
    platform::SetPluginResourceModule(nullptr);
}

TEST_F(BuiltIns, TheReturnItemOfAMenuRunsTheMenuReturnType) {
    CMenuItemData root;
    // EnsureReturnChild gives an empty root one child with one action; the assertions guard the
    // index reads below.
    ASSERT_TRUE(root.EnsureReturnChild());
    ASSERT_EQ(root.children.size(), 1u);
    ASSERT_EQ(root.children[0]->actions.size(), 1u);
    const ActionPair& pair = root.children[0]->actions[0];
    EXPECT_EQ(pair, (ActionPair{"返回上级菜单", "无需参数"}));

    // The pair is what the menu-return type lists and gives as its parameter, so the registry
    // finds the type and sends the action that type takes.
    CCmd_MenuReturn& menuReturn = BuiltInTypes().menuReturn;
    EXPECT_EQ(pair.type, menuReturn.GetDisplayName());
    EXPECT_EQ(pair.parameter, menuReturn.GetFixedParameter());
    CCustomCmdCtrl* registry = GetActionRegistry();
    EXPECT_EQ(registry->FindType(pair.type), &menuReturn);
    std::string parameter = "旧";
    // Succeeds without a dialog, because the type needs no parameters: "旧" is replaced by the
    // fixed "无需参数".
    EXPECT_TRUE(registry->EditActionParameters(pair.type, &parameter));
    EXPECT_EQ(parameter, pair.parameter);
    // The list names the type by its display name, and the registry sends it under its key.
    // "返回上级菜单,无需参数;" goes out as "XUI_MenuReturn,无需参数", comes back through the listener, and is
    // then completed.
    EXPECT_TRUE(registry->RunActionList(pair.type + "," + pair.parameter + ";"));
    EXPECT_THAT(CommandTexts(),
                ElementsAre("XUI_MenuReturn,无需参数", "XUI_AppCmdDone,XUI_MenuReturn,无需参数"));
}

// The key ends at the first comma and has to match as a whole, so an added "X" or a leading blank
// fails. Whatever follows that comma is passed on uncut: "东门,西门" keeps its own comma.
TEST_F(BuiltIns, KeyIsComparedIgnoringCaseAndTheWholeRestIsTheParameter) {
    const struct {
        const char* text;
        bool taken;
        const char* viewpoint;  // the payload of 0xb0000009, when one went out
    } cases[] = {
        {"xui_viewpoint,东门", true, "东门"},
        {"XUI_ViewPoint,东门,西门", true, "东门,西门"},
        {"XUI_VIEWPOINT", true, ""},
        {"XUI_ViewPoint,", true, ""},
        {"XUI_ViewPointX,东门", false, nullptr},
        {" XUI_ViewPoint,东门", false, nullptr},
        {",东门", false, nullptr},
        {"", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Emptied for each case, so the texts read below belong to this case alone.
        host.Messages().ClearRecords();
        EXPECT_EQ(BuiltInTypes().viewPoint.Execute(c.text), c.taken);
        const auto sent = host.Messages().SentTexts(zkv3d::code::kFlyToViewpoint);
        // Null means that no message went out, while "" means that one went out with an empty
        // text, as for "XUI_ViewPoint" without a comma.
        if (c.viewpoint == nullptr) {
            EXPECT_THAT(sent, IsEmpty());
        } else {
            EXPECT_THAT(sent, ElementsAre(c.viewpoint));
        }
    }
    // The view point sends no completion.
    EXPECT_THAT(CommandTexts(), IsEmpty());
}

TEST_F(BuiltIns, HostRequestsAndCompletions) {
    const struct {
        const char* text;
        // The complete send log in order. An empty list also says that the text is not taken, and
        // the loop derives the expected return value from it.
        std::vector<std::string> sends;
    } cases[] = {
        {"XUI_OpenProperty,场景.建筑.1号楼",
         {"send 0xb00003e7 L OpenProperty,场景.建筑.1号楼",
          "send 0xb0000014 F XUI_AppCmdDone,XUI_OpenProperty,场景.建筑.1号楼"}},
        {"XUI_PathView,东环线,慢速",
         {"send 0xb000000d L 东环线", "send 0xb0000014 F XUI_AppCmdDone,XUI_PathView,东环线,慢速"}},
        {"XUI_MakeHole,无需参数",
         {"send 0xb0000014 L CreateHole",
          "send 0xb0000014 F XUI_AppCmdDone,XUI_MakeHole,无需参数"}},
        {"XUI_MenuReturn,无需参数", {"send 0xb0000014 F XUI_AppCmdDone,XUI_MenuReturn,无需参数"}},
        // No pieces: the fly-through is not taken; an empty first piece is a path name.
        {"XUI_PathView,", {}},
        {"XUI_PathView,,",
         {"send 0xb000000d L ", "send 0xb0000014 F XUI_AppCmdDone,XUI_PathView,,"}},
    };
    // Made before the first log is cleared, so that lines logged while the registry is created
    // cannot appear in the first case.
    GetActionRegistry();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        host.Log().Clear();
        EXPECT_EQ(GetActionRegistry()->OfferToBuiltIns(c.text), !c.sends.empty());
        EXPECT_EQ(Sends(), c.sends);
    }
}

// Calling Run directly sends the host command alone. The completion listed for XUI_MakeHole in the
// table above therefore comes from the route through the key text, not from Run.
TEST_F(BuiltIns, MakeHoleFromTheHostCommandSendsNoCompletion) {
    EXPECT_TRUE(BuiltInTypes().makeHole.Run(""));
    EXPECT_THAT(CommandTexts(), ElementsAre("CreateHole"));
}

TEST_F(BuiltIns, WithoutMessageSystemOnlyFlashAndMenuReturnStillAct) {
    LeaveOut(FakeHost::Service::kMessages);
    host.Log().Clear();
    BuiltInActionTypes& t = BuiltInTypes();
    EXPECT_FALSE(t.viewPoint.Execute("XUI_ViewPoint,东门"));
    EXPECT_FALSE(t.layerSwitch.Execute("XUI_LayerSwitch,组,甲"));
    EXPECT_FALSE(t.pipeClasses.Execute("XUI_PipeLayerSwitch,电力"));
    EXPECT_FALSE(t.flyThrough.Execute("XUI_PathView,东环线"));
    EXPECT_FALSE(t.openProperty.Execute("XUI_OpenProperty,甲"));
    EXPECT_FALSE(t.makeHole.Execute("XUI_MakeHole,无需参数"));
    EXPECT_TRUE(t.menuReturn.Execute("XUI_MenuReturn,无需参数"));
    EXPECT_TRUE(t.flash.Execute("XUI_CycleFlash,1,2,甲"));
    EXPECT_TRUE(t.labelSwitch.Execute("XUI_LabelSwitch,扫略标注"));
    // Not a single line is logged, so the layer and pipe switches give up before they touch any
    // layer, and a true result above does not mean that something was sent.
    EXPECT_THAT(host.Log().Lines(), IsEmpty());
    // The label switch acts too: it writes its flag although the notice to the host cannot go out.
    EXPECT_EQ(FileText("bin/Config.ini"), "[Options]\r\nShowSweepLabel=1\r\n");
}

TEST_F(BuiltIns, CloseLayersRemembersFirstThenHidesAndOnePieceHidesAllAgain) {
    CCmd_CloseLayerSwitch& close = BuiltInTypes().closeLayers;
    // Layers named for the first time are just entered in the map, which is why no visibility call
    // follows.
    EXPECT_TRUE(close.Execute("XUI_CloseLayerSwitch,地下,管线.甲,管线.乙"));
    EXPECT_THAT(host.Log().StartingWith("SetObjectHidden"), IsEmpty());
    // The first piece, 地下, is not a layer and gets no entry; the pieces after it are entered as
    // false.
    EXPECT_EQ(close.Layers(),
              (std::map<std::string, bool>{{"管线.甲", false}, {"管线.乙", false}}));

    // 乙 is known from the first call and is hidden now, while 丙 is just entered. The one-piece
    // text then hides 丙, 乙 and 甲, including 乙, which is hidden already.
    EXPECT_TRUE(close.Execute("XUI_CloseLayerSwitch,地下,管线.乙,管线.丙"));
    EXPECT_TRUE(close.Execute("XUI_CloseLayerSwitch,地下"));
    EXPECT_THAT(
        host.Log().StartingWith("SetObjectHidden"),
        ElementsAre(
            "SetObjectHidden 管线.乙 1 1",  // remembered: switched; 丙 is new
                                            // One piece: every remembered layer, in name order.
            "SetObjectHidden 管线.丙 1 1", "SetObjectHidden 管线.乙 1 1",
            "SetObjectHidden 管线.甲 1 1"));
    // Each of the three runs is completed, the first one too, although it changed no layer.
    EXPECT_THAT(CommandTexts(),
                ElementsAre("XUI_AppCmdDone,XUI_CloseLayerSwitch,地下,管线.甲,管线.乙",
                            "XUI_AppCmdDone,XUI_CloseLayerSwitch,地下,管线.乙,管线.丙",
                            "XUI_AppCmdDone,XUI_CloseLayerSwitch,地下"));
}

TEST_F(BuiltIns, OpenLayerTypesShowRememberedLayersEachWithItsOwnMap) {
    BuiltInActionTypes& t = BuiltInTypes();
    EXPECT_TRUE(t.openLayers.Execute("XUI_OpenLayerSwitch,地上,建筑"));
    EXPECT_TRUE(t.openLayers.Execute("XUI_OpenLayerSwitch,地上,建筑,道路"));
    EXPECT_TRUE(t.openLayers.Execute("XUI_OpenLayerSwitch,地上"));  // no entry is ever off
    // The layer switch keeps its own map: 建筑 is new to it.
    EXPECT_TRUE(t.layerSwitch.Execute("XUI_LayerSwitch,地上,建筑"));
    EXPECT_TRUE(t.closeLayers.Execute("XUI_CloseLayerSwitch,地上,建筑"));
    // The single line comes from the second call: the first enters 建筑, the second shows it and
    // enters 道路, and the third finds nothing that is off. The last two types each meet 建筑 for the
    // first time.
    EXPECT_THAT(host.Log().StartingWith("SetObjectHidden"),
                ElementsAre("SetObjectHidden 建筑 0 1"));
    EXPECT_EQ(t.openLayers.Layers(), (std::map<std::string, bool>{{"建筑", true}, {"道路", true}}));
    // Five runs give five completions, whether or not a layer call was made.
    EXPECT_EQ(CommandTexts().size(), 5u);
}

TEST_F(BuiltIns, AFailingLayerCallEndsTheActionWithoutCompletion) {
    CCmd_LayerSwitch& layers = BuiltInTypes().layerSwitch;
    host.Visibility().SetUnknown("无此层");
    // Succeeds despite the unknown layer, because a first run only remembers the names and does
    // not call the host for them.
    ASSERT_TRUE(layers.Execute("XUI_LayerSwitch,组,甲,无此层,乙"));
    // Drops the completion of the first run, so that the check below speaks for the failing run
    // alone.
    host.Messages().ClearRecords();
    EXPECT_FALSE(layers.Execute("XUI_LayerSwitch,组,甲,无此层,乙"));
    // The call for 无此层 fails and ends the loop, so 乙 gets no call. 甲, switched before it, is not
    // switched back.
    EXPECT_THAT(host.Log().StartingWith("SetObjectHidden"),
                ElementsAre("SetObjectHidden 甲 0 1", "SetObjectHidden 无此层 0 1"));
    EXPECT_THAT(CommandTexts(), IsEmpty());
    // No pieces, or no visibility service: not taken.
    EXPECT_FALSE(layers.Execute("XUI_LayerSwitch"));
    EXPECT_FALSE(layers.Execute("XUI_LayerSwitch,"));
    LeaveOut(FakeHost::Service::kVisibility);
    // 甲 is remembered by now, so with the service present this text would switch a layer.
    EXPECT_FALSE(layers.Execute("XUI_LayerSwitch,组,甲"));
    EXPECT_THAT(CommandTexts(), IsEmpty());
}

// Starts each test with the same three pipe classes loaded, the grid index off, and an empty log
// and message record.
class PipeClasses : public ActionsTest {
protected:
    void SetUp() override {
        ActionsTest::SetUp();
        host.Messages().SetPipeClassTable({{"电力", {"电力.高压", "电力.低压"}},
                                           {"雨水", {"雨水.干管"}},
                                           {"污水", {"污水.干管"}}});
        // Made now: the first completion coming back would make it and log its type query.
        GetActionRegistry();
        // The table lives as long as the program: reload it, so each test starts from this one.
        host.AppTools().SetGridIndex(true);
        // "-" is not in the table, so this run loads the table and then stops without switching a
        // layer. Its result is false and is ignored here.
        pipes.Execute("XUI_PipeLayerSwitch,-");
        host.AppTools().SetGridIndex(false);
        // Clears the traces of the loading, since some tests compare the whole log.
        host.Log().Clear();
        host.Messages().ClearRecords();
    }
    CCmd_PipeLayerSwitch& pipes = BuiltInTypes().pipeClasses;
};

TEST_F(PipeClasses, FirstSwitchHidesTheLayersAndTheSecondShowsThem) {
    // Each run asks for the grid index once at the start and once after each layer, so the two
    // layers of 电力 make three queries per run. The first run passes 1 (hide) to SetObjectHidden
    // and the second passes 0.
    EXPECT_TRUE(pipes.Execute("XUI_PipeLayerSwitch,电力"));
    EXPECT_TRUE(pipes.Execute("XUI_PipeLayerSwitch,电力"));
    const std::string completion = "send 0xb0000014 F XUI_AppCmdDone,XUI_PipeLayerSwitch,电力";
    // The table is kept from the fixture's loading: no request goes out.
    EXPECT_THAT(
        Logged(),
        ElementsAre("IsZK3DViewGridIndex", "SetObjectHidden 电力.高压 1 1", "IsZK3DViewGridIndex",
                    "SetObjectHidden 电力.低压 1 1", "IsZK3DViewGridIndex", completion,  //
                    "IsZK3DViewGridIndex", "SetObjectHidden 电力.高压 0 1", "IsZK3DViewGridIndex",
                    "SetObjectHidden 电力.低压 0 1", "IsZK3DViewGridIndex", completion));
    EXPECT_THAT(CommandTexts(), ElementsAre("XUI_AppCmdDone,XUI_PipeLayerSwitch,电力",
                                            "XUI_AppCmdDone,XUI_PipeLayerSwitch,电力"));
    EXPECT_EQ(pipes.ClassTable().size(), 3u);
}

TEST_F(PipeClasses, WithTheGridIndexTheTableIsReloadedInsideTheSceneManagerEveryTime) {
    host.AppTools().SetGridIndex(true);
    EXPECT_TRUE(pipes.Execute("XUI_PipeLayerSwitch,雨水"));
    EXPECT_TRUE(pipes.Execute("XUI_PipeLayerSwitch,雨水"));
    const std::vector<std::string> once = {"IsZK3DViewGridIndex",
                                           "OpenSceneManager",
                                           "send 0xb000000b L",
                                           "CloseSceneManager",
                                           "SetObjectHidden 雨水.干管 1 1",
                                           "IsZK3DViewGridIndex",
                                           "SetObjLayerState 雨水.干管 0"};
    std::vector<std::string> lines = Logged();
    // With the completions removed, each run leaves the same seven kinds of line, 14 for the two
    // runs.
    std::erase_if(lines, [](const std::string& l) { return l.rfind("send 0xb0000014", 0) == 0; });
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 7), once);
    std::vector<std::string> twice = once;
    // The second run differs in its two layer lines alone. Their flags run in opposite directions:
    // hiding is 1 for SetObjectHidden but goes with 0 for SetObjLayerState.
    twice[4] = "SetObjectHidden 雨水.干管 0 1";
    twice[6] = "SetObjLayerState 雨水.干管 1";
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 7, lines.end()), twice);
}

TEST_F(PipeClasses, AnUnknownClassEndsTheSwitchAfterTheClassesBeforeIt) {
    // Classes are handled in the order given: 污水 is switched, 未知类 stops the run, and 电力 behind it
    // is not reached.
    EXPECT_FALSE(pipes.Execute("XUI_PipeLayerSwitch,污水,未知类,电力"));
    EXPECT_THAT(host.Log().StartingWith("SetObjectHidden"),
                ElementsAre("SetObjectHidden 污水.干管 1 1"));
    EXPECT_THAT(CommandTexts(), IsEmpty());
    // The class switched before the stop keeps its new flag, true for hidden, and the unknown name
    // leaves no entry behind.
    EXPECT_TRUE(pipes.ClassFlags().at("污水"));
    EXPECT_EQ(pipes.ClassFlags().count("未知类"), 0u);
    EXPECT_FALSE(pipes.Execute("XUI_PipeLayerSwitch,"));
}

TEST_F(PipeClasses, AnEmptyTableIsAskedForAgainAtTheNextSwitch) {
    // The host answers with no classes (read afresh through the grid index) ...
    host.Messages().SetPipeClassTable({});
    host.AppTools().SetGridIndex(true);
    // The reload replaces the fixture's table with an empty one, so 电力 is now an unknown class.
    EXPECT_FALSE(pipes.Execute("XUI_PipeLayerSwitch,电力"));
    // ... so without the grid index the next switch asks again.
    host.AppTools().SetGridIndex(false);
    host.Messages().SetPipeClassTable({{"电力", {"电力.高压"}}});
    EXPECT_TRUE(pipes.Execute("XUI_PipeLayerSwitch,电力"));
    // One request came from the reload through the grid index, the other from finding the kept
    // table empty.
    EXPECT_EQ(host.Log().StartingWith("send 0xb000000b").size(), 2u);
    // Now it is kept.
    EXPECT_TRUE(pipes.Execute("XUI_PipeLayerSwitch,电力"));
    // Still two: a table with classes in it is reused while the grid index is off.
    EXPECT_EQ(host.Log().StartingWith("send 0xb000000b").size(), 2u);
}

TEST_F(BuiltIns, LabelSwitchFlipsTheHostSettingAndTellsTheHost) {
    struct Step {
        const char* parameter;
        const char* config;  // Config.ini afterwards
        int notices;         // 0x6000002a messages so far
    };
    // A flag that is not in the file yet counts as off, so its first switch writes 1, and
    // switching 扫略标注 again writes 0 without touching the other flag. The last parameter, 其它, is
    // not 其他 and matches no label: file and notice count stay as they were.
    const Step steps[] = {
        {"扫略标注", "[Options]\r\nShowSweepLabel=1\r\n", 1},
        {"其他标注", "[Options]\r\nShowSweepLabel=1\r\nShowOtherLabel=1\r\n", 2},
        {"扫略标注", "[Options]\r\nShowSweepLabel=0\r\nShowOtherLabel=1\r\n", 3},
        {"其它", "[Options]\r\nShowSweepLabel=0\r\nShowOtherLabel=1\r\n", 3},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.parameter);
        EXPECT_TRUE(
            BuiltInTypes().labelSwitch.Execute(std::string("XUI_LabelSwitch,") + s.parameter));
        EXPECT_EQ(FileText("bin/Config.ini"), s.config);
        EXPECT_EQ(host.Log().StartingWith("send 0x6000002a").size(), size_t(s.notices));
    }
    EXPECT_EQ(SettingsFile(), ".\\Config.ini");
    for (const MessageCopy& m : host.Messages().SentWithCode(zkv3d::code::kLabelSettingsChanged)) {
        EXPECT_NE(m.senderId, ListenerId());
        EXPECT_EQ(m.payload, nullptr);
    }
    EXPECT_EQ(CommandTexts().back(), "XUI_AppCmdDone,XUI_LabelSwitch,其它");
    // All four steps are completed, including the one that matched no label.
    EXPECT_EQ(CommandTexts().size(), 4u);
}

// A flag that cannot be written (a folder in the file's place, a full disk) is shown to the user
// with the cause; the host is not told the labels changed, and the action list goes on.
TEST_F(BuiltIns, LabelSwitchWhoseSettingCannotBeWrittenSaysSoAndTheListGoesOn) {
    struct Case {
        const char* what;
        std::function<void()> breakIt;
        std::function<void()> mendIt;
        const char* cause;
    } cases[] = {
        {"a folder in the file's place",
         [this] { ASSERT_TRUE(platform::MakeFolder(root / "bin/Config.ini")); },
         [this] { platform::RemoveEmptyFolder(root / "bin/Config.ini"); },
         "a folder is in the file's place"},
        {"a full disk",
         [] {
             // Makes writing fail with ENOSPC, which the message box has to put into words as the
             // cause given below.
             platform::testing::FileCallFaults faults;
             faults.writeError = ENOSPC;
             platform::testing::SetFileCallFaults(faults);
         },
         [] { platform::testing::ClearFileCallFaults(); }, "no space left on the device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        desktop.ClearQuestions();
        // The sent texts pile up over both cases, so this count marks where the current case
        // begins.
        const size_t sent = CommandTexts().size();
        c.breakIt();
        EXPECT_TRUE(GetActionRegistry()->RunActionList("标注开关,扫略标注;返回上级菜单,无需参数;"));
        // Undone at once, so that the checks below and the next case run without the fault.
        c.mendIt();
        // Holds when the search finds nothing: the new value must not have reached the file.
        EXPECT_FALSE(GetFile(root / "bin/Config.ini").find("ShowSweepLabel=1") !=
                     std::string::npos);
        EXPECT_THAT(host.Log().StartingWith("send 0x6000002a"), IsEmpty());
        const std::vector<std::string> all = CommandTexts();
        const std::vector<std::string> texts(all.begin() + long(sent), all.end());
        // The failed label switch is still completed, and each action is completed before the next
        // one in the list goes out.
        EXPECT_THAT(
            texts,
            ElementsAre("XUI_LabelSwitch,扫略标注", "XUI_AppCmdDone,XUI_LabelSwitch,扫略标注",
                        "XUI_MenuReturn,无需参数", "XUI_AppCmdDone,XUI_MenuReturn,无需参数"));
        ASSERT_EQ(desktop.Messages().size(), 1u);
        EXPECT_EQ(desktop.Messages()[0].text,
                  std::string(kLabelSettingNotSaved) + ".\\Config.ini (" + c.cause + ")");
        EXPECT_EQ(desktop.Messages()[0].icon, platform::MessageIcon::kError);
        EXPECT_EQ(desktop.Messages()[0].buttons, platform::MessageButtons::kOk);
    }
    // Once the file can be written again, the switch works and tells the host.
    desktop.ClearQuestions();
    EXPECT_TRUE(BuiltInTypes().labelSwitch.Execute("XUI_LabelSwitch,扫略标注"));
    EXPECT_EQ(FileText("bin/Config.ini"), "[Options]\r\nShowSweepLabel=1\r\n");
    // The first notice of the whole test, since the log was not cleared and the failed switches
    // sent none.
    EXPECT_EQ(host.Log().StartingWith("send 0x6000002a").size(), 1u);
    EXPECT_THAT(desktop.Messages(), IsEmpty());
    // A folder in which no file can be made (read-only) still lets the file be written in place.
    platform::testing::FileCallFaults readOnlyFolder;
    readOnlyFolder.noNewFiles = true;
    platform::testing::SetFileCallFaults(readOnlyFolder);
    EXPECT_TRUE(BuiltInTypes().labelSwitch.Execute("XUI_LabelSwitch,扫略标注"));
    platform::testing::ClearFileCallFaults();
    // The 1 written by the previous switch flips to 0, and the notice count rises from 1 to 2.
    EXPECT_EQ(FileText("bin/Config.ini"), "[Options]\r\nShowSweepLabel=0\r\n");
    EXPECT_EQ(host.Log().StartingWith("send 0x6000002a").size(), 2u);
    EXPECT_THAT(desktop.Messages(), IsEmpty());
}

TEST_F(BuiltIns, MenuReturnReachesTheOnScreenMenuAndCompletesEvenWithoutOne) {
    EXPECT_TRUE(BuiltInTypes().menuReturn.Execute("XUI_MenuReturn,无需参数"));
    // Static, so that the lambda can count without capturing anything.
    static int returns = 0;
    RegisterActionHooks({.menuReturn = [] { ++returns; }});
    // The lower-case key shows that this type ignores letter case as well.
    EXPECT_TRUE(BuiltInTypes().menuReturn.Execute("xui_menureturn,无需参数"));
    EXPECT_EQ(returns, 1);
    // One completion from the run before the hook was registered and one from the run with it.
    EXPECT_EQ(CommandTexts().size(), 2u);
}

// Arrives as a host event rather than through Execute. ActionsListener::OnEvent compares the text
// ignoring case, counts it and does not hand it to ReceiveCommandText, so nothing is sent.
TEST_F(BuiltIns, MenuEditorIsLeftToTheListener) {
    host.SendTextEvent(zkv3d::code::kCommandText, "menueditor");
    EXPECT_EQ(listener.EditorRequests(), 1);
    EXPECT_THAT(Sends(), IsEmpty());
}

}  // namespace
}  // namespace xui::testing
