// The on-screen menu over the fake host: building, placing, hover, press and release, levels,
// clearing, the start-up menu and the tooltip colours.
#include <algorithm>
#include <cmath>

#include "composer/PixelMemory.h"
#include "core/Settings.h"
#include "menudata/MenuFile.h"
#include "onscreen/TipColors.h"
#include "tests/onscreen/ShownMenuFixture.h"
#include "zkv3d/message_codes.h"

namespace xui::testing {
namespace {

TEST_F(ShownMenu, BuildsOneRecordPerItemAndElementsForTheShownLevelOnly) {
    EXPECT_EQ(host_.Overlay().Groups(), std::set<std::string>{"VexaMen"});
    EXPECT_TRUE(host_.Log().Contains("CreateGroup VexaMen 1 2"));
    // The three top-level buttons: 3 images each, one tooltip. C's children and the root, not
    // shown, have records but no elements.
    EXPECT_EQ(host_.Overlay().ElementsOf("VexaMen").size(), 3u * 3 + 1);
    EXPECT_EQ(Top(0).actionText, "移动到视点,东门;返回上级菜单,无需参数;");
    EXPECT_EQ(Top(1).actionText, "移动到视点,西门;");
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Top(i).hidden);
        EXPECT_TRUE(Shows(Top(i), kStateNormal)) << i;
        EXPECT_EQ(Top(i).parent, shown_->Root());
    }
    EXPECT_FALSE(TipShown(Top(0)));
    ASSERT_EQ(Top(2).children.size(), 2u);
    for (const auto& child : Top(2).children) {
        EXPECT_EQ(child->composed, nullptr);
        EXPECT_TRUE(child->hidden);
    }
    EXPECT_EQ(Top(2).children[1]->actionText, "移动到视点,南门;");
    EXPECT_EQ(shown_->Root()->composed, nullptr);
    EXPECT_EQ(shown_->CurrentLevel(), shown_->Root());
    EXPECT_EQ(shown_->ViewRectOnScreen().left, kViewOnScreen.left);
    EXPECT_EQ(shown_->ViewRectOnScreen().bottom, kViewOnScreen.bottom);
    // The tooltip takes the text colour and the background from the settings.
    const FakeOverlay::Element* tip = Element(Top(0).composed->tipId);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->text.text, "提示A");
    EXPECT_EQ(tip->text.size, 20.0);
    EXPECT_EQ(tip->text.color, 0xFFFFFFFFu);
    EXPECT_EQ(tip->text.anchor, 1);
    EXPECT_EQ(tip->background, 0u);

    // Opening C's level makes its two buttons; the top level keeps its elements, hidden.
    ClickAt(*shown_, 10, 110);
    ASSERT_EQ(shown_->CurrentLevel(), &Top(2));
    EXPECT_EQ(host_.Overlay().ElementsOf("VexaMen").size(), 5u * 3 + 1);
    // C1 lies under the cursor, in C's place.
    EXPECT_TRUE(Shows(*Top(2).children[0], kStateHover));
    EXPECT_TRUE(Shows(*Top(2).children[1], kStateNormal));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Shows(Top(i), -1)) << i;
    EXPECT_EQ(shown_->KeptLevels(),
              (std::list<CVexaButton*>{const_cast<CVexaButton*>(&Top(2)),
                                       const_cast<CVexaButton*>(shown_->Root())}));
}

TEST_F(ShownMenu, TooltipsLieAboveEveryButtonOfTheirLevel) {
    // A, the first button, has a tip, and C2 on the second level.
    c_->children[1]->tipText = "提示C2";
    shown_->ShowOnScreen(menu_);
    // The overlay draws a group's elements in the order they were made: of a level's elements,
    // the tips come last.
    auto tipsLast = [&](const CVexaButton& level) {
        std::set<const FakeOverlay::Element*> ofLevel;
        for (const auto& button : level.children) {
            for (const ButtonImage& image : button->composed->images)
                ofLevel.insert(Element(image.id));
            if (!button->composed->tipId.IsNull())
                ofLevel.insert(Element(button->composed->tipId));
        }
        std::vector<const FakeOverlay::Element*> order;
        for (const FakeOverlay::Element* e : host_.Overlay().ElementsOf(kOnScreenGroup)) {
            if (ofLevel.count(e) != 0)
                order.push_back(e);
        }
        EXPECT_EQ(order.size(), ofLevel.size());
        const auto firstTip =
            std::find_if(order.begin(), order.end(), [](const auto* e) { return !e->isImage; });
        EXPECT_NE(firstTip, order.end());
        return std::count_if(firstTip, order.end(), [](const auto* e) { return e->isImage; }) == 0;
    };
    EXPECT_TRUE(tipsLast(*shown_->Root()));
    ClickAt(*shown_, 10, 110);
    ASSERT_EQ(shown_->CurrentLevel(), &Top(2));
    EXPECT_TRUE(tipsLast(Top(2)));
    EXPECT_EQ(Element(Top(0).composed->tipId)->text.text, "提示A");
    EXPECT_EQ(Element(Top(2).children[1]->composed->tipId)->text.text, "提示C2");
}

