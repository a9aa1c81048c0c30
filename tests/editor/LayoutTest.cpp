// Laying a menu out on the 3D view: the placement rule of new items, snapping, and the layout
// mode over the fake host (presses, drags, keys, the live screen), without a window.
#include <memory>
#include <string>
#include <vector>

#include "editor/LayoutController.h"
#include "editor/LayoutSnap.h"
#include "editor/MenuDocument.h"
#include "editor/NewItemPlace.h"
#include "tests/onscreen/OnScreenFixture.h"
#include "zkv3d/message_codes.h"

namespace xui::testing {
namespace {

using editor::ItemPlace;
using editor::LayoutController;
using editor::MenuDocument;

// --- the rules, without a screen --------------------------------------------------------------

TEST(NewItemPlace, BelowTheItemBeforeTowardsTheInside) {
    struct Case {
        ItemPlace before;
        int32_t height;
        ItemPlace expected;
    };
    const Case cases[] = {
        {{10, 50, 1, 1}, 32, {10, 90, 1, 1}},   // from the top: down
        {{-48, 0, 2, 2}, 32, {-48, 40, 2, 2}},  // from the middle: down
        {{20, 30, 3, 3}, 32, {20, 70, 3, 3}},   // from the bottom: up, away from the edge
        {{0, 0, 1, 1}, 0, {0, 8, 1, 1}},        // a button that could not be measured
        {{5, 5, 2, 1}, -10, {5, 13, 2, 1}},     // a damaged height counts as none
        {{0, 2147483600, 1, 1}, 64, {0, 2147483647, 1, 1}},  // never overflows
    };
    for (const Case& c : cases) {
        EXPECT_EQ(editor::PlaceBelow(c.before, c.height), c.expected)
            << c.before.x << "," << c.before.y << " h " << c.height;
    }
}

TEST_F(OnScreenTest, ANewItemTakesThePlaceBelowTheSiblingBeforeItsRow) {
    const std::string picture = WritePicture("tall.png", 80, 40);
    CMenuItemData parent;
    Add(&parent, MakeItem("甲", 20, 30, 3, 3, picture));
    Add(&parent, MakeItem("乙", 10, 10, 2, 1));  // a default button: the blank picture's 32
    struct Case {
        int row;
        ItemPlace expected;
    };
    const Case cases[] = {
        {0, {7, 7, 1, 1}},     // the first of the level keeps what it was made with
        {1, {20, 78, 3, 3}},   // after 甲: its alignment, 30 + 40 + 8
        {2, {10, 50, 2, 1}},   // after 乙: 10 + 32 + 8
        {-1, {10, 50, 2, 1}},  // out of range: the end
        {99, {10, 50, 2, 1}},
    };
    for (const Case& c : cases) {
        auto item = MakeItem("新", 7, 7);
        editor::PlaceNewItem(item.get(), parent, c.row);
        EXPECT_EQ((ItemPlace{item->x, item->y, item->hAlign, item->vAlign}), c.expected)
            << "row " << c.row;
    }
}

TEST(LayoutSnap, OffsetsOfARectUndoThePlacingUnderEveryAlignment) {
    // A 96 x 32 button (and an odd 95 x 31 one) at offsets (37, 21) on a 1000 x 800 view.
    for (int32_t w : {96, 95}) {
        for (int32_t h = 1; h <= 3; ++h) {
            for (int32_t v = 1; v <= 3; ++v) {
                ViewRect rect;
                ASSERT_TRUE(ButtonRect(AnchorPoint(37, 21, h, v, 1000, 800),
                                       AnchorOfAlignment(h, v), w, w / 3, &rect));
                EXPECT_EQ(editor::OffsetsOfRect(rect, h, v, 1000, 800), (ViewPoint{37, 21}))
                    << "width " << w << " align " << h << "," << v;
            }
        }
    }
}

TEST(LayoutSnap, EdgesAndCentresWithinSixPixelsElseTheGrid) {
    const std::vector<ViewRect> others = {{300, 10, 396, 42}};
    struct Case {
        const char* what;
        ViewRect moving;
        int32_t hAlign;
        bool free;
        ViewPoint offsets;
        std::vector<GuideLine> guides;
    };
    const Case cases[] = {
        {"left edge 3 px right of the neighbour's right edge",
         {399, 110, 495, 142},
         1,
         false,
         {396, 112},
         {{true, 396}}},
        {"tops 5 px apart", {150, 15, 246, 47}, 1, false, {152, 10}, {{false, 10}}},
        {"7 px: too far, the grid", {150, 17, 246, 49}, 1, false, {152, 16}, {}},
        {"right edge onto the neighbour's left edge",
         {206, 300, 302, 332},
         1,
         false,
         {204, 304},
         {{true, 300}}},
        {"centre onto the view's centre",
         {453, 300, 549, 332},
         1,
         false,
         {452, 304},
         {{true, 500}}},
        {"the view's right edge, right-aligned",
         {902, 300, 998, 332},
         3,
         false,
         {0, 304},
         {{true, 1000}}},
        {"the grid counts from the aligned edge", {873, 300, 969, 332}, 3, false, {32, 304}, {}},
        {"free: nothing snaps", {399, 15, 495, 47}, 1, true, {399, 15}, {}},
    };
    for (const Case& c : cases) {
        const editor::SnapResult result =
            editor::SnapDrag(c.moving, others, c.hAlign, 1, 1000, 800, c.free);
        EXPECT_EQ(result.offsets, c.offsets) << c.what;
        EXPECT_EQ(result.guides, c.guides) << c.what;
    }
}

// --- the mode over the fake host ---------------------------------------------------------------

// A menu "布局" of picture buttons 96 x 32: A at (10, 10) with an action, B at (300, 10), C at
// (10, 200) with a sub-item C1 and its way back; the document open on it, the layout mode on.
class LayoutMode : public OnScreenTest {
protected:
    void SetUp() override {
        OnScreenTest::SetUp();
        picture_ = WritePicture("btn.png", 96, 32);
        menu_ = GetMenuLibrary()->CreateMenu("布局");
        CMenuItemData* root = menu_->root.get();
        a_ = Add(root, MakeItem("A", 10, 10, 1, 1, picture_));
        a_->AddAction("移动到视点", "东门");
        b_ = Add(root, MakeItem("B", 300, 10, 1, 1, picture_));
        c_ = Add(root, MakeItem("C", 10, 200, 1, 1, picture_));
        c1_ = Add(c_, MakeItem("C1", 10, 10, 1, 1, picture_));
        c_->EnsureReturnChild();
        back_ = c_->children.back().get();
        back_->normalPic = picture_;
        back_->x = 10;
        back_->y = 60;
        document_.Open(menu_);
        layout_ = std::make_unique<LayoutController>(document_);
        ASSERT_TRUE(layout_->SetOn(true));
        shown_ = GetOnScreenMenu(false, true);
        ASSERT_NE(shown_, nullptr);
    }
    void TearDown() override {
        layout_.reset();
        OnScreenTest::TearDown();
    }

