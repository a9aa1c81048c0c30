#pragma once
#include <string>

#include "actions/IScreenCustomCmdCfg.h"

// The action type "标注开关" (command texts "XUI_LabelSwitch,...").
class CCmd_LabelSwitch : public IScreenCustomCmdCfg {
public:
    static constexpr const char* kKey = "XUI_LabelSwitch";
    static constexpr const char* kDisplayName = "标注开关";

    std::string GetTypeKey() override { return kKey; }
    std::string GetDisplayName() override { return kDisplayName; }
    bool NeedsParameters() override { return true; }
    bool EditParameters(zkv3d::WindowHandle owner, std::string* parameter) override;
    bool Execute(const std::string& commandText) override;

    // Flips the sweep labels ("扫略标注") or the other labels ("其他标注") in the host's settings
    // and tells the host; always true.
    bool Run(const std::string& parameter);
};
