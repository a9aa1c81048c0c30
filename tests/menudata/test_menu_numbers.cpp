#include <gtest/gtest.h>

#include "menudata/CMenuItemData.h"

namespace xui {
namespace {

// Alone in its program: the process-wide counter starts at 0, so the first child gets 1.
TEST(MenuNumbers, FirstChildrenOfTheProcessGetOneAndTwo) {
    CMenuItemData root;
    ASSERT_TRUE(root.AddChild(std::make_unique<CMenuItemData>()));
    ASSERT_TRUE(root.AddChild(std::make_unique<CMenuItemData>()));
    EXPECT_EQ(root.children[0]->id, 1);
    EXPECT_EQ(root.children[1]->id, 2);
}

}  // namespace
}  // namespace xui
