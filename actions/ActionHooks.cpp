#include "actions/ActionHooks.h"

namespace xui {
namespace {
// The installed functions; plain pointers set by the subsystems that own the windows.
struct InstalledHooks {
    EditorOwnerFunction editorOwner = nullptr;
    ParameterDialogFunction parameterDialog = nullptr;
    MenuReturnFunction menuReturn = nullptr;
};
InstalledHooks& Hooks() {
    static InstalledHooks hooks;
    return hooks;
}
}  // namespace

void SetEditorOwnerFunction(EditorOwnerFunction function) {
    Hooks().editorOwner = function;
}

zkv3d::WindowHandle ActionEditorOwner() {
    return Hooks().editorOwner != nullptr ? Hooks().editorOwner() : nullptr;
}

void SetActionParameterDialog(ParameterDialogFunction function) {
    Hooks().parameterDialog = function;
}

bool ShowActionParameterDialog(zkv3d::WindowHandle owner, const std::string& displayName,
                               std::string* text) {
    if (Hooks().parameterDialog == nullptr || text == nullptr)
        return false;
    // The dialog works on a copy, so a refused dialog can never leave a half-edited text behind.
    std::string edited = *text;
    if (!Hooks().parameterDialog(owner, displayName, &edited))
        return false;
    *text = std::move(edited);
    return true;
}

void SetMenuReturnHandler(MenuReturnFunction function) {
    Hooks().menuReturn = function;
}

void ReturnMenuToParent() {
    if (Hooks().menuReturn != nullptr)
        Hooks().menuReturn();
}

}  // namespace xui
