#include "shell/Commands.h"

#include "platform/ResourceSwitch.h"

namespace xui {
namespace {

using Arguments = CZK3DViewCommandManager::Arguments;

// The command bodies do nothing until the editor and the action types they call exist.
void MenuEditor(const Arguments* arguments) {}
void ViewPoint(const Arguments* arguments) {}
void PipeLayerSwitch(const Arguments* arguments) {}
void LabelSwitch(const Arguments* arguments) {}
void PathView(const Arguments* arguments) {}
void MenuReturn(const Arguments* arguments) {}
void MakeHole(const Arguments* arguments) {}

// What the host calls: the body with the plug-in's resources selected, and no exception
// unwinding into the host's command manager.
template <void (*Body)(const Arguments*)>
void Guarded(const Arguments* arguments) {
    try {
        CResourceSwitch resources;
        Body(arguments);
    } catch (...) {
        // A command has no result to report a failure through.
    }
}

constexpr HostCommand kCommands[] = {
    {"ZKMenuEditor", &Guarded<MenuEditor>},
    {"ZKCusViewPoint", &Guarded<ViewPoint>},
    {"ZKCusPipeLayerSwitch", &Guarded<PipeLayerSwitch>},
    {"ZKCusLabelSwitch", &Guarded<LabelSwitch>},
    {"ZKCusPathView", &Guarded<PathView>},
    {"ZKCusMenuReturn", &Guarded<MenuReturn>},
    {"ZKCusMakeHole", &Guarded<MakeHole>},
};

}  // namespace

std::span<const HostCommand> HostCommands() {
    return kCommands;
}

}  // namespace xui
