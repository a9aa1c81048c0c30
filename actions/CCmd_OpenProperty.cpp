/*
 * Sends the host a property request, then reports completion.
 */
#include "actions/CCmd_OpenProperty.h"

#include "actions/CCustomCmdCtrl.h"
#include "core/HostServices.h"

CCmd_OpenProperty::CCmd_OpenProperty()
    : CBuiltInCmd("XUI_OpenProperty", "打开关联属性", Parameter::kEntered) {}

bool CCmd_OpenProperty::Run(std::string parameter) {
    if (xui::HostRecord().messages == nullptr)
        return false;
    // The parameter "a,b" goes out as "OpenProperty,a,b"; the send's result does not hold back the
    // completion.
    xui::SendTextToHost(zkv3d::code::kOpenProperty, xui::ListenerId(), "OpenProperty," + parameter);
    CCustomCmdCtrl::SendCompletion(this, parameter);
    return true;
}
