#pragma once
#include <string>

#include "actions/IScreenCustomCmdCfg.h"

// The action type "打开关联属性" (command texts "XUI_OpenProperty,...").
class CCmd_OpenProperty : public IScreenCustomCmdCfg {
public:
    static constexpr const char* kKey = "XUI_OpenProperty";
    static constexpr const char* kDisplayName = "打开关联属性";

    std::string GetTypeKey() override { return kKey; }
    std::string GetDisplayName() override { return kDisplayName; }
    bool NeedsParameters() override { return true; }
    bool EditParameters(zkv3d::WindowHandle owner, std::string* parameter) override;
    bool Execute(const std::string& commandText) override;

    // Asks the host to open the associated property of the model `parameter` (a full path name).
    bool Run(const std::string& parameter);
};