TEST_F(OnScreenTest, PlacesButtonsAndTooltipsOnA1000By800View) {
    const std::string picture = WritePicture("btn.png", 96, 32);
    CMenuData* menu = GetMenuLibrary()->CreateMenu("放置");
    Add(menu->root.get(), MakeItem("右下", 20, 30, 3, 3, picture));
    Add(menu->root.get(), MakeItem("上中", -48, 10, 2, 1, picture));
    CMenuItemData* centre = Add(menu->root.get(), MakeItem("中", 0, 0, 2, 2, picture));
    centre->tipText = "下";
    centre->tipPos = kTipBelow;
    CMenuItemData* left = Add(menu->root.get(), MakeItem("中2", 0, 0, 2, 2, picture));
    left->tipText = "左";
    left->tipPos = kTipLeft;
    CVexaMenu* shown = GetOnScreenMenu();
    shown->ShowOnScreen(menu);
    const auto& buttons = shown->Root()->children;

    EXPECT_EQ(buttons[0]->rect, (ViewRect{884, 738, 980, 770}));
    for (const ButtonImage& image : buttons[0]->composed->images) {
        const FakeOverlay::Element* e = Element(image.id);
        ASSERT_NE(e, nullptr);
        EXPECT_DOUBLE_EQ(e->image.x, 0.98);
        EXPECT_DOUBLE_EQ(e->image.y, 0.9625);
        EXPECT_DOUBLE_EQ(e->image.relWidth, 0.096);
        EXPECT_DOUBLE_EQ(e->image.relHeight, 0.04);
        EXPECT_EQ(e->image.anchor, 8);
    }
    EXPECT_EQ(buttons[1]->rect, (ViewRect{404, 10, 500, 42}));
    EXPECT_EQ(Element(buttons[1]->composed->images[0].id)->image.anchor, 1);

    const FakeOverlay::Element* below = Element(buttons[2]->composed->tipId);
    EXPECT_DOUBLE_EQ(below->text.x, 0.5);
    EXPECT_DOUBLE_EQ(below->text.y, 420.0 / 800);
    EXPECT_EQ(below->text.anchor, 1);
    const FakeOverlay::Element* beside = Element(buttons[3]->composed->tipId);
    EXPECT_DOUBLE_EQ(beside->text.x, 0.444);
    EXPECT_DOUBLE_EQ(beside->text.y, 0.5);
    EXPECT_EQ(beside->text.anchor, 5);

    // A new size moves everything.
    host_.View().SetSize(500, 400);
    shown->OnViewChanged();
    EXPECT_EQ(buttons[0]->rect, (ViewRect{384, 338, 480, 370}));
    EXPECT_DOUBLE_EQ(Element(buttons[0]->composed->images[2].id)->image.relWidth, 96.0 / 500);
}

TEST_F(ShownMenu, HoverPressAndReleaseRunTheActionsThroughTheRegistry) {
    CursorAt(10, 10);
    shown_->OnCursorMove();
    EXPECT_TRUE(Shows(Top(0), kStateHover));
    EXPECT_TRUE(TipShown(Top(0)));
    EXPECT_EQ(shown_->Hot(), &Top(0));

    shown_->OnButtonDown();
    EXPECT_TRUE(Shows(Top(0), kStatePressed));
    EXPECT_TRUE(TipShown(Top(0)));
    EXPECT_TRUE(shown_->Pressed());
    EXPECT_TRUE(Commands().empty());

    shown_->OnButtonUp();
    EXPECT_TRUE(Shows(Top(0), kStateHover));
    EXPECT_FALSE(shown_->Pressed());
    EXPECT_EQ(Commands(), std::vector<std::string>{"XUI_ViewPoint,东门"});

    // Away from every button: back to normal, the tooltip hides.
    CursorAt(150, 10);
    shown_->OnCursorMove();
    EXPECT_TRUE(Shows(Top(0), kStateNormal));
    EXPECT_FALSE(TipShown(Top(0)));
    EXPECT_EQ(shown_->Hot(), nullptr);
}

TEST_F(ShownMenu, PressOnOneButtonAndReleaseOnAnotherRunsNothing) {
    CursorAt(10, 10);
    shown_->OnCursorMove();
    shown_->OnButtonDown();
    CursorAt(210, 10);  // over B, without a move event in between
    shown_->OnButtonUp();
    EXPECT_TRUE(Shows(Top(0), kStateNormal));
    EXPECT_FALSE(TipShown(Top(0)));
    EXPECT_TRUE(Shows(Top(1), kStateHover));
    EXPECT_TRUE(Commands().empty());
    // The release ended the press: the hot button is the one under the cursor, and a stray
    // release without a press runs nothing either.
    EXPECT_EQ(shown_->Hot(), &Top(1));
    EXPECT_FALSE(shown_->Pressed());
    shown_->OnButtonUp();
    EXPECT_TRUE(Commands().empty());
    // Leaving B now restores its normal picture.
    CursorAt(150, 10);
    shown_->OnCursorMove();
    EXPECT_TRUE(Shows(Top(1), kStateNormal));
}

TEST_F(ShownMenu, DraggingAPressOntoAnotherButtonRunsNothing) {
    // The host reports every move while the button is held: B becomes hot on the way.
    CursorAt(10, 10);
    shown_->OnCursorMove();
    shown_->OnButtonDown();
    CursorAt(210, 10);
    shown_->OnCursorMove();
    shown_->OnButtonUp();
    EXPECT_TRUE(Commands().empty());
    EXPECT_TRUE(Shows(Top(0), kStateNormal));
    EXPECT_TRUE(Shows(Top(1), kStateHover));
    EXPECT_FALSE(shown_->Pressed());
    // Nor does a drag from a button with children open its level elsewhere.
    CursorAt(10, 110);
    shown_->OnCursorMove();
    shown_->OnButtonDown();
    CursorAt(210, 10);
    shown_->OnCursorMove();
    shown_->OnButtonUp();
    EXPECT_EQ(shown_->CurrentLevel(), shown_->Root());
    EXPECT_TRUE(Commands().empty());
    // Dragging off the pressed button and back onto it still runs it on release.
    CursorAt(10, 10);
    shown_->OnCursorMove();
    shown_->OnButtonDown();
    CursorAt(150, 10);
    shown_->OnCursorMove();
    CursorAt(10, 10);
    shown_->OnCursorMove();
    shown_->OnButtonUp();
    EXPECT_EQ(Commands(), std::vector<std::string>{"XUI_ViewPoint,东门"});
}

