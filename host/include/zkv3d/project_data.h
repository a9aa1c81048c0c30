#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "zkv3d/guid.h"

namespace zkv3d {

// One record of the host's project data; a plug-in's data is one record with child records.
struct ProjectDataRecord {
    Guid id;                                    // the data kind, or a child's own identifier
    std::string name;                           // caption
    std::string text;                           // a second text, unused by the plug-in
    uint32_t value = 0;                         // unused by the plug-in
    std::vector<std::vector<uint8_t>> buffers;  // byte buffers
    std::vector<ProjectDataRecord> children;    // child records of the same kind
};

// The host's project data service.
class IProjectDataService {
public:
    virtual ~IProjectDataService() = default;
    // Fills `record`'s children with the stored record whose identifier is `record->id`;
    // true when the children were filled.
    virtual bool ReadData(ProjectDataRecord* record) = 0;
    // Stores `record` (replacing a stored record of the same identifier).
    virtual void WriteData(ProjectDataRecord* record) = 0;
};

}  // namespace zkv3d
