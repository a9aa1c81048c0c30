#pragma once

// What the host events and commands ask of the menu editor.
namespace xui {

// Shows the editor window (making it when absent); `clearFlag` clears its unsaved-preview flag.
void ShowEditor(bool clearFlag);
// Saves the menu the editor shows.
void SaveEditorMenu();
// The scene has started: the editor refreshes what depends on the scene.
void EditorSceneStarted();
// The library's menus were read from the project: the editor shows them.
void EditorMenusLoaded();

}  // namespace xui
