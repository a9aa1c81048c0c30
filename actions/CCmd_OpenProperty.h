#pragma once
#include <string>

#include "actions/CBuiltInCmd.h"

// The action type "打开关联属性" (command texts "XUI_OpenProperty,...").
class CCmd_OpenProperty : public CBuiltInCmd {
public:
    CCmd_OpenProperty();

    // Asks the host to open the associated property of the model `parameter` (a full path name).
    bool Run(std::string parameter) override;
};
