#pragma once
#include <string>

namespace zkv3d {

// The host's object visibility service. Objects and layers are named by full path names
// such as "场景.道路" or "场景.建筑.1号楼".
class IObjectVisibilityService {
public:
    virtual ~IObjectVisibilityService() = default;
    // Hides (true) or shows (false) an object or layer; `redraw` asks for a redraw. False when
    // the name names nothing.
    virtual bool SetObjectHidden(const std::string& name, bool hidden, bool redraw) = 0;
};

}  // namespace zkv3d
