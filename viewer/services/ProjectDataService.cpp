/*
 * Keeps the project's records in a list searched by identifier. A read copies just the children of
 * the matching record into the caller's record, and a write replaces the match or appends.
 */
#include "viewer/services/ProjectDataService.h"

#include "viewer/scene/GuidText.h"

namespace viewer {

bool ProjectDataService::ReadData(zkv3d::ProjectDataRecord* record) {
    if (record == nullptr)
        return false;
    std::string kind = GuidToText(record->id).toStdString();
    for (const zkv3d::ProjectDataRecord& r : records_) {
        if (r.id == record->id) {
            record->children = r.children;
            log_->Write("projectdata read " + kind + " " + std::to_string(r.children.size()));
            return true;
        }
    }
    log_->Write("projectdata read " + kind + " none");
    return false;
}

void ProjectDataService::WriteData(zkv3d::ProjectDataRecord* record) {
    if (record == nullptr)
        return;
    log_->Write("projectdata write " + GuidToText(record->id).toStdString() + " " +
                std::to_string(record->children.size()));
    // Replacing in place avoids a second record of one identifier, which ReadData would not reach
    // because it stops at the first match.
    for (zkv3d::ProjectDataRecord& r : records_) {
        if (r.id == record->id) {
            r = *record;
            return;
        }
    }
    records_.push_back(*record);
}

}  // namespace viewer
