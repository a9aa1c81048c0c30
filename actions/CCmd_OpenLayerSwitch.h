#pragma once
#include "actions/CLayerSwitchCmd.h"

// The action type "打开图层" (command texts "XUI_OpenLayerSwitch,<name>,<layer>,<layer>..."):
// shows the named layers (see CLayerSwitchCmd).
class CCmd_OpenLayerSwitch : public CLayerSwitchCmd {
public:
    CCmd_OpenLayerSwitch();
};
