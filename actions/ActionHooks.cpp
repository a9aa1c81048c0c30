/*
 * Keeps one module-wide set of function pointers through which actions reach windows they do not
 * own. Registering merges entries into the set and withdrawing clears matching ones. Each
 * forwarding call tests its entry first, so an action can run before a window has registered or
 * after it has withdrawn.
 */
#include "actions/ActionHooks.h"

namespace xui {
namespace {

// Plain function pointers: constant-initialised, nothing to destroy at exit.
constinit ActionHooks registered;

template <class Function>
void Merge(Function* entry, Function function) {
    if (function != nullptr)
        *entry = function;
}

template <class Function>
void Withdraw(Function* entry, Function function) {
    // Compared by function: if A registers and B then replaces it, withdrawing A finds B here and
    // leaves it in place.
    if (function != nullptr && *entry == function)
        *entry = nullptr;
}

}  // namespace

void RegisterActionHooks(const ActionHooks& hooks) {
    Merge(&registered.editorOwner, hooks.editorOwner);
    Merge(&registered.parameterDialog, hooks.parameterDialog);
    Merge(&registered.menuReturn, hooks.menuReturn);
}

void WithdrawActionHooks(const ActionHooks& hooks) {
    Withdraw(&registered.editorOwner, hooks.editorOwner);
    Withdraw(&registered.parameterDialog, hooks.parameterDialog);
    Withdraw(&registered.menuReturn, hooks.menuReturn);
}

ActionHooks RegisteredActionHooks() {
    // Returned by value, so changing the result does not alter the registered set.
    return registered;
}

zkv3d::WindowHandle ActionEditorOwner() {
    return registered.editorOwner != nullptr ? registered.editorOwner() : nullptr;
}

bool ShowActionParameterDialog(zkv3d::WindowHandle owner, const std::string& displayName,
                               std::string* text) {
    if (registered.parameterDialog == nullptr || text == nullptr)
        return false;
    // The dialog works on a copy, so a refused dialog can never leave a half-edited text behind.
    std::string edited = *text;
    // The early return drops the copy, whatever the dialog wrote into it.
    if (!registered.parameterDialog(owner, displayName, &edited))
        return false;
    *text = std::move(edited);
    return true;
}

void ReturnMenuToParent() {
    if (registered.menuReturn != nullptr)
        registered.menuReturn();
}

}  // namespace xui
