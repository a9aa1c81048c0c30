/*
 * Checks how the registry of action types is made, listed, searched, used for editing parameters,
 * and ended. GetActionRegistry() makes it on first use and returns the same one afterwards; a
 * first argument of true destroys it, and (false, true) only looks whether one exists. Making it
 * sends a type query that the fake plug-ins answer, so plug-ins, extra listeners and the settings
 * file must be in place before the first call. Parameter dialogs come in through the action hooks,
 * with ScriptedDialog and its tests sharing the file-level `dialog` and `dialogAnswer`.
 */
#include <gmock/gmock.h>

#include <stdexcept>

#include "platform/Guid.h"
#include "platform/ResourceSwitch.h"
#include "shell/Lifecycle.h"
#include "tests/actions/ActionsFixture.h"

namespace xui::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The order counts: ElementsAreArray compares position by position, so these eleven names must
// stand as the registry lists them. The size is used in sums further down, for example 11 - 1 once
// a built-in has been replaced.
const std::vector<std::string> kBuiltInNames = {
    "移动到视点", "图层开关",     "打开图层", "关闭图层", "管线分类开关", "路径漫游",
    "闪烁模型",   "打开关联属性", "标注开关", "挖洞",     "返回上级菜单"};

using Registry = ActionsTest;

TEST_F(Registry, CreationAsksOtherPlugInsAndListsTheBuiltInsAfterThem) {
    FakeActionPlugin& plugin = host.AddActionPlugin();
    plugin.AddType("FLOOD_Start", "开始淹没分析");
    CCustomCmdCtrl* registry = GetActionRegistry();

    // Contributed types come first, then the built-ins in their fixed order: twelve names here.
    std::vector<std::string> expected = {"开始淹没分析"};
    expected.insert(expected.end(), kBuiltInNames.begin(), kBuiltInNames.end());
    EXPECT_THAT(registry->Types(), ElementsAreArray(expected));
    // The query goes out once, from the listener, with the type list as payload.
    const auto queries = host.Messages().SentWithCode(zkv3d::code::kActionTypeQuery);
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(queries[0].senderId, ListenerId());
    EXPECT_THAT(queries[0].channels, ElementsAre(zkv3d::code::kChannel));
    EXPECT_FALSE(registry->Running());
    // A missing "UseCustomCmd" is written with its default when read.
    EXPECT_NE(FileText("Data/ZKV3DAppXUI.ini").find("UseCustomCmd=1"), std::string::npos);
    EXPECT_EQ(GetActionRegistry(), registry);
    // The peek form answers with the existing registry and makes no second one.
    EXPECT_EQ(GetActionRegistry(false, true), registry);
}

TEST_F(Registry, WithoutCustomTypesNoQueryIsSentAndTheSettingIsWrittenBack) {
    // Written before the first GetActionRegistry(), which reads the setting while it makes the
    // registry.
    PutFile(root / "Data/ZKV3DAppXUI.ini", "[CmdStyleCfg]\r\nUseCustomCmd=0\r\n");
    host.AddActionPlugin().AddType("FLOOD_Start", "开始淹没分析");
    CCustomCmdCtrl* registry = GetActionRegistry();
    EXPECT_FALSE(registry->UsesCustomTypes());
    EXPECT_THAT(registry->Types(), ElementsAreArray(kBuiltInNames));
    EXPECT_TRUE(host.Messages().SentWithCode(zkv3d::code::kActionTypeQuery).empty());

    // Blanks the value on disk and selects another settings file before the teardown. The 0 found
    // afterwards can then only come from the registry's memory, and it has to land in the
    // plug-in's own file, not in the one selected last.
    PutFile(root / "Data/ZKV3DAppXUI.ini", "[CmdStyleCfg]\r\nUseCustomCmd=\r\n");
    SetSettingsFile("elsewhere.ini");
    EXPECT_EQ(GetActionRegistry(true), nullptr);
    // A plain call would make a new registry, so the check needs the peek form.
    EXPECT_EQ(GetActionRegistry(false, true), nullptr);
    EXPECT_EQ(FileText("Data/ZKV3DAppXUI.ini"), "[CmdStyleCfg]\r\nUseCustomCmd=0\r\n");
}

TEST_F(Registry, WithoutMessageSystemOnlyTheBuiltInsAreListed) {
    LeaveOut(FakeHost::Service::kMessages);
    host.AddActionPlugin().AddType("FLOOD_Start", "开始淹没分析");
    EXPECT_THAT(GetActionRegistry()->Types(), ElementsAreArray(kBuiltInNames));
    EXPECT_TRUE(host.Log().StartingWith("send").empty());
}

