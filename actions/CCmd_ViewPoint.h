#pragma once
#include <string>

#include "actions/IScreenCustomCmdCfg.h"

// The action type "移动到视点" (command texts "XUI_ViewPoint,...").
class CCmd_ViewPoint : public IScreenCustomCmdCfg {
public:
    static constexpr const char* kKey = "XUI_ViewPoint";
    static constexpr const char* kDisplayName = "移动到视点";

    std::string GetTypeKey() override { return kKey; }
    std::string GetDisplayName() override { return kDisplayName; }
    bool NeedsParameters() override { return true; }
    bool EditParameters(zkv3d::WindowHandle owner, std::string* parameter) override;
    bool Execute(const std::string& commandText) override;

    // Asks the host to move the view to the viewpoint named `parameter`; sends no completion, so a
    // run waits after it.
    bool Run(const std::string& parameter);
};
