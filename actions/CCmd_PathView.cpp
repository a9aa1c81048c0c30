#include "actions/CCmd_PathView.h"

#include "actions/CCustomCmdCtrl.h"
#include "core/FileFunctions.h"
#include "core/HostServices.h"

CCmd_PathView::CCmd_PathView() : CBuiltInCmd("XUI_PathView", "路径漫游", Parameter::kEntered) {}

bool CCmd_PathView::Run(std::string parameter) {
    const std::vector<std::string> pieces = xui::SplitText(',', parameter);
    if (pieces.empty())
        return false;
    if (xui::HostRecord().messages == nullptr)
        return false;
    xui::SendTextToHost(zkv3d::code::kFlyThrough, xui::ListenerId(), pieces.front());
    // The run goes on at once; it does not wait for the fly-through to end.
    CCustomCmdCtrl::SendCompletion(this, parameter);
    return true;
}
