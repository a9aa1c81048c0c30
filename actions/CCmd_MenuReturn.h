#pragma once
#include <string>

#include "actions/IScreenCustomCmdCfg.h"

// The action type "返回上级菜单" (command texts "XUI_MenuReturn,无需参数"); it takes no parameter.
class CCmd_MenuReturn : public IScreenCustomCmdCfg {
public:
    static constexpr const char* kKey = "XUI_MenuReturn";
    static constexpr const char* kDisplayName = "返回上级菜单";

    std::string GetTypeKey() override { return kKey; }
    std::string GetDisplayName() override { return kDisplayName; }
    std::string GetFixedParameter() override;
    bool Execute(const std::string& commandText) override;

    // Takes the on-screen menu back one level (nothing changes on the top level), then completes.
    bool Run(const std::string& parameter);
};
