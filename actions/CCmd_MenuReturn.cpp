#include "actions/CCmd_MenuReturn.h"

#include "actions/ActionHooks.h"
#include "actions/BuiltInSteps.h"
#include "actions/CCustomCmdCtrl.h"

std::string CCmd_MenuReturn::GetFixedParameter() {
    return xui::kNoParameter;
}

bool CCmd_MenuReturn::Execute(const std::string& commandText) {
    std::string parameter;
    return xui::MatchCommandKey(kKey, commandText, &parameter) && Run(parameter);
}

bool CCmd_MenuReturn::Run(const std::string& parameter) {
    xui::ReturnMenuToParent();
    CCustomCmdCtrl::SendCompletion(this, parameter);
    return true;
}