TEST_F(Registry, ContributedTypeOfABuiltInsNameReplacesItForGood) {
    FakeActionPlugin& plugin = host.AddActionPlugin();
    FakeActionType& roam = plugin.AddType("OTHER_Roam", "路径漫游");
    CCustomCmdCtrl* registry = GetActionRegistry();

    std::vector<std::string> names = registry->Types();
    // The name must appear once, and at the front, where contributed types stand; two entries
    // would make a lookup by display name ambiguous.
    EXPECT_EQ(std::count(names.begin(), names.end(), "路径漫游"), 1);
    EXPECT_EQ(names.front(), "路径漫游");
    EXPECT_EQ(registry->FindType("路径漫游"), &roam);
    EXPECT_EQ(registry->KeyOf("路径漫游"), "OTHER_Roam");

    // The list names the type by its display name; the registry puts the key in its place. With
    // the name taken over, that key is OTHER_Roam and no longer XUI_PathView.
    ASSERT_TRUE(registry->RunActionList("路径漫游,东环线;"));
    EXPECT_THAT(CommandTexts(),
                ElementsAre("OTHER_Roam,东环线", "XUI_AppCmdDone,OTHER_Roam,东环线"));
    EXPECT_THAT(roam.Executed(), ElementsAre("OTHER_Roam,东环线"));
    // The built-in fly-through is out of the registry's built-ins: it executes nothing.
    EXPECT_FALSE(registry->OfferToBuiltIns("XUI_PathView,东环线"));
    EXPECT_TRUE(host.Messages().SentWithCode(zkv3d::code::kFlyThrough).empty());

    // The contributed type going away empties its slot; the built-in stays dropped.
    plugin.Unregister();
    EXPECT_EQ(registry->FindType("路径漫游"), nullptr);
    names = registry->Types();
    EXPECT_EQ(std::count(names.begin(), names.end(), "路径漫游"), 0);
    // Ten names remain: the eleven built-ins less the replaced one, whose contributed successor is
    // gone too.
    EXPECT_EQ(names.size(), kBuiltInNames.size() - 1);
    EXPECT_FALSE(registry->OfferToBuiltIns("XUI_PathView,东环线"));
}

TEST_F(Registry, ACommandTextDuringTheTypeQueryMakesNoSecondRegistry) {
    // Another plug-in announces itself with a command text while it answers the query: the
    // text reaches the plug-in's listener while the registry is still being made.
    host.AddActionPlugin().AddType("FLOOD_Start", "开始淹没分析");
    // The listener sends from inside the delivery of the query, so the command text arrives while
    // GetActionRegistry() has not yet returned. A second registry made at that moment would show
    // as a second query.
    host.AddExtraListener([this](zkv3d::MessageRecord& m) {
        if (m.code == zkv3d::code::kActionTypeQuery) {
            std::string text = "XUI_AppCmdDone,FLOOD_Start,就绪";
            zkv3d::MessageRecord announce =
                MakeMessage(zkv3d::code::kCommandText, platform::NewGuid(), &text);
            void* out = nullptr;
            host.Messages().Send(&announce, &out);
        }
        return true;
    });
    CCustomCmdCtrl* registry = GetActionRegistry();
    EXPECT_EQ(host.Messages().SentWithCode(zkv3d::code::kActionTypeQuery).size(), 1u);
    std::vector<std::string> expected = {"开始淹没分析"};
    expected.insert(expected.end(), kBuiltInNames.begin(), kBuiltInNames.end());
    EXPECT_THAT(registry->Types(), ElementsAreArray(expected));
    EXPECT_EQ(GetActionRegistry(false, true), registry);
    // The announced text is a completion; with no run in progress it must not start one.
    EXPECT_FALSE(registry->Running());
}

