// The listener's dispatch and the registered commands in process: the plug-in initialised
// through its entry request with the fake host, then driven with host events and commands.
#include "actions/ActionHooks.h"
#include "actions/CCustomCmdCtrl.h"
#include "core/EditorHooks.h"
#include "core/Settings.h"
#include "editor/MenuEditor.h"
#include "menudata/MenuFile.h"
#include "menudata/MenuXml.h"
#include "platform/Guid.h"
#include "shell/Lifecycle.h"
#include "shell/Listener.h"
#include "tests/onscreen/OnScreenFixture.h"
#include "tests/shell/InitialisedPlugin.h"
#include "zkv3d/message_codes.h"

namespace xui::testing {
namespace {

namespace code = zkv3d::code;

// Tests start with the plug-in already initialised against host_, so they send events at once. The
// helpers here prepare files and read records: nothing reaches the screen until a test sends
// kSceneStarted or names a menu file in a message.
class ListenerTest : public InitialisedPlugin<OnScreenTest> {
protected:
    // A start-up menu folder "开始" with one button at (0, 0) running a fly-through, and the
    // host settings that show it.
    void WriteStartupMenu(const std::string& showSysUi = "1") {
        // The folder named under DefaultUIMenuFolder has to match the root name given to the menu
        // below, since that name becomes the folder and the file, "开始/开始.mnu". showSysUi goes into
        // the text as it stands, so "0" writes the same menu with the start-up display switched
        // off.
        WriteText("bin/Config.ini",
                  "\xEF\xBB\xBF[UI]\nShowSysUI=" + showSysUi + "\nDefaultUIMenuFolder=开始\n");
        CMenuData source;
        source.root->name = "开始";
        Add(source.root.get(), MakeItem("甲", 0, 0))->AddAction("路径漫游", "路线1");
        // A failed ASSERT returns from this helper alone. The calling test carries on, so a menu
        // that could not be saved shows up as further failures there, and the first message is the
        // one to read.
        ASSERT_TRUE(SaveToFolder(source, UiFolder().string(), true)) << source.errorText;
    }
    // Gives the texts recorded for one code in sending order. Tests compare the whole vector, so a
    // repeated or an extra message fails them just as a missing one does.
    std::vector<std::string> Sent(uint32_t messageCode) const {
        return host_.Messages().SentTexts(messageCode);
    }
};

TEST_F(ListenerTest, EveryCodeIsAnsweredTrueAndMouseEventsBeforeAMenuMakeNone) {
    // These events are sent without a payload, even the codes that normally carry one, such as
    // kCommandText and kKeyPress. The dispatch therefore has to cope with a missing text or key as
    // well as with codes it does not handle.
    for (uint32_t event :
         {code::kViewChanged, code::kViewMoved, code::kTick, code::kLeftButtonDown,
          code::kLeftButtonUp, code::kCursorMove, code::kShowEditor, code::kSaveEditorMenu,
          code::kSceneClosing, code::kUiClosing, code::kActionTypeGone, code::kCommandText,
          code::kLoadMenuFile, code::kKeyPress, 0x12345678u, 0u}) {
        EXPECT_TRUE(host_.SendEvent(event)) << CodeText(event);
    }
    // The (false, true) form looks without creating: it gives null while no instance exists. A
    // plain GetMenuLibrary() would make the library and defeat the check, so tests use this form
    // wherever absence is what they are proving.
    EXPECT_EQ(GetOnScreenMenu(false, true), nullptr);
    EXPECT_EQ(GetActionRegistry(false, true), nullptr);
    EXPECT_EQ(GetMenuLibrary(false, true), nullptr);
    // The log keeps calls that were undone later, so this also catches a group or an image that
    // was created and removed again, which an empty overlay at the end would not show.
    EXPECT_TRUE(host_.Log().StartingWith("Create").empty());
}

TEST_F(ListenerTest, SceneStartUpShowsTheStartupMenuOnlyWithShowSysUi) {
    // Missing: written as "0", nothing shown.
    EXPECT_TRUE(host_.SendEvent(code::kSceneStarted));
    EXPECT_NE(ReadText("bin/Config.ini").find("ShowSysUI=0"), std::string::npos);
    EXPECT_EQ(GetOnScreenMenu(false, true), nullptr);

    WriteStartupMenu("1");
    // The scene starts three times with no closing in between, so each start has to replace the
    // menu of the one before. If starts added up, the third round would find 9 elements instead of
    // 3.
    for (int round = 0; round < 3; ++round) {
        EXPECT_TRUE(host_.SendEvent(code::kSceneStarted));
        ASSERT_NE(GetOnScreenMenu(false, true), nullptr);
        EXPECT_TRUE(GetOnScreenMenu(false, true)->Showing());
        // One menu of that name in the library, one set of buttons on screen (its one button's
        // three images).
        EXPECT_EQ(GetMenuLibrary()->MenuCount(), 1);
        EXPECT_EQ(host_.Overlay().Elements().size(), 3u);
    }
}

TEST_F(ListenerTest, MouseEventsDriveTheShownMenuAndTheActionRunCompletes) {
    WriteStartupMenu();
    host_.SendEvent(code::kSceneStarted);
    // The point lies inside the button placed at (0, 0). Press and release both happen there, and
    // that pair is what runs the button's action.
    CursorAt(5, 5);
    host_.SendEvent(code::kCursorMove);
    host_.SendEvent(code::kLeftButtonDown);
    host_.SendEvent(code::kLeftButtonUp);
    // One action leaves two kinds of record: the host request with the bare argument "路线1", and
    // the command texts, first the action's own and then the same text behind "XUI_AppCmdDone,"
    // once it is complete.
    EXPECT_EQ(Sent(code::kFlyThrough), std::vector<std::string>{"路线1"});
    EXPECT_EQ(
        Sent(code::kCommandText),
        (std::vector<std::string>{"XUI_PathView,路线1", "XUI_AppCmdDone,XUI_PathView,路线1"}));
    // The view changing places the buttons again; the closing scene removes them.
    host_.Log().Clear();
    // The log was cleared just before, so the count holds the new placements alone: one button
    // with three images gives 3.
    host_.SendEvent(code::kViewChanged);
    EXPECT_EQ(host_.Log().StartingWith("PlaceImageElement").size(), 3u);
    host_.SendEvent(code::kSceneClosing);
    EXPECT_EQ(GetOnScreenMenu(false, true), nullptr);
    EXPECT_TRUE(host_.Overlay().Elements().empty());
    // A release now finds no menu and makes none.
    host_.SendEvent(code::kLeftButtonUp);
    EXPECT_EQ(GetOnScreenMenu(false, true), nullptr);
}

TEST_F(ListenerTest, KeysReachTheShownMenuAndTheHostLearnsWhetherTheyWereTaken) {
    using zkv3d::Key;
    // No menu: no key is taken and none makes a menu.
    for (Key key : {Key::kTab, Key::kReturn, Key::kEscape})
        EXPECT_FALSE(host_.SendKey(key)) << zkv3d::KeyName(key);
    EXPECT_EQ(GetOnScreenMenu(false, true), nullptr);

    WriteStartupMenu();
    host_.SendEvent(code::kSceneStarted);
    // A listener after the plug-in sees the key as taken.
    std::vector<bool> seenTaken;
    host_.AddExtraListener([&seenTaken](zkv3d::MessageRecord& message) {
        // The payload is read as a key just for kKeyPress. Other messages pass through this
        // listener too, and their payload is something else or absent.
        if (message.code == code::kKeyPress)
            seenTaken.push_back(zkv3d::PayloadKey(message)->taken);
        return true;
    });
    // Tab makes the menu's button hot and Return runs it, which is why the route is sent once
    // without any mouse event.
    EXPECT_TRUE(host_.SendKey(Key::kTab));
    EXPECT_TRUE(host_.SendKey(Key::kReturn));
    EXPECT_EQ(Sent(code::kFlyThrough), std::vector<std::string>{"路线1"});
    // On the top level Escape is the host's (it stops a flight there, say).
    EXPECT_FALSE(host_.SendKey(Key::kEscape));
    // The same Tab that was taken above is refused with Control held, so modifiers count in
    // deciding whether a key belongs to the menu.
    EXPECT_FALSE(host_.SendKey(Key::kTab, zkv3d::kModControl));
    // Four entries for the four keys sent since the extra listener was added: Tab, Return, Escape,
    // Control+Tab. The three keys sent before any menu existed came too early to be recorded.
    EXPECT_EQ(seenTaken, (std::vector<bool>{true, true, false, false}));
}

TEST_F(ListenerTest, AKeyAListenerBeforeTookIsLeftAlone) {
    WriteStartupMenu();
    host_.SendEvent(code::kSceneStarted);
    // Another plug-in's listener registered before this one takes every key.
    host_.Messages().RemoveListener(GetListener().Registration());
    // Listeners are called in the order they were added. Taking the plug-in's registration out,
    // adding this one and then putting the same registration back leaves the plug-in second in
    // line.
    host_.AddExtraListener([](zkv3d::MessageRecord& message) {
        if (message.code == code::kKeyPress)
            zkv3d::PayloadKey(message)->taken = true;
        return true;
    });
    host_.Messages().AddListener(GetListener().Registration());
    // True here reports the other listener's claim. That the plug-in did nothing shows in the menu
    // below, where no button is hot and the first one still has its normal picture.
    EXPECT_TRUE(host_.SendKey(zkv3d::Key::kTab));
    const CVexaMenu* shown = GetOnScreenMenu(false, true);
    EXPECT_EQ(shown->Hot(), nullptr);
    EXPECT_TRUE(Shows(*shown->Root()->children[0], kStateNormal));
}

TEST_F(ListenerTest, CommandTextsGoToTheBuiltInTypesExceptMenuEditor) {
    // Three spellings, because the comparison ignores case.
    for (const char* text : {"MenuEditor", "menueditor", "MENUEDITOR"})
        EXPECT_TRUE(host_.SendTextEvent(code::kCommandText, text));
    // The editor's text reaches no action type, so the registry was never needed.
    EXPECT_EQ(GetActionRegistry(false, true), nullptr);

    // The text is an action type and its parameter, parted by a comma: "XUI_ViewPoint,东门" becomes
    // a kFlyToViewpoint request carrying "东门". Looking the type up is what brings the registry
    // into being.
    EXPECT_TRUE(host_.SendTextEvent(code::kCommandText, "XUI_ViewPoint,东门"));
    EXPECT_EQ(Sent(code::kFlyToViewpoint), std::vector<std::string>{"东门"});
    EXPECT_NE(GetActionRegistry(false, true), nullptr);
    // A text no type takes changes nothing.
    host_.Messages().ClearRecords();
    EXPECT_TRUE(host_.SendTextEvent(code::kCommandText, "SomethingElse,1"));
    // Checks messages of all codes, not one. The text event the host itself sent is not among
    // them, as the list holds what was sent through the message service by the plug-in.
    EXPECT_TRUE(host_.Messages().Sent().empty());
}

TEST_F(ListenerTest, MenuFilesNamedByAMessageAreShownAndBadOnesChangeNothing) {
    // With "0" a scene start would show nothing. The menu appears here all the same, so a file
    // named by a message does not depend on that setting.
    WriteStartupMenu("0");
    const std::string file = (UiFolder() / "开始" / "开始.mnu").string();
    EXPECT_TRUE(host_.SendTextEvent(code::kLoadMenuFile, file));
    // This pointer is used again after the failed loads, so the test also relies on a bad file
    // leaving the shown menu object in place rather than replacing it.
    CVexaMenu* shown = GetOnScreenMenu(false, true);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->MenuFile(), file);
    const size_t elements = host_.Overlay().Elements().size();
    WriteText("bad.mnu", "\x01\x02<VexaMenu");
    // Two ways to fail: a file whose content is no menu document, and a path where no file was
    // written. The element count and the menu's file name must survive both.
    for (const std::string& bad : {(root_ / "bad.mnu").string(), (root_ / "none.mnu").string()}) {
        EXPECT_TRUE(host_.SendTextEvent(code::kLoadMenuFile, bad));
        EXPECT_EQ(host_.Overlay().Elements().size(), elements);
        EXPECT_TRUE(shown->Showing());
    }
    EXPECT_EQ(shown->MenuFile(), file);
}

TEST_F(ListenerTest, ProjectSaveAndLoadUseTheMenuDataKind) {
    zkv3d::Guid kind;
    ASSERT_TRUE(platform::ParseGuid("{1D626B4F-9717-403B-9BE5-BC3D6BF41F3B}", &kind));
    // No library yet: nothing is written and no library is made.
    host_.SendEvent(code::kProjectSave);
    EXPECT_TRUE(host_.ProjectData().Written().empty());
    EXPECT_EQ(GetMenuLibrary(false, true), nullptr);
    // An empty library writes the record without children.
    GetMenuLibrary();
    host_.SendEvent(code::kProjectSave);
    ASSERT_EQ(host_.ProjectData().Written().size(), 1u);
    EXPECT_EQ(host_.ProjectData().Written()[0].id, kind);
    EXPECT_EQ(host_.ProjectData().Written()[0].name, "界面菜单数据");
    EXPECT_TRUE(host_.ProjectData().Written()[0].children.empty());

    Add(GetMenuLibrary()->CreateMenu("一")->root.get(), MakeItem("甲", 1, 2));
    Add(GetMenuLibrary()->CreateMenu("二")->root.get(), MakeItem("乙", 3, 4));
    host_.SendEvent(code::kProjectSave);
    // The fake keeps one entry per save, so entry 0 is still the empty library's record and entry
    // 1 is this one with its two menus.
    ASSERT_EQ(host_.ProjectData().Written().size(), 2u);
    EXPECT_EQ(host_.ProjectData().Written()[1].children.size(), 2u);

    // Drops the library, so that the menus found after kProjectLoad can only have come from the
    // project record.
    GetMenuLibrary(true);
    host_.SendEvent(code::kProjectLoad);
    ASSERT_NE(GetMenuLibrary(false, true), nullptr);
    EXPECT_EQ(GetMenuLibrary()->MenuCount(), 2);
    ASSERT_NE(GetMenuLibrary()->FindMenu("二"), nullptr);
    EXPECT_EQ(GetMenuLibrary()->FindMenu("二")->root->children[0]->name, "乙");
}

TEST_F(ListenerTest, AProjectSaveNamesTheMenusItCouldNotStoreInOneMessage) {
    // Two menus too deep to be written back, between three that fit.
    for (const char* name : {"一", "深甲", "二", "深乙", "三"}) {
        CMenuItemData* item =
            Add(GetMenuLibrary()->CreateMenu(name)->root.get(), MakeItem("项", 0, 0));
        if (std::string_view(name).starts_with("深")) {
            // Goes down until the model allows no further level, then adds one more below. Without
            // that extra item the menu would sit exactly at the limit and still be stored.
            while (CanAddLevelBelow(*item))
                item = Add(item, MakeItem("下", 0, 0));
            item = Add(item, MakeItem("底", 0, 0));
        }
        item->AddAction("返回上级菜单", "无需参数");
    }
    EXPECT_TRUE(host_.SendEvent(code::kProjectSave));
    ASSERT_EQ(host_.ProjectData().Written().size(), 1u);
    std::vector<std::string> stored;
    for (const zkv3d::ProjectDataRecord& record : host_.ProjectData().Written()[0].children) {
        stored.push_back(record.name);
        ASSERT_EQ(record.buffers.size(), 1u);
        EXPECT_FALSE(record.buffers[0].empty());
    }
    EXPECT_EQ(stored, (std::vector<std::string>{"一", "二", "三"}));
    const auto messages = desktop_.Messages();
    ASSERT_EQ(messages.size(), 1u);
    // The text is a heading followed by one line for each refused menu, as "name: reason", in
    // library order. Both failures share a single warning, and the menus after a refused one are
    // still stored.
    EXPECT_EQ(messages[0].text,
              std::string(kMenusNotStored) + "\n深甲: " + kErrTooDeep + "\n深乙: " + kErrTooDeep);
    EXPECT_EQ(messages[0].icon, platform::MessageIcon::kWarning);
    EXPECT_EQ(messages[0].buttons, platform::MessageButtons::kOk);

    // A save that stores everything asks nothing.
    GetMenuLibrary()->RemoveMenu("深甲");
    GetMenuLibrary()->RemoveMenu("深乙");
    // Forgets the warning of the first save, which would otherwise be counted against the second.
    desktop_.ClearQuestions();
    EXPECT_TRUE(host_.SendEvent(code::kProjectSave));
    EXPECT_TRUE(desktop_.Questions().empty());
    EXPECT_EQ(host_.ProjectData().Written()[1].children.size(), 3u);
}

TEST_F(ListenerTest, AFailedOrDamagedProjectReadAddsNothingBroken) {
    host_.ProjectData().SetReadFails(true);
    host_.SendEvent(code::kProjectLoad);
    // One read shows that the load was attempted and not repeated. A failed read also leaves the
    // library unmade, unlike the damaged record below, which is read successfully and gives an
    // empty library.
    EXPECT_EQ(host_.ProjectData().ReadCount(), 1);
    EXPECT_EQ(GetMenuLibrary(false, true), nullptr);

    host_.ProjectData().SetReadFails(false);
    zkv3d::ProjectDataRecord stored;
    ASSERT_TRUE(platform::ParseGuid("{1D626B4F-9717-403B-9BE5-BC3D6BF41F3B}", &stored.id));
    stored.children.resize(3);
    stored.children[0].buffers = {{'<', 'x'}};  // not a menu document
    stored.children[1].buffers = {};            // no buffer at all
    // Two buffers, where a menu stored by the plug-in has one. The three children thus have one,
    // none and two buffers, and the save further down must give back those counts as well as the
    // bytes.
    stored.children[2].buffers = {{0xFF, 0xFE, 0x00, 0x80}, {1, 2}};
    host_.ProjectData().Store(stored);
    EXPECT_TRUE(host_.SendEvent(code::kProjectLoad));
    ASSERT_NE(GetMenuLibrary(false, true), nullptr);
    EXPECT_EQ(GetMenuLibrary()->MenuCount(), 0);

    // The project saved again holds the records it could not read, unchanged.
    EXPECT_TRUE(host_.SendEvent(code::kProjectSave));
    ASSERT_EQ(host_.ProjectData().Written().size(), 1u);
    const zkv3d::ProjectDataRecord& written = host_.ProjectData().Written()[0];
    ASSERT_EQ(written.children.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(written.children[i].id, stored.children[i].id) << i;
        EXPECT_EQ(written.children[i].buffers, stored.children[i].buffers) << i;
    }
}

TEST_F(ListenerTest, DepartingActionTypesLeaveTheRegistryOnlyWhenItExists) {
    FakeActionPlugin& plugin = host_.AddActionPlugin();
    (void)plugin;
    // A null type with no registry yet: the event is answered and no registry is made just to
    // remove something from it.
    EXPECT_TRUE(host_.SendEvent(code::kActionTypeGone, nullptr));
    EXPECT_EQ(GetActionRegistry(false, true), nullptr);
    CCustomCmdCtrl* registry = GetActionRegistry();
    // The count is taken as a number beforehand because the list itself changes when the type
    // leaves.
    const size_t before = registry->Types().size();
    IScreenCustomCmdCfg* type = registry->FindType(registry->Types().front());
    ASSERT_NE(type, nullptr);
    // The payload is the type object itself, so the registry has to recognise the departing type
    // by its pointer.
    EXPECT_TRUE(host_.SendEvent(code::kActionTypeGone, type));
    EXPECT_LT(registry->Types().size(), before);
}

TEST_F(ListenerTest, CommandsRunOncePerArgumentInOrderAndNothingWithoutAList) {
    EXPECT_TRUE(host_.RunCommand("ZKCusViewPoint"));
    EXPECT_TRUE(Sent(code::kFlyToViewpoint).empty());
    EXPECT_TRUE(host_.RunCommand("ZKCusViewPoint", {"东门", "西门"}));
    EXPECT_EQ(Sent(code::kFlyToViewpoint), (std::vector<std::string>{"东门", "西门"}));
    EXPECT_TRUE(host_.RunCommand("ZKCusPathView", {"路线1", "路线2"}));
    EXPECT_EQ(Sent(code::kFlyThrough), (std::vector<std::string>{"路线1", "路线2"}));
    // Without a list these commands answer true and send nothing, so the fly-through count checked
    // below stays at the 2 from "路线1" and "路线2".
    EXPECT_TRUE(host_.RunCommand("ZKCusPathView"));
    EXPECT_TRUE(host_.RunCommand("ZKCusLabelSwitch"));
    EXPECT_TRUE(host_.RunCommand("ZKCusPipeLayerSwitch"));
    EXPECT_EQ(Sent(code::kFlyThrough).size(), 2u);

    // The flights above left command texts of their own. They are cleared so that the hole request
    // can be compared as the sole entry.
    host_.Messages().ClearRecords();
    EXPECT_TRUE(host_.RunCommand("ZKCusMakeHole"));
    // An empty parameter: the hole is asked for, with no completion.
    EXPECT_EQ(Sent(code::kCommandText), std::vector<std::string>{"CreateHole"});
    EXPECT_TRUE(host_.RunCommand("ZKMenuEditor"));
}

TEST_F(ListenerTest, MenuReturnCommandSendsTheNextActionOfAWaitingRun) {
    EXPECT_TRUE(host_.RunCommand("ZKCusMenuReturn"));
    EXPECT_TRUE(Sent(code::kCommandText).empty());
    // A viewpoint flight waits for the host; the command continues the run.
    GetActionRegistry()->RunActionList("移动到视点,东门;路径漫游,路线1;");
    EXPECT_EQ(Sent(code::kCommandText), std::vector<std::string>{"XUI_ViewPoint,东门"});
    EXPECT_TRUE(host_.RunCommand("ZKCusMenuReturn"));
    // The fly-through completes by itself and adds its "XUI_AppCmdDone" text. The viewpoint action
    // gets none: the host's command is what ends it.
    EXPECT_EQ(Sent(code::kCommandText),
              (std::vector<std::string>{"XUI_ViewPoint,东门", "XUI_PathView,路线1",
                                        "XUI_AppCmdDone,XUI_PathView,路线1"}));
}

// What the registered editor hooks were asked, in order, and what the teardown found alive when
// it asked for the editor's end.
std::vector<std::string> editorCalls;
bool listenerRegisteredAtEditorEnd = false;
bool libraryAliveAtEditorEnd = false;

void RegisterRecordingEditor(FakeHost* host) {
    // The hooks below capture nothing, so the host they look at is kept in a static. It is
    // assigned on each call, since an initialiser would run once and keep pointing at the first
    // test's host.
    static FakeHost* recordingHost = nullptr;
    recordingHost = host;
    editorCalls.clear();
    RegisterEditorHooks({
        .showEditor = [](bool clear) { editorCalls.push_back(clear ? "show clear" : "show"); },
        .saveEditorMenu = [] { editorCalls.push_back("save"); },
        .editorSceneStarted = [] { editorCalls.push_back("scene started"); },
        .editorMenusLoaded = [] { editorCalls.push_back("menus loaded"); },
        .destroyEditor =
            [] {
                editorCalls.push_back("destroy");
                listenerRegisteredAtEditorEnd = !recordingHost->Messages().Listeners().empty();
                // Looks without creating. The plain call would make a library during the teardown
                // and report it alive whatever the order was.
                libraryAliveAtEditorEnd = GetMenuLibrary(false, true) != nullptr;
            },
    });
}

TEST_F(ListenerTest, EventsCommandsAndTeardownReachTheRegisteredEditorHooks) {
    RegisterRecordingEditor(&host_);
    struct Case {
        const char* what;
        std::function<void()> send;
        std::vector<std::string> calls;
    };
    zkv3d::ProjectDataRecord stored;
    ASSERT_TRUE(platform::ParseGuid("{1D626B4F-9717-403B-9BE5-BC3D6BF41F3B}", &stored.id));
    // The rows run in this order and depend on it. The first project read comes before anything is
    // stored, so it fails and calls no hook; the later row stores a record first and then expects
    // "menus loaded".
    const Case cases[] = {
        {"command ZKMenuEditor", [&] { host_.RunCommand("ZKMenuEditor"); }, {"show clear"}},
        {"command text MenuEditor",
         [&] { host_.SendTextEvent(code::kCommandText, "menuEDITOR"); },
         {"show clear"}},
        {"event show editor", [&] { host_.SendEvent(code::kShowEditor); }, {"show"}},
        {"event save editor menu", [&] { host_.SendEvent(code::kSaveEditorMenu); }, {"save"}},
        {"scene start-up", [&] { host_.SendEvent(code::kSceneStarted); }, {"scene started"}},
        {"project read", [&] { host_.SendEvent(code::kProjectLoad); }, {}},
        {"project read that succeeds",
         [&] {
             host_.ProjectData().Store(stored);
             host_.SendEvent(code::kProjectLoad);
         },
         {"menus loaded"}},
        {"another command", [&] { host_.RunCommand("ZKCusMakeHole"); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        editorCalls.clear();
        c.send();
        EXPECT_EQ(editorCalls, c.calls);
    }
    // The teardown asks for the editor's end after the listener left and before the library goes.
    editorCalls.clear();
    // Makes sure a library exists, as otherwise the check that it outlives the editor would fail
    // for want of one.
    GetMenuLibrary();
    ASSERT_TRUE(Request(zkv3d::kEntryTeardown, nullptr));
    EXPECT_EQ(editorCalls, std::vector<std::string>{"destroy"});
    EXPECT_FALSE(listenerRegisteredAtEditorEnd);
    EXPECT_TRUE(libraryAliveAtEditorEnd);
    EXPECT_EQ(GetMenuLibrary(false, true), nullptr);

    // A table without entries asks nothing of anyone.
    RegisterEditorHooks({});
    // The plug-in was torn down above, so it has to be started again before the commands can show
    // that empty hook entries are skipped.
    ASSERT_TRUE(Request(zkv3d::kEntryInitialise, &record_));
    editorCalls.clear();
    host_.RunCommand("ZKMenuEditor");
    host_.SendEvent(code::kSaveEditorMenu);
    ASSERT_TRUE(Request(zkv3d::kEntryTeardown, nullptr));
    EXPECT_TRUE(editorCalls.empty());
}

TEST_F(ListenerTest, InitialisationRegistersTheMenuReturnAndTheEditorsActionHooks) {
    ASSERT_TRUE(Request(zkv3d::kEntryInitialise, &record_));
    // A copy, not a view of the registered table: it keeps the menu return's value for the
    // comparison after the editor's entries are withdrawn.
    const ActionHooks hooks = RegisteredActionHooks();
    EXPECT_EQ(hooks.editorOwner, &editor::EditorOwnerWindow);
    EXPECT_EQ(hooks.parameterDialog, &editor::EditActionParameter);
    ASSERT_NE(hooks.menuReturn, nullptr);
    // Each subsystem's entries stand apart: the editor's going leaves the menu return.
    WithdrawActionHooks({.editorOwner = &editor::EditorOwnerWindow,
                         .parameterDialog = &editor::EditActionParameter});
    EXPECT_EQ(RegisteredActionHooks().menuReturn, hooks.menuReturn);
    EXPECT_EQ(RegisteredActionHooks().editorOwner, nullptr);
}

TEST_F(ListenerTest, TeardownClearsTheScreenAndAStartAfterItShowsAgain) {
    WriteStartupMenu();
    host_.SendEvent(code::kSceneStarted);
    // Without something on screen first, the empty overlay after the teardown would prove nothing.
    ASSERT_FALSE(host_.Overlay().Elements().empty());
    ASSERT_TRUE(Request(zkv3d::kEntryTeardown, nullptr));
    EXPECT_EQ(GetOnScreenMenu(false, true), nullptr);
    EXPECT_TRUE(host_.Overlay().Elements().empty());
    EXPECT_TRUE(host_.Overlay().Groups().empty());
    ASSERT_TRUE(Request(zkv3d::kEntryInitialise, &record_));
    host_.SendEvent(code::kSceneStarted);
    // The settings and the menu folder are still on disk, so the second start shows the same three
    // images, with none left over from the first.
    EXPECT_EQ(host_.Overlay().Elements().size(), 3u);
}

}  // namespace
}  // namespace xui::testing
