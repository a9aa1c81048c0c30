// What the status bar says a command did: the host's answers it caused, read from the log.
#include <gtest/gtest.h>

#include "viewer/window/CommandOutcome.h"

using namespace viewer;

// Each row gives the log lines and windows a command caused and the exact status text expected.
// Phrases follow line order, joined by "; ", and a trailing "unknown" turns a phrase into "no
// ...". In a "hidden" line the final 1 reads as hidden and 0 as shown; the "send", "pipeclasses"
// and "layerstate" lines here add nothing.
TEST(CommandOutcome, SaysWhatHappenedNotThatItRan) {
    struct Case {
        // Echoed before the colon; the "X" rows show that the wording can come from the log lines
        // alone.
        const char* command;
        std::vector<std::string> lines;
        // Titles of opened windows: one counts as an outcome even without log lines, while both
        // lists empty gives the "nothing happened" text.
        std::vector<std::string> windows;
        const char* status;
    } cases[] = {
        {"ZKCusViewPoint 北门",
         {"send 0xb0000009 北门", "viewpoint 北门 unknown"},
         {},
         "ZKCusViewPoint 北门: no viewpoint \"北门\""},
        {"ZKCusViewPoint 东门",
         {"send 0xb0000009 东门", "viewpoint 东门"},
         {},
         "ZKCusViewPoint 东门: flying to 东门"},
        {"ZKCusPathView 环线漫游 无此路径",
         {"path 环线漫游", "path 无此路径 unknown"},
         {},
         "ZKCusPathView 环线漫游 无此路径: following the path 环线漫游; no fly-through path "
         "\"无此路径\""},
        {"ZKCusPipeLayerSwitch 雨水",
         {"pipeclasses 4", "hidden 场景.管线.雨水 1", "layerstate 场景.管线.雨水 0"},
         {},
         "ZKCusPipeLayerSwitch 雨水: 场景.管线.雨水 hidden"},
        {"ZKCusPipeLayerSwitch 雨水",
         {"hidden 场景.管线.雨水 0"},
         {},
         "ZKCusPipeLayerSwitch 雨水: 场景.管线.雨水 shown"},
        {"X", {"hidden 场景.无此层 1 unknown"}, {}, "X: no layer or object \"场景.无此层\""},
        {"X", {"property 场景.建筑.9号楼 unknown"}, {}, "X: no object \"场景.建筑.9号楼\""},
        {"ZKCusLabelSwitch 道路名称",
         {"send 0x6000002a -", "labels 0 1"},
         {},
         "ZKCusLabelSwitch 道路名称: road labels off, other labels on"},
        {"ZKCusMakeHole",
         {"send 0xb0000014 CreateHole", "hole"},
         {},
         "ZKCusMakeHole: a hole was cut"},
        {"ZKMenuEditor", {}, {"屏幕菜单编辑器"}, "ZKMenuEditor: opened 屏幕菜单编辑器"},
        // Nothing the viewer could see: said so, not "Ran ...".
        {"ZKMenuEditor", {}, {}, "ZKMenuEditor: nothing happened the viewer could see"},
        {"ZKCusMenuReturn",
         {"send 0xb0000014 XUI_MenuReturn,无需参数"},
         {},
         "ZKCusMenuReturn: nothing happened the viewer could see"},
        // A flight's end is not the command's doing; the same phrase twice is said once.
        {"X",
         {"viewpoint 东门 stopped", "viewpoint 西门", "viewpoint 西门"},
         {},
         "X: flying to 西门"},
    };
    // Several rows share a command, so the printed name alone may not tell which one failed; the
    // compared texts do.
    for (const Case& c : cases)
        EXPECT_EQ(CommandOutcome(c.command, c.lines, c.windows), c.status) << c.command;
}
