/*
 * Keeps visibility changes as a list of calls and works out a name's hidden state from that list.
 */
#include "tests/support/FakeVisibility.h"

namespace xui::testing {

bool FakeVisibility::IsHidden(const std::string& name) const {
    // Newest call first, so hiding and then showing a name gives false. Calls answered false count
    // too.
    for (auto it = calls_.rbegin(); it != calls_.rend(); ++it) {
        if (it->name == name)
            return it->hidden;
    }
    return false;
}

bool FakeVisibility::SetObjectHidden(const std::string& name, bool hidden, bool redraw) {
    const bool answer = unknown_.count(name) == 0;
    log_->Add("SetObjectHidden " + name + (hidden ? " 1" : " 0") + (redraw ? " 1" : " 0"));
    calls_.push_back({name, hidden, redraw, answer});
    return answer;
}

}  // namespace xui::testing
