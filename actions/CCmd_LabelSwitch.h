#pragma once
#include <string>

#include "actions/CBuiltInCmd.h"

// The message shown when the flipped flag could not be written, followed by the settings file
// and the cause in brackets: "...:.\Config.ini (no space left on the device)".
inline constexpr const char* kLabelSettingNotSaved = "标注设置无法保存到配置文件:";

// The action type "标注开关" (command texts "XUI_LabelSwitch,...").
class CCmd_LabelSwitch : public CBuiltInCmd {
public:
    CCmd_LabelSwitch();

    // Flips the sweep labels ("扫略标注") or the other labels ("其他标注") in the host's settings
    // and tells the host; a flag that cannot be written is reported through the desktop and the
    // host is not told. Completes, and is true, in every case.
    bool Run(std::string parameter) override;
};
