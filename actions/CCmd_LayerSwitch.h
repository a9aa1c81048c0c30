#pragma once
#include "actions/CLayerSwitchCmd.h"

// The action type "图层开关" (command texts "XUI_LayerSwitch,<name>,<layer>,<layer>..."): shows
// the named layers (see CLayerSwitchCmd).
class CCmd_LayerSwitch : public CLayerSwitchCmd {
public:
    CCmd_LayerSwitch();
};
