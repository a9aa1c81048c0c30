#include "actions/CCmd_LabelSwitch.h"

#include "actions/BuiltInSteps.h"
#include "actions/CCustomCmdCtrl.h"
#include "platform/Guid.h"
#include "core/HostServices.h"
#include "core/Settings.h"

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

bool CCmd_LabelSwitch::EditParameters(zkv3d::WindowHandle owner, std::string* parameter) {
    return xui::EditBuiltInParameters(kDisplayName, owner, parameter);
}

bool CCmd_LabelSwitch::Execute(const std::string& commandText) {
    std::string parameter;
    return xui::MatchCommandKey(kKey, commandText, &parameter) && Run(parameter);
}

bool CCmd_LabelSwitch::Run(const std::string& parameter) {
    if (parameter == "扫略标注") {
        FlipLabelSetting("ShowSweepLabel");
    } else if (parameter == "其他标注") {
        FlipLabelSetting("ShowOtherLabel");
    }
    CCustomCmdCtrl::SendCompletion(this, parameter);
    return true;
}
