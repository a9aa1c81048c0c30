#pragma once
#include <functional>

#include "viewer/scene/Scene.h"
#include "viewer/scene/SceneState.h"
#include "viewer/services/HostLog.h"
#include "zkv3d/object_visibility.h"

namespace viewer {

// Hides and shows objects and layers of the open scene by their full path names.
class VisibilityService : public zkv3d::IObjectVisibilityService {
public:
    VisibilityService(const Scene* scene, SceneState* state, HostLog* log,
                      std::function<void()> redraw)
        : scene_(scene), state_(state), log_(log), redraw_(std::move(redraw)) {}

    // Logs "hidden <name> <0|1>", or with " unknown" and false when the name names nothing.
    bool SetObjectHidden(const std::string& name, bool hidden, bool redraw) override;

private:
    const Scene* scene_;
    SceneState* state_;
    HostLog* log_;
    std::function<void()> redraw_;
};

}  // namespace viewer
