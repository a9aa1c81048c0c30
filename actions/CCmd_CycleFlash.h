#pragma once
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "actions/CBuiltInCmd.h"

// The action type "闪烁模型" (command texts "XUI_CycleFlash,<period s>,<duration s>,<model>..."):
// the models blink, one period visible and one hidden, stepped by the host's tick, and are
// shown for good at the first step after the duration.
class CCmd_CycleFlash : public CBuiltInCmd {
public:
    CCmd_CycleFlash();

    // One running flash.
    struct FlashEntry {
        std::vector<std::string> models;  // full path names
        double period = 0;                // seconds
        double duration = 0;              // seconds; 0: until the first step after the start
        double start = 0;                 // seconds of the desktop clock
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
    bool Run(const std::string& parameter) override;
    // One step of every running flash (the host's tick).
    void Step();
    // Reads the named flash definitions from the host's settings file (scene start-up).
    void ReadDefinitions();

    const std::vector<FlashEntry>& Entries() const { return entries_; }
    const std::unordered_map<std::string, FlashDefinition>& Definitions() const {
        return definitions_;
    }

private:
    std::vector<FlashEntry> entries_;
    // By name as listed; a hash, so that tens of thousands of definitions read in linear time.
    std::unordered_map<std::string, FlashDefinition> definitions_;
};
