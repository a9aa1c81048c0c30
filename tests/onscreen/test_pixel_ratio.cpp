// The on-screen menu on a high-density view: default buttons composed at the pixel ratio the
// host answers, placed and hit-tested in view pixels as at 1, and composed again when the ratio
// changes; a host that does not answer gets the buttons it always got.
#include <cmath>
#include <optional>

#include "tests/onscreen/OnScreenFixture.h"
#include "zkv3d/message.h"
#include "zkv3d/message_codes.h"

namespace xui::testing {
namespace {

// A menu of two default buttons (one at automatic width, one 120 wide) and a picture button
// 96 x 32, on the 1000 x 800 view; the second default button has two children and a tooltip.
class PixelRatioMenu : public OnScreenTest {
protected:
    void SetUp() override {
        OnScreenTest::SetUp();
        menu_ = GetMenuLibrary()->CreateMenu("高清");
        CMenuItemData* root = menu_->root.get();
        CMenuItemData* viewpoint = Add(root, MakeItem("视点", 16, 56));
        viewpoint->picWidth = 0;
        viewpoint->AddAction("移动到视点", "东门");
        CMenuItemData* layers = Add(root, MakeItem("图层", 16, 108));
        layers->picWidth = 120;
        layers->tipText = "图层开关";
        Add(layers, MakeItem("显示建筑", 16, 56));
        Add(layers, MakeItem("隐藏建筑", 16, 108));
        Add(root, MakeItem("图片", 20, 30, 3, 3, WritePicture("pic.png", 96, 32)));
    }
    // The host answers the pixel ratio query with `ratio`; nullopt: it does not answer.
    void AnswerRatio(std::optional<double> ratio) {
        if (!ratio) {
            host_.Messages().SetSendHook(zkv3d::code::kViewPixelRatio, {});
            return;
        }
        host_.Messages().SetSendHook(zkv3d::code::kViewPixelRatio,
                                     [value = *ratio](zkv3d::MessageRecord* m, void**) {
                                         zkv3d::PayloadPixelRatio(*m)->ratio = value;
                                         return true;
                                     });
    }
    CVexaMenu* Show() {
        CVexaMenu* shown = GetOnScreenMenu();
        shown->ShowOnScreen(menu_);
        return shown;
    }
    const zkv3d::ImageElementRecord& Created(const ButtonImage& image) const {
        const FakeOverlay::Element* e = Element(image.id);
        EXPECT_NE(e, nullptr);
        static const zkv3d::ImageElementRecord none;
        return e != nullptr ? e->image : none;
    }
    size_t RatioQueries() const {
        return host_.Messages().SentWithCode(zkv3d::code::kViewPixelRatio).size();
    }

