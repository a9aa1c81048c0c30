#pragma once
#include <string>

#include "zkv3d/view.h"

// An action type: the plug-in's built-in types and the types other plug-ins contribute through
// the type query implement it. Texts are UTF-8.
class IScreenCustomCmdCfg {
public:
    virtual ~IScreenCustomCmdCfg() = default;
    // The key that command texts of this type begin with, e.g. "XUI_ViewPoint".
    virtual std::string GetTypeKey() = 0;
    // The name users see and action pairs store, e.g. "移动到视点".
    virtual std::string GetDisplayName() = 0;
    // The parameter of a type that takes none.
    virtual std::string GetFixedParameter() { return {}; }
    // True when the user must enter a parameter.
    virtual bool NeedsParameters() { return false; }
    // Lets the user edit `parameter`, owned by `owner`; true when accepted.
    virtual bool EditParameters(zkv3d::WindowHandle owner, std::string* parameter) { return false; }
    // Runs a command text when it is this type's; true when taken.
    virtual bool Execute(const std::string& commandText) = 0;
};
