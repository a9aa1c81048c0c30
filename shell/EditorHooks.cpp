#include "shell/EditorHooks.h"

namespace xui {

// The hooks do nothing until the editor window exists.
void ShowEditor(bool clearFlag) {}
void SaveEditorMenu() {}
void EditorSceneStarted() {}
void EditorMenusLoaded() {}

}  // namespace xui
