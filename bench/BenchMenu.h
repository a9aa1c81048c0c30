#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "menudata/CMenuData.h"

// The menu the benchmarks measure: items with Chinese names, a tip, a picture path and two
// actions each, five levels below the root.
namespace xui::bench {

inline constexpr int kMenuItems = 10000;
inline constexpr int kMenuLevels = 5;
inline constexpr int kMenuBranching = 7;

inline std::unique_ptr<CMenuItemData> MakeBenchItem(int number) {
    auto item = std::make_unique<CMenuItemData>();
    item->name = "菜单项第" + std::to_string(number) + "号";
    item->tipText = "提示文字";
    item->normalPic = ".\\按钮常态.png";
    item->AddAction("视点定位", "东门视点" + std::to_string(number));
    item->AddAction(kReturnActionType, kNoParameter);
    return item;
}

// Levels 1 to kMenuLevels - 1 filled breadth first with kMenuBranching children each, the rest
// of the items spread over the parents of the deepest level in turn.
inline void MakeBenchMenu(CMenuData* menu, int items) {
    menu->root->name = "基准菜单";
    std::vector<CMenuItemData*> level = {menu->root.get()};
    int made = 0;
    for (int depth = 1; depth < kMenuLevels && made < items; ++depth) {
        std::vector<CMenuItemData*> next;
        for (CMenuItemData* parent : level) {
            for (int k = 0; k < kMenuBranching && made < items; ++k) {
                parent->AddChild(MakeBenchItem(++made));
                next.push_back(parent->children.back().get());
            }
        }
        level = std::move(next);
    }
    for (size_t turn = 0; made < items; ++turn)
        level[turn % level.size()]->AddChild(MakeBenchItem(++made));
}

}  // namespace xui::bench
