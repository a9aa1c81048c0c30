// The on-screen menu from the keyboard: the hover moving through the shown buttons, running the
// hovered one, going back a level, and the keys it leaves to the host.
#include "tests/onscreen/ShownMenuFixture.h"
#include "zkv3d/keys.h"

namespace xui::testing {
namespace {

using zkv3d::Key;

constexpr Key kEveryKey[] = {Key::kTab,   Key::kBacktab,   Key::kLeft,   Key::kRight,
                             Key::kUp,    Key::kDown,      Key::kReturn, Key::kEnter,
                             Key::kSpace, Key::kBackspace, Key::kEscape};

class KeyedMenu : public ShownMenu {
protected:
    bool Press(Key key, uint32_t modifiers = 0) { return shown_->OnKey(key, modifiers); }
    // The index of the hot button among the shown level's buttons, -1 for none.
    int HotIndex() const {
        const CVexaButton* level = shown_->CurrentLevel();
        for (size_t i = 0; level != nullptr && i < level->children.size(); ++i) {
            if (level->children[i].get() == shown_->Hot())
                return static_cast<int>(i);
        }
        return -1;
    }
    // Exactly the hot button of the level shows its hover picture; the others their normal one.
    void ExpectOnlyHotHovered() const {
        const CVexaButton* level = shown_->CurrentLevel();
        for (const auto& child : level->children) {
            const bool hot = child.get() == shown_->Hot();
            EXPECT_TRUE(Shows(*child, hot ? kStateHover : kStateNormal)) << child->actionText;
        }
    }
};

TEST_F(KeyedMenu, TabAndTheArrowsMoveTheHoverRoundTheLevel) {
    struct Step {
        Key key;
        uint32_t modifiers;
        int hot;  // after the key
    };
    // A, B, C in item order; the hover wraps at both ends.
    const Step steps[] = {
        {Key::kTab, 0, 0},
        {Key::kTab, 0, 1},
        {Key::kTab, 0, 2},
        {Key::kTab, 0, 0},
        {Key::kBacktab, 0, 2},
        {Key::kBacktab, 0, 1},
        {Key::kTab, zkv3d::kModShift, 0},
        {Key::kTab, zkv3d::kModShift, 2},
        {Key::kRight, 0, 0},
        {Key::kDown, 0, 1},
        {Key::kLeft, 0, 0},
        {Key::kUp, 0, 2},
        {Key::kBacktab, zkv3d::kModShift, 1},
    };
    for (const Step& step : steps) {
        EXPECT_TRUE(Press(step.key, step.modifiers)) << zkv3d::KeyName(step.key);
        EXPECT_EQ(HotIndex(), step.hot) << zkv3d::KeyName(step.key);
        ExpectOnlyHotHovered();
    }
    EXPECT_EQ(shown_->CurrentLevel(), shown_->Root());
    EXPECT_TRUE(Commands().empty());
}

TEST_F(KeyedMenu, TheKeyboardHoverShowsTheTooltipAsTheMouseHoverDoes) {
    ASSERT_TRUE(Press(Key::kTab));
    EXPECT_TRUE(Shows(Top(0), kStateHover));
    EXPECT_TRUE(TipShown(Top(0)));
    ASSERT_TRUE(Press(Key::kTab));
    EXPECT_TRUE(Shows(Top(0), kStateNormal));
    EXPECT_FALSE(TipShown(Top(0)));
    // The mouse and the keyboard move one hover: Tab goes on from the button under the cursor,
    // and the cursor leaving every button ends a hover the keys made.
    CursorAt(10, 10);
    shown_->OnCursorMove();
    EXPECT_EQ(HotIndex(), 0);
    ExpectOnlyHotHovered();
    ASSERT_TRUE(Press(Key::kTab));
    EXPECT_EQ(HotIndex(), 1);
    ExpectOnlyHotHovered();
    CursorAt(150, 10);
    shown_->OnCursorMove();
    EXPECT_EQ(shown_->Hot(), nullptr);
    ExpectOnlyHotHovered();
}

TEST_F(KeyedMenu, TheArrowsAreTheHostsUntilAButtonIsHovered) {
    for (Key key : {Key::kLeft, Key::kRight, Key::kUp, Key::kDown}) {
        EXPECT_FALSE(Press(key)) << zkv3d::KeyName(key);
        EXPECT_EQ(shown_->Hot(), nullptr);
    }
    // A mouse hover counts as much as one the keys made.
    CursorAt(210, 10);
    shown_->OnCursorMove();
    EXPECT_TRUE(Press(Key::kRight));
    EXPECT_EQ(HotIndex(), 2);
}

TEST_F(KeyedMenu, ReturnEnterAndSpaceRunTheHoveredButtonAsAReleaseOnItDoes) {
    for (Key run : {Key::kReturn, Key::kEnter, Key::kSpace}) {
        SCOPED_TRACE(zkv3d::KeyName(run));
        host_.Messages().ClearRecords();
        // Nothing hovered: nothing to run, the key is the host's.
        EXPECT_FALSE(Press(run));
        EXPECT_TRUE(Commands().empty());
        // B runs its action list, through the registry, and stays hovered.
        Press(Key::kTab);
        Press(Key::kTab);
        EXPECT_TRUE(Press(run));
        EXPECT_EQ(Commands(), std::vector<std::string>{"XUI_ViewPoint,西门"});
        EXPECT_TRUE(Shows(Top(1), kStateHover));
        // C has children: its level opens and its own actions do not run.
        host_.Messages().ClearRecords();
        Press(Key::kTab);
        EXPECT_TRUE(Press(run));
        EXPECT_TRUE(Commands().empty());
        ASSERT_EQ(shown_->CurrentLevel(), &Top(2));
        EXPECT_EQ(shown_->Hot(), nullptr);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(Shows(Top(i), -1)) << i;
        ExpectOnlyHotHovered();
        // In the new level: C2 runs.
        Press(Key::kBacktab);
        EXPECT_TRUE(Press(run));
        EXPECT_EQ(Commands(), std::vector<std::string>{"XUI_ViewPoint,南门"});
        ASSERT_TRUE(Press(Key::kEscape));
        EXPECT_EQ(shown_->Hot(), nullptr);  // the cursor lies outside the view
    }
}

TEST_F(KeyedMenu, AKeyRunEndsAMousePressSoItsReleaseRunsNothingMore) {
    CursorAt(210, 10);
    shown_->OnCursorMove();
    shown_->OnButtonDown();
    ASSERT_TRUE(shown_->Pressed());
    EXPECT_TRUE(Press(Key::kReturn));
    EXPECT_FALSE(shown_->Pressed());
    EXPECT_TRUE(Shows(Top(1), kStateHover));
    shown_->OnButtonUp();
    EXPECT_EQ(Commands(), std::vector<std::string>{"XUI_ViewPoint,西门"});
}

TEST_F(KeyedMenu, BackspaceAndEscapeGoBackALevelAndAreTheHostsOnTheTopLevel) {
    for (Key back : {Key::kBackspace, Key::kEscape}) {
        SCOPED_TRACE(zkv3d::KeyName(back));
        EXPECT_FALSE(Press(back));
        EXPECT_EQ(shown_->CurrentLevel(), shown_->Root());
        ClickAt(*shown_, 10, 110);
        ASSERT_EQ(shown_->CurrentLevel(), &Top(2));
        Press(Key::kTab);
        EXPECT_TRUE(Press(back));
        // As the menu-return action leaves it: the top level shown, the children hidden, the
        // hover where the cursor is (over C, the button the level came from).
        EXPECT_EQ(shown_->CurrentLevel(), shown_->Root());
        for (const auto& child : Top(2).children)
            EXPECT_TRUE(Shows(*child, -1));
        EXPECT_EQ(HotIndex(), 2);
        ExpectOnlyHotHovered();
        CursorAt(500, 500);
        shown_->OnCursorMove();
    }
    EXPECT_TRUE(Commands().empty());
}

TEST_F(KeyedMenu, KeysWithCtrlAltOrMetaAreTheHosts) {
    Press(Key::kTab);
    for (uint32_t modifiers :
         {uint32_t{zkv3d::kModControl}, uint32_t{zkv3d::kModAlt}, uint32_t{zkv3d::kModMeta},
          uint32_t{zkv3d::kModControl | zkv3d::kModShift}}) {
        for (Key key : kEveryKey) {
            EXPECT_FALSE(Press(key, modifiers)) << zkv3d::KeyName(key) << " " << modifiers;
        }
    }
    EXPECT_EQ(HotIndex(), 0);
    EXPECT_EQ(shown_->CurrentLevel(), shown_->Root());
    EXPECT_TRUE(Commands().empty());
}

TEST_F(KeyedMenu, NoKeyIsTakenWhileNothingIsShown) {
    shown_->ClearScreen();
    host_.Log().Clear();
    for (Key key : kEveryKey)
        EXPECT_FALSE(Press(key)) << zkv3d::KeyName(key);
    EXPECT_TRUE(host_.Log().StartingWith("SetElementHidden").empty());
    EXPECT_TRUE(Commands().empty());
}

TEST_F(OnScreenTest, AMenuWithoutButtonsTakesNoKey) {
    CMenuData* empty = GetMenuLibrary()->CreateMenu("空");
    CVexaMenu* shown = GetOnScreenMenu();
    shown->ShowOnScreen(empty);
    ASSERT_TRUE(shown->Showing());
    for (Key key : kEveryKey)
        EXPECT_FALSE(shown->OnKey(key, 0)) << zkv3d::KeyName(key);
    // Nor does a menu that was never shown.
    GetOnScreenMenu(true);
    for (Key key : kEveryKey)
        EXPECT_FALSE(GetOnScreenMenu()->OnKey(key, 0)) << zkv3d::KeyName(key);
}

}  // namespace
}  // namespace xui::testing