TEST_F(ShownMenu, APressOnNoButtonEndsAPressWhoseReleaseWasLost) {
    // Pressed on A, released outside the window: the host reported no release.
    CursorAt(10, 10);
    shown_->OnCursorMove();
    shown_->OnButtonDown();
    CursorAt(150, 10);
    shown_->OnCursorMove();
    shown_->OnButtonDown();  // on no button: this press is not A's
    EXPECT_FALSE(shown_->Pressed());
    CursorAt(10, 10);
    shown_->OnCursorMove();
    shown_->OnButtonUp();
    EXPECT_TRUE(Commands().empty());
    EXPECT_TRUE(Shows(Top(0), kStateHover));
}

TEST_F(ShownMenu, ReleaseAwayFromEveryButtonEndsThePress) {
    CursorAt(10, 10);
    shown_->OnCursorMove();
    shown_->OnButtonDown();
    CursorAt(150, 10);
    shown_->OnButtonUp();
    EXPECT_TRUE(Shows(Top(0), kStateNormal));
    EXPECT_EQ(shown_->Hot(), nullptr);
    EXPECT_FALSE(shown_->Pressed());
    CursorAt(10, 10);
    shown_->OnButtonUp();
    EXPECT_TRUE(Commands().empty());
}

TEST_F(ShownMenu, OutsideTheViewNothingChangesAndPressesAreIgnored) {
    CursorAt(10, 10);
    shown_->OnCursorMove();
    // Left of the view's left edge and at its right edge (exclusive).
    for (platform::ScreenPoint outside : {platform::ScreenPoint{kViewOnScreen.left - 1, 60},
                                          platform::ScreenPoint{kViewOnScreen.right, 60}}) {
        desktop_.SetCursor(outside.x, outside.y);
        shown_->OnCursorMove();
        EXPECT_TRUE(Shows(Top(0), kStateHover));
        shown_->OnButtonDown();
        EXPECT_FALSE(shown_->Pressed());
        EXPECT_TRUE(Shows(Top(0), kStateHover));
    }
    shown_->OnButtonUp();
    EXPECT_TRUE(Commands().empty());
}

TEST_F(ShownMenu, AButtonWithChildrenOpensItsLevelAndRunsNoActions) {
    ClickAt(*shown_, 10, 110);
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(shown_->CurrentLevel(), &Top(2));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Shows(Top(i), -1)) << i;
    const CVexaButton& c1 = *Top(2).children[0];
    const CVexaButton& c2 = *Top(2).children[1];
    // The cursor still stands where C was, which is C1 now: it is hovered at once.
    EXPECT_TRUE(Shows(c1, kStateHover));
    EXPECT_EQ(shown_->Hot(), &c1);
    EXPECT_TRUE(Shows(c2, kStateNormal));
    // Leaving it leaves no stale hover behind.
    CursorAt(500, 500);
    shown_->OnCursorMove();
    EXPECT_TRUE(Shows(c1, kStateNormal));

    // The hidden top level is not hit any more; A's place belongs to C2 now.
    ClickAt(*shown_, 10, 10);
    EXPECT_EQ(Commands(), std::vector<std::string>{"XUI_ViewPoint,南门"});

    shown_->ReturnToParent();
    EXPECT_EQ(shown_->CurrentLevel(), shown_->Root());
    EXPECT_TRUE(Shows(Top(0), kStateHover));  // the cursor is over A again
    EXPECT_TRUE(Shows(c1, -1));
    // At the top level nothing changes.
    shown_->ReturnToParent();
    EXPECT_EQ(shown_->CurrentLevel(), shown_->Root());
    EXPECT_FALSE(shown_->EnterChildLevel());
}

TEST_F(ShownMenu, TheMenuReturnActionGoesBackOneLevelThroughItsHook) {
    ClickAt(*shown_, 10, 110);
    ASSERT_EQ(shown_->CurrentLevel(), &Top(2));
    GetActionRegistry()->OfferToBuiltIns("XUI_MenuReturn,无需参数");
    EXPECT_EQ(shown_->CurrentLevel(), shown_->Root());
}

TEST_F(ShownMenu, ClearScreenRemovesEveryElementAndTheGroup) {
    CursorAt(10, 10);
    shown_->OnCursorMove();
    shown_->ClearScreen();
    EXPECT_TRUE(host_.Overlay().Elements().empty());
    EXPECT_TRUE(host_.Overlay().Groups().empty());
    EXPECT_FALSE(shown_->Showing());
    EXPECT_EQ(shown_->Root(), nullptr);
    EXPECT_EQ(shown_->Hot(), nullptr);
    // Mouse and view events on a cleared screen do nothing.
    host_.Log().Clear();
    shown_->OnButtonDown();
    shown_->OnButtonUp();
    shown_->OnViewChanged();
    EXPECT_TRUE(host_.Log().StartingWith("Place").empty());
    EXPECT_TRUE(host_.Log().StartingWith("SetElementHidden").empty());
}

