/*
 * Gives CLayerSwitchCmd this type's key, name and closing direction.
 */
#include "actions/CCmd_CloseLayerSwitch.h"

CCmd_CloseLayerSwitch::CCmd_CloseLayerSwitch()
    : CLayerSwitchCmd("XUI_CloseLayerSwitch", "关闭图层", Direction::kClose) {}