    CMenuData* menu_ = nullptr;
};

// Where a button's elements lie, in view terms, and what they show.
struct Placed {
    ViewRect rect;
    double x[3] = {}, y[3] = {}, relWidth[3] = {}, relHeight[3] = {};
    uint32_t pixelsWide[3] = {}, pixelsHigh[3] = {};
};

TEST_F(PixelRatioMenu, DefaultButtonsGetTheRatiosPixelsAndKeepTheirPlaces) {
    // As a host that knows nothing of the ratio shows them.
    AnswerRatio(std::nullopt);
    std::vector<Placed> flat;
    {
        CVexaMenu* shown = Show();
        EXPECT_EQ(shown->PixelRatio(), 1.0);
        EXPECT_EQ(RatioQueries(), 1u);
        for (const auto& button : shown->Root()->children) {
            Placed p;
            p.rect = button->rect;
            for (int s = 0; s < 3; ++s) {
                const zkv3d::ImageElementRecord& r = Created(button->composed->images[s]);
                EXPECT_EQ(r.pixelRatio, 1.0);
                const zkv3d::ImageElementRecord& placed =
                    Element(button->composed->images[s].id)->image;
                p.x[s] = placed.x;
                p.y[s] = placed.y;
                p.relWidth[s] = placed.relWidth;
                p.relHeight[s] = placed.relHeight;
                p.pixelsWide[s] = r.width;
                p.pixelsHigh[s] = r.height;
            }
            flat.push_back(p);
        }
        EXPECT_EQ(flat[1].pixelsWide[0], 120u);
        EXPECT_DOUBLE_EQ(Element(shown->Root()->children[1]->composed->tipId)->text.x,
                         (16 + 120 + 8) / 1000.0);
    }
    const bool isPicture[] = {false, false, true};
    for (double ratio : {1.0, 1.5, 2.0, 3.0}) {
        SCOPED_TRACE(ratio);
        AnswerRatio(ratio);
        CVexaMenu* shown = Show();
        EXPECT_EQ(shown->PixelRatio(), ratio);
        const auto& buttons = shown->Root()->children;
        ASSERT_EQ(buttons.size(), flat.size());
        for (size_t i = 0; i < buttons.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(buttons[i]->rect, flat[i].rect);
            const double carried = isPicture[i] ? 1.0 : ratio;
            for (int s = 0; s < 3; ++s) {
                const zkv3d::ImageElementRecord& r = Created(buttons[i]->composed->images[s]);
                EXPECT_EQ(r.pixelRatio, carried);
                EXPECT_EQ(r.width, uint32_t(std::lround(flat[i].pixelsWide[s] * carried)));
                EXPECT_EQ(r.height, uint32_t(std::lround(flat[i].pixelsHigh[s] * carried)));
                EXPECT_EQ(r.pixels.size(), size_t(r.width) * r.height);
                const zkv3d::ImageElementRecord& placed =
                    Element(buttons[i]->composed->images[s].id)->image;
                EXPECT_DOUBLE_EQ(placed.x, flat[i].x[s]);
                EXPECT_DOUBLE_EQ(placed.y, flat[i].y[s]);
                EXPECT_DOUBLE_EQ(placed.relWidth, flat[i].relWidth[s]);
                EXPECT_DOUBLE_EQ(placed.relHeight, flat[i].relHeight[s]);
            }
        }
        EXPECT_DOUBLE_EQ(Element(buttons[1]->composed->tipId)->text.x, (16 + 120 + 8) / 1000.0);
        // Hit-testing is in view pixels: the last pixel of a button is still that button's.
        CursorAt(flat[1].rect.right - 1, flat[1].rect.bottom - 1);
        shown->OnCursorMove();
        EXPECT_EQ(shown->Hot(), buttons[1].get());
        CursorAt(flat[1].rect.right, flat[1].rect.bottom - 1);
        shown->OnCursorMove();
        EXPECT_EQ(shown->Hot(), nullptr);
    }
}

TEST_F(PixelRatioMenu, AHostThatDoesNotAnswerGetsTheButtonsItAlwaysGot) {
    CVexaMenu* shown = Show();
    const CVexaButton& button = *shown->Root()->children[0];
    for (int s = 0; s < 3; ++s) {
        zkv3d::ImageElementRecord expected;
        GetButtonComposer()->SetRequestedWidth(0);
        CAutoWidthImage::CopyPixels(GetButtonComposer()->ComposeButton("视点", s + 1), &expected);
        const zkv3d::ImageElementRecord& created = Created(button.composed->images[s]);
        EXPECT_EQ(created.width, expected.width);
        EXPECT_EQ(created.height, 32u);
        EXPECT_EQ(created.pixels, expected.pixels) << s;
        EXPECT_EQ(created.pixelRatio, 1.0);
    }
    // Answers that are no ratio count as none.
    const uint32_t width = button.composed->images[0].record.width;
    for (double answer : {0.0, -1.0, std::nan("")}) {
        AnswerRatio(answer);
        EXPECT_EQ(Show()->PixelRatio(), 1.0) << answer;
        EXPECT_EQ(Created(shown->Root()->children[0]->composed->images[0]).width, width) << answer;
    }
}

TEST_F(PixelRatioMenu, ANewRatioComposesTheButtonsAgainAtTheShownLevel) {
    CVexaMenu* shown = Show();
    // Into the level of "图层", its second button hovered by the keyboard.
    CursorAt(20, 120);
    shown->OnCursorMove();
    ASSERT_TRUE(shown->EnterChildLevel());
    ASSERT_TRUE(shown->OnKey(zkv3d::Key::kTab, 0));
    ASSERT_TRUE(shown->OnKey(zkv3d::Key::kTab, 0));
    // The shown level's elements: three images for each button, and the tips.
    size_t elements = 0;
    for (const auto& child : shown->CurrentLevel()->children)
        elements += 3 + (child->composed->tipId.IsNull() ? 0 : 1);
    const zkv3d::Guid before = shown->CurrentLevel()->children[1]->composed->images[0].id;

    // A view change at the same ratio only places the buttons.
    shown->OnViewChanged();
    EXPECT_EQ(shown->CurrentLevel()->children[1]->composed->images[0].id, before);

    AnswerRatio(2.0);
    shown->OnViewChanged();
    EXPECT_EQ(shown->PixelRatio(), 2.0);
    const CVexaButton* level = shown->CurrentLevel();
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->parent, shown->Root());
    EXPECT_EQ(level, shown->Root()->children[1].get());
    EXPECT_NE(level->children[1]->composed->images[0].id, before);
    EXPECT_EQ(Element(before), nullptr);
    // The buttons of the shown level are made again; the kept levels lose theirs, made for the
    // old ratio.
    EXPECT_EQ(host_.Overlay().ElementsOf(kOnScreenGroup).size(), elements);
    EXPECT_EQ(shown->KeptLevels().size(), 1u);
    EXPECT_EQ(shown->Hot(), level->children[1].get());
    EXPECT_TRUE(Shows(*level->children[1], kStateHover));
    EXPECT_TRUE(Shows(*level->children[0], kStateNormal));
    EXPECT_TRUE(Shows(*shown->Root()->children[0], -1));
    for (const auto& child : level->children)
        EXPECT_EQ(Created(child->composed->images[0]).pixelRatio, 2.0);
    // Back to the top level, as before the change.
    ASSERT_TRUE(shown->OnKey(zkv3d::Key::kEscape, 0));
    EXPECT_EQ(shown->CurrentLevel(), shown->Root());
    // The cursor is still over "图层".
    EXPECT_EQ(shown->Hot(), shown->Root()->children[1].get());
    EXPECT_TRUE(Shows(*shown->Root()->children[1], kStateHover));
    EXPECT_TRUE(Shows(*shown->Root()->children[0], kStateNormal));
}

}  // namespace
}  // namespace xui::testing
