#pragma once
#include <string>
#include <vector>

namespace zkv3d {

// One fly-through path of the scene.
struct FlyThroughPathRecord {
    std::string name;  // the name fly-through requests use
};

// The host's fly-through path list.
class IFlyThroughPathService {
public:
    virtual ~IFlyThroughPathService() = default;
    // Replaces `out` with the scene's paths, in order; false when the host has no path list.
    virtual bool GetPaths(std::vector<FlyThroughPathRecord>* out) = 0;
};

}  // namespace zkv3d
