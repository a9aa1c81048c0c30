/*
 * Gives CLayerSwitchCmd this type's key, name and opening direction.
 */
#include "actions/CCmd_OpenLayerSwitch.h"

CCmd_OpenLayerSwitch::CCmd_OpenLayerSwitch()
    : CLayerSwitchCmd("XUI_OpenLayerSwitch", "打开图层", Direction::kOpen) {}
