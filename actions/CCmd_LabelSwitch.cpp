#include "actions/CCmd_LabelSwitch.h"

#include "actions/CCustomCmdCtrl.h"
#include "core/HostServices.h"
#include "core/Settings.h"
#include "platform/Desktop.h"
#include "platform/FileErrors.h"
#include "platform/Guid.h"

namespace {

// Flips one label flag in the host's settings file, which stays the current settings file.
// The host hears of the change only when the file holds it: a write that failed (a full disk,
// a read-only file) is shown to the user instead, and the labels stay as they were.
void FlipLabelSetting(const char* key) {
    xui::SetSettingsFile(xui::kHostSettingsFile);
    const bool shown = xui::ReadSettingFlag("Options", key, "0", false);
    if (!xui::WriteSettingBool("Options", key, !shown)) {
        xui::platform::Desktop().ShowMessage(
            xui::HostMainWindow(),
            std::string(kLabelSettingNotSaved) + xui::SettingsFile() + " (" +
                xui::platform::FileErrorText(xui::SettingsWriteError()) + ")",
            xui::kApplicationTitle, xui::platform::MessageButtons::kOk,
            xui::platform::MessageIcon::kError, xui::platform::MessageAnswer::kOk);
        return;
    }
    if (xui::HostRecord().messages != nullptr) {
        xui::SendToHost(zkv3d::code::kLabelSettingsChanged, xui::platform::NewGuid(), nullptr);
    }
}

}  // namespace

CCmd_LabelSwitch::CCmd_LabelSwitch()
    : CBuiltInCmd("XUI_LabelSwitch", "标注开关", Parameter::kEntered) {}

bool CCmd_LabelSwitch::Run(std::string parameter) {
    if (parameter == "扫略标注") {
        FlipLabelSetting("ShowSweepLabel");
    } else if (parameter == "其他标注") {
        FlipLabelSetting("ShowOtherLabel");
    }
    // A failed write ends nothing: the rest of the action list still runs.
    CCustomCmdCtrl::SendCompletion(this, parameter);
    return true;
}
