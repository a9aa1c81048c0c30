// Which buttons of the on-screen menu get pictures (those of the shown level that lie in the
// view, and of the levels kept), the drawing order where buttons overlap and the hit test that
// follows it, the pointer hook and the making again of one button.
#include <algorithm>
#include <set>

#include "onscreen/HitGrid.h"
#include "tests/onscreen/OnScreenFixture.h"
#include "zkv3d/message_codes.h"

namespace xui::testing {
namespace {

// Default buttons 96 x 32 (picture width 96, the blank pictures 32 high) on the 1000 x 800 view.
class ShownButtons : public OnScreenTest {
protected:
    CMenuItemData* AddButton(CMenuItemData* parent, const std::string& name, int x, int y,
                             const std::string& action = {}, int hAlign = 1, int vAlign = 1) {
        CMenuItemData* item = Add(parent, MakeItem(name, x, y, hAlign, vAlign));
        item->picWidth = 96;
        if (!action.empty())
            item->AddAction("移动到视点", action);
        return item;
    }
    CVexaMenu* Show() {
        CVexaMenu* shown = GetOnScreenMenu();
        shown->ShowOnScreen(menu_);
        EXPECT_TRUE(shown->Showing());
        return shown;
    }
    const CVexaButton& Top(size_t i) const { return *GetOnScreenMenu()->Root()->children[i]; }
    // The position of a button's normal image among the group's elements (the drawing order).
    int DrawnAt(const CVexaButton& button) const {
        const auto elements = host_.Overlay().ElementsOf(kOnScreenGroup);
        const FakeOverlay::Element* normal = Element(button.composed->images[0].id);
        return static_cast<int>(std::find(elements.begin(), elements.end(), normal) -
                                elements.begin());
    }
    std::vector<std::string> Commands() const {
        return host_.Messages().SentTexts(zkv3d::code::kCommandText);
    }

