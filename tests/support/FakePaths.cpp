/*
 * Replaces the caller's list with one record per scripted name, or fails and leaves that list
 * untouched; both outcomes are logged.
 */
#include "tests/support/FakePaths.h"

namespace xui::testing {

bool FakePaths::GetPaths(std::vector<zkv3d::FlyThroughPathRecord>* out) {
    if (unavailable_ || out == nullptr) {
        log_->Add("GetPaths failed");
        return false;
    }
    out->clear();
    for (const std::string& name : names_)
        out->push_back({name});
    log_->Add("GetPaths " + std::to_string(names_.size()));
    return true;
}

}  // namespace xui::testing
