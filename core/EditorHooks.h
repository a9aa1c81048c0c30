#pragma once

// What the host events, the commands and the teardown ask of the menu editor. The editor
// registers its table at initialisation; until then (and for every entry it leaves null) each
// call does nothing, so nothing below the editor needs to know it.
namespace xui {

struct EditorHooks {  // every entry may be null
    // Shows the editor window, making it when absent; `clearFlag` clears its unsaved-preview flag.
    // Where platform::QtWidgetsAvailable() is false (a host that runs only a QGuiApplication, in
    // which a QWidget would abort the process) it makes no window and returns.
    void (*showEditor)(bool clearFlag) = nullptr;
    // Saves the menu the editor shows as the start-up menu; makes no editor.
    void (*saveEditorMenu)() = nullptr;
    // The scene has started: an existing editor refreshes what depends on the scene.
    void (*editorSceneStarted)() = nullptr;
    // The library's menus were read from the project: an existing editor shows them.
    void (*editorMenusLoaded)() = nullptr;
    // The host ends the scene: an existing editor with unsaved changes asks whether to save them.
    void (*editorSceneEnding)() = nullptr;
    // Teardown: destroys an existing editor, asking only about changes not yet written.
    void (*destroyEditor)() = nullptr;
};

// Replaces the whole table (entries left null do nothing from then on).
void RegisterEditorHooks(const EditorHooks& hooks);

// Each calls its entry of the table when it is set.
void ShowEditor(bool clearFlag);
void SaveEditorMenu();
void EditorSceneStarted();
void EditorMenusLoaded();
void EditorSceneEnding();
void DestroyEditor();

}  // namespace xui
