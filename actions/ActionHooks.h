#pragma once
#include <string>

#include "zkv3d/view.h"

// The points where the actions reach windows that other subsystems own: the editor window (the
// owner of parameter dialogs), the action parameter dialog and the on-screen menu. The owning
// subsystems register their entries at initialisation; each call does its safe nothing while
// its entry is null.
namespace xui {

struct ActionHooks {  // every entry may be null
    // Answers the window that owns parameter dialogs (the editor window, made when absent).
    zkv3d::WindowHandle (*editorOwner)() = nullptr;
    // Shows the action parameter dialog modally for a type's display name, starting from
    // `text`; true when closed with OK, with `text` set to the dialog's text.
    bool (*parameterDialog)(zkv3d::WindowHandle owner, const std::string& displayName,
                            std::string* text) = nullptr;
    // Makes the on-screen menu (made when absent) go back one level.
    void (*menuReturn)() = nullptr;
};

// Sets the entries of `hooks` that are not null and keeps every other entry, so subsystems
// register their own entries without wiping each other's (the editor registers the owner and
// the dialog, the on-screen menu the return).
void RegisterActionHooks(const ActionHooks& hooks);
// Clears each entry that still holds the function `hooks` gives for it; an entry another
// subsystem registered since stays.
void WithdrawActionHooks(const ActionHooks& hooks);
// The entries registered now.
ActionHooks RegisteredActionHooks();

// The owner window for parameter dialogs; null until the editor registers its entry.
zkv3d::WindowHandle ActionEditorOwner();
// Shows the parameter dialog; false (text unchanged) until one is registered or when refused.
bool ShowActionParameterDialog(zkv3d::WindowHandle owner, const std::string& displayName,
                               std::string* text);
// Makes the on-screen menu go back to the parent level, when its entry is registered.
void ReturnMenuToParent();

}  // namespace xui
