/*
 * Decides by how a line begins: rfind from position 0 matches only there.
 */
#include "viewer/window/LogPanelFilter.h"

namespace viewer {

bool LogPanelShows(const std::string& line, bool overlayDetails) {
    if (line.rfind("event 0x6000000b", 0) == 0)
        return false;
    return overlayDetails || line.rfind("overlay ", 0) != 0;
}

}  // namespace viewer
