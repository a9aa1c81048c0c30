/*
 * Routes each call to the editor through one file-wide table; every forwarder tests its own entry
 * first, so a partly filled table works.
 */
#include "core/EditorHooks.h"

namespace xui {
namespace {

// Plain function pointers: constant-initialised, nothing to destroy at exit.
constinit EditorHooks registered;

}  // namespace

void RegisterEditorHooks(const EditorHooks& hooks) {
    // Copied by value, so the caller's struct may be a temporary.
    registered = hooks;
}

void ShowEditor(bool clearFlag) {
    if (registered.showEditor != nullptr)
        registered.showEditor(clearFlag);
}

void SaveEditorMenu() {
    if (registered.saveEditorMenu != nullptr)
        registered.saveEditorMenu();
}

void EditorSceneStarted() {
    if (registered.editorSceneStarted != nullptr)
        registered.editorSceneStarted();
}

void EditorMenusLoaded() {
    if (registered.editorMenusLoaded != nullptr)
        registered.editorMenusLoaded();
}

void EditorSceneEnding() {
    if (registered.editorSceneEnding != nullptr)
        registered.editorSceneEnding();
}

void DestroyEditor() {
    // The table itself is not cleared here, so a later call still reaches the functions
    // registered.
    if (registered.destroyEditor != nullptr)
        registered.destroyEditor();
}

}  // namespace xui
