#pragma once
#include <string>

#include "zkv3d/export.h"

// Scene-manager functions of the host (module ZKV3DOgreAppTools). They forward to the
// implementation the host installs; without one they do nothing and answer false.
namespace ZKV3D::APP {

// Opens the scene manager for layer-state changes.
ZKV3D_EXPORT bool OpenSceneManager();
// Closes what OpenSceneManager opened.
ZKV3D_EXPORT void CloseSceneManager();
// True when the scene uses the grid index (then layer states are set through SetObjLayerState).
ZKV3D_EXPORT bool IsZK3DViewGridIndex();
// Sets a layer's state in the grid index.
ZKV3D_EXPORT void SetObjLayerState(const std::string& layer, bool visible);

// What a host implements to serve the functions above.
class IAppTools {
public:
    virtual ~IAppTools() = default;
    // Serves ZKV3D::APP::OpenSceneManager: true when the scene manager is open.
    virtual bool OpenSceneManager() = 0;
    // Serves ZKV3D::APP::CloseSceneManager.
    virtual void CloseSceneManager() = 0;
    // Serves ZKV3D::APP::IsZK3DViewGridIndex.
    virtual bool IsZK3DViewGridIndex() = 0;
    // Serves ZKV3D::APP::SetObjLayerState: shows or hides the layer's objects.
    virtual void SetObjLayerState(const std::string& layer, bool visible) = 0;
};

// Installs the host's implementation (null removes it).
ZKV3D_EXPORT void InstallAppTools(IAppTools* tools);

}  // namespace ZKV3D::APP