TEST_F(ShownMenu, DestroyingTheMenuClearsTheScreenAndWritesTheTooltipColours) {
    GetOnScreenMenu(true);
    EXPECT_EQ(GetOnScreenMenu(false, true), nullptr);
    EXPECT_TRUE(host_.Overlay().Elements().empty());
    SetSettingsFile(kPluginSettingsFile);
    EXPECT_EQ(ReadSetting("TextTipColorCfg", "TextColor", "", false), "255,255,255,255");
    EXPECT_EQ(ReadSetting("TextTipColorCfg", "BackgroundColor", "", false), "0,0,0,0");
}

TEST_F(ShownMenu, RemovingTheShownMenuFromTheLibraryLeavesTheButtons) {
    ASSERT_EQ(shown_->Menu(), menu_);
    const size_t elements = host_.Overlay().Elements().size();
    ASSERT_TRUE(GetMenuLibrary()->RemoveMenu("演示"));
    EXPECT_EQ(shown_->Menu(), nullptr);
    EXPECT_EQ(host_.Overlay().Elements().size(), elements);
    ClickAt(*shown_, 210, 10);
    EXPECT_EQ(Commands(), std::vector<std::string>{"XUI_ViewPoint,西门"});
    // Clearing the whole library (teardown) is announced the same way.
    shown_->ShowOnScreen(GetMenuLibrary()->CreateMenu("二"));
    GetMenuLibrary(true);
    EXPECT_EQ(shown_->Menu(), nullptr);
}

TEST_F(ShownMenu, AnActionThatDestroysTheMenuDuringTheReleaseIsSafe) {
    // Another plug-in closes the on-screen interface when it sees the command text.
    host_.AddExtraListener([](zkv3d::MessageRecord& message) {
        if (message.code == zkv3d::code::kCommandText)
            GetOnScreenMenu(true);
        return true;
    });
    ClickAt(*shown_, 10, 10);
    EXPECT_EQ(GetOnScreenMenu(false, true), nullptr);
    EXPECT_TRUE(host_.Overlay().Elements().empty());
}

TEST_F(ShownMenu, AnActionThatShowsAnotherMenuDuringTheReleaseIsSafe) {
    CMenuData* other = GetMenuLibrary()->CreateMenu("另一个");
    Add(other->root.get(), MakeItem("X", 0, 0, 1, 1, picture_));
    host_.AddExtraListener([other](zkv3d::MessageRecord& message) {
        if (message.code == zkv3d::code::kCommandText)
            GetOnScreenMenu()->ShowOnScreen(other);
        return true;
    });
    ClickAt(*shown_, 10, 10);
    ASSERT_EQ(shown_->Root()->children.size(), 1u);
    CursorAt(500, 500);
    shown_->OnCursorMove();
    ClickAt(*shown_, 10, 10);
}

TEST_F(OnScreenTest, AViewWithoutAreaPlacesNothingUntilItHasASize) {
    const std::string picture = WritePicture("btn.png", 96, 32);
    CMenuData* menu = GetMenuLibrary()->CreateMenu("零");
    Add(menu->root.get(), MakeItem("右下", 20, 30, 3, 3, picture));
    host_.View().SetSize(0, 800);
    CVexaMenu* shown = GetOnScreenMenu();
    shown->ShowOnScreen(menu);
    EXPECT_TRUE(host_.Log().StartingWith("PlaceImageElement").empty());
    const CVexaButton& button = *shown->Root()->children[0];
    const FakeOverlay::Element* e = Element(button.composed->images[0].id);
    EXPECT_TRUE(std::isfinite(e->image.x) && std::isfinite(e->image.relWidth));
    // At creation: 0.05 of the view high, as wide as the picture's proportion.
    EXPECT_DOUBLE_EQ(e->image.relHeight, 0.05);
    EXPECT_DOUBLE_EQ(e->image.relWidth, 0.05 * 96 / 32);
    host_.View().SetSize(1000, 0);
    shown->OnViewChanged();
    EXPECT_TRUE(host_.Log().StartingWith("PlaceImageElement").empty());
    host_.View().SetSize(1000, 800);
    shown->OnViewChanged();
    EXPECT_EQ(button.rect, (ViewRect{884, 738, 980, 770}));
    EXPECT_DOUBLE_EQ(Element(button.composed->images[0].id)->image.x, 0.98);
}

TEST_F(OnScreenTest, WithoutViewServiceButtonsKeepTheirCreationPlace) {
    host_.LeaveOut(FakeHost::Service::kView);
    KeepHostRecord(host_.Record());
    CMenuData* menu = GetMenuLibrary()->CreateMenu("无视图");
    Add(menu->root.get(), MakeItem("A", 20, 30, 3, 3, WritePicture("btn.png", 96, 32)));
    CVexaMenu* shown = GetOnScreenMenu();
    shown->ShowOnScreen(menu);
    EXPECT_TRUE(shown->Showing());
    shown->OnViewMoved();
    shown->OnCursorMove();
    EXPECT_EQ(shown->ViewRectOnScreen().right, 0);
    const FakeOverlay::Element* e = Element(shown->Root()->children[0]->composed->images[0].id);
    EXPECT_EQ(e->image.x, 0.0);
    EXPECT_FALSE(e->hidden);
}

