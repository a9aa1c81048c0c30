/*
 * Answers the ZKV3D::APP calls from the scene and writes layer switches into the shared
 * SceneState. It owns none of the objects behind its pointers, so they must outlive it.
 */
#pragma once
#include <functional>

#include "viewer/scene/Scene.h"
#include "viewer/scene/SceneState.h"
#include "viewer/services/HostLog.h"
#include "zkv3d/app_tools.h"

namespace viewer {

// The scene-manager functions behind ZKV3D::APP: the grid index is the scene's "gridIndex".
class AppTools : public ZKV3D::APP::IAppTools {
public:
    AppTools(const Scene* scene, SceneState* state, HostLog* log, std::function<void()> redraw)
        : scene_(scene), state_(state), log_(log), redraw_(std::move(redraw)) {}

    bool OpenSceneManager() override { return true; }
    void CloseSceneManager() override {}
    bool IsZK3DViewGridIndex() override { return scene_->gridIndex; }
    // Logs "layerstate <name> <0|1>".
    void SetObjLayerState(const std::string& layer, bool visible) override {
        // The line is logged first, and the state changes before the redraw, so that drawing sees
        // the new layer state. The redraw callback may be empty.
        log_->Write("layerstate " + layer + (visible ? " 1" : " 0"));
        state_->SetLayerState(layer, visible);
        if (redraw_)
            redraw_();
    }

private:
    const Scene* scene_;
    SceneState* state_;
    HostLog* log_;
    std::function<void()> redraw_;
};

}  // namespace viewer