    CMenuData* menu_ = GetMenuLibrary()->CreateMenu("显示");
};

TEST_F(ShownButtons, OfTwoOverlappingButtonsTheOneDrawnOnTopTakesHoverTooltipAndClick) {
    CMenuItemData* first = AddButton(menu_->root.get(), "下", 0, 0, "东门");
    first->tipText = "下面的";
    CMenuItemData* second = AddButton(menu_->root.get(), "上", 0, 0, "西门");
    second->tipText = "上面的";
    // A third, half over the second, on another row of the drawing.
    AddButton(menu_->root.get(), "旁", 48, 16, "北门");
    CVexaMenu* shown = Show();
    // Drawn in item order: the second above the first, the third above both.
    EXPECT_LT(DrawnAt(Top(0)), DrawnAt(Top(1)));
    EXPECT_LT(DrawnAt(Top(1)), DrawnAt(Top(2)));

    struct Case {
        int x, y;
        size_t topmost;
        const char* command;
    };
    const Case cases[] = {{10, 10, 1, "XUI_ViewPoint,西门"},
                          {60, 20, 2, "XUI_ViewPoint,北门"},
                          {100, 40, 2, "XUI_ViewPoint,北门"}};
    for (const Case& c : cases) {
        host_.Messages().ClearRecords();
        CursorAt(c.x, c.y);
        shown->OnCursorMove();
        EXPECT_EQ(shown->Hot(), &Top(c.topmost)) << c.x << "," << c.y;
        EXPECT_TRUE(Shows(Top(c.topmost), kStateHover));
        for (size_t other = 0; other < 3; ++other) {
            if (other != c.topmost) {
                EXPECT_TRUE(Shows(Top(other), kStateNormal)) << other;
            }
        }
        EXPECT_EQ(TipShown(Top(1)), c.topmost == 1);
        EXPECT_FALSE(TipShown(Top(0)));
        shown->OnButtonDown();
        EXPECT_TRUE(Shows(Top(c.topmost), kStatePressed));
        shown->OnButtonUp();
        ASSERT_FALSE(Commands().empty());
        EXPECT_EQ(Commands()[0], c.command);
    }
}

TEST_F(ShownButtons, OnlyTheButtonsInTheViewGetPicturesAndTheViewGrowingGivesTheRest) {
    struct Place {
        const char* name;
        int x, y, hAlign, vAlign;
        bool inView;  // on the 1000 x 800 view
    };
    const Place places[] = {
        {"左上", 0, 0, 1, 1, true},         {"下边外", 0, 810, 1, 1, false},
        {"下边上", 0, 780, 1, 1, true},     {"右边外", 1000, 0, 1, 1, false},
        {"左边外", -96, 0, 1, 1, false},    {"右对齐", 0, 0, 3, 1, true},
        {"右下外", -100, -40, 3, 3, false}, {"中间", 0, 0, 2, 2, true},
        {"远处", 0, 100000, 1, 1, false},
    };
    for (const Place& p : places)
        AddButton(menu_->root.get(), p.name, p.x, p.y, {}, p.hAlign, p.vAlign);
    menu_->root->children[1]->tipText = "提示";
    CVexaMenu* shown = Show();
    size_t images = 0;
    for (size_t i = 0; i < std::size(places); ++i) {
        EXPECT_EQ(Top(i).composed != nullptr, places[i].inView) << places[i].name;
        images += places[i].inView ? 3 : 0;
    }
    EXPECT_EQ(host_.Overlay().ElementsOf(kOnScreenGroup).size(), images);

    // 100 pixels more each way: "下边外", "右边外" come into the view and get theirs, placed.
    host_.View().SetSize(1100, 900);
    desktop_.SetClientRect(kViewWindow, {100, 50, 1200, 950});
    shown->OnViewChanged();
    for (size_t i : {1u, 3u}) {
        ASSERT_NE(Top(i).composed, nullptr) << places[i].name;
        EXPECT_TRUE(Shows(Top(i), kStateNormal));
        EXPECT_DOUBLE_EQ(Element(Top(i).composed->images[0].id)->image.relHeight, 32.0 / 900);
    }
    EXPECT_EQ(Top(1).rect, (ViewRect{0, 810, 96, 842}));
    EXPECT_EQ(Top(4).composed, nullptr);
    EXPECT_EQ(Top(8).composed, nullptr);
    // "下边外" overlaps "下边上", made before it: that one is made again, so the drawing keeps the
    // item order, and the hit test finds it on top.
    EXPECT_LT(DrawnAt(Top(1)), DrawnAt(Top(2)));
    CursorAt(10, 811);
    shown->OnCursorMove();
    EXPECT_EQ(shown->Hot(), &Top(2));
    // The tip made before the new images is made again above them.
    const auto elements = host_.Overlay().ElementsOf(kOnScreenGroup);
    EXPECT_FALSE(elements.back()->isImage);
    EXPECT_EQ(elements.back(), Element(Top(1).composed->tipId));
    // A picture decoded only to learn its button's size, the button then outside the view, is
    // not kept.
    Add(menu_->root.get(), MakeItem("图", -200, 0, 1, 1, WritePicture("far.png", 96, 32)));
    shown->ShowOnScreen(menu_);
    EXPECT_EQ(Top(std::size(places)).composed, nullptr);
    EXPECT_TRUE(Top(std::size(places)).sized);
    EXPECT_EQ(GetButtonComposer()->OwnedImageCount(), 0u);
    // Shrinking the view again takes nothing away.
    host_.View().SetSize(1000, 800);
    shown->OnViewChanged();
    EXPECT_NE(Top(1).composed, nullptr);
}

TEST_F(ShownButtons, ALevelGetsItsPicturesWhenShownAndTheLevelsShownLongestAgoLoseThem) {
    // Six groups side by side, each with two buttons; the second of each far below the view.
    for (int g = 0; g < 6; ++g) {
        CMenuItemData* group = AddButton(menu_->root.get(), "组" + std::to_string(g), g * 100, 0);
        AddButton(group, "近" + std::to_string(g), 0, 100, "近");
        AddButton(group, "远" + std::to_string(g), 0, 5000, "远");
    }
    CVexaMenu* shown = Show();
    for (size_t g = 0; g < 6; ++g)
        EXPECT_EQ(Top(g).children[0]->composed, nullptr);

    auto open = [&](size_t g) {
        ClickAt(*shown, int(g) * 100 + 10, 10);
        ASSERT_EQ(shown->CurrentLevel(), &Top(g));
        EXPECT_TRUE(Shows(*Top(g).children[0], kStateNormal));
        EXPECT_EQ(Top(g).children[1]->composed, nullptr);  // out of the view
        shown->ReturnToParent();
        ASSERT_EQ(shown->CurrentLevel(), shown->Root());
    };
    for (size_t g = 0; g < 5; ++g)
        open(g);
    // Kept: the top level and the last three groups opened; groups 0 and 1 lost their pictures
    // and their elements are gone from the overlay.
    EXPECT_EQ(shown->KeptLevels().size(), kKeptLevels);
    EXPECT_EQ(shown->KeptLevels().front(), shown->Root());
    for (size_t g = 0; g < 5; ++g)
        EXPECT_EQ(Top(g).children[0]->composed != nullptr, g >= 2) << g;
    const size_t kept = 6 * 3 + 3 * 3;
    EXPECT_EQ(host_.Overlay().ElementsOf(kOnScreenGroup).size(), kept);
    // Opened again, group 0 gets them again and works as before.
    open(0);
    ClickAt(*shown, 10, 10);
    ClickAt(*shown, 10, 110);
    EXPECT_EQ(shown->CurrentLevel(), &Top(0));
    EXPECT_EQ(Commands().back(), "XUI_ViewPoint,近");
}

TEST_F(ShownButtons, AThousandsStrongLevelMakesPicturesForWhatTheViewShows) {
    // 5,000 buttons in 10 columns, rows 40 apart: 20 rows lie in the 800-high view.
    for (int i = 0; i < 5000; ++i)
        AddButton(menu_->root.get(), "项" + std::to_string(i), (i % 10) * 100, (i / 10) * 40);
    CVexaMenu* shown = Show();
    const auto& buttons = shown->Root()->children;
    const size_t composed = std::count_if(buttons.begin(), buttons.end(),
                                          [](const auto& b) { return b->composed != nullptr; });
    EXPECT_EQ(composed, 200u);
    EXPECT_EQ(host_.Overlay().ElementsOf(kOnScreenGroup).size(), 200u * 3);
    // Tab walks the buttons that can be seen.
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(shown->OnKey(zkv3d::Key::kBacktab, 0));
    EXPECT_EQ(shown->Hot(), buttons[0].get());
}

TEST_F(ShownButtons, APointerHookTakesPressDragAndReleaseOfTheTopmostButton) {
    AddButton(menu_->root.get(), "下", 0, 0, "东门");
    AddButton(menu_->root.get(), "上", 0, 0, "西门");
    AddButton(menu_->root.get(), "旁", 300, 0, "北门");
    CVexaMenu* shown = Show();
    std::vector<ButtonPointer> told;
    bool take = true;
    shown->SetPointerHook([&](const ButtonPointer& p) {
        told.push_back(p);
        return take;
    });
    CursorAt(10, 10);
    shown->OnCursorMove();
    shown->OnButtonDown();
    CursorAt(150, 40);  // over no button: no hover follows, the drag goes on
    shown->OnCursorMove();
    CursorAt(305, 5);
    shown->OnCursorMove();
    shown->OnButtonUp();
    ASSERT_EQ(told.size(), 4u);
    const PointerPhase phases[] = {PointerPhase::kPress, PointerPhase::kDrag, PointerPhase::kDrag,
                                   PointerPhase::kRelease};
    for (size_t i = 0; i < told.size(); ++i) {
        EXPECT_EQ(told[i].phase, phases[i]) << i;
        EXPECT_EQ(told[i].button, &Top(1)) << i;
    }
    EXPECT_EQ(told[1].at, (ViewPoint{150, 40}));
    EXPECT_EQ(told[3].at, (ViewPoint{305, 5}));
    EXPECT_TRUE(Commands().empty());
    // After the release the buttons show what the cursor is over.
    EXPECT_EQ(shown->Hot(), &Top(2));
    EXPECT_TRUE(Shows(Top(2), kStateHover));
    EXPECT_TRUE(Shows(Top(1), kStateNormal));

    // A hook that does not take the press leaves the click to the menu.
    take = false;
    told.clear();
    ClickAt(*shown, 10, 10);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(Commands(), std::vector<std::string>{"XUI_ViewPoint,西门"});
    shown->SetPointerHook({});
    ClickAt(*shown, 305, 5);
    EXPECT_EQ(told.size(), 1u);
}

TEST_F(ShownButtons, OneButtonIsMadeAgainOnItsOwn) {
    AddButton(menu_->root.get(), "甲", 0, 0, "东门");
    CMenuItemData* b = AddButton(menu_->root.get(), "乙", 200, 0, "西门");
    AddButton(menu_->root.get(), "丙", 400, 0, "南门");
    CMenuItemData* level = AddButton(menu_->root.get(), "丁", 600, 0);
    CMenuItemData* inner = AddButton(level, "丁一", 0, 0, "北门");
    CVexaMenu* shown = Show();
    const zkv3d::Guid others[] = {Top(0).composed->images[0].id, Top(2).composed->images[0].id};
    const zkv3d::Guid before = Top(1).composed->images[0].id;
    const size_t elements = host_.Overlay().ElementsOf(kOnScreenGroup).size();

    // Moved: placed again, its pictures stay.
    b->x = 250;
    b->vAlign = 3;
    b->y = 40;
    ASSERT_TRUE(shown->RecomposeButton({1}, *b));
    EXPECT_EQ(Top(1).composed->images[0].id, before);
    EXPECT_EQ(Top(1).rect, (ViewRect{250, 728, 346, 760}));
    EXPECT_EQ(Element(before)->image.anchor, 6);
    // Renamed and wider: its pictures are made again, the others' are not.
    b->name = "乙乙乙";
    b->picWidth = 160;
    b->actions.clear();
    b->AddAction("移动到视点", "新门");
    ASSERT_TRUE(shown->RecomposeButton({1}, *b));
    EXPECT_NE(Top(1).composed->images[0].id, before);
    EXPECT_EQ(Element(before), nullptr);
    EXPECT_EQ(Top(1).rect, (ViewRect{250, 728, 410, 760}));
    EXPECT_TRUE(Shows(Top(1), kStateNormal));
    EXPECT_EQ(Element(others[0]), Element(Top(0).composed->images[0].id));
    EXPECT_EQ(Element(others[1]), Element(Top(2).composed->images[0].id));
    EXPECT_EQ(host_.Overlay().ElementsOf(kOnScreenGroup).size(), elements);
    ClickAt(*shown, 300, 740);
    EXPECT_EQ(Commands(), std::vector<std::string>{"XUI_ViewPoint,新门"});
    // A tooltip given: it is made and shows with the hover.
    b->tipText = "新提示";
    ASSERT_TRUE(shown->RecomposeButton({1}, *b));
    CursorAt(300, 740);
    shown->OnCursorMove();
    EXPECT_TRUE(TipShown(Top(1)));

    // A button of a level never shown takes the copy and is made when its level shows.
    inner->name = "丁二";
    ASSERT_TRUE(shown->RecomposeButton({3, 0}, *inner));
    EXPECT_EQ(Top(3).children[0]->name, "丁二");
    EXPECT_EQ(Top(3).children[0]->composed, nullptr);
    // No button there.
    EXPECT_FALSE(shown->RecomposeButton({}, *inner));
    EXPECT_FALSE(shown->RecomposeButton({9}, *inner));
    EXPECT_FALSE(shown->RecomposeButton({3, 0, 0}, *inner));
}

// The grid finds what a scan from the topmost down finds, for every point of a small view and
// points outside it.
TEST(HitGrid, FindsTheTopmostRectangleUnderEveryPoint) {
    const std::vector<HitEntry> entries = {
        {{0, 0, 40, 40}, 1, 0},    {{20, 20, 60, 60}, 5, 1},
        {{30, 0, 34, 100}, 3, 2},  {{-50, -50, 500, 500}, 0, 3},  // wide: reaches every cell
        {{90, 90, 200, 95}, 9, 4},                                // partly outside
        {{10, 10, 10, 30}, 8, 5},                                 // no area
        {{64, 64, 96, 96}, 7, 6},
    };
    HitGrid grid;
    grid.Build(entries, 100, 100);
    auto scan = [&](int32_t x, int32_t y) {
        const HitEntry* best = nullptr;
        for (const HitEntry& e : entries) {
            if (e.rect.Contains(x, y) && (best == nullptr || e.rank > best->rank))
                best = &e;
        }
        return best == nullptr ? -1 : best->index;
    };
    for (int32_t y = -60; y < 160; ++y)
        for (int32_t x = -60; x < 160; ++x)
            ASSERT_EQ(grid.Find(x, y), scan(x, y)) << x << "," << y;
    HitGrid none;
    none.Build({}, 100, 100);
    EXPECT_EQ(none.Find(5, 5), -1);
    // Without a view size every point tests every rectangle.
    HitGrid noView;
    noView.Build(entries, 0, 0);
    EXPECT_EQ(noView.Find(25, 25), 1);
}

}  // namespace
}  // namespace xui::testing
