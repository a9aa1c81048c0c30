#pragma once
#include <string>

#include "actions/IScreenCustomCmdCfg.h"

// Steps every built-in action type shares.
namespace xui {

// The parameter of the built-in types that take none.
inline constexpr const char* kNoParameter = "无需参数";

// A command text split at its first ",": the key before it and the parameter after it (no ",":
// the whole text is the key and the parameter is empty).
struct CommandParts {
    std::string key;
    std::string parameter;
};
CommandParts SplitCommandText(const std::string& commandText);

// True when the command text's key is `typeKey` ignoring case; then `parameter` gets the rest.
bool MatchCommandKey(const std::string& typeKey, const std::string& commandText,
                     std::string* parameter);

// The parameter dialog of a built-in type, shown with the plug-in's resources selected; true
// (and `parameter` changed) only when it was closed with OK.
bool EditBuiltInParameters(const std::string& displayName, zkv3d::WindowHandle owner,
                           std::string* parameter);

}  // namespace xui
