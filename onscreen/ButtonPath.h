#pragma once
#include <cstddef>
#include <vector>

namespace xui {

struct CVexaButton;

// A button's path: its position among its parent's children, and its parent's, up to the top
// level, written from the top level down. Buttons are made in item order, so an item's path in
// its menu names its button, and a button's path names its item.
using ButtonPath = std::vector<size_t>;

// The path of a button below `root` (empty for a button without parent).
ButtonPath PathOfButton(const CVexaButton& button);
// The button at `path` below `root` (root itself for an empty path); null when none lies there.
CVexaButton* ButtonAtPath(CVexaButton& root, const ButtonPath& path);
const CVexaButton* ButtonAtPath(const CVexaButton& root, const ButtonPath& path);

}  // namespace xui
