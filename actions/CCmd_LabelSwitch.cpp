#include "actions/CCmd_LabelSwitch.h"

#include "actions/CCustomCmdCtrl.h"
#include "core/HostServices.h"
#include "core/Settings.h"
#include "platform/Guid.h"

namespace {
// Flips one label flag in the host's settings file, which stays the current settings file.
void FlipLabelSetting(const char* key) {
    xui::SetSettingsFile(xui::kHostSettingsFile);
    const bool shown = xui::ReadSettingFlag("Options", key, "0", false);
    xui::WriteSettingBool("Options", key, !shown);
    if (xui::HostRecord().messages != nullptr) {
        xui::SendToHost(zkv3d::code::kLabelSettingsChanged, xui::platform::NewGuid(), nullptr);
    }
}
}  // namespace

CCmd_LabelSwitch::CCmd_LabelSwitch()
    : CBuiltInCmd("XUI_LabelSwitch", "标注开关", Parameter::kEntered) {}

bool CCmd_LabelSwitch::Run(const std::string& parameter) {
    if (parameter == "扫略标注") {
        FlipLabelSetting("ShowSweepLabel");
    } else if (parameter == "其他标注") {
        FlipLabelSetting("ShowOtherLabel");
    }
    CCustomCmdCtrl::SendCompletion(this, parameter);
    return true;
}
