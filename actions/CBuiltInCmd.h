#pragma once
#include <string>

#include "actions/IScreenCustomCmdCfg.h"

// What every built-in action type shares: its key and display name, how its parameter is given
// (entered by the user in the parameter dialog, or the fixed "无需参数") and the first step of
// Execute. A type adds only its own action (Run).
class CBuiltInCmd : public IScreenCustomCmdCfg {
public:
    enum class Parameter { kEntered, kFixed };

    CBuiltInCmd(const char* key, const char* displayName, Parameter parameter)
        : key_(key), displayName_(displayName), parameter_(parameter) {}

    std::string GetTypeKey() final { return key_; }
    std::string GetDisplayName() final { return displayName_; }
    // "无需参数" for the types with a fixed parameter, empty for the others.
    std::string GetFixedParameter() final;
    bool NeedsParameters() final { return parameter_ == Parameter::kEntered; }
    // Types with an entered parameter: the parameter dialog, shown with the plug-in's resources
    // selected; true (and `parameter` changed) only when it was closed with OK. Types with a fixed
    // parameter: false, `parameter` unchanged.
    bool EditParameters(zkv3d::WindowHandle owner, std::string* parameter) final;
    // The command text is split at its first ","; when the key before it equals this type's key
    // ignoring case, Run gets the rest (no ",": an empty parameter) and its result is the result.
    // Any other key: false (not taken), nothing runs.
    bool Execute(const std::string& commandText) final;

    // The type's action with a parameter; false when it is not taken. The parameter is the
    // type's own, so a type that keeps or sends it moves it instead of copying megabytes.
    virtual bool Run(std::string parameter) = 0;

protected:
    // False for a type whose Run does not read its parameter: Execute then hands it an empty
    // one rather than a copy of the rest of the text, which may be megabytes long.
    virtual bool ReadsParameter() const { return true; }

private:
    const char* key_;
    const char* displayName_;
    Parameter parameter_;
};
