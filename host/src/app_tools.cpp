/*
 * Forwards free functions to one process-wide tools object. Until InstallAppTools has set it, the
 * queries return false and the other calls do nothing.
 */
#include "zkv3d/app_tools.h"

namespace ZKV3D::APP {
namespace {
IAppTools*& Installed() {
    static IAppTools* tools = nullptr;
    return tools;
}
}  // namespace

// Keeps the bare pointer without owning it; null brings the defaults back.
void InstallAppTools(IAppTools* tools) {
    Installed() = tools;
}

bool OpenSceneManager() {
    return Installed() != nullptr && Installed()->OpenSceneManager();
}

void CloseSceneManager() {
    if (Installed() != nullptr)
        Installed()->CloseSceneManager();
}

bool IsZK3DViewGridIndex() {
    return Installed() != nullptr && Installed()->IsZK3DViewGridIndex();
}

void SetObjLayerState(const std::string& layer, bool visible) {
    if (Installed() != nullptr)
        Installed()->SetObjLayerState(layer, visible);
}

}  // namespace ZKV3D::APP
