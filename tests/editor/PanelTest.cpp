// The item panel: how an item is shown, when each field reaches it, the checks and their
// messages, the width mode, the pictures and the blank panel.
#include <QFocusEvent>
#include <QTest>

#include "composer/CAutoWidthImage.h"
#include "tests/editor/EditorFixture.h"

namespace xui::testing {
namespace {

// Drives the editor's item panel through its widgets and checks that the form, the tree and the
// menu data behind them agree. Each test starts from a menu "演示" whose first node is selected,
// changes a field or presses a button, and lets the editor's own handlers carry the value to the
// item. Some fields apply at each change and others when they lose the focus, so a test has to
// raise the event that its field waits for. Reload runs the other way, from the item to the form.
// Messages and file choosers end up in desktop_, whose record grows until a test clears it.
class PanelTest : public EditorTest {
protected:
    // The menu has to be open before the tree has a node to select. The record is cleared last, so
    // that a test counts its own questions and not those of the set-up. "丙/丙一" is a path: it puts
    // "丙一" under "丙", not beside it.
    void SetUp() override {
        EditorTest::SetUp();
        menu_ = MakeMenu("演示", {"甲", "乙", "丙", "丙/丙一"});
        Editor().OpenMenu(menu_);
        Editor().show();
        ASSERT_TRUE(Editor().SelectNode(Tree().topLevelItem(0)));
        desktop_.ClearQuestions();
    }
    // Looks the item up by name at each call, so it finds nothing once a test has renamed "甲".
    // Such tests read menu_->root->children[0] instead.
    CMenuItemData* Jia() { return ItemAt(menu_, "甲"); }
    // The field loses the focus to another control, as a person tabbing away.
    void Leave(QWidget* field, Qt::FocusReason reason = Qt::TabFocusReason) {
        // sendEvent delivers before it returns, so the result can be checked on the next line and
        // the event may live on the stack. The real keyboard focus does not move.
        QFocusEvent out(QEvent::FocusOut, reason);
        QApplication::sendEvent(field, &out);
    }
    // The panel loaded from the item again (as after "自动", "默认" or a chooser).
    void Reload() { Editor().ShowItem(); }

