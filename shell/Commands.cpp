#include "shell/Commands.h"

#include <string>

#include "actions/BuiltInTypes.h"
#include "actions/CCustomCmdCtrl.h"
#include "core/EditorHooks.h"
#include "platform/ResourceSwitch.h"

namespace xui {
namespace {

using Arguments = CZK3DViewCommandManager::Arguments;

// Runs an action of a built-in type once for each argument, in order; nothing without a list.
template <class Type>
void ForEachArgument(const Arguments* arguments, Type BuiltInActionTypes::*type) {
    if (arguments == nullptr)
        return;
    for (const std::string& argument : *arguments)
        (BuiltInTypes().*type).Run(argument);
}

void MenuEditor(const Arguments*) {
    ShowEditor(true);
}
void ViewPoint(const Arguments* arguments) {
    ForEachArgument(arguments, &BuiltInActionTypes::viewPoint);
}
void PipeLayerSwitch(const Arguments* arguments) {
    ForEachArgument(arguments, &BuiltInActionTypes::pipeClasses);
}
void LabelSwitch(const Arguments* arguments) {
    ForEachArgument(arguments, &BuiltInActionTypes::labelSwitch);
}
void PathView(const Arguments* arguments) {
    ForEachArgument(arguments, &BuiltInActionTypes::flyThrough);
}
// Another plug-in finished an action of the running list: the next one goes out.
void MenuReturn(const Arguments*) {
    CCustomCmdCtrl* registry = GetActionRegistry();
    if (registry->Running())
        registry->RunNext();
}
void MakeHole(const Arguments*) {
    BuiltInTypes().makeHole.Run(std::string());
}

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