TEST_F(OnScreenTest, WithoutOverlayNothingIsBuilt) {
    host_.LeaveOut(FakeHost::Service::kOverlay);
    KeepHostRecord(host_.Record());
    CMenuData* menu = GetMenuLibrary()->CreateMenu("无叠加");
    Add(menu->root.get(), MakeItem("A", 0, 0));
    CVexaMenu* shown = GetOnScreenMenu();
    shown->ShowOnScreen(menu);
    EXPECT_FALSE(shown->Showing());
    shown->OnCursorMove();
    shown->OnButtonDown();
    shown->OnButtonUp();
    shown->ReturnToParent();
    EXPECT_TRUE(host_.Log().StartingWith("Create").empty());
}

TEST_F(OnScreenTest, PicturesFallBackToTheStateBeforeAndDefaultButtonsFollowTheirWidth) {
    const std::string hover = WritePicture("hover.png", 120, 40);
    const std::string down = WritePicture("down.png", 50, 20);
    CMenuData* menu = GetMenuLibrary()->CreateMenu("图片");
    CMenuItemData* fallback = Add(menu->root.get(), MakeItem("缺", 0, 0, 1, 1, "/missing.png"));
    fallback->hoverPic = hover;
    CMenuItemData* distinct = Add(menu->root.get(), MakeItem("全", 0, 0, 1, 1, hover));
    distinct->hoverPic = hover;
    distinct->downPic = down;
    CMenuItemData* automatic = Add(menu->root.get(), MakeItem("很长很长的按钮名称", 0, 0));
    automatic->picWidth = 0;
    CMenuItemData* fixed = Add(menu->root.get(), MakeItem("固定", 0, 0));
    fixed->picWidth = 120;
    CMenuItemData* broken = Add(menu->root.get(), MakeItem("坏", 0, 0));
    broken->normalPic = WritePicture("ok.png", 10, 10);
    WriteText("bin/notapicture.png", "not a picture");
    broken->normalPic = (root_ / "bin" / "notapicture.png").string();

    CVexaMenu* shown = GetOnScreenMenu();
    shown->ShowOnScreen(menu);
    const auto& b = shown->Root()->children;
    auto size = [&](const CVexaButton& button, int state) {
        const zkv3d::ImageElementRecord& r = button.composed->images[state].record;
        return std::make_pair(r.width, r.height);
    };
    using Size = std::pair<uint32_t, uint32_t>;
    EXPECT_EQ(size(*b[0], 0), (Size{120, 40}));
    EXPECT_EQ(size(*b[0], 1), (Size{120, 40}));
    EXPECT_EQ(size(*b[0], 2), (Size{120, 40}));
    EXPECT_EQ(size(*b[1], 0), (Size{120, 40}));
    EXPECT_EQ(size(*b[1], 2), (Size{50, 20}));
    EXPECT_GT(size(*b[2], 0).first, 120u);
    EXPECT_EQ(size(*b[2], 0), size(*b[2], 1));
    for (int state = 0; state < 3; ++state)
        EXPECT_EQ(size(*b[3], state), (Size{120, 32})) << state;
    // A picture that is no image: its elements exist, empty, at no size, and nothing divides by 0.
    for (int state = 0; state < 3; ++state) {
        const FakeOverlay::Element* e = Element(b[4]->composed->images[state].id);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->image.width, 0u);
        EXPECT_TRUE(std::isfinite(e->image.relWidth));
    }
    EXPECT_EQ(b[4]->rect, (ViewRect{0, 0, 0, 0}));
}

TEST_F(OnScreenTest, ButtonsShareTheirPicturesWhichTheOverlayAloneKeeps) {
    const std::string picture = WritePicture("shared.png", 96, 32);
    const std::string other = WritePicture("other.png", 40, 20);
    CMenuData* menu = GetMenuLibrary()->CreateMenu("共用");
    for (int i = 0; i < 20; ++i)
        Add(menu->root.get(), MakeItem("图" + std::to_string(i), 0, 0, 1, 1, picture));
    Add(menu->root.get(), MakeItem("默认", 0, 0));
    Add(menu->root.get(), MakeItem("默认", 0, 0));
    menu->root->children[0]->downPic = other;
    FailPixelMemoryFrom(0);  // only counts
    CVexaMenu* shown = GetOnScreenMenu();
    shown->ShowOnScreen(menu);
    // One decoding of each picture file and of each blank picture, and one pixel list for each
    // picture of a button (its states with the same picture share it); a default button's
    // three images are composed for it and freed once the overlay has them. The root, never
    // shown, gets no images.
    const long decoded = 2 + 3;
    const long lists = 20 + 1 + 3 * 2;
    const long composed = 3 * 2;
    EXPECT_EQ(PixelMemoryRequests(), decoded + lists + composed);
    const auto& buttons = shown->Root()->children;
    ASSERT_EQ(buttons.size(), 22u);
    for (const auto& button : buttons) {
        for (int state = 0; state < 3; ++state) {
            const zkv3d::ImageElementRecord& record = button->composed->images[state].record;
            // The records keep the sizes for the placing, not the pixels.
            EXPECT_TRUE(record.pixels.empty());
            EXPECT_GT(record.width, 0u);
            const FakeOverlay::Element* element = Element(button->composed->images[state].id);
            ASSERT_NE(element, nullptr);
            EXPECT_EQ(element->image.pixels.size(), size_t(record.width) * record.height);
        }
    }
    EXPECT_EQ(buttons[0]->composed->images[2].record.width, 40u);
    // The overlay holds the pixels: the composer keeps no image of the build.
    EXPECT_EQ(GetButtonComposer()->OwnedImageCount(), 0u);
}

