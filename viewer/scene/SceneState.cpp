/*
 * Keeps two sets of names, hidden names and switched-off layers, and answers from both whether an
 * object is drawn. IsShown reads the sets on every call, so a change takes effect at the next
 * query.
 */
#include "viewer/scene/SceneState.h"

namespace viewer {

void SceneState::Reset() {
    *this = SceneState();
}

void SceneState::SetHidden(const std::string& fullName, bool hidden) {
    if (hidden)
        hidden_.insert(fullName);
    else
        hidden_.erase(fullName);
}

bool SceneState::IsShown(const SceneObject& object) const {
    const std::string& name = object.fullName;
    if (hidden_.count(name) != 0)
        return false;
    // Every leading part up to a "." may be a hidden layer or layer group.
    for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1)) {
        // For "a.b.c" the prefixes are "a" and "a.b"; layersOff_ is matched against these only.
        std::string prefix = name.substr(0, dot);
        if (hidden_.count(prefix) != 0 || layersOff_.count(prefix) != 0)
            return false;
    }
    return true;
}

void SceneState::SetLayerState(const std::string& layer, bool on) {
    if (on)
        layersOff_.erase(layer);
    else
        layersOff_.insert(layer);
}

}  // namespace viewer
