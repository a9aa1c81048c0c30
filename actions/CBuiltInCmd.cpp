/*
 * Implements the shared half of a built-in type: Execute matches the key and passes the parameter
 * to the derived Run, whose result it returns.
 */
#include "actions/CBuiltInCmd.h"

#include "actions/ActionHooks.h"
#include "menudata/ActionPair.h"
#include "platform/ResourceSwitch.h"
#include "platform/Text.h"

std::string CBuiltInCmd::GetFixedParameter() {
    return parameter_ == Parameter::kFixed ? xui::kNoParameter : std::string();
}

bool CBuiltInCmd::EditParameters(zkv3d::WindowHandle owner, std::string* parameter) {
    if (parameter_ != Parameter::kEntered || parameter == nullptr)
        return false;
    CResourceSwitch resources;
    return xui::ShowActionParameterDialog(owner, displayName_, parameter);
}

bool CBuiltInCmd::Execute(const std::string& commandText) {
    const size_t comma = commandText.find(',');
    // Without a comma the length is npos, so the whole text becomes the key.
    const std::string key = commandText.substr(0, comma);
    if (!xui::platform::EqualsNoCase(key, key_))
        return false;
    if (comma == std::string::npos || !ReadsParameter())
        return Run(std::string());
    // "XUI_PathView,a,b" reaches Run as "a,b".
    return Run(commandText.substr(comma + 1));
}
