#pragma once
#include <string>

#include "actions/IScreenCustomCmdCfg.h"

// The command-done type: takes completion texts ("XUI_AppCmdDone,<key>,<parameter>") and sends
// the next action of the run in progress. The registry does not list it; the listener asks it
// first.
class CCmd_AppCmdDone : public IScreenCustomCmdCfg {
public:
    static constexpr const char* kKey = "XUI_AppCmdDone";
    static constexpr const char* kDisplayName = "命令执行完毕";

    std::string GetTypeKey() override { return kKey; }
    std::string GetDisplayName() override { return kDisplayName; }
    std::string GetFixedParameter() override;
    bool Execute(const std::string& commandText) override;
};