TEST_F(OnScreenTest, APictureTooLargeMakesItsItemADefaultButtonAndIsReportedOnce) {
    const std::string small = WritePicture("small.png", 50, 20);
    const std::string large = WritePicture("large.png", kMaxPictureSide + 1, 2);
    CMenuData* menu = GetMenuLibrary()->CreateMenu("过大");
    CMenuItemData* normal = Add(menu->root.get(), MakeItem("常态过大", 0, 0, 1, 1, large));
    normal->hoverPic = small;
    CMenuItemData* hover = Add(menu->root.get(), MakeItem("悬停过大", 0, 0, 1, 1, small));
    hover->hoverPic = large;
    Add(menu->root.get(), MakeItem("再用一次", 0, 0, 1, 1, large));
    for (const auto& item : menu->root->children)
        item->picWidth = 0;  // default buttons as wide as their names
    CVexaMenu* shown = GetOnScreenMenu();
    for (int round = 0; round < 2; ++round) {
        shown->ShowOnScreen(menu);
        const auto& buttons = shown->Root()->children;
        for (size_t i = 0; i < buttons.size(); ++i) {
            const CMenuItemData& item = *menu->root->children[i];
            int32_t width = 0;
            int32_t height = 0;
            item.ButtonSize(&width, &height);
            int32_t composedWidth = 0;
            int32_t composedHeight = 0;
            ASSERT_TRUE(
                GetButtonComposer()->ComposedSize(item.name, &composedWidth, &composedHeight));
            EXPECT_EQ(width, composedWidth) << item.name;
            EXPECT_EQ(height, 32) << item.name;
            for (int state = 0; state < 3; ++state) {
                const zkv3d::ImageElementRecord& record =
                    buttons[i]->composed->images[state].record;
                EXPECT_EQ(record.width, uint32_t(composedWidth)) << item.name << state;
                EXPECT_EQ(record.height, 32u) << item.name << state;
            }
        }
    }
    const auto messages = desktop_.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].text.find("large.png"), std::string::npos);
}

// A level whose buttons refuse twenty pictures tells the user once, naming each of them, and so
// does a sub-level when it opens; a level that refuses one picture tells it with the message of
// a single refusal.
TEST_F(OnScreenTest, ThePicturesALevelRefusesAreToldInOneMessage) {
    CMenuData* many = GetMenuLibrary()->CreateMenu("多图过大");
    std::vector<std::string> refused;
    for (int i = 0; i < 20; ++i) {
        refused.push_back(
            WritePicture("large-" + std::to_string(i) + ".png", kMaxPictureSide + 1, 2));
        Add(many->root.get(),
            MakeItem("项" + std::to_string(i), 100 * (i % 4), 40 * (i / 4), 1, 1, refused.back()));
    }
    CMenuItemData* group = Add(many->root.get(), MakeItem("组", 400, 0));
    std::vector<std::string> inGroup;
    for (int i = 0; i < 3; ++i) {
        inGroup.push_back(
            WritePicture("group-" + std::to_string(i) + ".png", 2, kMaxPictureSide + 1));
        Add(group, MakeItem("子" + std::to_string(i), 0, 40 * i, 1, 1, inGroup.back()));
    }
    CVexaMenu* shown = GetOnScreenMenu();
    shown->ShowOnScreen(many);
    auto messages = desktop_.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text.rfind("20 张图片过大，未予显示：", 0), 0u) << messages[0].text;
    for (const std::string& path : refused)
        EXPECT_NE(messages[0].text.find(path + "（4097 x 2 像素）"), std::string::npos) << path;
    for (const std::string& path : inGroup)
        EXPECT_EQ(messages[0].text.find(path), std::string::npos) << path;

    ClickAt(*shown, 410, 10);
    ASSERT_EQ(shown->CurrentLevel(), shown->Root()->children.back().get());
    messages = desktop_.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].text.rfind("3 张图片过大，未予显示：", 0), 0u) << messages[1].text;

    CMenuData* one = GetMenuLibrary()->CreateMenu("一图过大");
    const std::string large = WritePicture("one-large.png", 2, kMaxPictureSide + 1);
    Add(one->root.get(), MakeItem("过大", 0, 0, 1, 1, large));
    Add(one->root.get(), MakeItem("默认", 0, 40));
    shown->ShowOnScreen(one);
    messages = desktop_.Messages();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[2].text,
              "图片过大，未予显示：" + large + "（2 x 4097 像素）。图片的宽和高最大为 4096 像素。");
}

// Four pictures of the largest size fill the budget of the pictures shown: a fifth picture is
// left out (its item a default button) and named in one message, told once; a picture shown
// already costs nothing more on another button.
TEST_F(OnScreenTest, PicturesBeyondTheShownBudgetBecomeDefaultButtonsAndAreToldOnce) {
    ASSERT_EQ(kShownPictureBudget, 4 * PictureBytes(kMaxPictureSide, kMaxPictureSide));
    const std::string big = WritePicture("big0.png", kMaxPictureSide, kMaxPictureSide);
    CMenuData* menu = GetMenuLibrary()->CreateMenu("限额");
    for (int i = 0; i < 4; ++i) {
        const std::string path = big.substr(0, big.size() - 5) + std::to_string(i) + ".png";
        if (i > 0)
            std::filesystem::copy_file(big, path);
        Add(menu->root.get(), MakeItem("大" + std::to_string(i), 0, 0, 1, 1, path));
    }
    Add(menu->root.get(), MakeItem("小", 0, 0, 1, 1, WritePicture("small.png", 50, 20)));
    Add(menu->root.get(), MakeItem("再用一次", 0, 0, 1, 1, big));
    CVexaMenu* shown = GetOnScreenMenu();
    for (int round = 0; round < 2; ++round) {
        shown->ShowOnScreen(menu);
        const auto& buttons = shown->Root()->children;
        ASSERT_EQ(buttons.size(), 6u);
        for (size_t i = 0; i < buttons.size(); ++i) {
            const CMenuItemData& item = *menu->root->children[i];
            const bool leftOut = item.name == "小";
            const uint32_t width = leftOut ? uint32_t(item.picWidth) : uint32_t(kMaxPictureSide);
            for (int state = 0; state < 3; ++state)
                EXPECT_EQ(buttons[i]->composed->images[state].record.width, width)
                    << item.name << state;
        }
    }
    const auto messages = desktop_.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].text.find("small.png"), std::string::npos);
    EXPECT_EQ(messages[0].text.find("big"), std::string::npos);
    // The pictures count while their elements exist.
    EXPECT_EQ(GetButtonComposer()->ShownPictureBytes(), kShownPictureBudget);
    shown->ClearScreen();
    EXPECT_EQ(GetButtonComposer()->ShownPictureBytes(), 0);
}