    CMenuData* menu_ = nullptr;
};

TEST_F(PanelTest, TheMenuNameCheckRefusesEmptyAndTakenNamesAndRenamesTheMenu) {
    // Exists so that the name "其他" is taken when the second row tries it.
    MakeMenu("其他", {});
    struct Case {
        const char* typed;
        bool passes;
        const char* message;  // empty: none
        const char* shownAfter;
        const char* menuName;
    };
    // The rows share one menu and run in order, so the row that really renames it comes last; the
    // rows before it expect "演示". Names are trimmed before they are compared: " 其他 " collides with
    // "其他". The menu's own name is no duplicate of itself.
    const Case cases[] = {
        {"   ", false, "菜单名称不能为空!", "演示", "演示"},
        {" 其他 ", false, "菜单\"其他\"已经存在,请更改名称!", "演示", "演示"},
        {"演示", true, "", "演示", "演示"},
        {" 新名字 ", true, "", "新名字", "新名字"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        desktop_.ClearQuestions();
        // setText also empties the field's undo history, which makes the menu's current name the
        // state that an undo returns to.
        Form().menuName->setText(menu_->Name().c_str());
        // Typed as a person would, so there is something to undo.
        Form().menuName->selectAll();
        // Replaces the selected text as one edit that can be undone. After a refusal the field
        // shows the earlier name again, so "   " ends as "演示".
        Form().menuName->insert(QString::fromUtf8(c.typed));
        EXPECT_EQ(Editor().Panel().ValidateMenuName(), c.passes);
        // The whole list is compared, so a second message fails the row just as a missing one
        // does.
        EXPECT_EQ(MessageTexts(),
                  *c.message ? std::vector<std::string>{std::string("ZKV3DAppXUI: ") + c.message}
                             : std::vector<std::string>{});
        EXPECT_EQ(Form().menuName->text().toStdString(), c.shownAfter);
        EXPECT_EQ(menu_->Name(), c.menuName);
    }
    // Without a menu there is nothing to check.
    Editor().OpenMenu(nullptr);
    // The empty text would be refused if a menu were open, so a pass here comes from the missing
    // menu alone.
    Form().menuName->setText("");
    EXPECT_TRUE(Editor().Panel().ValidateMenuName());
}

TEST_F(PanelTest, TheItemNameCheckRefusesEmptyAndSiblingNamesAndRenamesItemAndNode) {
    struct Case {
        const char* typed;
        bool quiet;
        bool passes;
        const char* message;
        const char* itemName;
    };
    // A quiet check refuses the same names as a loud one but reports nothing. The rows build on
    // each other: the fifth renames the item to "丙一", which is taken only one level down, and the
    // last brings it back from "丙一" to "甲" with the blanks trimmed.
    const Case cases[] = {
        {"", false, false, "名称不能为空!", "甲"},
        {"  ", true, false, "", "甲"},
        {"乙", false, false, "名称\"乙\"已经存在,请更改名称!", "甲"},
        {"乙", true, false, "", "甲"},
        // A child's name is no sibling's.
        {"丙一", false, true, "", "丙一"},
        {" 甲 ", false, true, "", "甲"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.quiet ? " quiet" : ""));
        desktop_.ClearQuestions();
        Form().itemName->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(Editor().Panel().ValidateItemName(c.quiet), c.passes);
        EXPECT_EQ(MessageTexts(),
                  *c.message ? std::vector<std::string>{std::string("ZKV3DAppXUI: ") + c.message}
                             : std::vector<std::string>{});
        // After the fifth row no item "甲" is left for Jia() to find, so the name is read from the
        // first child. That also shows that a rename keeps the item's place.
        EXPECT_EQ(Jia() != nullptr ? Jia()->name : menu_->root->children[0]->name, c.itemName);
        EXPECT_EQ(Tree().topLevelItem(0)->text(0).toStdString(), c.itemName);
        // The field is compared only after a pass, where it must show the trimmed name. What it
        // holds after a refusal is left open here.
        if (c.passes) {
            EXPECT_EQ(Form().itemName->text().toStdString(), c.itemName);
        }
    }
}

TEST_F(PanelTest, LeavingTheItemNameFieldChecksItUnlessTheFocusWentToAPopup) {
    struct Case {
        const char* what;
        Qt::FocusReason reason;
        bool visible;
        std::size_t messages;
    };
    // Each row leaves the field with an empty name, which the check refuses, so one message means
    // that the check ran and none means that it was skipped.
    const Case cases[] = {
        {"tab", Qt::TabFocusReason, true, 1},
        {"click", Qt::MouseFocusReason, true, 1},
        {"another window", Qt::ActiveWindowFocusReason, true, 1},
        {"a popup", Qt::PopupFocusReason, true, 0},
        {"the window hid", Qt::OtherFocusReason, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Editor().setVisible(c.visible);
        // Cleared after the window is shown or hidden, so that whatever this change makes the
        // editor report is not counted.
        desktop_.ClearQuestions();
        Form().itemName->setText("");
        Leave(Form().itemName, c.reason);
        EXPECT_EQ(desktop_.Messages().size(), c.messages);
        // A valid name goes back in, so the next row does not show or hide the window over an
        // empty one.
        Form().itemName->setText("甲");
    }
    // A valid name reaches the item when the field is left.
    Editor().show();
    Form().itemName->setText("甲乙");
    Leave(Form().itemName);
    EXPECT_EQ(menu_->root->children[0]->name, "甲乙");
    EXPECT_EQ(Tree().topLevelItem(0)->text(0), "甲乙");
}

TEST_F(PanelTest, OffsetsAreParsedLikeAtoiAndReachTheItemWhenTheirFieldIsLeft) {
    struct Case {
        const char* typed;
        int32_t value;
    };
    // Reading stops at the first character that does not fit, so "12abc" gives 12, and text
    // without a leading number gives 0. Values out of range are clamped: "99999999999" becomes
    // 2147483647. Such text gets into the field because setText does not ask the validator; typed
    // keys do, as NumberFieldsTakeOnlyWhatAMenuFileCanHold shows.
    const Case cases[] = {
        {"12abc", 12},
        {"abc", 0},
        {"-7", -7},
        {"  5", 5},
        {"+3", 3},
        {"99999999999", INT32_MAX},
        {"-99999999999", INT32_MIN},
        {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Form().offsetX->setText(c.typed);
        Leave(Form().offsetX);
        Form().offsetY->setText(c.typed);
        Leave(Form().offsetY);
        // Leaving the field also rewrites its text with the parsed number, so "abc" turns into "0"
        // on the form as well as in the item.
        EXPECT_EQ(Form().offsetX->text().toStdString(), std::to_string(c.value));
        EXPECT_EQ(Jia()->x, c.value);
        EXPECT_EQ(Jia()->y, c.value);
        // Kept through a reload of the panel.
        Reload();
        EXPECT_EQ(Form().offsetX->text().toStdString(), std::to_string(c.value));
        EXPECT_EQ(Form().offsetY->text().toStdString(), std::to_string(c.value));
    }
}

TEST_F(PanelTest, AlignmentsAreShownByValueAndReachTheItemWhenARadioToggles) {
    struct Case {
        int32_t stored;
        int shownButton;  // 0 left/top, 1 centre, 2 right/bottom
    };
    // Stored values count from 1 and the buttons from 0: 2 is the centre, button 1. Values outside
    // 1 to 3, here 0, 7 and -1, fall back to the first button.
    const Case cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {7, 0}, {-1, 0}};
    QRadioButton* const horizontal[] = {Form().hAlignLeft, Form().hAlignCentre, Form().hAlignRight};
    QRadioButton* const vertical[] = {Form().vAlignTop, Form().vAlignMiddle, Form().vAlignBottom};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Jia()->hAlign = c.stored;
        Jia()->vAlign = c.stored;
        Reload();
        EXPECT_TRUE(horizontal[c.shownButton]->isChecked());
        EXPECT_TRUE(vertical[c.shownButton]->isChecked());
        // Showing changes nothing in the item.
        EXPECT_EQ(Jia()->hAlign, c.stored);
    }
    // The two groups run in opposite directions, so a mix-up of the axes shows: round 0 gives
    // hAlign 1 and vAlign 3. That round also starts with the left button already checked for a
    // stored -1, and a click does not toggle a checked radio. Even so the item must hold 1 once
    // both clicks are done.
    for (int button = 0; button < 3; ++button) {
        horizontal[button]->click();
        vertical[2 - button]->click();
        EXPECT_EQ(Jia()->hAlign, button + 1);
        EXPECT_EQ(Jia()->vAlign, 3 - button);
        Reload();
        EXPECT_TRUE(horizontal[button]->isChecked());
        EXPECT_TRUE(vertical[2 - button]->isChecked());
    }
}

TEST_F(PanelTest, TipTextAndTipPositionReachTheItemAsTheyChange) {
    // Two changes in a row without leaving the field; the item has to hold the later one.
    Form().tipText->setText("提");
    Form().tipText->setText("提示");
    EXPECT_EQ(Jia()->tipText, "提示");
    Form().tipPos->setCurrentIndex(3);
    EXPECT_EQ(Jia()->tipPos, kTipBelow);
    struct Case {
        int32_t stored;
        int shown;
    };
    // A position without an entry in the list, 4 or -1, leaves the box without a selection. The
    // stored number must survive that, so loading the panel may not write index -1 back over a 4.
    for (const Case& c : {Case{0, 0}, Case{2, 2}, Case{3, 3}, Case{4, -1}, Case{-1, -1}}) {
        SCOPED_TRACE(c.stored);
        Jia()->tipPos = c.stored;
        Reload();
        EXPECT_EQ(Form().tipPos->currentIndex(), c.shown);
        EXPECT_EQ(Jia()->tipPos, c.stored);
    }
}

TEST_F(PanelTest, PictureFieldsShowDefaultForNoPictureAndGovernTheWidthMode) {
    const std::string picture = WritePicture("pic.png", 50, 20);
    // "默认" is only the display of an empty path; the item itself stores "".
    EXPECT_EQ(Form().normalPic->text(), "默认");
    EXPECT_TRUE(Form().widthAuto->isEnabled());

    // Typed in: applied at each change; a picture file fixes the width and disables the modes.
    Form().hoverPic->setText(QString::fromStdString(picture));
    EXPECT_EQ(Jia()->hoverPic, picture);
    EXPECT_FALSE(Form().widthAuto->isEnabled());
    EXPECT_FALSE(Form().widthFixed->isEnabled());
    // Both mode buttons are disabled by now, but the checked one still has to tell which mode
    // applies.
    EXPECT_TRUE(Form().widthFixed->isChecked());
    EXPECT_FALSE(Form().widthAuto->isChecked());
    EXPECT_TRUE(Form().picWidth->isReadOnly());
    // Shown again, the size is the picture's.
    Reload();
    EXPECT_EQ(Form().picWidth->text(), "50");
    EXPECT_EQ(Form().picHeight->text(), "20");

    // Cleared: "默认" at once and no picture in the item; the modes come back.
    Form().hoverPic->setText("");
    EXPECT_EQ(Form().hoverPic->text(), "默认");
    // The field has just put "默认" into itself. That word must not reach the item as if it were a
    // path.
    EXPECT_EQ(Jia()->hoverPic, "");
    EXPECT_TRUE(Form().widthAuto->isEnabled());
    EXPECT_TRUE(Form().widthFixed->isEnabled());
}

TEST_F(PanelTest, PictureChoosersStartAtTheFieldsTextAndApplyTheChosenFile) {
    const std::string picture = WritePicture("choose.png", 40, 24);
    struct Case {
        QPushButton* button;
        QLineEdit* field;
        // A pointer to the member lets one loop check that each chooser writes to its own path.
        std::string CMenuItemData::*path;
    };
    const Case cases[] = {
        {Form().chooseNormalPic, Form().normalPic, &CMenuItemData::normalPic},
        {Form().chooseHoverPic, Form().hoverPic, &CMenuItemData::hoverPic},
        {Form().chooseDownPic, Form().downPic, &CMenuItemData::downPic},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button->objectName().toStdString());
        // Drops the picture of the previous pass, so that the width is fixed by the picture under
        // test and not by an earlier one.
        Form().defaultPics->click();
        // Cancelled: nothing changes.
        desktop_.ClearQuestions();
        c.button->click();
        // Stops the test before the record is indexed, in case the click asked nothing. No file is
        // queued yet, so the chooser returns as cancelled.
        ASSERT_EQ(desktop_.Questions().size(), 1u);
        const ScriptedDesktop::Question& asked = desktop_.Questions()[0];
        EXPECT_EQ(asked.kind, ScriptedDesktop::QuestionKind::kOpenFile);
        EXPECT_EQ(asked.owner, Editor().Handle());
        EXPECT_EQ(asked.caption, "打开");
        EXPECT_EQ(asked.filter, "PNG图片(*.png)");
        // No picture yet: the open menu's folder, or the menu folder while it has none.
        EXPECT_EQ(asked.startPath, UiFolder().string());
        EXPECT_EQ(c.field->text(), "默认");
        EXPECT_EQ(Jia()->*c.path, "");
        // Chosen: shown as a full path, applied, the width fixed by the picture.
        desktop_.QueueOpenFile(picture);
        c.button->click();
        EXPECT_EQ(c.field->text().toStdString(), picture);
        EXPECT_EQ(Jia()->*c.path, picture);
        EXPECT_FALSE(Form().widthAuto->isEnabled());
        // Unlike a path typed into the field, a chosen file shows its size at once, without a
        // Reload.
        EXPECT_EQ(Form().picWidth->text(), "40");
        // The next chooser starts at that file.
        c.button->click();
        EXPECT_EQ(desktop_.Questions().back().startPath, picture);
    }
    // Once the menu has a folder of its own, a chooser without a picture starts there.
    Form().defaultPics->click();
    // Saving gives the menu its folder "演示" below UiFolder(). The pictures are cleared before this
    // because a picture's own path would win over the folder as the starting point.
    ASSERT_TRUE(Editor().WriteMenu());
    Form().chooseNormalPic->click();
    EXPECT_EQ(desktop_.Questions().back().startPath, (UiFolder() / "演示").string());
}

TEST_F(PanelTest, TheDefaultButtonAppliesTheThreePicturesOnly) {
    const std::string picture = WritePicture("pic.png", 50, 20);
    for (QLineEdit* field : {Form().normalPic, Form().hoverPic, Form().downPic})
        field->setText(QString::fromStdString(picture));
    // Unchecked edits of other fields stay out of the item.
    Form().itemName->setText("乙");
    Form().tipText->setText("");
    Form().offsetX->setText("77");
    // Takes the pictures out of the item and then shows the item again. The typed "77" was never
    // applied, since its field was not left, so it gives way to the stored 0, and the taken name
    // "乙" gives way to "甲".
    Form().defaultPics->click();
    EXPECT_EQ(Jia()->normalPic, "");
    EXPECT_EQ(Jia()->hoverPic, "");
    EXPECT_EQ(Jia()->downPic, "");
    EXPECT_EQ(Jia()->x, 0);
    EXPECT_EQ(Tree().topLevelItem(0)->text(0), "甲");
    EXPECT_EQ(Form().itemName->text(), "甲");
    EXPECT_EQ(Form().offsetX->text(), "0");
    for (QLineEdit* field : {Form().normalPic, Form().hoverPic, Form().downPic})
        EXPECT_EQ(field->text(), "默认");
    EXPECT_TRUE(Form().widthAuto->isEnabled());
    EXPECT_TRUE(Form().widthFixed->isEnabled());
    // No message either, although "乙" would have been refused with one on leaving the field.
    EXPECT_TRUE(desktop_.Questions().empty());
}

TEST_F(PanelTest, TheWidthModeButtonsSetAutomaticOrFixedWidths) {
    int32_t composedWidth = 0;
    int32_t composedHeight = 0;
    // The expected automatic width is asked of the composer for the same caption, so the test does
    // not depend on a measured number.
    ASSERT_TRUE(GetButtonComposer()->ComposedSize("甲", &composedWidth, &composedHeight));
    EXPECT_EQ(Form().picWidth->text(), "96");
    EXPECT_TRUE(Form().widthFixed->isChecked());
    EXPECT_FALSE(Form().picWidth->isReadOnly());

    Form().widthAuto->click();
    // A stored width of 0 stands for automatic; the number in the field is then only a display and
    // cannot be edited.
    EXPECT_EQ(Jia()->picWidth, 0);
    EXPECT_TRUE(Form().picWidth->isReadOnly());
    EXPECT_EQ(Form().picWidth->text().toStdString(), std::to_string(composedWidth));

    // Fixed starts at the width shown so far.
    Form().widthFixed->click();
    EXPECT_EQ(Jia()->picWidth, composedWidth);
    EXPECT_FALSE(Form().picWidth->isReadOnly());
    // A fixed width typed reaches the item when its field is left.
    Form().picWidth->setText("120px");
    // "120px" is cut to 120 in the item and in the field, the way the offsets are read.
    Leave(Form().picWidth);
    EXPECT_EQ(Jia()->picWidth, 120);
    EXPECT_EQ(Form().picWidth->text(), "120");

    // A sibling's name typed before "自动": the name stays, the width turns automatic.
    Form().itemName->setText("乙");
    // The click commits the panel with a quiet name check: the taken name is dropped without a
    // message, while the change of mode still goes through.
    Form().widthAuto->click();
    EXPECT_EQ(Jia()->picWidth, 0);
    EXPECT_EQ(Form().itemName->text(), "甲");
    EXPECT_EQ(Tree().topLevelItem(0)->text(0), "甲");
    EXPECT_TRUE(desktop_.Questions().empty());
}

TEST_F(PanelTest, AButtonWhoseSizeCannotBeMeasuredShowsUnknown) {
    for (int state = 1; state <= 3; ++state) {
        const std::string path = BlankButtonPath(state);
        // Keeps only the file name of the path, after either kind of slash, and removes that file
        // from the test's folder. A path without a slash works too: npos + 1 wraps to 0 and takes
        // the whole string.
        std::filesystem::remove(UiFolder() / path.substr(path.find_last_of("/\\") + 1));
    }
    // Has to follow the removal and precede the Reload; otherwise a size measured earlier could
    // still be served.
    GetButtonComposer()->ClearCache();
    Reload();
    EXPECT_EQ(Form().picWidth->text(), "未知");
    EXPECT_EQ(Form().picHeight->text(), "未知");
}

TEST_F(PanelTest, ResetPanelDefaultsGivesTheBlankPanel) {
    Form().offsetX->setText("5");
    Form().hAlignRight->setChecked(true);
    Form().vAlignBottom->setChecked(true);
    Form().tipText->setText("提示");
    // Closes the menu before the reset, so the blank values are not those of an open item.
    Editor().OpenMenu(nullptr);
    Editor().Panel().ResetPanelDefaults();
    EXPECT_EQ(Form().itemName->text(), "");
    EXPECT_EQ(Form().offsetX->text(), "0");
    EXPECT_EQ(Form().offsetY->text(), "0");
    EXPECT_TRUE(Form().hAlignLeft->isChecked());
    EXPECT_TRUE(Form().vAlignTop->isChecked());
    EXPECT_FALSE(Form().hAlignRight->isChecked());
    EXPECT_FALSE(Form().vAlignBottom->isChecked());
    for (QLineEdit* field : {Form().normalPic, Form().hoverPic, Form().downPic})
        EXPECT_EQ(field->text(), "默认");
    EXPECT_TRUE(Form().widthFixed->isChecked());
    EXPECT_FALSE(Form().widthAuto->isChecked());
    EXPECT_EQ(Form().picWidth->text(), "96");
    EXPECT_EQ(Form().picHeight->text(), "32");
    EXPECT_EQ(Form().tipText->text(), "");
}

TEST_F(PanelTest, EnablePanelSwitchesTheItemAndActionControlsTogether) {
    const std::vector<QWidget*> panel = {
        Form().itemName,        Form().offsetX,        Form().hAlignLeft,     Form().hAlignCentre,
        Form().hAlignRight,     Form().offsetY,        Form().vAlignTop,      Form().vAlignMiddle,
        Form().vAlignBottom,    Form().normalPic,      Form().hoverPic,       Form().downPic,
        Form().chooseNormalPic, Form().chooseHoverPic, Form().chooseDownPic,  Form().defaultPics,
        Form().widthAuto,       Form().widthFixed,     Form().picWidth,       Form().tipText,
        Form().tipPos,          Form().actionTypeList, Form().addAction,      Form().modifyAction,
        Form().deleteAction,    Form().moveActionUp,   Form().moveActionDown, Form().actionReport};
    // picHeight is listed here although it sits beside picWidth: it stays enabled when the panel
    // is switched off.
    const std::vector<QWidget*> others = {Form().menuName, Form().menuTree, Form().applyToScreen,
                                          Form().picHeight};
    // The buttons of an action row follow their rules, not the panel: no row is focused.
    const std::vector<QWidget*> rowButtons = {Form().modifyAction, Form().deleteAction,
                                              Form().moveActionUp, Form().moveActionDown};
    // Off comes first, so the second pass proves that the controls come back and were not merely
    // left on.
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        Editor().EnablePanel(on);
        for (QWidget* w : panel) {
            // These four expect to be disabled in both passes, even though the panel holds them.
            const bool rowButton =
                std::find(rowButtons.begin(), rowButtons.end(), w) != rowButtons.end();
            EXPECT_EQ(w->isEnabled(), on && !rowButton) << w->objectName().toStdString();
        }
        for (QWidget* w : others)
            EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    }
}

