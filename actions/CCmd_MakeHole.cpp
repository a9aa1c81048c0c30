#include "actions/CCmd_MakeHole.h"

#include "actions/CCustomCmdCtrl.h"
#include "core/HostServices.h"

CCmd_MakeHole::CCmd_MakeHole() : CBuiltInCmd("XUI_MakeHole", "挖洞", Parameter::kFixed) {}

bool CCmd_MakeHole::Run(std::string parameter) {
    if (xui::HostRecord().messages == nullptr)
        return false;
    // Another plug-in of the host cuts the hole; no type of this plug-in takes "CreateHole".
    CCustomCmdCtrl::SendCommandText("CreateHole");
    CCustomCmdCtrl::SendCompletion(this, parameter);
    return true;
}
