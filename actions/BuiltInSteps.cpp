/*
 * Splits and matches command texts and opens the parameter dialog, without needing a type object.
 */
#include "actions/BuiltInSteps.h"

#include "actions/ActionHooks.h"
#include "platform/ResourceSwitch.h"
#include "platform/Text.h"

namespace xui {

CommandParts SplitCommandText(const std::string& commandText) {
    const size_t comma = commandText.find(',');
    if (comma == std::string::npos)
        return {commandText, {}};
    // Only the first comma counts: "XUI_PathView,a,b" gives the key "XUI_PathView" and the
    // parameter "a,b". A text ending at that comma gives an empty parameter.
    return {commandText.substr(0, comma), commandText.substr(comma + 1)};
}

bool MatchCommandKey(const std::string& typeKey, const std::string& commandText,
                     std::string* parameter) {
    CommandParts parts = SplitCommandText(commandText);
    // A different key leaves the caller's parameter as it was.
    if (!platform::EqualsNoCase(parts.key, typeKey))
        return false;
    *parameter = std::move(parts.parameter);
    return true;
}

bool EditBuiltInParameters(const std::string& displayName, zkv3d::WindowHandle owner,
                           std::string* parameter) {
    if (parameter == nullptr)
        return false;
    // Must stay alive across the dialog call, hence a named local.
    CResourceSwitch resources;
    return ShowActionParameterDialog(owner, displayName, parameter);
}

}  // namespace xui
