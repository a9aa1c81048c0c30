#pragma once
#include <vector>

#include "actions/CCmd_AppCmdDone.h"
#include "actions/CCmd_CloseLayerSwitch.h"
#include "actions/CCmd_CycleFlash.h"
#include "actions/CCmd_LabelSwitch.h"
#include "actions/CCmd_LayerSwitch.h"
#include "actions/CCmd_MakeHole.h"
#include "actions/CCmd_MenuReturn.h"
#include "actions/CCmd_OpenLayerSwitch.h"
#include "actions/CCmd_OpenProperty.h"
#include "actions/CCmd_PathView.h"
#include "actions/CCmd_PipeLayerSwitch.h"
#include "actions/CCmd_ViewPoint.h"

namespace xui {

// The plug-in's own action type objects. The registry, the host commands and the host events
// all use these same objects; nothing else makes built-in types.
struct BuiltInActionTypes {
    CCmd_ViewPoint viewPoint;
    CCmd_LayerSwitch layerSwitch;
    CCmd_OpenLayerSwitch openLayers;
    CCmd_CloseLayerSwitch closeLayers;
    CCmd_PipeLayerSwitch pipeClasses;
    CCmd_PathView flyThrough;
    CCmd_CycleFlash flash;
    CCmd_OpenProperty openProperty;
    CCmd_LabelSwitch labelSwitch;
    CCmd_MakeHole makeHole;
    CCmd_MenuReturn menuReturn;
    CCmd_AppCmdDone commandDone;
};

// The built-in type objects: made on first use, ended only when the module unloads.
BuiltInActionTypes& BuiltInTypes();

// The eleven built-ins the registry lists, in their registration order (the command-done type
// is not among them).
std::vector<IScreenCustomCmdCfg*> RegisteredBuiltIns();

}  // namespace xui
