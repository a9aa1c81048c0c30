#pragma once
#include "actions/CLayerSwitchCmd.h"

// The action type "关闭图层" (command texts "XUI_CloseLayerSwitch,<name>,<layer>,<layer>..."):
// hides the named layers (see CLayerSwitchCmd).
class CCmd_CloseLayerSwitch : public CLayerSwitchCmd {
public:
    CCmd_CloseLayerSwitch();
};
