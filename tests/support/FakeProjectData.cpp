/*
 * Answers project data reads from a map keyed by record identifier and logs each call. A written
 * record replaces the stored one, so later reads see it, while a separate list keeps the writes in
 * order.
 */
#include "tests/support/FakeProjectData.h"

namespace xui::testing {

const zkv3d::ProjectDataRecord* FakeProjectData::Stored(const zkv3d::Guid& kind) const {
    const auto it = stored_.find(kind);
    return it == stored_.end() ? nullptr : &it->second;
}

bool FakeProjectData::ReadData(zkv3d::ProjectDataRecord* record) {
    ++reads_;
    if (record == nullptr) {
        log_->Add("ReadData (null) 0");
        return false;
    }
    const auto it = stored_.find(record->id);
    const bool answer = !readFails_ && it != stored_.end();
    // Just the children are copied: the caller's name stays as it was, and a false answer leaves
    // the record untouched.
    if (answer)
        record->children = it->second.children;
    log_->Add("ReadData " + GuidText(record->id) + (answer ? " 1" : " 0"));
    return answer;
}

void FakeProjectData::WriteData(zkv3d::ProjectDataRecord* record) {
    if (record == nullptr) {
        log_->Add("WriteData (null)");
        return;
    }
    log_->Add("WriteData " + GuidText(record->id) + " " + record->name + " " +
              std::to_string(record->children.size()));
    written_.push_back(*record);
    stored_[record->id] = *record;
}

}  // namespace xui::testing
