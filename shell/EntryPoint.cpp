// The module's only exported function, and its application object.
#include <dlfcn.h>

#include "platform/ResourceSwitch.h"
#include "shell/Lifecycle.h"
#include "zkv3d/entry.h"
#include "zkv3d/export.h"

extern "C" ZKV3D_EXPORT bool ZKV3DAPPEntryPoint(zkv3d::EntryRequest* request) {
    return xui::HandleEntryRequest(request);
}

namespace {

// The module's application object: made when the module loads, it records the module as the
// plug-in's resource module.
class CZKV3DAppXUIApp {
public:
    CZKV3DAppXUIApp() {
        Dl_info info{};
        if (dladdr(reinterpret_cast<const void*>(&ZKV3DAPPEntryPoint), &info) != 0) {
            xui::platform::SetPluginResourceModule(info.dli_fbase);
        }
    }
};

const CZKV3DAppXUIApp theApp;

}  // namespace
