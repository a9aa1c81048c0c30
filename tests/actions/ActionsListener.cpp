/*
 * Turns host messages into calls on the actions code. OnEvent answers true for every message,
 * handled or not. Handling a text can send further messages that arrive here before the first call
 * has returned, so depth_ rises on entry and falls on exit while deepest_ keeps the peak.
 */
#include "tests/actions/ActionsListener.h"

#include <algorithm>

#include "actions/ActionEvents.h"
#include "actions/CCustomCmdCtrl.h"
#include "core/HostServices.h"
#include "platform/Text.h"

namespace xui::testing {

ActionsListener::ActionsListener() {
    registration_.id = ListenerId();
    registration_.channels = {zkv3d::code::kChannel};
    registration_.listener = this;
}

bool ActionsListener::OnEvent(zkv3d::MessageRecord* message) {
    if (message == nullptr)
        return true;
    ++depth_;
    deepest_ = std::max(deepest_, depth_);
    switch (message->code) {
        case zkv3d::code::kCommandText:
            if (const std::string* text = zkv3d::PayloadText(*message)) {
                // Works on a copy, so the text stays valid whatever happens to the message's
                // payload while the action runs.
                const std::string copy = *text;
                if (platform::EqualsNoCase(copy, "MenuEditor")) {
                    ++editorRequests_;
                } else {
                    ReceiveCommandText(copy);
                }
            }
            break;
        case zkv3d::code::kTick:
            StepFlashes();
            break;
        case zkv3d::code::kSceneStarted:
            ReadFlashDefinitions();
            break;
        case zkv3d::code::kActionTypeGone:
            if (CCustomCmdCtrl* registry = GetActionRegistry(false, true))
                registry->RemoveType(zkv3d::PayloadActionType(*message));
            break;
        default:
            break;
    }
    --depth_;
    return true;
}

}  // namespace xui::testing
