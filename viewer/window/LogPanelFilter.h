#pragma once
#include <string>

namespace viewer {

// Whether the window's log panel shows a line of the host's log. Cursor moves would flood it
// and are never shown; the overlay's lines (every element placed, shown or removed) are a
// detail level the user turns on.
bool LogPanelShows(const std::string& line, bool overlayDetails);

}  // namespace viewer
