#pragma once
#include <map>

#include "tests/support/HostLog.h"
#include "zkv3d/project_data.h"

namespace xui::testing {

// The host's project data: records stored by data kind. ReadData answers with the stored
// record's children (false when none is stored or the answer is scripted false); WriteData
// stores a copy.
class FakeProjectData : public zkv3d::IProjectDataService {
public:
    explicit FakeProjectData(HostLog* log) : log_(log) {}

    // Stores a record under its identifier, as if the project had been loaded with it.
    void Store(const zkv3d::ProjectDataRecord& record) { stored_[record.id] = record; }
    // The stored record of a kind, or null.
    const zkv3d::ProjectDataRecord* Stored(const zkv3d::Guid& kind) const;
    // Makes ReadData answer false (true: back to answering from the stored records).
    void SetReadFails(bool fails) { readFails_ = fails; }
    // Every record handed to WriteData, copied, in order.
    const std::vector<zkv3d::ProjectDataRecord>& Written() const { return written_; }
    // Number of ReadData calls.
    int ReadCount() const { return reads_; }

    // IProjectDataService
    bool ReadData(zkv3d::ProjectDataRecord* record) override;
    void WriteData(zkv3d::ProjectDataRecord* record) override;

private:
    HostLog* log_;
    std::map<zkv3d::Guid, zkv3d::ProjectDataRecord> stored_;
    std::vector<zkv3d::ProjectDataRecord> written_;
    bool readFails_ = false;
    int reads_ = 0;
};

}  // namespace xui::testing
