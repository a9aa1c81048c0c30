#pragma once
#include <string>

#include "actions/CBuiltInCmd.h"

// The action type "路径漫游" (command texts "XUI_PathView,...").
class CCmd_PathView : public CBuiltInCmd {
public:
    CCmd_PathView();

    // Asks the host to roam along the path named by the first piece of `parameter`, then completes
    // at once.
    bool Run(std::string parameter) override;
};
