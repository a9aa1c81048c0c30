/*
 * Opens a shared library, finds its single entry point and sends requests through it as a code
 * with a reference. A load first unloads the previous module. Unloading sends the teardown
 * request, clears the command manager and closes the library, in that order, because both earlier
 * steps need the module's code in place.
 */
#include "viewer/services/PluginLoader.h"

#include <dlfcn.h>

#include "zkv3d/command_manager.h"

namespace viewer {

bool PluginLoader::Load(const std::string& path, std::string* error) {
    Unload();
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        *error = path + ": cannot load the plug-in: " + (why != nullptr ? why : "unknown reason");
        return false;
    }
    void* symbol = dlsym(handle, zkv3d::kEntryPointName);
    if (symbol == nullptr) {
        *error = path + ": not a plug-in: it has no entry point " + zkv3d::kEntryPointName;
        dlclose(handle);
        return false;
    }
    // The members are set only after both lookups succeeded, so a failed load leaves the loader
    // empty.
    handle_ = handle;
    entry_ = reinterpret_cast<zkv3d::EntryPointFunction>(symbol);
    path_ = path;
    return true;
}

bool PluginLoader::Call(uint32_t code, void* reference) {
    if (entry_ == nullptr)
        return false;
    zkv3d::EntryRequest request{code, reference};
    return entry_(&request);
}

bool PluginLoader::Version(uint32_t* version) {
    return Call(zkv3d::kEntryVersion, version);
}

bool PluginLoader::Initialise(zkv3d::HostServiceRecord* services) {
    // A plug-in that refuses this request is not sent the teardown request later.
    initialised_ = Call(zkv3d::kEntryInitialise, services);
    return initialised_;
}

void PluginLoader::Teardown() {
    if (!initialised_)
        return;
    Call(zkv3d::kEntryTeardown, nullptr);
    initialised_ = false;
}

void PluginLoader::Unload() {
    Teardown();
    if (handle_ != nullptr) {
        // Its command callbacks point into the module: forget them before it goes.
        CZK3DViewCommandManager::GetInstance()->Clear();
        dlclose(handle_);
    }
    handle_ = nullptr;
    entry_ = nullptr;
    path_.clear();
}

}  // namespace viewer
