#pragma once
#include <string>

namespace xui {

// One action of an item: the action type's display name as the action registry lists it and
// the parameter text ("无需参数" for types without parameters).
struct ActionPair {
    std::string type;
    std::string parameter;

    friend bool operator==(const ActionPair&, const ActionPair&) = default;
};

// The parameter of the action types that take none.
inline constexpr const char* kNoParameter = "无需参数";
// The display name of the menu-return type: the action every "return" item holds.
inline constexpr const char* kReturnActionType = "返回上级菜单";

}  // namespace xui
