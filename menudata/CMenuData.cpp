#include "menudata/CMenuData.h"

namespace xui {

namespace {

// `remaining` counts the names still to match, taken from the back of the list.
CMenuItemData* FindFrom(CMenuItemData* item, const std::vector<std::string>& names,
                        size_t remaining) {
    // The root consumes no name; every other item must carry the next one.
    if (item->parent != nullptr) {
        if (item->name != names[remaining - 1])
            return nullptr;
        if (--remaining == 0)
            return item;
    }
    for (auto& child : item->children) {
        if (!child)
            continue;
        if (CMenuItemData* found = FindFrom(child.get(), names, remaining))
            return found;
    }
    return nullptr;
}

}  // namespace

CMenuData::CMenuData() : root(std::make_unique<CMenuItemData>()) {}

CMenuData::~CMenuData() {
    if (root)
        root->Clear();
}

std::string CMenuData::Name() const {
    return root ? root->name : std::string();
}

bool CMenuData::ChildHasName(const CMenuItemData* parentItem, std::string_view name) const {
    const CMenuItemData* holder = parentItem != nullptr ? parentItem : root.get();
    if (holder == nullptr)
        return false;
    for (const auto& child : holder->children) {
        if (child && child->name == name)
            return true;
    }
    return false;
}

CMenuItemData* CMenuData::FindByPath(CMenuItemData* start, const std::vector<std::string>& names) {
    if (start == nullptr || names.empty())
        return nullptr;
    return FindFrom(start, names, names.size());
}

void CMenuData::RenumberAll() {
    if (root && !root->children.empty())
        root->Renumber();
}

}  // namespace xui
