#include "actions/CCmd_PathView.h"

#include "actions/BuiltInSteps.h"
#include "actions/CCustomCmdCtrl.h"
#include "core/FileFunctions.h"
#include "core/HostServices.h"

bool CCmd_PathView::EditParameters(zkv3d::WindowHandle owner, std::string* parameter) {
    return xui::EditBuiltInParameters(kDisplayName, owner, parameter);
}

bool CCmd_PathView::Execute(const std::string& commandText) {
    std::string parameter;
    return xui::MatchCommandKey(kKey, commandText, &parameter) && Run(parameter);
}

bool CCmd_PathView::Run(const std::string& parameter) {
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
