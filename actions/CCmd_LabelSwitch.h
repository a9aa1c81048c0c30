#pragma once
#include <string>

#include "actions/CBuiltInCmd.h"

// The action type "标注开关" (command texts "XUI_LabelSwitch,...").
class CCmd_LabelSwitch : public CBuiltInCmd {
public:
    CCmd_LabelSwitch();

    // Flips the sweep labels ("扫略标注") or the other labels ("其他标注") in the host's settings
    // and tells the host; always true.
    bool Run(const std::string& parameter) override;
};
