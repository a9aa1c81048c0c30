#pragma once
#include <cstdint>
#include <string>

#include "zkv3d/entry.h"
#include "zkv3d/service_record.h"

namespace viewer {

// A plug-in module loaded with dlopen and driven through its entry point.
class PluginLoader {
public:
    PluginLoader() = default;
    PluginLoader(const PluginLoader&) = delete;
    PluginLoader& operator=(const PluginLoader&) = delete;
    ~PluginLoader() { Unload(); }

    // Opens the module and finds its entry point; false with `error` naming the module.
    bool Load(const std::string& path, std::string* error);
    bool Loaded() const { return entry_ != nullptr; }
    const std::string& Path() const { return path_; }
    // Request 4; false when the plug-in refuses it.
    bool Version(uint32_t* version);
    // Request 3 with the host's services.
    bool Initialise(zkv3d::HostServiceRecord* services);
    // Request 2, once after a successful initialisation.
    void Teardown();
    // Tears down if needed and closes the module.
    void Unload();

private:
    bool Call(uint32_t code, void* reference);

    std::string path_;
    void* handle_ = nullptr;
    zkv3d::EntryPointFunction entry_ = nullptr;
    bool initialised_ = false;
};

}  // namespace viewer