TEST_F(OnScreenTest, PixelMemoryThatCannotBeHadLeavesOnlyThoseElementsEmpty) {
    const std::string picture = WritePicture("pic.png", 96, 32);
    const std::string hover = WritePicture("hover.png", 96, 32);
    CMenuData* menu = GetMenuLibrary()->CreateMenu("内存");
    Add(menu->root.get(), MakeItem("图", 0, 0, 1, 1, picture))->hoverPic = hover;
    Add(menu->root.get(), MakeItem("默认", 0, 100));
    CVexaMenu* shown = GetOnScreenMenu();
    // Each request for pixel memory of the build fails in turn, from it to the end of the
    // build.
    for (long failing = 1;; ++failing) {
        SCOPED_TRACE(failing);
        FailPixelMemoryFrom(failing);
        shown->ShowOnScreen(menu);
        const long requests = PixelMemoryRequests();
        FailPixelMemoryFrom(0);
        ASSERT_TRUE(shown->Showing());
        int empty = 0;
        for (const auto& button : shown->Root()->children) {
            for (int state = 0; state < 3; ++state) {
                const FakeOverlay::Element* element = Element(button->composed->images[state].id);
                ASSERT_NE(element, nullptr);
                EXPECT_EQ(element->image.pixels.size(),
                          size_t(element->image.width) * element->image.height);
                empty += element->image.width == 0;
            }
        }
        if (failing > requests) {
            EXPECT_EQ(empty, 0);
            break;
        }
        EXPECT_GT(empty, 0);
    }
}

TEST_F(OnScreenTest, TheStartupMenuComesFromTheMenuFolderBesideTheModule) {
    WriteText("bin/Config.ini", "\xEF\xBB\xBF[UI]\nDefaultUIMenuFolder=开始\n");
    {
        CMenuData source;
        source.root->name = "开始";
        Add(source.root.get(), MakeItem("甲", 0, 0))->AddAction("移动到视点", "东门");
        ASSERT_TRUE(SaveToFolder(source, UiFolder().string(), true)) << source.errorText;
    }
    CVexaMenu* shown = GetOnScreenMenu();
    ASSERT_TRUE(shown->LoadStartupMenu(""));
    const std::string expected = (root_ / "Data/PublishData/UI/开始/开始.mnu").string();
    EXPECT_EQ(shown->MenuFile(), expected);
    ASSERT_NE(GetMenuLibrary()->FindMenu("开始"), nullptr);
    EXPECT_EQ(shown->Menu(), GetMenuLibrary()->FindMenu("开始"));
    ASSERT_EQ(shown->Root()->children.size(), 1u);
    EXPECT_EQ(shown->Root()->children[0]->actionText, "移动到视点,东门;");

    // Loading it again: the library refuses a second menu of that name, the buttons still show.
    ASSERT_TRUE(shown->LoadStartupMenu(expected));
    EXPECT_EQ(shown->Menu(), nullptr);
    EXPECT_EQ(GetMenuLibrary()->MenuCount(), 1);
    EXPECT_TRUE(shown->Showing());
    EXPECT_TRUE(Shows(*shown->Root()->children[0], kStateNormal));

    // A missing or damaged file leaves the screen as it was.
    const size_t elements = host_.Overlay().Elements().size();
    EXPECT_FALSE(shown->LoadStartupMenu((root_ / "missing.mnu").string()));
    WriteText("bad.mnu", "<VexaMenu version=\"100\"><Item");
    EXPECT_FALSE(shown->LoadStartupMenu((root_ / "bad.mnu").string()));
    EXPECT_EQ(host_.Overlay().Elements().size(), elements);
    EXPECT_TRUE(shown->Showing());
    EXPECT_EQ(shown->MenuFile(), expected);
    EXPECT_EQ(shown->Menu(), nullptr);

    // ShowOnScreen forgets the file.
    shown->ShowOnScreen(GetMenuLibrary()->FindMenu("开始"));
    EXPECT_TRUE(shown->MenuFile().empty());
}

