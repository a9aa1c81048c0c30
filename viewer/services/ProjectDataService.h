#pragma once
#include <vector>

#include "viewer/services/HostLog.h"
#include "zkv3d/project_data.h"

namespace viewer {

// The project data of the open project: one record per data kind, read from and written to
// the project file.
class ProjectDataService : public zkv3d::IProjectDataService {
public:
    explicit ProjectDataService(HostLog* log) : log_(log) {}

    // Logs "projectdata read <kind> <children>" or "projectdata read <kind> none".
    bool ReadData(zkv3d::ProjectDataRecord* record) override;
    // Logs "projectdata write <kind> <children>".
    void WriteData(zkv3d::ProjectDataRecord* record) override;

    const std::vector<zkv3d::ProjectDataRecord>& Records() const { return records_; }
    void SetRecords(std::vector<zkv3d::ProjectDataRecord> records) {
        records_ = std::move(records);
    }

private:
    HostLog* log_;
    std::vector<zkv3d::ProjectDataRecord> records_;
};

}  // namespace viewer
