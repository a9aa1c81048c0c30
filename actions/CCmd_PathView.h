#pragma once
#include <string>

#include "actions/IScreenCustomCmdCfg.h"

// The action type "路径漫游" (command texts "XUI_PathView,...").
class CCmd_PathView : public IScreenCustomCmdCfg {
public:
    static constexpr const char* kKey = "XUI_PathView";
    static constexpr const char* kDisplayName = "路径漫游";

    std::string GetTypeKey() override { return kKey; }
    std::string GetDisplayName() override { return kDisplayName; }
    bool NeedsParameters() override { return true; }
    bool EditParameters(zkv3d::WindowHandle owner, std::string* parameter) override;
    bool Execute(const std::string& commandText) override;

    // Asks the host to roam along the path named by the first piece of `parameter`, then completes
    // at once.
    bool Run(const std::string& parameter);
};
