/*
 * Checks that a teardown request ends both the menu library and the button composer.
 */
#include <gtest/gtest.h>

#include "composer/CAutoWidthImage.h"
#include "menudata/CMenuDataListCtrl.h"
#include "shell/Lifecycle.h"
#include "tests/support/TempUiRoot.h"

namespace xui {
namespace {

TEST(MenuTeardown, TeardownRequestEndsTheLibraryAndTheComposer) {
    testing::TempUiRoot root;
    // Both objects must exist before the request, or the null results below would prove nothing;
    // those later calls pass arguments that keep the getters from creating new ones.
    GetMenuLibrary()->CreateMenu("A")->root->EnsureReturnChild();
    ASSERT_NE(GetButtonComposer(), nullptr);
    zkv3d::EntryRequest request;
    request.code = zkv3d::kEntryTeardown;
    EXPECT_TRUE(HandleEntryRequest(&request));
    EXPECT_EQ(GetMenuLibrary(false, true), nullptr);
    EXPECT_EQ(GetButtonComposer(false, true), nullptr);
    // The composer wrote its font settings when it ended.
    EXPECT_TRUE(std::filesystem::exists(root.SettingsPath()));
}

}  // namespace
}  // namespace xui