    const CVexaButton& ButtonOf(const CMenuItemData& item) const {
        return *ButtonAtPath(*shown_->Root(), editor::PathOfItem(item));
    }
    // Press at `from`, a move to `to`, release there (view pixels).
    void DragFromTo(ViewPoint from, ViewPoint to) {
        desktop_.AdvanceMilliseconds(1000);
        CursorAt(from.x, from.y);
        shown_->OnCursorMove();
        shown_->OnButtonDown();
        CursorAt(to.x, to.y);
        shown_->OnCursorMove();
        shown_->OnButtonUp();
    }
    void Click(ViewPoint at) { DragFromTo(at, at); }
    std::vector<std::string> Commands() const {
        return host_.Messages().SentTexts(zkv3d::code::kCommandText);
    }
    // The guide elements on the overlay: image elements one pixel wide or high.
    int GuideElements() const {
        int count = 0;
        for (const FakeOverlay::Element* e : host_.Overlay().ElementsOf(kOnScreenGroup))
            count += e->isImage && e->image.width == 1 && e->image.height == 1 ? 1 : 0;
        return count;
    }

    std::string picture_;
    CMenuData* menu_ = nullptr;
    CMenuItemData* a_ = nullptr;
    CMenuItemData* b_ = nullptr;
    CMenuItemData* c_ = nullptr;
    CMenuItemData* c1_ = nullptr;
    CMenuItemData* back_ = nullptr;
    MenuDocument document_;
    std::unique_ptr<LayoutController> layout_;
    CVexaMenu* shown_ = nullptr;
};

TEST_F(LayoutMode, ADragMovesTheButtonAndStoresItsOffsetsForEachAlignment) {
    desktop_.SetModifiers(zkv3d::kModShift);  // free, so the offsets are the cursor's
    struct Case {
        int32_t hAlign;
        int32_t vAlign;
        ViewPoint stored;  // after a drag of (+37, +21) from offsets (100, 100)
    };
    const Case cases[] = {
        {1, 1, {137, 121}}, {2, 1, {137, 121}}, {3, 1, {63, 121}},
        {1, 2, {137, 121}}, {2, 2, {137, 121}}, {3, 2, {63, 121}},
        {1, 3, {137, 79}},  {2, 3, {137, 79}},  {3, 3, {63, 79}},
    };
    for (const Case& c : cases) {
        editor::ItemFields fields = editor::FieldsOf(*a_);
        fields.x = 100;
        fields.y = 100;
        fields.hAlign = c.hAlign;
        fields.vAlign = c.vAlign;
        document_.SetFields(a_, fields, "对齐");
        const ViewRect before = ButtonOf(*a_).rect;
        const int entries = document_.Stack().count();
        const ViewPoint from = {before.left + 5, before.top + 5};
        DragFromTo(from, {from.x + 37, from.y + 21});
        const std::string what = std::to_string(c.hAlign) + "," + std::to_string(c.vAlign);
        EXPECT_EQ((ViewPoint{a_->x, a_->y}), c.stored) << what;
        EXPECT_EQ(a_->hAlign, c.hAlign) << what;
        EXPECT_EQ(a_->vAlign, c.vAlign) << what;
        EXPECT_EQ(ButtonOf(*a_).rect, (ViewRect{before.left + 37, before.top + 21,
                                                before.right + 37, before.bottom + 21}))
            << what;
        // One step, and undoing it puts the button back.
        ASSERT_EQ(document_.Stack().count(), entries + 1) << what;
        EXPECT_EQ(document_.Stack().text(entries), "移动按钮");
        document_.Undo();
        EXPECT_EQ((ViewPoint{a_->x, a_->y}), (ViewPoint{100, 100})) << what;
        EXPECT_EQ(ButtonOf(*a_).rect, before) << what;
    }
    EXPECT_TRUE(Commands().empty());
}

TEST_F(LayoutMode, TheButtonFollowsTheCursorOnEveryMoveAndSnapsWithAGuide) {
    desktop_.AdvanceMilliseconds(1000);
    CursorAt(20, 20);
    shown_->OnCursorMove();
    shown_->OnButtonDown();
    // A's left edge 3 pixels right of B's right edge (396): it snaps there, with a guide.
    CursorAt(20 + 389, 20 + 100);
    shown_->OnCursorMove();
    EXPECT_EQ(ButtonOf(*a_).rect, (ViewRect{396, 112, 492, 144}));
    EXPECT_EQ(layout_->Guides().Lines(), (std::vector<GuideLine>{{true, 396}}));
    EXPECT_EQ(GuideElements(), 1);
    // The item is not touched before the release.
    EXPECT_EQ(a_->x, 10);
    // Further on, away from every edge: the grid of 8, no guide.
    CursorAt(20 + 123, 20 + 77);
    shown_->OnCursorMove();
    EXPECT_EQ(ButtonOf(*a_).rect, (ViewRect{136, 88, 232, 120}));
    EXPECT_TRUE(layout_->Guides().Lines().empty());
    EXPECT_EQ(GuideElements(), 0);
    // Back to the edge, and released there.
    CursorAt(20 + 389, 20 + 100);
    shown_->OnCursorMove();
    shown_->OnButtonUp();
    EXPECT_EQ((ViewPoint{a_->x, a_->y}), (ViewPoint{396, 112}));
    EXPECT_EQ(GuideElements(), 0);
    EXPECT_TRUE(Commands().empty());
}

TEST_F(LayoutMode, ShiftHeldDuringTheDragTurnsSnappingOff) {
    desktop_.SetModifiers(zkv3d::kModShift);
    DragFromTo({20, 20}, {20 + 389, 20 + 100});
    EXPECT_EQ((ViewPoint{a_->x, a_->y}), (ViewPoint{399, 110}));
    EXPECT_EQ(GuideElements(), 0);
}

TEST_F(LayoutMode, ArrowKeysNudgeTheCurrentButtonAsOneStepPerRun) {
    Click({20, 20});
    ASSERT_EQ(document_.Current(), a_);
    const int entries = document_.Stack().count();
    EXPECT_TRUE(shown_->OnKey(zkv3d::Key::kRight, 0));
    EXPECT_TRUE(shown_->OnKey(zkv3d::Key::kRight, 0));
    EXPECT_TRUE(shown_->OnKey(zkv3d::Key::kRight, 0));
    EXPECT_TRUE(shown_->OnKey(zkv3d::Key::kDown, zkv3d::kModShift));
    EXPECT_TRUE(shown_->OnKey(zkv3d::Key::kLeft, 0));
    EXPECT_EQ((ViewPoint{a_->x, a_->y}), (ViewPoint{12, 18}));
    EXPECT_EQ(ButtonOf(*a_).rect, (ViewRect{12, 18, 108, 50}));
    EXPECT_EQ(document_.Stack().count(), entries + 1);
    EXPECT_EQ(document_.Stack().text(entries), "移动按钮");
    // Keys with Ctrl are the host's; Return runs no action.
    EXPECT_FALSE(shown_->OnKey(zkv3d::Key::kUp, zkv3d::kModControl));
    EXPECT_TRUE(shown_->OnKey(zkv3d::Key::kReturn, 0));
    EXPECT_TRUE(Commands().empty());
    document_.Undo();
    EXPECT_EQ((ViewPoint{a_->x, a_->y}), (ViewPoint{10, 10}));
    EXPECT_EQ(ButtonOf(*a_).rect, (ViewRect{10, 10, 106, 42}));

    // A right- and bottom-aligned button moves the way the arrow points too.
    editor::ItemFields fields = editor::FieldsOf(*b_);
    fields.hAlign = 3;
    fields.vAlign = 3;
    fields.x = 40;
    fields.y = 40;
    document_.SetFields(b_, fields, "对齐");
    document_.SetCurrent(b_);
    const ViewRect before = ButtonOf(*b_).rect;
    shown_->OnKey(zkv3d::Key::kRight, zkv3d::kModShift);
    shown_->OnKey(zkv3d::Key::kDown, 0);
    EXPECT_EQ((ViewPoint{b_->x, b_->y}), (ViewPoint{32, 39}));
    EXPECT_EQ(ButtonOf(*b_).rect,
              (ViewRect{before.left + 8, before.top + 1, before.right + 8, before.bottom + 1}));
}

TEST_F(LayoutMode, AClickSelectsTheItemAndRunsNoActionUntilTheModeIsOff) {
    document_.SetCurrent(b_);
    Click({20, 20});
    EXPECT_EQ(document_.Current(), a_);
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ((ViewPoint{a_->x, a_->y}), (ViewPoint{10, 10}));

    layout_->SetOn(false);
    Click({20, 20});
    EXPECT_EQ(Commands(), std::vector<std::string>{"XUI_ViewPoint,东门"});
}

TEST_F(LayoutMode, ARefusedSelectionTakesThePressAndMovesNothing) {
    layout_->SetSelector([](CMenuItemData*) { return false; });
    DragFromTo({20, 20}, {120, 120});
    EXPECT_EQ((ViewPoint{a_->x, a_->y}), (ViewPoint{10, 10}));
    EXPECT_EQ(ButtonOf(*a_).rect, (ViewRect{10, 10, 106, 42}));
    EXPECT_TRUE(Commands().empty());
}

TEST_F(LayoutMode, ClicksAreTheActionsAgainWithAnotherMenuOrWithoutTheController) {
    bool off = false;
    QObject::connect(layout_.get(), &LayoutController::modeChanged, [&](bool on) { off = !on; });
    CMenuData* other = GetMenuLibrary()->CreateMenu("另一个");
    document_.Open(other);
    EXPECT_FALSE(layout_->On());
    EXPECT_TRUE(off);
    Click({20, 20});
    EXPECT_EQ(Commands(), std::vector<std::string>{"XUI_ViewPoint,东门"});

    document_.Open(menu_);
    ASSERT_TRUE(layout_->SetOn(true));
    layout_.reset();  // the editor closed
    Click({20, 20});
    EXPECT_EQ(Commands().size(), 2u);
}

TEST_F(LayoutMode, ADoubleClickShowsTheSubItemsAndTheWayBackShowsTheLevelAbove) {
    desktop_.AdvanceMilliseconds(1000);
    CursorAt(20, 210);
    shown_->OnCursorMove();
    shown_->OnButtonDown();
    shown_->OnButtonUp();
    EXPECT_EQ(document_.Current(), c_);
    desktop_.AdvanceMilliseconds(150);
    shown_->OnButtonDown();
    shown_->OnButtonUp();
    EXPECT_EQ(document_.Current(), c1_);
    EXPECT_EQ(shown_->CurrentLevel(), &ButtonOf(*c_));
    EXPECT_TRUE(Commands().empty());
    // The way back: a click shows the level above, C current again.
    Click({20, 70});
    EXPECT_EQ(document_.Current(), c_);
    EXPECT_EQ(shown_->CurrentLevel(), shown_->Root());
}

TEST_F(LayoutMode, EveryChangeShowsAtOnceAndOnlyTheChangedButtonIsMadeAgain) {
    const zkv3d::Guid aImage = ButtonOf(*a_).composed->images[0].id;
    const zkv3d::Guid bImage = ButtonOf(*b_).composed->images[0].id;
    // A new name for B: B's pictures are made again, A's stay.
    editor::ItemFields fields = editor::FieldsOf(*b_);
    fields.name = "乙";
    fields.normalPic.clear();
    fields.x = 500;
    document_.SetFields(b_, fields, "改");
    EXPECT_EQ(ButtonOf(*a_).composed->images[0].id, aImage);
    EXPECT_NE(ButtonOf(*b_).composed->images[0].id, bImage);
    EXPECT_EQ(Element(bImage), nullptr);
    EXPECT_EQ(ButtonOf(*b_).rect.left, 500);
    EXPECT_FALSE(Element(ButtonOf(*b_).composed->images[0].id)->hidden);
    // Undo shows the button as it was.
    document_.Undo();
    EXPECT_EQ(ButtonOf(*b_).rect, (ViewRect{300, 10, 396, 42}));

    // An item put in shows below the one before it; taken out, its button goes.
    auto made = MakeItem("新", 0, 0, 1, 1, picture_);
    editor::PlaceNewItem(made.get(), *menu_->root, 1);
    CMenuItemData* added = document_.InsertItem(menu_->root.get(), 1, std::move(made), "插入");
    ASSERT_NE(added, nullptr);
    ASSERT_EQ(shown_->Root()->children.size(), 4u);
    const ViewRect under = ButtonOf(*added).rect;
    EXPECT_EQ(under, (ViewRect{10, 50, 106, 82}));
    EXPECT_FALSE(ButtonOf(*added).hidden);
    EXPECT_GE(under.top, ButtonOf(*a_).rect.bottom);  // no overlap with its predecessor
    document_.SetCurrent(added);
    document_.RemoveItem(added, "删除");
    EXPECT_EQ(shown_->Root()->children.size(), 3u);
    document_.Undo();
    EXPECT_EQ(shown_->Root()->children.size(), 4u);

    // A move among siblings, an action change, and a current item on another level.
    document_.MoveItem(c_, menu_->root.get(), 0, "上移");
    EXPECT_EQ(shown_->Root()->children[0]->name, "C");
    EXPECT_EQ(shown_->Root()->children[3]->name, "B");
    document_.SetActions(a_, {{"移动到视点", "西门"}}, "改动作");
    EXPECT_EQ(ButtonOf(*a_).actionText, "移动到视点,西门;");
    document_.SetCurrent(c1_);
    EXPECT_EQ(shown_->CurrentLevel(), &ButtonOf(*c_));
    EXPECT_TRUE(Commands().empty());
}

TEST_F(LayoutMode, ButtonsPutInOrTakenOutOnOtherLevelsShowWhenTheirLevelDoes) {
    // Put into C's level while the top level shows: made when C's level shows.
    auto made = MakeItem("C2", 200, 10, 1, 1, picture_);
    CMenuItemData* added = document_.InsertItem(c_, 1, std::move(made), "插入");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(shown_->CurrentLevel(), shown_->Root());
    EXPECT_EQ(ButtonOf(*added).composed, nullptr);
    document_.SetCurrent(added);
    EXPECT_EQ(shown_->CurrentLevel(), &ButtonOf(*c_));
    ASSERT_NE(ButtonOf(*added).composed, nullptr);
    EXPECT_EQ(ButtonOf(*added).rect, (ViewRect{200, 10, 296, 42}));
    EXPECT_FALSE(Element(ButtonOf(*added).composed->images[0].id)->hidden);

    // C taken out while its level shows: the top level shows instead, nothing points into it.
    document_.RemoveItem(c_, "删除");
    EXPECT_EQ(shown_->CurrentLevel(), shown_->Root());
    EXPECT_EQ(shown_->Root()->children.size(), 2u);
    Click({20, 20});
    EXPECT_EQ(document_.Current(), a_);
    document_.Undo();
    ASSERT_EQ(shown_->Root()->children.size(), 3u);
    EXPECT_EQ(shown_->Root()->children[2]->children.size(), 3u);
}

}  // namespace
}  // namespace xui::testing
