// The layout mode in the window: "在屏幕上布局(&L)" previews the menu and keeps it live, a press
// on the 3D view selects the item in the tree and the panel, a drag fills the offset fields,
// hiding the editor gives the clicks back, new items go below the one before.
#include <QFocusEvent>
#include <QLineEdit>

#include "editor/LayoutController.h"
#include "editor/MenuTree.h"
#include "tests/editor/EditorFixture.h"
#include "zkv3d/message_codes.h"

namespace xui::testing {
namespace {

// Drives the editor window and the on-screen menu together over a fake desktop. SetUp opens a
// two-item menu, selects the first item and switches layout mode on through its action, so the
// tests start with the mode live. They then act from one side, by cursor and button calls on the
// shown menu or by actions and fields of the window, and check that the item data, the panel and
// the on-screen button agree.
class LayoutModeTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        menu_ = MakeMenu("布局", {"甲", "乙"});
        jia_ = ItemAt(menu_, "甲");
        yi_ = ItemAt(menu_, "乙");
        // The places keep the two buttons apart: a press at (20, 20) lands on 甲 and one at (310,
        // 20) on 乙.
        jia_->x = 10;
        jia_->y = 10;
        jia_->AddAction("移动到视点", "东门");
        yi_->x = 300;
        yi_->y = 10;
        Editor().OpenMenu(menu_);
        Editor().show();
        ASSERT_TRUE(Editor().SelectNode(Node("甲")));
        Form().actionLayoutMode->trigger();
        ASSERT_TRUE(Form().actionLayoutMode->isChecked());
        ASSERT_TRUE(Editor().Layout().On());
        shown_ = GetOnScreenMenu(false, true);
        ASSERT_NE(shown_, nullptr);
        ASSERT_EQ(shown_->Menu(), menu_);
    }
    QTreeWidgetItem* Node(const std::string& path) {
        return editor::FindNode(&Tree(), menu_->root.get(), ItemAt(menu_, path));
    }
    // Finds the button by the item's path on each call, so it still works after buttons are
    // inserted. The item must be in the shown menu, since the result is dereferenced unchecked.
    const CVexaButton& ButtonOf(const CMenuItemData& item) const {
        return *ButtonAtPath(*shown_->Root(), editor::PathOfItem(item));
    }
    void DragFromTo(int x, int y, int toX, int toY) {
        // A second passes first, so that this press is not paired with an earlier one as a double
        // click.
        desktop_.AdvanceMilliseconds(1000);
        CursorAt(x, y);
        shown_->OnCursorMove();
        shown_->OnButtonDown();
        CursorAt(toX, toY);
        shown_->OnCursorMove();
        shown_->OnButtonUp();
    }
    // The list grows over the whole test, so a click that ran nothing shows as an unchanged size.
    std::vector<std::string> Commands() const {
        return host_.Messages().SentTexts(zkv3d::code::kCommandText);
    }

    // These pointers are borrowed; the items belong to the tree under the menu's root.
    CMenuData* menu_ = nullptr;
    CMenuItemData* jia_ = nullptr;
    CMenuItemData* yi_ = nullptr;
    CVexaMenu* shown_ = nullptr;
};

TEST_F(LayoutModeTest, APressSelectsTheNodeAndADragFillsTheOffsetFieldsAsOneStep) {
    EXPECT_TRUE(Form().actionLayoutMode->text() == "在屏幕上布局(&L)");
    EXPECT_EQ(Form().actionLayoutMode->shortcut().toString(), "Ctrl+L");
    EXPECT_TRUE(Editor().Previewed());
    // Shift turns snapping off, so the offsets follow the cursor exactly: a drag of (+40, +100)
    // takes (300, 10) to (340, 110).
    desktop_.SetModifiers(zkv3d::kModShift);
    DragFromTo(310, 20, 350, 120);
    EXPECT_EQ(Tree().currentItem(), Node("乙"));
    EXPECT_EQ(Form().itemName->text(), "乙");
    EXPECT_EQ((ViewPoint{yi_->x, yi_->y}), (ViewPoint{340, 110}));
    EXPECT_EQ(Form().offsetX->text(), "340");
    EXPECT_EQ(Form().offsetY->text(), "110");
    EXPECT_EQ(ButtonOf(*yi_).rect.left, 340);
    EXPECT_TRUE(Commands().empty());
    // One undo restores both offsets, so the whole drag was a single step.
    Editor().Undo();
    EXPECT_EQ((ViewPoint{yi_->x, yi_->y}), (ViewPoint{300, 10}));
    EXPECT_EQ(Form().offsetX->text(), "300");
    EXPECT_EQ(ButtonOf(*yi_).rect.left, 300);
}

