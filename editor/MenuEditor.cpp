#include "editor/MenuEditor.h"

#include <vector>

#include "actions/ActionHooks.h"
#include "core/EditorHooks.h"
#include "core/HostServices.h"
#include "editor/ActionParameterDialog.h"
#include "editor/ActionParameterTypes.h"
#include "editor/CDlgMenuEditor.h"
#include "menudata/CMenuDataListCtrl.h"
#include "platform/ResourceSwitch.h"

namespace xui::editor {

void RegisterMenuEditor() {
    EditorHooks hooks;
    hooks.showEditor = &ShowEditor;
    hooks.saveEditorMenu = &SaveEditorMenu;
    hooks.editorSceneStarted = &EditorSceneStarted;
    hooks.editorMenusLoaded = &EditorMenusLoaded;
    hooks.editorSceneEnding = &EditorSceneEnding;
    hooks.destroyEditor = &DestroyEditor;
    RegisterEditorHooks(hooks);
    ActionHooks actionHooks;
    actionHooks.editorOwner = &EditorOwnerWindow;
    actionHooks.parameterDialog = &EditActionParameter;
    RegisterActionHooks(actionHooks);
}

void ShowEditor(bool clearFlag) {
    CResourceSwitch resources;
    CDlgMenuEditor* editor = GetMenuEditor(false, true);
    if (editor != nullptr && clearFlag)
        editor->SetUnsavedPreview(false);
    if (editor == nullptr)
        editor = GetMenuEditor();
    if (editor == nullptr)
        return;
    editor->show();
    editor->raise();
}

void SaveEditorMenu() {
    // Only a preview not yet saved is worth writing: an untouched menu (such as the "默认菜单" the
    // editor made up at its start) never replaces the start-up menu the user saved.
    CDlgMenuEditor* editor = GetMenuEditor(false, true);
    if (editor != nullptr && editor->UnsavedPreview())
        editor->SaveAsStartupMenu();
}

void EditorSceneStarted() {
    if (CDlgMenuEditor* editor = GetMenuEditor(false, true))
        editor->OpenFirstMenuIfNone();
}

void EditorMenusLoaded() {
    if (CDlgMenuEditor* editor = GetMenuEditor(false, true))
        editor->OpenMenu(GetMenuLibrary()->MenuAt(0));
}

void EditorSceneEnding() {
    if (CDlgMenuEditor* editor = GetMenuEditor(false, true))
        editor->AskToSaveAtEnd();
}

void DestroyEditor() {
    CDlgMenuEditor* editor = GetMenuEditor(false, true);
    if (editor == nullptr)
        return;
    // Shutdown asks nothing about a preview alone: the flag goes first. Changes not yet written
    // are asked about (是 writes them), unless the host's window or the scene asked already.
    editor->SetUnsavedPreview(false);
    editor->AskToSaveAtEnd();
    GetMenuEditor(true);
}

zkv3d::WindowHandle EditorOwnerWindow() {
    CDlgMenuEditor* editor = GetMenuEditor();
    return editor != nullptr ? editor->Handle() : nullptr;
}

bool EditActionParameter(zkv3d::WindowHandle owner, const std::string& displayName,
                         std::string* text) {
    std::vector<std::string> pathNames;
    if (const CDlgMenuEditor* editor = GetMenuEditor(false, true)) {
        for (const zkv3d::FlyThroughPathRecord& path : editor->HostPaths())
            pathNames.push_back(path.name);
    }
    // The scene's names are asked for each time: a project load changes them.
    zkv3d::SceneNamesQuery sceneNames;
    const std::vector<ActionParameterType> types = BuiltInParameterTypes();
    const ActionParameterType* type = FindParameterType(types, displayName);
    if (type != nullptr && type->names != SceneNameKind::kNone)
        sceneNames = SceneNames();
    CResourceSwitch resources;
    return RunActionParameterDialog(owner, displayName, text, pathNames, sceneNames);
}

}  // namespace xui::editor
