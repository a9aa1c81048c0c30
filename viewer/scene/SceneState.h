#pragma once
#include <set>
#include <string>

#include "viewer/scene/Geometry.h"
#include "viewer/scene/Scene.h"

namespace viewer {

// What the host's services changed about the scene since it was opened: hidden objects and
// layers, grid-index layer states, label switches and the hole in the ground.
class SceneState {
public:
    // Forgets every change (a new scene was opened).
    void Reset();

    // Hides or shows a name; an object is drawn only when neither it nor any dotted leading part
    // of its full name (its layer, "场景") is hidden.
    void SetHidden(const std::string& fullName, bool hidden);
    bool IsHidden(const std::string& fullName) const { return hidden_.count(fullName) != 0; }
    // True when the object is to be drawn.
    bool IsShown(const SceneObject& object) const;

    // The layer's state in the grid index (on unless switched off).
    void SetLayerState(const std::string& layer, bool on);
    bool LayerState(const std::string& layer) const { return layersOff_.count(layer) == 0; }

    bool showSweepLabels = true;  // labels along roads
    bool showOtherLabels = true;  // every other label
    bool hasHole = false;
    Vec3 holeCentre;

    bool operator==(const SceneState&) const = default;

private:
    std::set<std::string> hidden_;
    std::set<std::string> layersOff_;
};

}  // namespace viewer
