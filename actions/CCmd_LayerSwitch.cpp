/*
 * Same direction as CCmd_OpenLayerSwitch; only key and name differ.
 */
#include "actions/CCmd_LayerSwitch.h"

CCmd_LayerSwitch::CCmd_LayerSwitch()
    : CLayerSwitchCmd("XUI_LayerSwitch", "图层开关", Direction::kOpen) {}
