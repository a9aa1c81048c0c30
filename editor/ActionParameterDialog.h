#pragma once
#include <string>
#include <vector>

#include "zkv3d/scene_names.h"
#include "zkv3d/view.h"

namespace xui {

// The action parameter dialog of a type's display name run modally (through the desktop) over
// `owner`, starting from `text` (the dialog counts as opened with a parameter when it is not
// empty) and offering `pathNames` for the fly-through type. True when it was closed with OK, with
// `text` set to the confirmed parameter; false, `text` unchanged, otherwise. `sceneNames`, when
// answered, are offered for the viewpoint and layer types. The editor registers it, with its host
// paths' names and the scene's names, as the actions' parameter dialog.
bool RunActionParameterDialog(zkv3d::WindowHandle owner, const std::string& displayName,
                              std::string* text, const std::vector<std::string>& pathNames,
                              const zkv3d::SceneNamesQuery& sceneNames = {});

}  // namespace xui