TEST_F(LayoutModeTest, APanelEditShowsOnTheScreenWithoutAPreview) {
    QLineEdit* field = Form().offsetX;
    field->setText("123");
    // Calling setText does not finish an edit in Qt; losing the focus does, and that stores the
    // value.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field, &out);
    EXPECT_EQ(jia_->x, 123);
    EXPECT_EQ(ButtonOf(*jia_).rect.left, 123);
}

TEST_F(LayoutModeTest, HidingTheEditorOrTurningTheEntryOffGivesTheClicksBack) {
    // SetUp left the mode on, so this trigger turns it off.
    Form().actionLayoutMode->trigger();
    EXPECT_FALSE(Editor().Layout().On());
    DragFromTo(20, 20, 20, 20);
    EXPECT_EQ(Commands(), std::vector<std::string>{"XUI_ViewPoint,东门"});

    Form().actionLayoutMode->trigger();
    ASSERT_TRUE(Editor().Layout().On());
    DragFromTo(20, 20, 20, 20);
    // Still one command: the click just made selected the button instead of running its action.
    EXPECT_EQ(Commands().size(), 1u);
    Editor().hide();
    EXPECT_FALSE(Editor().Layout().On());
    EXPECT_FALSE(Form().actionLayoutMode->isChecked());
    DragFromTo(20, 20, 20, 20);
    EXPECT_EQ(Commands().size(), 2u);
}

TEST_F(LayoutModeTest, NewItemsGoBelowTheOneBeforeAndShowAtOnce) {
    ASSERT_TRUE(Editor().SelectNode(Node("甲")));
    Form().actionInsertItem->trigger();
    CMenuItemData* inserted = Editor().FindCurrentItem();
    ASSERT_NE(inserted, nullptr);
    ASSERT_EQ(inserted->IndexInParent(), 1);
    const ViewRect above = ButtonOf(*jia_).rect;
    const ViewRect below = ButtonOf(*inserted).rect;
    // 甲 gives the x, and y is its offset plus its height plus a gap of 8; a height of 32 would
    // give 50.
    EXPECT_EQ((ViewPoint{inserted->x, inserted->y}),
              (ViewPoint{10, 10 + (above.bottom - above.top) + 8}));
    EXPECT_GE(below.top, above.bottom);
    EXPECT_FALSE(ButtonOf(*inserted).hidden);

    // A first sub-item keeps its place; its way back goes below it.
    ASSERT_TRUE(Editor().SelectNode(Node("乙")));
    Form().actionAddSubItem->trigger();
    CMenuItemData* sub = Editor().FindCurrentItem();
    ASSERT_NE(sub, nullptr);
    // Adding the first sub-item also creates the return item, hence two children.
    ASSERT_EQ(yi_->children.size(), 2u);
    const CMenuItemData& back = *yi_->children[1];
    EXPECT_EQ(back.name, kReturnItemName);
    EXPECT_EQ(
        (ViewPoint{back.x, back.y}),
        (ViewPoint{sub->x, sub->y + (ButtonOf(*sub).rect.bottom - ButtonOf(*sub).rect.top) + 8}));
    // The screen shows the new sub-item's level.
    EXPECT_EQ(shown_->CurrentLevel(), &ButtonOf(*yi_));
    EXPECT_FALSE(ButtonOf(back).hidden);
}

}  // namespace
}  // namespace xui::testing
