/*
 * Holds the plug-in's resource module and the selected one in a single shared state, which
 * CResourceSwitch changes for the length of a scope.
 */
#include "platform/ResourceSwitch.h"

namespace xui::platform {
namespace {
struct ResourceState {
    const void* plugin = nullptr;
    const void* current = nullptr;
};
ResourceState& State() {
    static ResourceState state;
    return state;
}
}  // namespace

const void* CurrentResourceModule() {
    return State().current;
}
const void* PluginResourceModule() {
    return State().plugin;
}
void SetPluginResourceModule(const void* module) {
    State().plugin = module;
}

}  // namespace xui::platform

CResourceSwitch::CResourceSwitch() : saved_(xui::platform::CurrentResourceModule()) {
    xui::platform::State().current = xui::platform::PluginResourceModule();
}

CResourceSwitch::~CResourceSwitch() {
    // Switches nest: an inner one puts back the plug-in's module, the outermost the selection
    // before it.
    xui::platform::State().current = saved_;
}
