#pragma once
#include <QString>
#include <string_view>

namespace viewer {

// The log panel keeps this many lines; older ones are dropped as new ones come.
inline constexpr int kLogPanelLines = 5000;
// The panel shows at most this many characters of a line: laying out one very long line takes
// the text widget time that grows with the square of its length.
inline constexpr int kLogPanelLineChars = 1000;

// What the log panel shows of a host log line (UTF-8): the line itself, or its first
// kLogPanelLineChars characters and " … [+N bytes]" naming how much of it is left out. Reads
// only the part that is shown, so a line of any length costs the same.
QString LogPanelText(std::string_view line);

}  // namespace viewer
