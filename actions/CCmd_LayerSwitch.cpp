#include "actions/CCmd_LayerSwitch.h"

#include "actions/BuiltInSteps.h"

bool CCmd_LayerSwitch::EditParameters(zkv3d::WindowHandle owner, std::string* parameter) {
    return xui::EditBuiltInParameters(kDisplayName, owner, parameter);
}

bool CCmd_LayerSwitch::Execute(const std::string& commandText) {
    std::string parameter;
    return xui::MatchCommandKey(kKey, commandText, &parameter) && Run(parameter);
}