TEST_F(Registry, BuiltInCommandTextsDuringTheTypeQueryRunOnceTheRegistryIsWhole) {
    // Another plug-in sends actions of built-in types while it answers the query.
    host.AddExtraListener([this](zkv3d::MessageRecord& m) {
        // Reacting to the query code alone also keeps the listener from answering its own command
        // texts, which would recurse.
        if (m.code != zkv3d::code::kActionTypeQuery)
            return true;
        // Taken by value as a std::string because MakeMessage is given the address of one; the
        // string lives until its Send has returned.
        for (std::string text : {"XUI_OpenProperty,场景.泵站", "XUI_ViewPoint,东门"}) {
            zkv3d::MessageRecord command =
                MakeMessage(zkv3d::code::kCommandText, platform::NewGuid(), &text);
            void* out = nullptr;
            host.Messages().Send(&command, &out);
        }
        return true;
    });
    CCustomCmdCtrl* registry = GetActionRegistry();
    // Each runs once, in arrival order, after the query has returned.
    EXPECT_THAT(Sends(),
                ElementsAre("send 0xb0000017 L", "send 0xb0000014 F XUI_OpenProperty,场景.泵站",
                            "send 0xb0000014 F XUI_ViewPoint,东门",
                            "send 0xb00003e7 L OpenProperty,场景.泵站",
                            "send 0xb0000014 F XUI_AppCmdDone,XUI_OpenProperty,场景.泵站",
                            "send 0xb0000009 L 东门"));
    EXPECT_THAT(registry->Types(), ElementsAreArray(kBuiltInNames));
    // Texts arriving later are not held.
    host.Log().Clear();
    EXPECT_TRUE(registry->OfferToBuiltIns("XUI_ViewPoint,西门"));
    EXPECT_THAT(Sends(), ElementsAre("send 0xb0000009 L 西门"));
}

TEST_F(Registry, AQueryThatThrowsLeavesNoHalfMadeRegistry) {
    // Captured by reference below, so setting it to false later disarms the listener that is
    // already registered.
    bool fail = true;
    host.AddExtraListener([&fail](zkv3d::MessageRecord& m) {
        if (m.code == zkv3d::code::kActionTypeQuery && fail)
            throw std::runtime_error("a listener failed");
        return true;
    });
    EXPECT_ANY_THROW(GetActionRegistry());
    // The peek must find nothing; a registry left behind by the throw would be handed out with its
    // type list incomplete.
    EXPECT_EQ(GetActionRegistry(false, true), nullptr);
    fail = false;
    // The next plain call starts afresh and sends a query that now passes.
    EXPECT_THAT(GetActionRegistry()->Types(), ElementsAreArray(kBuiltInNames));
}

TEST_F(Registry, FindTypeAndKeyOfIgnoreLetterCase) {
    FakeActionPlugin& plugin = host.AddActionPlugin();
    FakeActionType& flood = plugin.AddType("", "FloodAnalysis");
    CCustomCmdCtrl* registry = GetActionRegistry();
    EXPECT_EQ(registry->FindType("floodANALYSIS"), &flood);
    // A type without a key is sent under its display name.
    EXPECT_EQ(registry->KeyOf("floodanalysis"), "FloodAnalysis");
    EXPECT_EQ(registry->KeyOf("移动到视点"), "XUI_ViewPoint");
    // No plug-in contributes this name in this test, so the key is empty; it is not an error.
    EXPECT_EQ(registry->KeyOf("开始淹没分析"), "");
    EXPECT_EQ(registry->FindType(""), nullptr);
    // Removing null reports success and changes nothing: the count stays at the eleven built-ins
    // plus the one contributed type.
    EXPECT_TRUE(registry->RemoveType(nullptr));
    EXPECT_EQ(registry->Types().size(), kBuiltInNames.size() + 1);
}

// The owner window the editor would hand out, and the last call of the parameter dialog.
int editorWindow = 0;
// Filled by ScriptedDialog at each call. No test here resets it, so `calls` is to be compared with
// an earlier reading and not with a fixed number.
struct DialogCall {
    zkv3d::WindowHandle owner = nullptr;
    std::string name;
    std::string text;
    bool pluginResources = false;
    int calls = 0;
} dialog;
std::string dialogAnswer;

// Stands in for the built-ins' parameter dialog: records what it was given, then answers with
// `dialogAnswer`. The answer "<cancel>" plays a user who cancels, and leaves the text untouched.
bool ScriptedDialog(zkv3d::WindowHandle owner, const std::string& name, std::string* text) {
    // The new record is built in full before it is assigned, so `dialog.calls + 1` still reads the
    // old count. The resource module is sampled here because it matters while the dialog is open,
    // not after the edit.
    dialog = {owner, name, *text,
              platform::CurrentResourceModule() == platform::PluginResourceModule(),
              dialog.calls + 1};
    if (dialogAnswer == "<cancel>")
        return false;
    *text = dialogAnswer;
    return true;
}

