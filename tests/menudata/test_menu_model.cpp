/*
 * Checks the in-memory menu tree: linking and numbering of items, moves, removal, copying, action
 * lists and lookups by name or path. Most tests start from one small fixture tree that owns its
 * items, while the tests reach them through raw pointers. Ids of added items come from a counter
 * shared by the whole process, so the tests compare ids with each other or renumber first. The
 * button size test works on pictures written to a temporary UI root instead.
 */
#include <gtest/gtest.h>

#include <vector>

#include "composer/CAutoWidthImage.h"
#include "menudata/CMenuData.h"
#include "menudata/CMenuItemData.h"
#include "tests/support/TempUiRoot.h"

namespace xui {
namespace {

// Returns a non-owning pointer, taken before the move because `child` is null afterwards; the
// parent owns the item.
CMenuItemData* Add(CMenuItemData* parent, const char* name, const CMenuItemData* after = nullptr) {
    auto child = std::make_unique<CMenuItemData>();
    child->name = name;
    CMenuItemData* raw = child.get();
    EXPECT_TRUE(parent->AddChild(std::move(child), after));
    return raw;
}

// A null slot shows up as "<empty>", so a hole left in the list fails the comparison instead of
// crashing the test.
std::vector<std::string> Names(const CMenuItemData& item) {
    std::vector<std::string> names;
    for (const auto& child : item.children)
        names.push_back(child ? child->name : "<empty>");
    return names;
}

// A menu "M" with A (children A1, A2) and B.
class MenuTree : public ::testing::Test {
protected:
    // The items are added in pre-order, so their ids rise in that order too.
    MenuTree() {
        menu.root->name = "M";
        a = Add(menu.root.get(), "A");
        a1 = Add(a, "A1");
        a2 = Add(a, "A2");
        b = Add(menu.root.get(), "B");
    }
    CMenuData menu;
    CMenuItemData* a;
    CMenuItemData* a1;
    CMenuItemData* a2;
    CMenuItemData* b;
};

TEST(MenuItem, FreshItemHasTheDefaults) {
    const CMenuItemData item;
    EXPECT_EQ(item.x, 0);
    EXPECT_EQ(item.y, 0);
    EXPECT_EQ(item.hAlign, kAlignLeft);
    EXPECT_EQ(item.vAlign, kAlignTop);
    EXPECT_EQ(item.picWidth, 96);
    EXPECT_EQ(item.picHeight, 32);
    EXPECT_EQ(item.tipPos, kTipRight);
    EXPECT_TRUE(item.actions.empty());
    EXPECT_TRUE(item.children.empty());
    EXPECT_EQ(item.parent, nullptr);
    EXPECT_EQ(item.level, 0);
    EXPECT_EQ(item.id, 0);
}

TEST_F(MenuTree, AddChildLinksNumbersAndPlacesChildren) {
    EXPECT_EQ(a1->parent, a);
    EXPECT_EQ(a1->level, 2);
    // Holds because A2 is added directly after A1, with no other item taking a number in between.
    EXPECT_EQ(a2->id, a1->id + 1);
    EXPECT_FALSE(b->AddChild(nullptr));
    const CMenuItemData stranger;
    Add(a, "C", &stranger);  // an `after` that is not a child appends
    Add(a, "D", a1);         // right after A1
    // A1, A2 becomes A1, A2, C by the append, then D goes in behind A1.
    EXPECT_EQ(Names(*a), (std::vector<std::string>{"A1", "D", "A2", "C"}));
}

TEST_F(MenuTree, RenumberRewritesPreOrderAndLeavesTheCounterAlone) {
    menu.RenumberAll();
    // The position in this list is the expected id: M 0, A 1, A1 2, A2 3, B 4.
    const std::vector<const CMenuItemData*> order = {menu.root.get(), a, a1, a2, b};
    const int levels[] = {0, 1, 2, 2, 1};
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(order[i]->id, static_cast<int>(i));
        EXPECT_EQ(order[i]->level, levels[i]);
    }
    // The second renumbering turns x into 5, yet y gets the number after the one x was first
    // given: new ids continue from the counter, not from the highest id in the tree.
    const int before = Add(b, "x")->id;
    menu.RenumberAll();
    EXPECT_EQ(Add(b, "y")->id, before + 1);
}

TEST_F(MenuTree, EnsureReturnChildAddsOnlyWhenNoChildReturns) {
    // The action decides, not the name: A2 keeps its name but counts as a return child, so A stays
    // at two children.
    a2->AddAction("返回上级菜单", "无需参数");
    EXPECT_FALSE(a->EnsureReturnChild());
    EXPECT_EQ(a->children.size(), 2u);
    EXPECT_TRUE(b->EnsureReturnChild());
    ASSERT_EQ(b->children.size(), 1u);
    EXPECT_EQ(b->children[0]->name, "返回上级");
    EXPECT_EQ(b->children[0]->actions, (std::vector<ActionPair>{{"返回上级菜单", "无需参数"}}));
}

TEST_F(MenuTree, RemoveItemRefusesOutsidersAndCompacts) {
    // C stands behind B so that removing B leaves a gap in the middle which has to close.
    Add(menu.root.get(), "C");
    CMenuItemData* root = menu.root.get();
    EXPECT_FALSE(root->RemoveItem(nullptr));
    EXPECT_FALSE(root->RemoveItem(root));
    EXPECT_FALSE(a->RemoveItem(b));  // not below A
    EXPECT_TRUE(root->RemoveItem(b));
    EXPECT_EQ(Names(*root), (std::vector<std::string>{"A", "C"}));
    // A1 is a grandchild of the root, so the search for the item goes below the direct children.
    EXPECT_TRUE(root->RemoveItem(a1));
    EXPECT_EQ(Names(*a), (std::vector<std::string>{"A2"}));
}

TEST_F(MenuTree, MovesReorderSiblingsAndRefuseTheEnds) {
    CMenuItemData* a3 = Add(a, "A3");
    EXPECT_FALSE(menu.root->MoveUp());
    EXPECT_FALSE(a1->MoveUp());
    EXPECT_FALSE(a3->MoveDown());
    // Moving to an end where the item already stands succeeds, while a single step beyond it is
    // refused.
    EXPECT_TRUE(a1->MoveFirst());
    EXPECT_TRUE(a3->MoveLast());
    EXPECT_EQ(Names(*a), (std::vector<std::string>{"A1", "A2", "A3"}));
    EXPECT_TRUE(a1->MoveDown());
    EXPECT_EQ(Names(*a), (std::vector<std::string>{"A2", "A1", "A3"}));
    EXPECT_TRUE(a3->MoveFirst());
    EXPECT_EQ(Names(*a), (std::vector<std::string>{"A3", "A2", "A1"}));
    // From A3, A2, A1 this gives A2, A1, A3, and moving A1 up restores the first order.
    EXPECT_TRUE(a3->MoveLast());
    EXPECT_TRUE(a1->MoveUp());
    EXPECT_EQ(Names(*a), (std::vector<std::string>{"A1", "A2", "A3"}));
    EXPECT_EQ(a2->IndexInParent(), 1);
    // The root has no parent and still answers 0, the same as a first child.
    EXPECT_EQ(menu.root->IndexInParent(), 0);
}

TEST(MenuItem, ActionListKeepsPairsUniqueAndOrdered) {
    CMenuItemData item;
    // The result is the index of the new pair, or -1 for a duplicate or an empty type or
    // parameter.
    EXPECT_EQ(item.AddAction("视点", "东门"), 0);
    EXPECT_EQ(item.AddAction("视点", "东门"), -1);
    EXPECT_EQ(item.AddAction("视点", ""), -1);
    EXPECT_EQ(item.AddAction("", "x"), -1);
    EXPECT_EQ(item.AddAction("视点", "西门"), 1);
    EXPECT_EQ(item.AddAction("图层开关", "道路"), 2);
    EXPECT_EQ(item.FindAction("视点", "西门"), 1);
    EXPECT_EQ(item.FindAction("视点", "南门"), -1);

    // The third argument is the old parameter and the fourth the new one.
    EXPECT_FALSE(item.ReplaceAction("视点", "视点", "西门", "东门"));  // new pair exists
    EXPECT_FALSE(item.ReplaceAction("视点", "视点", "北门", "南门"));  // old pair missing
    EXPECT_FALSE(item.ReplaceAction("视点", "视点", "西门", ""));
    EXPECT_TRUE(item.ReplaceAction("视点", "视点", "西门", "南门"));
    EXPECT_EQ(item.actions[1], (ActionPair{"视点", "南门"}));

    EXPECT_TRUE(item.MoveActionUp("视点", "东门"));  // first stays, still a success
    EXPECT_TRUE(item.MoveActionDown("图层开关", "道路"));
    EXPECT_FALSE(item.MoveActionUp("x", "y"));
    // 东门, 南门, 道路 becomes 南门, 道路, 东门; moving 道路 up then gives the expected list.
    EXPECT_TRUE(item.MoveActionBottom("视点", "东门"));
    EXPECT_TRUE(item.MoveActionUp("图层开关", "道路"));
    const std::vector<ActionPair> expected = {
        {"图层开关", "道路"}, {"视点", "南门"}, {"视点", "东门"}};
    EXPECT_EQ(item.actions, expected);
    EXPECT_TRUE(item.MoveActionTop("视点", "东门"));
    EXPECT_EQ(item.actions[0], (ActionPair{"视点", "东门"}));
    EXPECT_FALSE(item.MoveActionTop("x", "y"));
}

TEST_F(MenuTree, DeepCopyWithSuffixCopiesEveryNameAndRelinksParents) {
    a->x = 7;
    a->AddAction("视点", "东门");
    CMenuItemData copy;
    ASSERT_TRUE(copy.DeepCopy(menu.root.get(), true));
    EXPECT_EQ(copy.name, "M-副本");
    // The top of the copy takes over the source's parent pointer, while the items below point to
    // their copied parents.
    EXPECT_EQ(copy.parent, menu.root->parent);
    ASSERT_EQ(Names(copy), (std::vector<std::string>{"A-副本", "B-副本"}));
    const CMenuItemData& copiedA = *copy.children[0];
    EXPECT_EQ(copiedA.parent, &copy);
    EXPECT_EQ(copiedA.x, 7);
    EXPECT_EQ(copiedA.actions, a->actions);
    // Ids are copied as well, so copy and source share them until one is renumbered.
    EXPECT_EQ(copiedA.id, a->id);
    ASSERT_EQ(Names(copiedA), (std::vector<std::string>{"A1-副本", "A2-副本"}));
    EXPECT_EQ(copiedA.children[1]->parent, &copiedA);
    EXPECT_FALSE(copy.CopyItem(nullptr, false));
}

TEST_F(MenuTree, NameTestsAndPathSearch) {
    EXPECT_TRUE(a1->SiblingHasName("A2"));
    // An item does not count as its own sibling.
    EXPECT_FALSE(a1->SiblingHasName("A1"));
    EXPECT_FALSE(menu.root->SiblingHasName("M"));
    // A null parent stands for the root here, and only direct children are compared.
    EXPECT_TRUE(menu.ChildHasName(nullptr, "B"));
    EXPECT_TRUE(menu.ChildHasName(a, "A1"));
    EXPECT_FALSE(menu.ChildHasName(a, "B"));

    CMenuItemData* root = menu.root.get();
    using Path = std::vector<std::string>;
    // Paths run from the target upwards: {"A1", "A"} is A1 below A. The root's own name is left
    // out, but a search from another item ends with that item's name.
    EXPECT_EQ(CMenuData::FindByPath(root, Path{"A1", "A"}), a1);
    EXPECT_EQ(CMenuData::FindByPath(root, Path{"A", "A1"}), nullptr);
    EXPECT_EQ(CMenuData::FindByPath(root, Path{"B"}), b);
    EXPECT_EQ(CMenuData::FindByPath(root, Path{}), nullptr);
    EXPECT_EQ(CMenuData::FindByPath(nullptr, Path{"A"}), nullptr);
    EXPECT_EQ(CMenuData::FindByPath(a, Path{"A"}), a);
    EXPECT_EQ(CMenuData::FindByPath(a, Path{"A2", "A"}), a2);
    EXPECT_EQ(CMenuData::FindByPath(a, Path{"A2", "B"}), nullptr);
    // The first child whose subtree holds the path wins.
    CMenuItemData* a1Under = Add(Add(root, "A1"), "A");
    // This path found nothing above; it matches now that a top-level A1 has a child A.
    EXPECT_EQ(CMenuData::FindByPath(root, Path{"A", "A1"}), a1Under);
}

TEST(MenuItem, ButtonSizeUsesThePictureOrTheComposedButton) {
    testing::TempUiRoot root;
    // The blanks differ in size, so a result shows which picture it came from.
    root.WriteBlank(kButtonNormal, testing::ColumnCodedImage(64, 30));
    root.WriteBlank(kButtonHover, testing::ColumnCodedImage(20, 10));
    int32_t composedWidth = 0;
    int32_t composedHeight = 0;
    // The automatic width is asked from the composer instead of being written as a fixed number.
    ASSERT_TRUE(GetButtonComposer()->ComposedSize("菜单", &composedWidth, &composedHeight));

    CMenuItemData item;
    item.name = "菜单";
    // A positive width is used up to kMaxButtonWidth, zero or less means automatic, and a hover
    // picture that can be loaded replaces both dimensions with its own.
    struct Case {
        int32_t picWidth;
        const char* hoverPic;
        int32_t width;
        int32_t height;
    } cases[] = {
        {0, "", composedWidth, 30},
        {120, "", 120, 30},
        {-5, "", composedWidth, 30},
        {100000000, "", kMaxButtonWidth, 30},
        {120, "..\\Data\\PublishData\\UI\\空白菜单按钮-悬停.png", 20, 10},
        {120, "missing.png", 120, 30},
    };
    for (const Case& c : cases) {
        item.picWidth = c.picWidth;
        item.hoverPic = c.hoverPic;
        // No case expects -1, so an output left unwritten is noticed.
        int32_t width = -1;
        int32_t height = -1;
        item.ButtonSize(&width, &height);
        EXPECT_EQ(width, c.width) << c.picWidth << " " << c.hoverPic;
        EXPECT_EQ(height, c.height) << c.picWidth << " " << c.hoverPic;
    }
    GetButtonComposer(true);
}

}  // namespace
}  // namespace xui
