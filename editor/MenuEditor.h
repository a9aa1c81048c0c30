#pragma once
#include <string>

#include "zkv3d/view.h"

// The menu editor as the rest of the plug-in sees it: no Qt here. The shell registers it at
// initialisation; the host's events and commands then reach it through the registered hooks.
namespace xui::editor {

// Hands the editor to the shell's editor hooks and to the action registry (the owner of
// parameter dialogs).
void RegisterMenuEditor();

// Shows the editor window, making it when absent; `clearFlag` first clears the unsaved-preview
// flag of an editor that exists. Nothing in a host without Qt Widgets.
void ShowEditor(bool clearFlag);
// Saves the editor's menu as the start-up menu, when the editor exists and holds a preview not
// yet saved; silent.
void SaveEditorMenu();
// The scene started: an existing editor opens the library's first menu when it has none.
void EditorSceneStarted();
// The library was filled from the project: an existing editor opens its first menu.
void EditorMenusLoaded();
// The host ends the scene: the editor asks whether to save changes not yet written (是, 否).
void EditorSceneEnding();
// Destroys the editor (plug-in shutdown), asking only about changes not yet written.
void DestroyEditor();
// The window that owns parameter dialogs: the editor's (made when absent), null without one.
zkv3d::WindowHandle EditorOwnerWindow();
// The action parameter dialog over `owner`, offering the editor's fly-through paths.
bool EditActionParameter(zkv3d::WindowHandle owner, const std::string& displayName,
                         std::string* text);

}  // namespace xui::editor
