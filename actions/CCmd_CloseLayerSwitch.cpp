#include "actions/CCmd_CloseLayerSwitch.h"

#include "actions/BuiltInSteps.h"

bool CCmd_CloseLayerSwitch::EditParameters(zkv3d::WindowHandle owner, std::string* parameter) {
    return xui::EditBuiltInParameters(kDisplayName, owner, parameter);
}

bool CCmd_CloseLayerSwitch::Execute(const std::string& commandText) {
    std::string parameter;
    return xui::MatchCommandKey(kKey, commandText, &parameter) && Run(parameter);
}
