#pragma once

// The plug-in's resources (dialog forms, pictures, icons) are selected while windows, dialogs
// and images are made from them; a host entry that may make one runs inside a switch.
namespace xui::platform {

// The resource module currently selected (null: the host's).
const void* CurrentResourceModule();
// The plug-in's own resource module, recorded when the module loads.
const void* PluginResourceModule();
// Records the plug-in's resource module (done once, at module load).
void SetPluginResourceModule(const void* module);

}  // namespace xui::platform

// A scoped selection of the plug-in's resources: saves the current selection, selects the
// plug-in's, and restores the saved one when it ends.
class CResourceSwitch {
public:
    CResourceSwitch();
    ~CResourceSwitch();
    CResourceSwitch(const CResourceSwitch&) = delete;
    CResourceSwitch& operator=(const CResourceSwitch&) = delete;

private:
    const void* saved_;
};