TEST_F(PanelTest, TheReportShowsTheItemsActionsAndASelectionChangeAddsItsRows) {
    Jia()->AddAction("移动到视点", "东门");
    Jia()->AddAction("路径漫游", "路线1");
    Reload();
    QTreeWidget* report = Form().actionReport;
    ASSERT_EQ(report->topLevelItemCount(), 2);
    // The first column counts from 1, so the row at index 1 reads "2".
    EXPECT_EQ(report->topLevelItem(1)->text(0), "2");
    EXPECT_EQ(report->topLevelItem(1)->text(1), "路径漫游");
    EXPECT_EQ(report->topLevelItem(1)->text(2), "路线1");
    // The row buttons wait for a row to be focused after the selection changed.
    EXPECT_TRUE(Form().addAction->isEnabled());
    EXPECT_FALSE(Form().modifyAction->isEnabled());
    // On the first of two rows there is nowhere to move up to, while moving down is possible.
    report->setCurrentItem(report->topLevelItem(0));
    EXPECT_TRUE(Form().modifyAction->isEnabled());
    EXPECT_TRUE(Form().deleteAction->isEnabled());
    EXPECT_FALSE(Form().moveActionUp->isEnabled());
    EXPECT_TRUE(Form().moveActionDown->isEnabled());

    // A row the item lacks is added by the commit of a selection change, never removed.
    report->addTopLevelItem(new QTreeWidgetItem(QStringList{"3", "闪烁模型", "楼1"}));
    // A row without an action type is passed over by the commit, so "无类型" must not turn up below.
    report->addTopLevelItem(new QTreeWidgetItem(QStringList{"4", "", "无类型"}));
    // The item now holds only "路径漫游", while the report still lists four rows. The commit goes
    // through them in order: "移动到视点" is missing and goes to the end, "路径漫游" is there already,
    // "闪烁模型" is added, and the row without a type is skipped. This gives the order expected below.
    Jia()->actions.erase(Jia()->actions.begin());
    // The commit goes to the item being left, "甲", before the report is filled again for "乙".
    ASSERT_TRUE(Editor().SelectNode(Tree().topLevelItem(1)));
    EXPECT_EQ(Jia()->actions,
              (std::vector<ActionPair>{
                  {"路径漫游", "路线1"}, {"移动到视点", "东门"}, {"闪烁模型", "楼1"}}));

    // An item without actions shows one blank row and no row button.
    ASSERT_EQ(report->topLevelItemCount(), 1);
    EXPECT_EQ(report->topLevelItem(0)->text(1), "");
    // Focusing a row is not enough to enable the buttons; the blank row stands for no action.
    report->setCurrentItem(report->topLevelItem(0));
    for (QToolButton* b :
         {Form().modifyAction, Form().deleteAction, Form().moveActionUp, Form().moveActionDown})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
}

