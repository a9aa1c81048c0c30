#pragma once
#include <span>

#include "zkv3d/command_manager.h"

// The commands the plug-in registers with the host's command manager.
namespace xui {

// One command: its name and the callback the host calls with the argument texts.
struct HostCommand {
    const char* name;
    CZK3DViewCommandManager::Callback callback;
};

// The seven commands in registration order: "ZKMenuEditor", "ZKCusViewPoint",
// "ZKCusPipeLayerSwitch", "ZKCusLabelSwitch", "ZKCusPathView", "ZKCusMenuReturn", "ZKCusMakeHole".
std::span<const HostCommand> HostCommands();

}  // namespace xui
