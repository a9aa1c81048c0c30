// Where an item dragged in the menu tree lands, without a window: onto an item, before and after
// one, below every node; the way-back item that keeps its place; drops that move nothing; the
// depth limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/ItemDrop.h"
#include "menudata/CMenuData.h"
#include "menudata/MenuXml.h"
#include "tests/menudata/MenuTestTools.h"

namespace xui::testing {
namespace {

using editor::DropPlace;
using editor::DropPlan;
using Outcome = DropPlan::Outcome;

class ItemDropTest : public ::testing::Test {
protected:
    void SetUp() override {
        menu_.root->name = "演示";
        CMenuItemData* first = Add(menu_.root.get(), "甲");
        Add(first, "甲一");
        Add(first, "甲二");
        first->EnsureReturnChild();
        Add(menu_.root.get(), "乙");
        Add(Add(Add(menu_.root.get(), "丙"), "丙一"), "深");
        Add(menu_.root.get(), "丁");
    }
    // The item at a path of names joined by "/"; "" is none.
    CMenuItemData* At(const std::string& path) {
        if (path.empty())
            return nullptr;
        CMenuItemData* item = menu_.root.get();
        size_t start = 0;
        for (;;) {
            const size_t cut = path.find('/', start);
            const std::string name = path.substr(start, cut - start);
            CMenuItemData* next = nullptr;
            for (const auto& child : item->children) {
                if (child->name == name)
                    next = child.get();
            }
            if (next == nullptr)
                return nullptr;
            item = next;
            if (cut == std::string::npos)
                return item;
            start = cut + 1;
        }
    }

    CMenuData menu_;
};

TEST_F(ItemDropTest, PlacesTheItemWhereItIsDroppedAndKeepsATrailingWayBackLast) {
    struct Case {
        const char* dragged;
        const char* target;  // "" for the space below every node
        DropPlace place;
        Outcome outcome;
        const char* parent;  // "" for the root
        int row;
        bool addWayBack;
    };
    const Case cases[] = {
        // Onto a leaf: its first child, and the leaf gets its way back.
        {"乙", "丁", DropPlace::kOnto, Outcome::kMove, "丁", 0, true},
        // Onto an item that has a way back: right before it.
        {"乙", "甲", DropPlace::kOnto, Outcome::kMove, "甲", 2, false},
        {"甲/甲一", "甲", DropPlace::kOnto, Outcome::kMove, "甲", 1, false},
        // Onto an item with children and no way back: the last child.
        {"乙", "丙", DropPlace::kOnto, Outcome::kMove, "丙", 1, true},
        // After the trailing way-back item: before it, which stays last.
        {"乙", "甲/返回上级", DropPlace::kAfter, Outcome::kMove, "甲", 2, false},
        {"乙", "甲/甲一", DropPlace::kBefore, Outcome::kMove, "甲", 0, false},
        {"乙", "甲/甲一", DropPlace::kAfter, Outcome::kMove, "甲", 1, false},
        // Among siblings, rows counted once the item has left its place.
        {"丁", "乙", DropPlace::kBefore, Outcome::kMove, "", 1, false},
        {"甲", "丙", DropPlace::kAfter, Outcome::kMove, "", 2, false},
        {"甲", "丁", DropPlace::kAfter, Outcome::kMove, "", 3, false},
        {"丙/丙一/深", "甲", DropPlace::kBefore, Outcome::kMove, "", 0, false},
        // Below every node: the last of the top level.
        {"乙", "", DropPlace::kOnto, Outcome::kMove, "", 3, false},
        {"丙/丙一", "", DropPlace::kAfter, Outcome::kMove, "", 4, false},
        // Where the item is already, onto itself, below itself.
        {"乙", "丙", DropPlace::kBefore, Outcome::kNoMove, "", 0, false},
        {"乙", "甲", DropPlace::kAfter, Outcome::kNoMove, "", 0, false},
        {"丁", "", DropPlace::kOnto, Outcome::kNoMove, "", 0, false},
        {"甲/甲二", "甲", DropPlace::kOnto, Outcome::kNoMove, "", 0, false},
        {"丙", "丙", DropPlace::kOnto, Outcome::kNoMove, "", 0, false},
        {"丙", "丙/丙一/深", DropPlace::kOnto, Outcome::kNoMove, "", 0, false},
        {"丙", "丙/丙一", DropPlace::kAfter, Outcome::kNoMove, "", 0, false},
        // The way-back item keeps its place.
        {"甲/返回上级", "乙", DropPlace::kBefore, Outcome::kFixed, "", 0, false},
        {"甲/返回上级", "甲/甲一", DropPlace::kBefore, Outcome::kFixed, "", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dragged) + " -> " + c.target + " " +
                     std::to_string(int(c.place)));
        CMenuItemData* dragged = At(c.dragged);
        ASSERT_NE(dragged, nullptr);
        const DropPlan plan = editor::PlanDrop(*menu_.root, dragged, At(c.target), c.place);
        EXPECT_EQ(plan.outcome, c.outcome);
        if (c.outcome != Outcome::kMove)
            continue;
        EXPECT_EQ(plan.parent, *c.parent != '\0' ? At(c.parent) : menu_.root.get());
        EXPECT_EQ(plan.row, c.row);
        EXPECT_EQ(plan.addWayBack, c.addWayBack);
    }
}

TEST_F(ItemDropTest, RefusesADropThatWouldLieDeeperThanAMenuFileHolds) {
    // A chain below 丁 down to the deepest level an item may lie at.
    CMenuItemData* deepest = At("丁");
    while (deepest->level < MaxMenuLevel())
        deepest = Add(deepest, "层" + std::to_string(deepest->level + 1));
    CMenuItemData* above = deepest->parent;
    struct Case {
        CMenuItemData* dragged;
        CMenuItemData* target;
        DropPlace place;
        Outcome outcome;
    };
    const Case cases[] = {
        {At("乙"), above, DropPlace::kOnto, Outcome::kMove},
        {At("乙"), deepest, DropPlace::kBefore, Outcome::kMove},
        {At("乙"), deepest, DropPlace::kOnto, Outcome::kTooDeep},
        // A subtree two levels high fits two levels higher only.
        {At("丙"), above, DropPlace::kOnto, Outcome::kTooDeep},
        {At("丙"), above, DropPlace::kBefore, Outcome::kTooDeep},
        {At("丙"), above->parent, DropPlace::kBefore, Outcome::kMove},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dragged->name + " -> " + c.target->name);
        EXPECT_EQ(editor::PlanDrop(*menu_.root, c.dragged, c.target, c.place).outcome, c.outcome);
    }
}

}  // namespace
}  // namespace xui::testing
