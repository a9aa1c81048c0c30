/*
 * Answers name lookups on a loaded scene. Each search walks its list from the front and returns a
 * pointer to the first exact match, or null. The pointers reach into the scene's own vectors, so
 * they go stale once those vectors grow or the scene is replaced.
 */
#include "viewer/scene/Scene.h"

namespace viewer {
namespace {
// True when `name` equals `prefix` or starts with `prefix` followed by ".".
bool IsDottedPrefix(const std::string& prefix, const std::string& name) {
    if (name.size() < prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    // The length test above makes this index valid. Asking for a dot here keeps half a segment
    // from matching: "a.pi" is no leading part of "a.pipe", but "a" is.
    return name.size() == prefix.size() || name[prefix.size()] == '.';
}
}  // namespace

const SceneLayer* Scene::FindLayer(const std::string& fullName) const {
    for (const SceneLayer& l : layers)
        if (l.name == fullName)
            return &l;
    return nullptr;
}

const SceneObject* Scene::FindObject(const std::string& fullName) const {
    for (const SceneLayer& l : layers)
        for (const SceneObject& o : l.objects)
            if (o.fullName == fullName)
                return &o;
    return nullptr;
}

const Viewpoint* Scene::FindViewpoint(const std::string& name) const {
    for (const Viewpoint& v : viewpoints)
        if (v.name == name)
            return &v;
    return nullptr;
}

const FlyPath* Scene::FindPath(const std::string& name) const {
    for (const FlyPath& p : paths)
        if (p.name == name)
            return &p;
    return nullptr;
}

bool Scene::NamesSomething(const std::string& fullName) const {
    if (fullName.empty())
        return false;
    if (FindObject(fullName) != nullptr)
        return true;
    for (const SceneLayer& l : layers)
        if (IsDottedPrefix(fullName, l.name))
            return true;
    return false;
}

}  // namespace viewer
