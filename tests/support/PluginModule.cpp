/*
 * Loads a shared module, finds its entry point and passes requests to it. The handle and the entry
 * pointer are set together after both lookups succeed and cleared together on unload, so either
 * one tells whether a module is loaded.
 */
#include "tests/support/PluginModule.h"

#include <dlfcn.h>

#include "zkv3d/command_manager.h"

namespace xui::testing {
namespace {
std::string LastDlError(const char* fallback) {
    const char* text = dlerror();
    return text != nullptr ? std::string(text) : std::string(fallback);
}
}  // namespace

PluginModule::~PluginModule() {
    Unload();
}

bool PluginModule::Load(const std::string& path) {
    if (!Unload())
        return false;
    // Reading dlerror also clears it, so an older failure is not taken for this one.
    dlerror();
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        error_ = LastDlError("dlopen failed");
        return false;
    }
    dlerror();
    void* symbol = dlsym(handle, zkv3d::kEntryPointName);
    if (symbol == nullptr) {
        // The text is fetched before dlclose, which could replace it.
        error_ = LastDlError("the module has no entry point");
        dlclose(handle);
        return false;
    }
    handle_ = handle;
    entry_ = reinterpret_cast<zkv3d::EntryPointFunction>(symbol);
    error_.clear();
    return true;
}

bool PluginModule::Call(uint32_t code, void* reference) {
    if (entry_ == nullptr) {
        error_ = "no module is loaded";
        return false;
    }
    zkv3d::EntryRequest request;
    request.code = code;
    request.reference = reference;
    // A false from the module itself leaves error_ unchanged.
    return entry_(&request);
}

bool PluginModule::Unload() {
    if (handle_ == nullptr)
        return true;
    // The registered callbacks point into the module: a later RunCommand would jump into
    // unmapped code.
    CZK3DViewCommandManager::GetInstance()->Clear();
    void* handle = handle_;
    // Cleared before dlclose, so even after a failed close the object counts as unloaded and a
    // second Unload returns true.
    handle_ = nullptr;
    entry_ = nullptr;
    if (dlclose(handle) != 0) {
        error_ = LastDlError("dlclose failed");
        return false;
    }
    return true;
}

}  // namespace xui::testing
