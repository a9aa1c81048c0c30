#include "actions/CCmd_AppCmdDone.h"

#include "actions/BuiltInSteps.h"
#include "actions/CCustomCmdCtrl.h"
#include "platform/Text.h"

std::string CCmd_AppCmdDone::GetFixedParameter() {
    return xui::kNoParameter;
}

bool CCmd_AppCmdDone::Execute(const std::string& commandText) {
    if (!xui::platform::EqualsNoCase(xui::SplitCommandText(commandText).key, kKey))
        return false;
    CCustomCmdCtrl* registry = xui::GetActionRegistry();
    // A completion with no run waiting (none started, or after the last action) is not taken.
    if (!registry->WaitsForCompletion())
        return false;
    registry->RunNext();
    return true;
}
