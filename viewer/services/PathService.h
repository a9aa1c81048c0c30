/*
 * Answers a plug-in's call for fly-through paths by copying their names out of the scene it points
 * at, so a replaced scene shows in the next answer.
 */
#pragma once
#include "viewer/scene/Scene.h"
#include "zkv3d/paths.h"

namespace viewer {

// The fly-through paths of the open scene.
class PathService : public zkv3d::IFlyThroughPathService {
public:
    explicit PathService(const Scene* scene) : scene_(scene) {}
    bool GetPaths(std::vector<zkv3d::FlyThroughPathRecord>* out) override {
        if (out == nullptr)
            return false;
        out->clear();
        for (const FlyPath& p : scene_->paths)
            out->push_back({p.name});
        return true;
    }

private:
    const Scene* scene_;
};

}  // namespace viewer
