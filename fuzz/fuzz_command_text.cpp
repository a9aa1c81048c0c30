// Arbitrary command texts through the plug-in's listener road (the command-done type, then the
// built-in types) into the fake host, with a contributed plug-in beside it. Each input is split
// into lines: "!<list>" runs an action list, "~<ms>" advances the clock and ticks (flash step),
// "^" is scene start-up (flash definitions), anything else arrives as a command text.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "actions/ActionEvents.h"
#include "actions/BuiltInTypes.h"
#include "actions/CCustomCmdCtrl.h"
#include "core/HostServices.h"
#include "core/Settings.h"
#include "fuzz/FuzzRoot.h"
#include "platform/Text.h"
#include "tests/support/FakeHost.h"
#include "tests/support/ScriptedDesktop.h"

namespace {

class Listener : public IListenerEvent {
public:
    Listener() {
        registration_.id = xui::ListenerId();
        registration_.channels = {zkv3d::code::kChannel};
        registration_.listener = this;
    }
    zkv3d::ListenerRegistration* Registration() { return &registration_; }
    bool OnEvent(zkv3d::MessageRecord* message) override {
        switch (message->code) {
            case zkv3d::code::kCommandText:
                if (const std::string* text = zkv3d::PayloadText(*message)) {
                    const std::string copy = *text;
                    if (!xui::platform::EqualsNoCase(copy, "MenuEditor"))
                        xui::ReceiveCommandText(copy);
                }
                break;
            case zkv3d::code::kTick:
                xui::StepFlashes();
                break;
            case zkv3d::code::kSceneStarted:
                xui::ReadFlashDefinitions();
                break;
            default:
                break;
        }
        return true;
    }
    bool OnReference(void*) override { return true; }

private:
    zkv3d::ListenerRegistration registration_;
};

// Everything lives for the whole fuzzing run; each input runs in the root's bin/ folder. The
// settings files (label switches, flash definitions) are held in memory: on disk each write
// would replace a file and flush it.
struct World {
    World() {
        xui::testing::KeepSettingsInMemory(true);
        xui::platform::SetDesktop(&desktop);
        host.Messages().SetPipeClassTable(
            {{"电力", {"电力.高压", "电力.低压"}}, {"雨水", {"雨水.干管"}}});
        host.Visibility().SetUnknown("无此层");
        contributed = &host.AddActionPlugin();
        contributed->AddType("FLOOD_Start", "开始淹没分析");
        // A name of its own: a contributed type of a built-in's display name would take the
        // built-in's place for good, and the built-in would never run here.
        contributed->AddType("OTHER_Roam", "其他漫游").SetSendsCompletion(false);
        xui::KeepHostRecord(host.Record());
        host.Messages().AddListener(listener.Registration());
    }
    FuzzRoot root;
    xui::testing::ScriptedDesktop desktop;
    xui::testing::FakeHost host;
    Listener listener;
    xui::testing::FakeActionPlugin* contributed = nullptr;  // owned by the host
};

World& TheWorld() {
    static World* world = new World;  // never destroyed: the fuzzer ends the process
    return *world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World& w = TheWorld();
    const FuzzRoot::InBin inBin(w.root);
    std::string_view input(reinterpret_cast<const char*>(data), size);
    while (!input.empty()) {
        const size_t end = input.find('\n');
        const std::string line(input.substr(0, end));
        input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
        if (!line.empty() && line[0] == '!') {
            xui::GetActionRegistry()->RunActionList(line.substr(1));
        } else if (!line.empty() && line[0] == '~') {
            w.desktop.AdvanceMilliseconds(
                uint64_t(xui::platform::ParseInt(line.substr(1)) & 0xffff));
            w.host.SendEvent(zkv3d::code::kTick);
        } else if (line == "^") {
            w.host.SendEvent(zkv3d::code::kSceneStarted);
        } else {
            w.host.SendTextEvent(zkv3d::code::kCommandText, line);
        }
    }
    // End every flash, forget the host's records, and start the next input from a fresh
    // registry and fresh built-in types (their remembered layers and classes gone): what one
    // input leaves behind is freed within it, so the fuzzer's leak check has nothing to look at.
    w.desktop.AdvanceMilliseconds(uint64_t(1) << 40);
    xui::StepFlashes();
    xui::GetActionRegistry(true);
    xui::BuiltInActionTypes& types = xui::BuiltInTypes();
    std::destroy_at(&types);
    std::construct_at(&types);
    w.host.Log().Clear();
    w.host.Messages().ClearRecords();
    w.host.Visibility().ClearCalls();
    for (const auto& type : w.contributed->Types())
        type->ClearExecuted();
    return 0;
}
