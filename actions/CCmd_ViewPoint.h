#pragma once
#include <string>

#include "actions/CBuiltInCmd.h"

// The action type "移动到视点" (command texts "XUI_ViewPoint,...").
class CCmd_ViewPoint : public CBuiltInCmd {
public:
    CCmd_ViewPoint();

    // Asks the host to move the view to the viewpoint named `parameter`; sends no completion, so a
    // run waits after it.
    bool Run(std::string parameter) override;
};
