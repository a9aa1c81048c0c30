#pragma once
#include <functional>
#include <string>
#include <string_view>

// The names the editor makes up for new menus, items and links, apart from any window.
namespace xui::editor {

// The name patterns, each followed by its counter's number.
inline constexpr const char* kNewMenuPrefix = "新建菜单";
inline constexpr const char* kNewItemPrefix = "新建项目";
inline constexpr const char* kNewSubItemPrefix = "新建子项目";
inline constexpr const char* kLinkPrefix = "链接";

// The four counters of made-up names. Each starts at 0 and grows by one before each use; none
// is ever set back while the editor lives, so a name once given is not given again.
struct NameCounters {
    int newMenu = 0;
    int newItem = 0;
    int newSubItem = 0;
    int link = 0;
};

// Tells whether a name is taken where the new one goes.
using NameTaken = std::function<bool(const std::string& name)>;

// Increases the counter and forms prefix + its number, again as long as the name is taken.
std::string NextFreeName(int* counter, std::string_view prefix, const NameTaken& taken);
// The name of a copy: `name` + "(副本k)" with the first k from 1 whose name is not taken.
std::string CopyName(std::string_view name, const NameTaken& taken);

}  // namespace xui::editor
