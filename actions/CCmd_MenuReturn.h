#pragma once
#include <string>

#include "actions/CBuiltInCmd.h"

// The action type "返回上级菜单" (command texts "XUI_MenuReturn,无需参数"); it takes no parameter.
class CCmd_MenuReturn : public CBuiltInCmd {
public:
    CCmd_MenuReturn();

    // Takes the on-screen menu back one level (nothing changes on the top level), then completes.
    bool Run(std::string parameter) override;
};
