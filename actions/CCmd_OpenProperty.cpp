#include "actions/CCmd_OpenProperty.h"

#include "actions/BuiltInSteps.h"
#include "actions/CCustomCmdCtrl.h"
#include "core/HostServices.h"

bool CCmd_OpenProperty::EditParameters(zkv3d::WindowHandle owner, std::string* parameter) {
    return xui::EditBuiltInParameters(kDisplayName, owner, parameter);
}

bool CCmd_OpenProperty::Execute(const std::string& commandText) {
    std::string parameter;
    return xui::MatchCommandKey(kKey, commandText, &parameter) && Run(parameter);
}

bool CCmd_OpenProperty::Run(const std::string& parameter) {
    if (xui::HostRecord().messages == nullptr)
        return false;
    xui::SendTextToHost(zkv3d::code::kOpenProperty, xui::ListenerId(), "OpenProperty," + parameter);
    CCustomCmdCtrl::SendCompletion(this, parameter);
    return true;
}
