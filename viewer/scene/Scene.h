#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "viewer/scene/Geometry.h"

namespace viewer {

// What an object of the scene is drawn as.
enum class ObjectKind {
    kBox,   // a building: a box standing on `points[0]` with `size` (x, y, height)
    kRoad,  // a road surface along `points` with `width`, at ground level
    kPipe,  // a pipe along `points` (z below 0 is underground) with `radius`
    kArea,  // a flat polygon on the ground (lawn, square) through `points`
};

// One object; its full name is its layer's name, ".", and its own name.
struct SceneObject {
    std::string name;
    std::string fullName;
    ObjectKind kind = ObjectKind::kBox;
    std::vector<Vec3> points;
    Vec3 size;
    double width = 6.0;
    double radius = 0.5;
    uint32_t color = 0xFF909090;  // 0xAARRGGBB
    std::string label;            // drawn over the object; roads carry sweep labels
    std::vector<std::pair<std::string, std::string>> properties;  // in file order
};

// A layer: a named group of objects, switched as a whole ("场景.道路").
struct SceneLayer {
    std::string name;
    std::vector<SceneObject> objects;
};

// A named camera position the view flies to.
struct Viewpoint {
    std::string name;
    Vec3 eye;
    Vec3 target;
};

// One key of a fly-through path.
struct PathKey {
    Vec3 eye;
    Vec3 target;
};

// A fly-through path: the camera passes its keys evenly over `seconds`.
struct FlyPath {
    std::string name;
    double seconds = 8.0;
    std::vector<PathKey> keys;
};

// A pipe class and the layers that belong to it.
struct PipeClass {
    std::string name;
    std::vector<std::string> layers;
};

// The whole scene as read from a scene file.
struct Scene {
    std::string name;
    double groundWidth = 400.0;  // metres along x, centred on the origin
    double groundDepth = 300.0;  // metres along y
    uint32_t groundColor = 0xFF7C9A5C;
    bool gridIndex = false;    // layer states go through ZKV3D::APP::SetObjLayerState too
    double holeRadius = 30.0;  // radius of the hole "CreateHole" cuts
    std::vector<SceneLayer> layers;
    std::vector<Viewpoint> viewpoints;
    std::vector<FlyPath> paths;
    std::vector<PipeClass> pipeClasses;

    const SceneLayer* FindLayer(const std::string& fullName) const;
    // The object of that full name, or null.
    const SceneObject* FindObject(const std::string& fullName) const;
    const Viewpoint* FindViewpoint(const std::string& name) const;
    const FlyPath* FindPath(const std::string& name) const;
    // True when the name is a layer, an object, or a leading part of layer names ("场景.管线").
    bool NamesSomething(const std::string& fullName) const;
};

}  // namespace viewer
