#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// How the item panel shows an item's values and reads them back, apart from any window.
namespace xui::editor {

// The text a picture field shows for a picture path, and stands for the composed button.
inline constexpr const char* kDefaultPicture = "默认";
// What a size field shows for a size that could not be measured.
inline constexpr const char* kUnknownSize = "未知";

// The messages of the panel's checks.
inline constexpr const char* kMenuNameEmpty = "菜单名称不能为空!";
inline constexpr const char* kItemNameEmpty = "名称不能为空!";
// "菜单"/"名称" + the name in double quotes + "已经存在,请更改名称!".
std::string MenuNameTakenMessage(std::string_view name);
std::string ItemNameTakenMessage(std::string_view name);
// A menu name that cannot name the menu's folder (".", "..", separators, characters Windows
// refuses, too long): "菜单名称" + the name in double quotes + "不能用作文件夹名,请更改名称!".
std::string MenuNameUnusableMessage(std::string_view name);

// The groups of values that reach an item together.
enum class CommitGroup {
    kName,
    kPosition,
    kWidth,
    kNormalPicture,
    kHoverPicture,
    kPressedPicture,
    kTipText,
    kTipPosition,
    kAlignment,
    kActions,
    kAll,
};

// A picture path as its field shows it ("默认" for none) and a field's text as a path.
std::string PictureShown(std::string_view path);
std::string PictureApplied(std::string_view text);
// A size as its field shows it: decimal, "未知" for 0.
std::string SizeShown(int32_t size);
// The radio button (0, 1, 2) that shows an alignment value: 2 the middle one, 3 the last one,
// any other value the first. And back: the value of a checked radio button.
int AlignmentButton(int32_t alignment);
int32_t AlignmentOfButton(int button);

}  // namespace xui::editor
