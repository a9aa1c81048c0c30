#include "actions/CCmd_ViewPoint.h"

#include <utility>

#include "core/HostServices.h"

CCmd_ViewPoint::CCmd_ViewPoint()
    : CBuiltInCmd("XUI_ViewPoint", "移动到视点", Parameter::kEntered) {}

bool CCmd_ViewPoint::Run(std::string parameter) {
    if (xui::HostRecord().messages == nullptr)
        return false;
    // The whole parameter names the viewpoint, commas included; the host's answer changes nothing.
    xui::SendTextToHost(zkv3d::code::kFlyToViewpoint, xui::ListenerId(), std::move(parameter));
    return true;
}
