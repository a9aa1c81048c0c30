/*
 * Calls the menu hook, then reports completion.
 */
#include "actions/CCmd_MenuReturn.h"

#include "actions/ActionHooks.h"
#include "actions/CCustomCmdCtrl.h"
#include "menudata/ActionPair.h"

CCmd_MenuReturn::CCmd_MenuReturn()
    : CBuiltInCmd("XUI_MenuReturn", xui::kReturnActionType, Parameter::kFixed) {}

bool CCmd_MenuReturn::Run(std::string parameter) {
    xui::ReturnMenuToParent();
    // An empty parameter sends no completion, so a waiting run would not advance.
    CCustomCmdCtrl::SendCompletion(this, parameter);
    return true;
}
