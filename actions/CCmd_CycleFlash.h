#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "actions/CBuiltInCmd.h"
#include "platform/NameMap.h"

// The action type "闪烁模型" (command texts "XUI_CycleFlash,<period s>,<duration s>,<model>..."):
// the models blink, one period visible and one hidden, stepped by the host's tick, and are
// shown for good at the first step after the duration.
class CCmd_CycleFlash : public CBuiltInCmd {
public:
    CCmd_CycleFlash();

    // The models of a flash: its parameter's text and views of the full path names in it, so
    // that a flash of many models holds one text rather than a string per name.
    struct FlashModels {
        std::string text;
        std::vector<std::string_view> names;
    };
    // One running flash.
    struct FlashEntry {
        // Shared and never changed: a step reads the names without copying them, and a host
        // call that starts another flash (and so moves the list) leaves them where they are.
        std::shared_ptr<const FlashModels> models;
        double period = 0;    // seconds
        double duration = 0;  // seconds; 0: until the first step after the start
        double start = 0;     // seconds of the desktop clock
        bool visible = true;
    };
    // A named flash definition of the host's settings (section "Flash").
    struct FlashDefinition {
        std::string name;
        std::string first;
        double value = 0;
        bool enabled = true;
    };

    // Starts a flash and completes; false (not taken) with fewer than three pieces. The first
    // visibility change happens at the next step.
    bool Run(std::string parameter) override;
    // One step of every running flash (the host's tick).
    void Step();
    // Reads the named flash definitions from the host's settings file (scene start-up).
    void ReadDefinitions();

    const std::vector<FlashEntry>& Entries() const { return entries_; }
    // By name as listed, in the list's order.
    const xui::platform::NameMap<FlashDefinition>& Definitions() const { return definitions_; }

private:
    std::vector<FlashEntry> entries_;
    // By name as listed; a hash, so that tens of thousands of definitions read in linear time,
    // and one whose entries lie together rather than a node apiece (see NameMap).
    xui::platform::NameMap<FlashDefinition> definitions_;
};
