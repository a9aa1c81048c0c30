/*
 * Turns a completion text into the next step of a waiting run.
 */
#include "actions/CCmd_AppCmdDone.h"

#include "actions/CCustomCmdCtrl.h"

CCmd_AppCmdDone::CCmd_AppCmdDone()
    : CBuiltInCmd("XUI_AppCmdDone", "命令执行完毕", Parameter::kFixed) {}

bool CCmd_AppCmdDone::Run(std::string) {
    CCustomCmdCtrl* registry = xui::GetActionRegistry();
    // RunNext's result is dropped, so this test alone decides the answer.
    if (!registry->WaitsForCompletion())
        return false;
    registry->RunNext();
    return true;
}