TEST_F(PanelTest, NumberFieldsTakeOnlyWhatAMenuFileCanHold) {
    Editor().show();
    // Without an active window setFocus would not give the field the keyboard focus.
    QApplication::setActiveWindow(&Editor());
    struct Case {
        QLineEdit* field;
        const char* typed;
        const char* holds;
    };
    // Keys are refused one at a time, so "12ab3" loses its letters and keeps 123. Of the eleven
    // nines nine remain, because a tenth would pass 2147483647. The smallest 32-bit number still
    // fits.
    const Case cases[] = {
        {Form().offsetX, "12ab3", "123"},
        {Form().offsetX, "-40", "-40"},
        {Form().offsetY, "x9", "9"},
        {Form().offsetY, "99999999999", "999999999"},
        {Form().offsetY, "-2147483648", "-2147483648"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed));
        c.field->setFocus();
        c.field->selectAll();
        // Empties the field by key, so each row starts from nothing and its first character may be
        // a minus.
        QTest::keyClick(c.field, Qt::Key_Delete);
        QTest::keyClicks(c.field, c.typed);
        EXPECT_EQ(c.field->text().toStdString(), c.holds);
    }
    // The width takes no minus; the offsets' letters never became 0 on the item.
    Form().widthFixed->click();
    Form().picWidth->setFocus();
    Form().picWidth->selectAll();
    QTest::keyClick(Form().picWidth, Qt::Key_Delete);
    // The minus and the letter are dropped, and the digits 5 and 0 make 50.
    QTest::keyClicks(Form().picWidth, "-5a0");
    EXPECT_EQ(Form().picWidth->text(), "50");
    Form().offsetX->setFocus();
    Form().offsetX->selectAll();
    QTest::keyClick(Form().offsetX, Qt::Key_Delete);
    QTest::keyClicks(Form().offsetX, "abc");
    // The field stays empty instead of showing "0", because it has not been left and so nothing
    // was parsed.
    EXPECT_EQ(Form().offsetX->text(), "");
}

TEST_F(PanelTest, AMenuNameThatCannotNameAFolderIsRefusedWhenTheFieldIsLeft) {
    Editor().show();
    QApplication::setActiveWindow(&Editor());
    // The field must hold the focus first, or moving on to tipText would not make it lose any.
    Form().menuName->setFocus();
    Form().menuName->setText("甲/乙");
    desktop_.ClearQuestions();
    // Leaving the field for another field of the panel checks it at once.
    Form().tipText->setFocus();
    ASSERT_EQ(desktop_.Messages().size(), 1u);
    EXPECT_EQ(desktop_.Messages()[0].icon, platform::MessageIcon::kError);
    // The message has to quote the refused name, because the field has already gone back to "演示".
    EXPECT_NE(desktop_.Messages()[0].text.find("甲/乙"), std::string::npos);
    EXPECT_EQ(Form().menuName->text(), "演示");
    EXPECT_EQ(menu_->Name(), "演示");
    // A good name applies when the field is left.
    Form().menuName->setFocus();
    Form().menuName->setText("演示二");
    Form().tipText->setFocus();
    EXPECT_EQ(menu_->Name(), "演示二");
}

}  // namespace
}  // namespace xui::testing