TEST_F(OnScreenTest, RebuildingComposesTheShownMenuAgainAtItsTopLevelAndKeepsItsFile) {
    CVexaMenu* shown = GetOnScreenMenu();
    EXPECT_FALSE(shown->RebuildScreen());
    {
        CMenuData source;
        source.root->name = "开始";
        CMenuItemData* parent = Add(source.root.get(), MakeItem("甲", 0, 0));
        parent->picWidth = 0;  // as wide as its caption
        Add(parent, MakeItem("甲一", 0, 0))->AddAction("移动到视点", "东门");
        ASSERT_TRUE(SaveToFolder(source, UiFolder().string(), true)) << source.errorText;
    }
    const std::string file = (UiFolder() / "开始/开始.mnu").string();
    ASSERT_TRUE(shown->LoadStartupMenu(file));
    const uint32_t before = shown->Root()->children[0]->composed->images[0].record.width;
    CursorAt(shown->Root()->children[0]->rect.left + 2, shown->Root()->children[0]->rect.top + 2);
    shown->OnCursorMove();
    ASSERT_TRUE(shown->EnterChildLevel());
    // Both levels keep their elements: one button each.
    EXPECT_EQ(host_.Overlay().Elements().size(), 6u);

    GetButtonComposer()->FontSettings().size = 48;
    ASSERT_TRUE(shown->RebuildScreen());
    EXPECT_EQ(shown->MenuFile(), file);
    EXPECT_EQ(shown->CurrentLevel(), shown->Root());
    EXPECT_TRUE(Shows(*shown->Root()->children[0], kStateNormal));
    EXPECT_GT(shown->Root()->children[0]->composed->images[0].record.width, before);
    // The top level alone has elements again.
    EXPECT_EQ(host_.Overlay().Elements().size(), 3u);

    shown->ClearScreen();
    EXPECT_FALSE(shown->RebuildScreen());
}

TEST_F(OnScreenTest, AMissingStartupMenuKeyIsWrittenWithItsDefault) {
    CVexaMenu* shown = GetOnScreenMenu();
    EXPECT_FALSE(shown->LoadStartupMenu(""));
    EXPECT_NE(ReadText("bin/Config.ini").find("DefaultUIMenuFolder=UI"), std::string::npos);
}

// Whether a button lies in the view is told from its pictures' headers: a picture of a button
// outside the view is never decoded (no request for its pixels).
TEST_F(OnScreenTest, AButtonOutsideTheViewHasItsPictureMeasuredUndecoded) {
    const std::string picture = WritePicture("far.png", 50, 20);
    long requests[2] = {0, 0};
    for (int withPicture = 0; withPicture < 2; ++withPicture) {
        CMenuData* menu = GetMenuLibrary()->CreateMenu("远" + std::to_string(withPicture));
        Add(menu->root.get(), MakeItem("近", 0, 0));
        if (withPicture == 1)
            Add(menu->root.get(), MakeItem("远", -200, 0, 1, 1, picture));
        GetButtonComposer()->ClearCache();
        xui::testing::FailPixelMemoryFrom(0);
        GetOnScreenMenu()->ShowOnScreen(menu);
        requests[withPicture] = xui::testing::PixelMemoryRequests();
        GetOnScreenMenu()->ClearScreen();
    }
    EXPECT_EQ(requests[1], requests[0]);
}

// The overlay gets at most kMaxTipCharacters characters of a tip, whole characters from its
// start; a tip within the bound goes whole.
TEST_F(OnScreenTest, ATipLongerThanAnyScreenGoesToTheOverlayAsItsStart) {
    std::string exact;
    for (size_t i = 0; i < kMaxTipCharacters; ++i)
        exact += i % 3 == 0 ? "提" : i % 3 == 1 ? "a" : "😀";
    const struct {
        const char* label;
        std::string tip;
        std::string shown;
    } cases[] = {
        {"ordinary", "提示 Tip", "提示 Tip"},
        {"exactly the bound", exact, exact},
        {"one more", exact + "示", exact},
        {"megabytes more", exact + std::string(4 << 20, 'x'), exact},
    };
    CMenuData* menu = GetMenuLibrary()->CreateMenu("提示");
    for (const auto& c : cases)
        Add(menu->root.get(), MakeItem(c.label, 0, 0))->tipText = c.tip;
    CVexaMenu* shown = GetOnScreenMenu();
    shown->ShowOnScreen(menu);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const FakeOverlay::Element* tip = Element(shown->Root()->children[i]->composed->tipId);
        ASSERT_NE(tip, nullptr) << cases[i].label;
        EXPECT_TRUE(tip->text.text == cases[i].shown) << cases[i].label;
    }
    // The item keeps its tip as it is.
    EXPECT_EQ(menu->root->children[3]->tipText.size(), exact.size() + (4 << 20));
}

TEST_F(OnScreenTest, TooltipColoursComeFromTheSettingsAtCreation) {
    WriteText("Data/ZKV3DAppXUI.ini",
              "[TextTipColorCfg]\nTextColor=10, 20 ,30,40\nBackgroundColor=300,1\n");
    CMenuData* menu = GetMenuLibrary()->CreateMenu("颜色");
    Add(menu->root.get(), MakeItem("A", 0, 0))->tipText = "提示";
    CVexaMenu* shown = GetOnScreenMenu();
    EXPECT_EQ(TipColors().text, 0x281E140Au);
    EXPECT_EQ(TipColors().background, 0x0000012Cu);
    shown->ShowOnScreen(menu);
    const FakeOverlay::Element* tip = Element(shown->Root()->children[0]->composed->tipId);
    EXPECT_EQ(tip->text.color, 0x281E140Au);
    EXPECT_EQ(tip->background, 0x0000012Cu);
    GetOnScreenMenu(true);
    const std::string ini = ReadText("Data/ZKV3DAppXUI.ini");
    EXPECT_NE(ini.find("TextColor=10,20,30,40"), std::string::npos) << ini;
    EXPECT_NE(ini.find("BackgroundColor=44,1,0,0"), std::string::npos) << ini;
}

}  // namespace
}  // namespace xui::testing
