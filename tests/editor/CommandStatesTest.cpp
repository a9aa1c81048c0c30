// The rules that enable the commands of the editor's menu bar, apart from any window.
#include <gtest/gtest.h>

#include "editor/CommandStates.h"
#include "menudata/CMenuData.h"

namespace xui::editor {
namespace {

using C = EditorCommand;

// Each row lists its disabled commands in full and every other command must come out enabled, so a
// command wrongly enabled fails just as one wrongly disabled does. The row's context goes through
// CommandStates for the whole set and through CommandEnabled for a single command, and the two
// must agree.
TEST(CommandStates, EachCommandFollowsItsRule) {
    struct Case {
        const char* what;
        CommandContext context;
        std::vector<C> disabled;
    };
    // Paste, like insert, needs no current item.
    const std::vector<C> itemCommands = {C::kCopyItem, C::kDeleteItem,      C::kRenameItem,
                                         C::kCutItem,  C::kCopyToClipboard, C::kMoveUp,
                                         C::kMoveDown, C::kMoveTop,         C::kMoveBottom};
    // Builds the list for a context with no current item: the nine item commands plus the row's
    // own. For the empty menu that gives eleven, the nine together with preview and restoring the
    // default.
    auto without = [&](std::vector<C> extra) {
        std::vector<C> all = itemCommands;
        all.insert(all.end(), extra.begin(), extra.end());
        return all;
    };
    // Fields a row leaves out keep the defaults of CommandContext, so a row states just what
    // matters to it. Across these rows restoring the default follows previewed alone: it is
    // enabled after a preview even without a menu, and disabled for a middle item when nothing was
    // previewed.
    const Case cases[] = {
        {"nothing at all",
         {},
         without({C::kExport, C::kChooseMenu, C::kDeleteMenu, C::kPreview, C::kRestoreDefault,
                  C::kInsertExternal})},
        {"an empty menu open",
         {.libraryMenus = 1, .menuOpen = true},
         without({C::kPreview, C::kRestoreDefault})},
        {"a menu with items, none current",
         {.libraryMenus = 2, .menuOpen = true, .menuHasItems = true},
         without({C::kRestoreDefault})},
        {"after a preview, no menu",
         {.previewed = true},
         without({C::kExport, C::kChooseMenu, C::kDeleteMenu, C::kPreview, C::kInsertExternal})},
        {"a middle item",
         {.libraryMenus = 1, .menuOpen = true, .menuHasItems = true, .itemCurrent = true},
         {C::kRestoreDefault}},
        {"a first item",
         {.libraryMenus = 1,
          .menuOpen = true,
          .menuHasItems = true,
          .itemCurrent = true,
          .itemFirst = true},
         {C::kMoveUp, C::kMoveTop, C::kRestoreDefault}},
        {"a last item",
         {.libraryMenus = 1,
          .menuOpen = true,
          .menuHasItems = true,
          .itemCurrent = true,
          .itemLast = true},
         {C::kMoveDown, C::kMoveBottom, C::kRestoreDefault}},
        {"an only item",
         {.libraryMenus = 1,
          .menuOpen = true,
          .menuHasItems = true,
          .itemCurrent = true,
          .itemFirst = true,
          .itemLast = true,
          .previewed = true},
         {C::kMoveUp, C::kMoveDown, C::kMoveTop, C::kMoveBottom}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto states = CommandStates(c.context);
        for (std::size_t i = 0; i < kEditorCommandCount; ++i) {
            const bool disabled =
                std::find(c.disabled.begin(), c.disabled.end(), C(i)) != c.disabled.end();
            // The states are indexed by the command's enum value, so C(i) must name the command
            // whose state stands at i.
            EXPECT_EQ(states[i], !disabled) << "command " << i;
            EXPECT_EQ(CommandEnabled(C(i), c.context), states[i]);
        }
    }
}

// First and last are judged among an item's siblings, not across the menu: of the three top items
// 甲 is first, 丙 is last and 乙 is neither, while the one child of 乙 is both.
TEST(CommandStates, TheContextReadsTheMenuAndTheItemsPlace) {
    CMenuData menu;
    for (const char* name : {"甲", "乙", "丙"}) {
        auto item = std::make_unique<CMenuItemData>();
        item->name = name;
        menu.root->AddChild(std::move(item));
    }
    auto only = std::make_unique<CMenuItemData>();
    // The raw pointer is taken before the move below, which leaves the unique_ptr null.
    CMenuItemData* onlyChild = only.get();
    menu.root->children[1]->AddChild(std::move(only));
    struct Case {
        const CMenuItemData* item;
        bool first;
        bool last;
    };
    const Case cases[] = {{menu.root->children[0].get(), true, false},
                          {menu.root->children[1].get(), false, false},
                          {menu.root->children[2].get(), false, true},
                          {onlyChild, true, true}};
    for (const Case& c : cases) {
        const CommandContext context = ContextOf(&menu, c.item, 3, true);
        EXPECT_TRUE(context.menuOpen);
        EXPECT_TRUE(context.menuHasItems);
        EXPECT_TRUE(context.itemCurrent);
        EXPECT_EQ(context.itemFirst, c.first);
        EXPECT_EQ(context.itemLast, c.last);
        EXPECT_EQ(context.libraryMenus, 3);
        EXPECT_TRUE(context.previewed);
    }
    // An empty menu still counts as open and merely has no items, whereas a null menu reads as not
    // open.
    CMenuData empty;
    const CommandContext none = ContextOf(&empty, nullptr, 0, false);
    EXPECT_TRUE(none.menuOpen);
    EXPECT_FALSE(none.menuHasItems);
    EXPECT_FALSE(none.itemCurrent);
    EXPECT_FALSE(ContextOf(nullptr, nullptr, 0, false).menuOpen);
}

}  // namespace
}  // namespace xui::editor
