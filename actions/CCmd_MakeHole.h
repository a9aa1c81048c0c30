#pragma once
#include <string>

#include "actions/IScreenCustomCmdCfg.h"

// The action type "挖洞" (command texts "XUI_MakeHole,无需参数"); it takes no parameter.
class CCmd_MakeHole : public IScreenCustomCmdCfg {
public:
    static constexpr const char* kKey = "XUI_MakeHole";
    static constexpr const char* kDisplayName = "挖洞";

    std::string GetTypeKey() override { return kKey; }
    std::string GetDisplayName() override { return kDisplayName; }
    std::string GetFixedParameter() override;
    bool Execute(const std::string& commandText) override;

    // Sends the command text "CreateHole" for the plug-in that cuts holes, then completes (an
    // empty parameter sends no completion).
    bool Run(const std::string& parameter);
};
