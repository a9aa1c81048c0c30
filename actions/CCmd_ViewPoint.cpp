#include "actions/CCmd_ViewPoint.h"

#include "actions/BuiltInSteps.h"
#include "core/HostServices.h"

bool CCmd_ViewPoint::EditParameters(zkv3d::WindowHandle owner, std::string* parameter) {
    return xui::EditBuiltInParameters(kDisplayName, owner, parameter);
}

bool CCmd_ViewPoint::Execute(const std::string& commandText) {
    std::string parameter;
    return xui::MatchCommandKey(kKey, commandText, &parameter) && Run(parameter);
}

bool CCmd_ViewPoint::Run(const std::string& parameter) {
    if (xui::HostRecord().messages == nullptr)
        return false;
    // The whole parameter names the viewpoint, commas included; the host's answer changes nothing.
    xui::SendTextToHost(zkv3d::code::kFlyToViewpoint, xui::ListenerId(), parameter);
    return true;
}
