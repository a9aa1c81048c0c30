#include "actions/CCmd_OpenLayerSwitch.h"

#include "actions/BuiltInSteps.h"

bool CCmd_OpenLayerSwitch::EditParameters(zkv3d::WindowHandle owner, std::string* parameter) {
    return xui::EditBuiltInParameters(kDisplayName, owner, parameter);
}

bool CCmd_OpenLayerSwitch::Execute(const std::string& commandText) {
    std::string parameter;
    return xui::MatchCommandKey(kKey, commandText, &parameter) && Run(parameter);
}
