#include "actions/CCmd_PipeLayerSwitch.h"

#include <vector>

#include "actions/CCustomCmdCtrl.h"
#include "core/FileFunctions.h"
#include "core/HostServices.h"
#include "zkv3d/app_tools.h"

CCmd_PipeLayerSwitch::CCmd_PipeLayerSwitch()
    : CBuiltInCmd("XUI_PipeLayerSwitch", "管线分类开关", Parameter::kEntered) {}

void CCmd_PipeLayerSwitch::LoadClassTable() {
    classTable_.clear();
    // The host fills the table during the send.
    xui::SendToHost(zkv3d::code::kPipeClassTable, xui::ListenerId(), &classTable_);
}

bool CCmd_PipeLayerSwitch::Run(std::string parameter) {
    zkv3d::IObjectVisibilityService* visibility = xui::HostRecord().visibility;
    if (xui::HostRecord().messages == nullptr || visibility == nullptr)
        return false;
    const std::vector<std::string> classes = xui::SplitText(',', parameter);
    if (classes.empty())
        return false;

    if (ZKV3D::APP::IsZK3DViewGridIndex()) {
        // With the grid index the table is read afresh each time, inside the scene manager.
        ZKV3D::APP::OpenSceneManager();
        LoadClassTable();
        ZKV3D::APP::CloseSceneManager();
    } else if (classTable_.empty()) {
        LoadClassTable();
    }

    for (const std::string& name : classes) {
        const auto found = classTable_.find(name);
        if (found == classTable_.end())
            return false;
        // A class met for the first time is hidden; later switches flip it.
        const auto flag = classFlags_.find(name);
        const bool hidden = flag == classFlags_.end() ? true : !flag->second;
        classFlags_[name] = hidden;
        // A copy: a host call may reload the table while its layers are being switched.
        const std::vector<std::string> layers = found->second;
        for (const std::string& layer : layers) {
            if (!visibility->SetObjectHidden(layer, hidden, true))
                return false;
            if (ZKV3D::APP::IsZK3DViewGridIndex())
                ZKV3D::APP::SetObjLayerState(layer, !hidden);
        }
    }
    CCustomCmdCtrl::SendCompletion(this, parameter);
    return true;
}