TEST_F(Registry, EditActionParametersAsksTheTypeOrTakesItsFixedParameter) {
    // The lambda captures nothing and so converts to a plain function pointer; that is why
    // `editorWindow` lives at file level.
    RegisterActionHooks({.editorOwner = [] { return zkv3d::WindowHandle(&editorWindow); }});
    FakeActionPlugin& plugin = host.AddActionPlugin();
    plugin.AddType("A_Fixed", "固定").SetFixedParameter("全部");
    plugin.AddType("A_None", "无参");
    FakeActionType& asks = plugin.AddType("A_Asks", "询问");
    CCustomCmdCtrl* registry = GetActionRegistry();

    struct Case {
        const char* type;
        std::optional<std::string> answer;  // what the contributed type's dialog gives
        bool result;
        const char* parameter;  // the caller's parameter afterwards (was "旧")
    };
    // A type without parameters answers "无需参数" and a fixed parameter is taken over, both without
    // asking. An empty answer counts as a refusal: for "询问" with "" the result is false and the
    // caller keeps "旧".
    const Case cases[] = {
        {"未知类型", std::nullopt, false, "旧"},
        {"挖洞", std::nullopt, true, "无需参数"},
        {"返回上级菜单", std::nullopt, true, "无需参数"},
        {"固定", std::nullopt, true, "全部"},
        {"无参", std::nullopt, true, "无需参数"},
        {"询问", std::string("新"), true, "新"},
        {"询问", std::string(""), false, "旧"},
        {"询问", std::nullopt, false, "旧"},
        // The built-ins' dialog is not there yet: every edit is refused.
        {"移动到视点", std::nullopt, false, "旧"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.answer.value_or("(refused)"));
        // Set before each case but used only by "询问"; the other types ignore it.
        asks.SetEditAnswer(c.answer);
        std::string parameter = "旧";
        EXPECT_EQ(registry->EditActionParameters(c.type, &parameter), c.result);
        EXPECT_EQ(parameter, c.parameter);
    }
    // Three cases name "询问", including the two refused ones, so its dialog was asked three times.
    ASSERT_EQ(asks.EditOwners().size(), 3u);
    EXPECT_EQ(asks.EditOwners()[0], &editorWindow);
}

TEST_F(Registry, BuiltInParameterDialogGetsNameTextAndOwnerWithPluginResources) {
    RegisterActionHooks({.editorOwner = [] { return zkv3d::WindowHandle(&editorWindow); },
                         .parameterDialog = &ScriptedDialog});
    CCustomCmdCtrl* registry = GetActionRegistry();

    dialogAnswer = "东门";
    std::string parameter = "西门";
    EXPECT_TRUE(registry->EditActionParameters("移动到视点", &parameter));
    EXPECT_EQ(parameter, "东门");
    EXPECT_EQ(dialog.owner, &editorWindow);
    EXPECT_EQ(dialog.name, "移动到视点");
    EXPECT_EQ(dialog.text, "西门");
    EXPECT_TRUE(dialog.pluginResources);

    dialogAnswer = "<cancel>";
    EXPECT_FALSE(registry->EditActionParameters("闪烁模型", &parameter));
    // A cancelled edit keeps the caller's text, here "东门" from the edit before.
    EXPECT_EQ(parameter, "东门");
    // The types without parameters never show the dialog.
    const int calls = dialog.calls;
    EXPECT_TRUE(registry->EditActionParameters("挖洞", &parameter));
    EXPECT_EQ(dialog.calls, calls);
}

TEST_F(Registry, TeardownRequestReleasesTheRegistryAndSavesTheSetting) {
    GetActionRegistry();
    // Emptied after the registry was made, so whatever the file holds afterwards was written by
    // the teardown.
    PutFile(root / "Data/ZKV3DAppXUI.ini", "");
    zkv3d::EntryRequest teardown{zkv3d::kEntryTeardown, nullptr};
    EXPECT_TRUE(HandleEntryRequest(&teardown));
    EXPECT_EQ(GetActionRegistry(false, true), nullptr);
    EXPECT_EQ(FileText("Data/ZKV3DAppXUI.ini"), "[CmdStyleCfg]\r\nUseCustomCmd=1\r\n");
}

TEST_F(Registry, ARegistryStillAliveAtProcessExitSavesItsSettingSafely) {
    // A host that ends the process without the teardown request: the registry ends with the
    // module's static objects and still writes its setting.
    EXPECT_EXIT(
        {
            GetActionRegistry();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    // EXPECT_EXIT runs its block in a child process, and this process makes no registry in this
    // test. The line found on disk was therefore written while the child was exiting.
    EXPECT_EQ(FileText("Data/ZKV3DAppXUI.ini"), "[CmdStyleCfg]\r\nUseCustomCmd=1\r\n");
}

}  // namespace
}  // namespace xui::testing
