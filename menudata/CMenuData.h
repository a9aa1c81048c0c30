#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "menudata/CMenuItemData.h"

namespace xui {

// One menu: the tree of items below a hidden root item named like the menu, and the text of
// the last failure of the menu's file operations.
class CMenuData {
public:
    // A menu with a fresh default root item.
    CMenuData();
    CMenuData(const CMenuData&) = delete;
    CMenuData& operator=(const CMenuData&) = delete;
    ~CMenuData();

    std::unique_ptr<CMenuItemData> root;
    std::string errorText;

    // The root item's name; empty without a root.
    std::string Name() const;
    // True when a non-empty child of `parentItem` (of the root when null) has exactly `name`.
    bool ChildHasName(const CMenuItemData* parentItem, std::string_view name) const;
    // The item named by `names` (its own name first, its top-level ancestor's name last),
    // searched from `start`; null when there is none. A start other than the root must carry
    // the last name.
    static CMenuItemData* FindByPath(CMenuItemData* start, const std::vector<std::string>& names);
    // Renumbers the whole tree when the root has at least one child slot.
    void RenumberAll();
};

}  // namespace xui
