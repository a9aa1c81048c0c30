#include "actions/CCmd_MakeHole.h"

#include "actions/BuiltInSteps.h"
#include "actions/CCustomCmdCtrl.h"
#include "core/HostServices.h"

std::string CCmd_MakeHole::GetFixedParameter() {
    return xui::kNoParameter;
}

bool CCmd_MakeHole::Execute(const std::string& commandText) {
    std::string parameter;
    return xui::MatchCommandKey(kKey, commandText, &parameter) && Run(parameter);
}

bool CCmd_MakeHole::Run(const std::string& parameter) {
    if (xui::HostRecord().messages == nullptr)
        return false;
    // Another plug-in of the host cuts the hole; no type of this plug-in takes "CreateHole".
    CCustomCmdCtrl::SendCommandText("CreateHole");
    CCustomCmdCtrl::SendCompletion(this, parameter);
    return true;
}
