/*
 * Records the code of each non-null message before the scripted handler, if one is set, decides
 * the answer.
 */
#include "tests/support/ScriptedListener.h"

#include "platform/Guid.h"

namespace xui::testing {

ScriptedListener::ScriptedListener(Handler handler) : handler_(std::move(handler)) {
    registration_.id = platform::NewGuid();
    registration_.channels = {zkv3d::code::kChannel};
    // The record points back at this object, so a copied listener's record would still name the
    // original.
    registration_.listener = this;
}

bool ScriptedListener::OnEvent(zkv3d::MessageRecord* message) {
    if (message == nullptr)
        return false;
    received_.push_back(message->code);
    if (!handler_)
        return true;
    // Copied: the handler may replace itself while it runs.
    Handler handler = handler_;
    return handler(*message);
}

}  // namespace xui::testing
