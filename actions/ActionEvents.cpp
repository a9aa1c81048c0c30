/*
 * Forwards received texts, ticks and scene start-up to the one shared set of built-in type
 * objects.
 */
#include "actions/ActionEvents.h"

#include "actions/BuiltInTypes.h"
#include "actions/CCustomCmdCtrl.h"

namespace xui {

bool ReceiveCommandText(const std::string& commandText) {
    // RegisteredBuiltIns leaves commandDone out, so the registry would never offer it a text.
    if (BuiltInTypes().commandDone.Execute(commandText))
        return true;
    return GetActionRegistry()->OfferToBuiltIns(commandText);
}

void StepFlashes() {
    BuiltInTypes().flash.Step();
}

void ReadFlashDefinitions() {
    BuiltInTypes().flash.ReadDefinitions();
}

}  // namespace xui
