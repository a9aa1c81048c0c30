#pragma once
#include <string>
#include <vector>

namespace zkv3d {

// The payload of code::kSceneNames, which a plug-in sends to learn the names its actions can
// refer to in the scene that is open: the names of its viewpoints (those code::kFlyToViewpoint
// flies to) and of its layers (those IObjectVisibilityService::SetObjectHidden shows and hides),
// each in the scene's order. A host that answers fills both lists and sets `answered`; a host
// that does not know the code leaves `answered` false, and the plug-in then knows no names at
// all (an answered empty list means the scene has none).
struct SceneNamesQuery {
    bool answered = false;
    std::vector<std::string> viewpoints;
    std::vector<std::string> layers;
};

}  // namespace zkv3d
