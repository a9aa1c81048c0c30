#pragma once
#include <cstdint>
#include <string>

#include "zkv3d/entry.h"
#include "zkv3d/service_record.h"

namespace xui::testing {

// A plug-in module loaded the way a host loads one: dlopen, then the entry point by name.
// Errors are results; the text of the last one (dlerror's where it comes from there) is kept.
class PluginModule {
public:
    PluginModule() = default;
    // Unloads the module when one is loaded.
    ~PluginModule();
    PluginModule(const PluginModule&) = delete;
    PluginModule& operator=(const PluginModule&) = delete;

    // Loads the module and finds its entry point; false (nothing kept loaded) when either fails.
    bool Load(const std::string& path);
    bool IsLoaded() const { return handle_ != nullptr; }
    // The text of the last failure.
    const std::string& Error() const { return error_; }

    // Calls the entry point with a request; false when no module is loaded.
    bool Call(uint32_t code, void* reference);
    // Request 4: writes the interface version.
    bool RequestVersion(uint32_t* version) { return Call(zkv3d::kEntryVersion, version); }
    // Request 3 with the host record (the plug-in copies it).
    bool Initialise(zkv3d::HostServiceRecord* record) {
        return Call(zkv3d::kEntryInitialise, record);
    }
    // Request 2.
    bool Teardown() { return Call(zkv3d::kEntryTeardown, nullptr); }

    // Forgets every registered command (their callbacks point into the module), then closes the
    // module; false with the error text when dlclose fails. Nothing loaded: true.
    bool Unload();

private:
    void* handle_ = nullptr;
    zkv3d::EntryPointFunction entry_ = nullptr;
    std::string error_;
};

}  // namespace xui::testing
