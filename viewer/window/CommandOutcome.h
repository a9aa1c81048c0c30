#pragma once
#include <string>
#include <vector>

namespace viewer {

// What the status bar says after a command of the Plug-ins menu or the Run command dialog:
// "NAME ARGS: " and what happened, read from the host's log lines written while it ran and the
// titles of the windows it opened; for instance `ZKCusViewPoint 北门: no viewpoint "北门"`,
// `ZKMenuEditor: opened 屏幕菜单编辑器`, or `... : nothing happened the viewer could see`.
std::string CommandOutcome(const std::string& commandLine, const std::vector<std::string>& lines,
                           const std::vector<std::string>& openedWindows);

}  // namespace viewer
