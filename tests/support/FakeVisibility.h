#pragma once
#include <set>
#include <string>
#include <vector>

#include "tests/support/HostLog.h"
#include "zkv3d/object_visibility.h"

namespace xui::testing {

// The host's object visibility: records every call; answers true except for the names the
// test made unknown.
class FakeVisibility : public zkv3d::IObjectVisibilityService {
public:
    // One SetObjectHidden call.
    struct Call {
        std::string name;
        bool hidden = false;
        bool redraw = false;
        bool answer = true;
    };

    explicit FakeVisibility(HostLog* log) : log_(log) {}

    // SetObjectHidden answers false for this name.
    void SetUnknown(const std::string& name) { unknown_.insert(name); }
    // Every call, in order.
    const std::vector<Call>& Calls() const { return calls_; }
    // The hidden flag of the last call for a name; false when there was none.
    bool IsHidden(const std::string& name) const;
    void ClearCalls() { calls_.clear(); }

    // IObjectVisibilityService
    bool SetObjectHidden(const std::string& name, bool hidden, bool redraw) override;

private:
    HostLog* log_;
    std::set<std::string> unknown_;
    std::vector<Call> calls_;
};

}  // namespace xui::testing
