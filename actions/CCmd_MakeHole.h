#pragma once
#include <string>

#include "actions/CBuiltInCmd.h"

// The action type "挖洞" (command texts "XUI_MakeHole,无需参数"); it takes no parameter.
class CCmd_MakeHole : public CBuiltInCmd {
public:
    CCmd_MakeHole();

    // Sends the command text "CreateHole" for the plug-in that cuts holes, then completes (an
    // empty parameter sends no completion).
    bool Run(std::string parameter) override;
};
