#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "menudata/CMenuData.h"

namespace xui::testing {

// Adds a child of the given name at the end of `parent`'s children and returns it.
inline CMenuItemData* Add(CMenuItemData* parent, const std::string& name) {
    auto child = std::make_unique<CMenuItemData>();
    child->name = name;
    CMenuItemData* raw = child.get();
    parent->AddChild(std::move(child));
    return raw;
}

// The bytes of a file ("" when it cannot be read).
inline std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace xui::testing
