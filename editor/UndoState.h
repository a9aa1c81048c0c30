#pragma once
#include <memory>
#include <vector>

#include "menudata/CMenuItemData.h"

// What the editor's history keeps of the open menu at one moment, apart from any window.
namespace xui::editor {

// The open menu and its tree as they were: the menu's tree (its root with the menu's name, every
// item with its fields and actions), which nodes were expanded and which was selected. Trees
// are shared between states that hold the same menu, so a step that changes only the selection
// costs no copy.
struct EditorState {
    std::shared_ptr<const CMenuItemData> tree;
    // Whether each node of the tree was expanded, in pre-order (each node before its children).
    std::vector<bool> expanded;
    // The positions from the top level down to the selected node; empty when none was selected.
    std::vector<int> selected;
};

// A copy of `root` and everything below it (fields, actions, numbers and levels), held apart.
std::shared_ptr<const CMenuItemData> CopyTree(const CMenuItemData& root);
// A fresh copy of a kept tree for a menu to own again.
std::unique_ptr<CMenuItemData> RestoreTree(const CMenuItemData& kept);
// The number of items of the tree, its root counted.
int CountItems(const CMenuItemData& root);
// How many entries the history keeps of a menu of `items` items: every entry holds about one
// copy of the tree, so a big menu keeps fewer (at least kFewestSteps), so that the copies kept
// stay within kKeptItemBudget items (about 600 bytes each).
inline constexpr int kMostSteps = 100;
inline constexpr int kFewestSteps = 10;
inline constexpr int kKeptItemBudget = 200000;
int StepLimitFor(int items);

// True when the two trees hold the same items in the same order with the same fields and
// actions. Numbers and levels are not compared: they identify nothing and follow the tree.
bool SameTree(const CMenuItemData& a, const CMenuItemData& b);

}  // namespace xui::editor
