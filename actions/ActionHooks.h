#pragma once
#include <string>

#include "zkv3d/view.h"

// The points where the actions reach windows that other subsystems own: the editor window (the
// owner of parameter dialogs), the action parameter dialog and the on-screen menu. Each does
// its safe nothing until its subsystem installs a function.
namespace xui {

// Answers the window that owns parameter dialogs (the editor window, made when absent).
using EditorOwnerFunction = zkv3d::WindowHandle (*)();
// Shows the action parameter dialog modally for a type's display name, starting from `text`;
// true when closed with OK, with `text` set to the dialog's text.
using ParameterDialogFunction = bool (*)(zkv3d::WindowHandle owner, const std::string& displayName,
                                         std::string* text);
// Makes the on-screen menu (made when absent) go back one level.
using MenuReturnFunction = void (*)();

// Installs the editor-owner function (null: no owner window).
void SetEditorOwnerFunction(EditorOwnerFunction function);
// The owner window for parameter dialogs; null until the editor installs its function.
zkv3d::WindowHandle ActionEditorOwner();

// Installs the parameter dialog (null: no dialog, every edit is refused).
void SetActionParameterDialog(ParameterDialogFunction function);
// Shows the parameter dialog; false (text unchanged) until one is installed or when refused.
bool ShowActionParameterDialog(zkv3d::WindowHandle owner, const std::string& displayName,
                               std::string* text);

// Installs the on-screen menu's return (null: returning does nothing).
void SetMenuReturnHandler(MenuReturnFunction function);
// Makes the on-screen menu go back to the parent level, when one is installed.
void ReturnMenuToParent();

}  // namespace xui
