#pragma once
#include <string>
#include <vector>

#include "tests/support/HostLog.h"
#include "zkv3d/paths.h"

namespace xui::testing {

// The host's fly-through path list: the scripted names (none until set).
class FakePaths : public zkv3d::IFlyThroughPathService {
public:
    explicit FakePaths(HostLog* log) : log_(log) {}

    void SetPaths(std::vector<std::string> names) { names_ = std::move(names); }
    // Makes GetPaths answer false (the host has no path list).
    void SetUnavailable(bool unavailable) { unavailable_ = unavailable; }

    // IFlyThroughPathService
    bool GetPaths(std::vector<zkv3d::FlyThroughPathRecord>* out) override;

private:
    HostLog* log_;
    std::vector<std::string> names_;
    bool unavailable_ = false;
};

}  // namespace xui::testing
