// The editor window itself: closing and its question, the keys that hide it, its translucency,
// the focus following and the host's window it belongs to.
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "core/Settings.h"
#include "tests/editor/EditorFixture.h"

namespace xui::testing {
namespace {

using platform::MessageAnswer;

// The cases run in one test body, so a round shows the window, sets the flag, closes, checks,
// shows again and then destroys the editor and the written folder. Without that cleanup a file
// saved by one round would make the next round's exists() check true.
TEST_F(EditorTest, ClosingAsksToSaveOnlyWhileAPreviewIsUnsaved) {
    struct Case {
        const char* what;
        bool unsaved;
        // With nullopt no answer is queued, so a box that appears goes unanswered.
        std::optional<MessageAnswer> answer;
        bool asked;
        bool saved;
        // Answering 否 closes the window but leaves the flag set; of these cases only 是 takes it
        // from true to false.
        bool unsavedAfter;
        bool closes;
    };
    const Case cases[] = {
        {"no preview", false, std::nullopt, false, false, false, true},
        {"unsaved, answered no", true, MessageAnswer::kNo, true, false, true, true},
        // The box's safe button is 取消, which keeps the window.
        {"unsaved, nothing answered", true, std::nullopt, true, false, true, false},
        {"unsaved, answered cancel", true, MessageAnswer::kCancel, true, false, true, false},
        {"unsaved, answered yes", true, MessageAnswer::kYes, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Editor().show();
        Editor().SetUnsavedPreview(c.unsaved);
        // Messages() is counted from zero below, so whatever earlier rounds or the set-up recorded
        // is dropped first.
        desktop_.ClearQuestions();
        if (c.answer)
            desktop_.QueueMessageAnswer(*c.answer);
        // QWidget::close() returns false when the close event is refused, which is how a cancelled
        // question shows up here.
        EXPECT_EQ(Editor().close(), c.closes);

        const auto messages = desktop_.Messages();
        // This has to be an ASSERT: the checks below index messages[0], which does not exist when
        // no box was shown.
        ASSERT_EQ(messages.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(messages[0].text, "是否保存？");
            EXPECT_EQ(messages[0].caption, "Zorvik提示");
            EXPECT_EQ(messages[0].buttons, platform::MessageButtons::kYesNoCancel);
            EXPECT_EQ(messages[0].icon, platform::MessageIcon::kQuestion);
            // The preselected button is 否, yet a box that gets no answer counts as 取消: the case
            // with nothing answered expects the window to stay open.
            EXPECT_EQ(messages[0].defaultAnswer, MessageAnswer::kNo);
            EXPECT_EQ(messages[0].owner, Editor().Handle());
        }
        EXPECT_EQ(std::filesystem::exists(UiFolder() / "默认菜单" / "默认菜单.mnu"), c.saved);
        if (c.saved) {
            // Saving a preview also makes the menu the start-up menu, so two keys in the host's
            // settings are checked besides the menu file. ReadSetting reads from the file chosen
            // here.
            SetSettingsFile(kHostSettingsFile);
            EXPECT_EQ(ReadSetting("UI", "ShowSysUI", "", false), "1");
            EXPECT_EQ(ReadSetting("UI", "DefaultUIMenuFolder", "", false), "默认菜单");
        }
        EXPECT_EQ(Editor().UnsavedPreview(), c.unsavedAfter);
        // Closed means hidden: the editor and its menu stay, focus following stops while hidden
        // and comes back when the window is shown again.
        EXPECT_EQ(Editor().isVisible(), !c.closes);
        // With these arguments the call looks the editor up without making one; after
        // DestroyEditor it gives nullptr, so a non-null result proves that closing did not destroy
        // it.
        EXPECT_NE(editor::GetMenuEditor(false, true), nullptr);
        EXPECT_EQ(Editor().FocusTimerRunning(), !c.closes);
        Editor().show();
        EXPECT_TRUE(Editor().FocusTimerRunning());
        Editor().SetUnsavedPreview(false);
        editor::DestroyEditor();
        std::filesystem::remove_all(UiFolder() / "默认菜单");
    }
}

// Unlike an unsaved preview, this concerns edits to the menu itself: the title carries a star, the
// question names the menu, and 是 writes the menu file without touching the start-up setting. A
// round makes one rename, closes the window and checks what is left.
TEST_F(EditorTest, ChangesNotWrittenMarkTheTitleAndAreAskedAboutByTheMenusName) {
    const std::string question = "是否保存对菜单\"默认菜单\"的修改？";
    const std::filesystem::path file = UiFolder() / "默认菜单" / "默认菜单.mnu";
    struct Case {
        const char* what;
        std::optional<MessageAnswer> answer;
        bool closes;
        bool written;
    };
    const Case cases[] = {
        {"取消 keeps the window", MessageAnswer::kCancel, false, false},
        {"nothing answered keeps the window", std::nullopt, false, false},
        {"否 closes without writing", MessageAnswer::kNo, true, false},
        {"是 writes the menu and closes", MessageAnswer::kYes, true, true},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Editor().show();
        // Qt sends focus events only within the active window. Without this, setFocus() below
        // would merely note the next focus widget, and the name would not be applied by leaving
        // its field.
        QApplication::setActiveWindow(&Editor());
        EXPECT_EQ(Editor().windowTitle(), "屏幕菜单编辑器");
        Form().itemName->setFocus();
        // A name of its own each round: the library keeps the menu between the editors.
        Form().itemName->setText(QStringLiteral("Renamed%1").arg(++round));
        // Applied when left; the title then marks the change.
        Form().offsetX->setFocus();
        EXPECT_EQ(Editor().windowTitle(), "屏幕菜单编辑器 *");
        desktop_.ClearQuestions();
        if (c.answer)
            desktop_.QueueMessageAnswer(*c.answer);
        EXPECT_EQ(Editor().close(), c.closes);
        // MessageTexts() gives caption and text joined by a colon. Comparing the whole vector also
        // proves there was exactly one question, so Messages()[0] below is valid.
        ASSERT_EQ(MessageTexts(), std::vector<std::string>{"Zorvik提示: " + question});
        EXPECT_EQ(desktop_.Messages()[0].buttons, platform::MessageButtons::kYesNoCancel);
        EXPECT_EQ(Editor().isVisible(), !c.closes);
        EXPECT_EQ(std::filesystem::exists(file), c.written);
        if (c.written) {
            // The prefix is enough here: the fourth round writes Renamed4, and the folder was
            // removed after the rounds before it.
            EXPECT_NE(ReadText(std::filesystem::path("Data/PublishData/UI/默认菜单/默认菜单.mnu"))
                          .find("Renamed"),
                      std::string::npos);
            EXPECT_EQ(Editor().windowTitle(), "屏幕菜单编辑器");
            // Written, not made the start-up menu: no preview was made.
            SetSettingsFile(kHostSettingsFile);
            EXPECT_EQ(ReadSetting("UI", "DefaultUIMenuFolder", "<none>", false), "<none>");
        }
        // A cancelled round still holds its unwritten change, and DestroyEditor asks about such
        // changes. Starting the document over first keeps that question out of the clean-up.
        Editor().Document().Fresh();
        editor::DestroyEditor();
        std::filesystem::remove_all(UiFolder() / "默认菜单");
    }
}

// The two endings share one memory of what was asked: a change refused at the scene's end is not
// asked about again until the menu is changed once more. The messages are not cleared in between,
// so the counts are running totals.
TEST_F(EditorTest, TheHostEndingTheSceneOrThePluginAsksOnceAboutChangesNotWritten) {
    Editor().show();
    QApplication::setActiveWindow(&Editor());
    Form().itemName->setFocus();
    Form().itemName->setText("Renamed");
    Form().offsetX->setFocus();
    // 否 at the scene's end: the plug-in's end that follows asks no more.
    desktop_.QueueMessageAnswer(MessageAnswer::kNo);
    editor::EditorSceneEnding();
    ASSERT_EQ(MessageTexts(),
              std::vector<std::string>{"Zorvik提示: 是否保存对菜单\"默认菜单\"的修改？"});
    // Here the box offers just 是 and 否, while closing the window also offers 取消: an ending cannot
    // be called off from the editor.
    EXPECT_EQ(desktop_.Messages()[0].buttons, platform::MessageButtons::kYesNo);
    editor::EditorSceneEnding();
    EXPECT_EQ(desktop_.Messages().size(), 1u);
    // Another change is asked about again; 是 at the plug-in's end writes it.
    Form().itemName->setFocus();
    Form().itemName->setText("RenamedAgain");
    Form().offsetX->setFocus();
    desktop_.QueueMessageAnswer(MessageAnswer::kYes);
    editor::DestroyEditor();
    // One question from the scene's end plus one from this destroy makes two; the second
    // EditorSceneEnding added none.
    EXPECT_EQ(desktop_.Messages().size(), 2u);
    EXPECT_EQ(editor::GetMenuEditor(false, true), nullptr);
    EXPECT_NE(ReadText(std::filesystem::path("Data/PublishData/UI/默认菜单/默认菜单.mnu"))
                  .find("RenamedAgain"),
              std::string::npos);
}

TEST_F(EditorTest, EscapeHidesTheWindowAndReturnAppliesTheFieldAndKeepsIt) {
    // Counts clicks on the apply button. It must still be 0 after the loop, which shows that
    // Return and Enter did not reach the button by way of the dialog's default handling.
    int applied = 0;
    QObject::connect(Form().applyToScreen, &QPushButton::clicked, [&] { ++applied; });
    struct Case {
        const char* what;
        int key;
        bool inField;
        bool hides;
    };
    const Case cases[] = {
        {"Escape", Qt::Key_Escape, false, true},
        {"Escape in the offset field", Qt::Key_Escape, true, true},
        {"Return", Qt::Key_Return, false, false},
        {"Enter", Qt::Key_Enter, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Editor().show();
        Editor().SetUnsavedPreview(true);
        // In the field case the key goes to the line edit first. Qt passes a key event the widget
        // ignores on to its parent, so Escape still reaches the window from there.
        QWidget* target = c.inField ? static_cast<QWidget*>(Form().offsetX) : &Editor();
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        EXPECT_EQ(Editor().isVisible(), !c.hides);
        // Hiding by Escape differs from closing: the focus timer keeps running, the unsaved flag
        // stays and no question is asked, even though the window disappears.
        EXPECT_TRUE(Editor().FocusTimerRunning());
        EXPECT_TRUE(Editor().UnsavedPreview());
    }
    EXPECT_TRUE(desktop_.Questions().empty());
    EXPECT_EQ(applied, 0);

    // Return in a field applies it as leaving it does, and the field keeps the focus.
    Editor().show();
    QApplication::setActiveWindow(&Editor());
    Form().itemName->setFocus();
    Form().itemName->setText("回车改名");
    QTest::keyClick(Form().itemName, Qt::Key_Return);
    EXPECT_TRUE(Editor().isVisible());
    EXPECT_EQ(Editor().FindCurrentItem()->name, "回车改名");
    EXPECT_EQ(Tree().currentItem()->text(0), "回车改名");
    Form().offsetX->setFocus();
    Form().offsetX->setText("42");
    // Key_Enter is the keypad key and Key_Return the main one. Qt reports them as different keys,
    // so one field is tried with each.
    QTest::keyClick(Form().offsetX, Qt::Key_Enter);
    EXPECT_EQ(Editor().FindCurrentItem()->x, 42);
    EXPECT_TRUE(Editor().isVisible());
    EXPECT_TRUE(desktop_.Questions().empty());

    // No push button presses itself on Enter.
    for (QPushButton* button : Editor().findChildren<QPushButton*>()) {
        SCOPED_TRACE(button->objectName().toStdString());
        // Push buttons in a Qt dialog are autoDefault unless this is turned off, and Return in a
        // field would then click one of them. A button added to the form needs both properties off
        // too.
        EXPECT_FALSE(button->isDefault());
        EXPECT_FALSE(button->autoDefault());
    }
}

TEST_F(EditorTest, TheWindowIsOpaqueWhileActiveAndTranslucentOtherwise) {
    // The events are sent by hand, so the result does not depend on the platform really activating
    // the window.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&Editor(), &activate);
    EXPECT_EQ(desktop_.OpacityOf(Editor().Handle()), 1.0);
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(&Editor(), &deactivate);
    // 150 of 255 is about 0.588. The doubles are compared exactly, which works while the editor
    // computes the same quotient.
    EXPECT_EQ(desktop_.OpacityOf(Editor().Handle()), 150.0 / 255.0);
    QApplication::sendEvent(&Editor(), &activate);
    EXPECT_EQ(desktop_.OpacityOf(Editor().Handle()), 1.0);
}

TEST_F(EditorTest, TheFocusFollowsTheCursorBetweenTheViewAndTheEditor) {
    enum class Where { kView, kEditor, kElsewhere };
    // The order matters: the value is used as an index into the active[] array below, so kEditor
    // is 0 and kNone is 3. Change both together.
    enum class Active { kEditor, kView, kMain, kNone };
    struct Case {
        const char* what;
        Where cursor;
        Active active;
        bool mainKnown;
        std::vector<const char*> activated;  // "main", "editor"
    };
    const Case cases[] = {
        {"over the view, editor active", Where::kView, Active::kEditor, true, {"main"}},
        {"over the editor, view active", Where::kEditor, Active::kView, true, {"editor"}},
        {"over the view, view active", Where::kView, Active::kView, true, {}},
        {"over the editor, editor active", Where::kEditor, Active::kEditor, true, {}},
        {"elsewhere, editor active", Where::kElsewhere, Active::kEditor, true, {}},
        {"over the editor, nothing active", Where::kEditor, Active::kNone, true, {}},
        {"no main window", Where::kView, Active::kEditor, false, {}},
    };
    const zkv3d::WindowHandle editorWindow = Editor().Handle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Passing nullptr stands for a host whose main window is not known; the last case then
        // expects no activation although the cursor is over the view.
        KeepHostMainWindow(c.mainKnown ? MainHandle() : nullptr);
        switch (c.cursor) {
            case Where::kView:
                desktop_.SetCursor(kViewOnScreen.left + 10, kViewOnScreen.top + 10);
                desktop_.SetWindowUnderCursor(MainHandle());
                break;
            case Where::kEditor:
                // The point is the same as for the view; only the window under the cursor differs.
                // An editor lying over the view must therefore win over the view's rectangle.
                desktop_.SetCursor(kViewOnScreen.left + 10, kViewOnScreen.top + 10);
                desktop_.SetWindowUnderCursor(editorWindow);
                break;
            case Where::kElsewhere:
                desktop_.SetCursor(kViewOnScreen.right + 10, kViewOnScreen.top);
                desktop_.SetWindowUnderCursor(nullptr);
                break;
        }
        const zkv3d::WindowHandle active[] = {editorWindow, kViewWindow, MainHandle(), nullptr};
        desktop_.SetActiveWindow(active[int(c.active)]);
        // Activations() keeps growing over the cases, so the size before the call marks where this
        // case's entries start. Over the view with the editor active, the part after it is just
        // the main window's handle.
        const std::size_t before = desktop_.Activations().size();
        // Called directly, as the timer would, so the test need not wait for a tick.
        Editor().FollowFocus();
        std::vector<zkv3d::WindowHandle> expected;
        for (const char* which : c.activated)
            expected.push_back(std::string(which) == "main" ? MainHandle() : editorWindow);
        EXPECT_EQ(std::vector<zkv3d::WindowHandle>(desktop_.Activations().begin() + before,
                                                   desktop_.Activations().end()),
                  expected);
    }
}

TEST_F(EditorTest, TheFocusStaysWhileAFieldWasJustTypedIntoOrAPopupOfTheEditorIsOpen) {
    Editor().show();
    desktop_.SetCursor(kViewOnScreen.left + 10, kViewOnScreen.top + 10);
    desktop_.SetWindowUnderCursor(MainHandle());
    desktop_.SetActiveWindow(Editor().Handle());
    const auto activatedByTimer = [&] {
        const std::size_t before = desktop_.Activations().size();
        Editor().FollowFocus();
        return desktop_.Activations().size() > before;
    };
    // The baseline: with the cursor over the view and the editor active, the focus does move.
    // Without this check the two EXPECT_FALSE below could pass for an unrelated reason.
    ASSERT_TRUE(activatedByTimer());
    // Typed into the name field a moment ago: the keys keep going there.
    Form().itemName->setFocus();
    QTest::keyClicks(Form().itemName, "a");
    EXPECT_FALSE(activatedByTimer());
    // A popup menu of the editor counts as the editor.
    QMenu popup(&Editor());
    popup.addAction(QStringLiteral("一项"));
    popup.popup(QPoint(10, 10));
    // Makes sure the popup is really open, since the next check would otherwise say nothing about
    // popups.
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    EXPECT_FALSE(activatedByTimer());
    popup.close();
}

TEST_F(EditorTest, TheHostsWindowClosingAsksAboutAnUnsavedPreviewAndItsEndOnlyHidesTheEditor) {
    main_->show();
    Editor().show();
    Editor().SetUnsavedPreview(true);
    desktop_.QueueMessageAnswer(MessageAnswer::kYes);
    // It is the host's window that closes, not the editor, yet the editor's question appears and 是
    // saves the preview as closing the editor does.
    main_->close();
    ASSERT_EQ(MessageTexts(), std::vector<std::string>{"Zorvik提示: 是否保存？"});
    EXPECT_FALSE(Editor().UnsavedPreview());
    EXPECT_TRUE(std::filesystem::exists(UiFolder() / "默认菜单" / "默认菜单.mnu"));

    // The host's window goes; the editor stays with the holder, hidden, and asks nothing more.
    Editor().SetUnsavedPreview(true);
    main_.reset();
    ASSERT_NE(editor::GetMenuEditor(false, true), nullptr);
    EXPECT_FALSE(Editor().isVisible());
    editor::DestroyEditor();
    EXPECT_EQ(editor::GetMenuEditor(false, true), nullptr);
    // Still the one question from the host's closing: the flag was set again above, but neither
    // the host window's end nor DestroyEditor asked about it.
    EXPECT_EQ(desktop_.Messages().size(), 1u);
}

TEST_F(EditorTest, DestroyingTheEditorAsksNothingAndLeavesNoWindow) {
    Editor().show();
    Editor().SetUnsavedPreview(true);
    // With true as its first argument the call destroys the editor instead of fetching it. An
    // unsaved preview alone raises no question here, unlike a menu change that was not written.
    editor::GetMenuEditor(true);
    EXPECT_EQ(editor::GetMenuEditor(false, true), nullptr);
    EXPECT_TRUE(desktop_.Questions().empty());
    // topLevelWidgets() lists hidden windows as well, so an editor that was merely hidden would be
    // found here.
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<editor::CDlgMenuEditor*>(window), nullptr);
}

}  // namespace
}  // namespace xui::testing
