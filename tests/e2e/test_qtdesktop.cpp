// The Qt desktop of Qt Widgets hosts: cursor and client rectangles on the offscreen platform,
// handles that name no live widget, and the questions it asks as real Qt widgets. Each question
// is answered the way a script drives the application: from the question's own event loop, the
// widget is found by its object name and worked through its keys and fields.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

#include "platform/QtDesktop.h"
#include "zkv3d/keys.h"

namespace xui::platform {
namespace {

// Runs `act` on the modal widget or popup named `name` as soon as it shows. Should `act` leave
// it open, it is closed a little later and the test fails, so a broken question never waits.
void WhenShown(const QString& name, std::function<void(QWidget*)> act) {
    // Owned by qApp, so the timer outlives this call and fires inside the event loop that the
    // question itself runs. That is why WhenShown has to be called before the blocking question.
    auto* poll = new QTimer(qApp);
    // The name and act are copied because WhenShown returns before anything shows. What act
    // captures by reference stays the caller's, so the question must be asked while those locals
    // are still alive.
    QObject::connect(poll, &QTimer::timeout, [poll, name, act] {
        // An open menu is a popup and not the active modal widget, so popups are looked at first;
        // a menu over a dialog is the one matched.
        QWidget* shown = QApplication::activePopupWidget();
        if (shown == nullptr)
            shown = QApplication::activeModalWidget();
        // Another widget on top leaves the timer running, and the next tick looks again. The
        // chained colour dialog relies on this: its wait begins while the font dialog is still
        // active.
        if (shown == nullptr || shown->objectName() != name)
            return;
        // Deleting the timer directly would destroy this lambda while it runs. It is stopped
        // before act as well, since act may let events run and a further tick would answer the
        // same widget twice.
        poll->deleteLater();
        poll->stop();
        act(shown);
        // The widget is used again here, so act may close it but must not delete it.
        QPointer<QWidget> left(shown);
        // With the widget as context object, the callback is dropped if the widget is destroyed
        // within the two seconds, which is the usual case for a dialog made for one question.
        QTimer::singleShot(2000, shown, [left, name] {
            // A dialog that lives on after its answer, such as the one reused for RunModal, is
            // merely hidden and counts as closed.
            if (left == nullptr || !left->isVisible())
                return;
            ADD_FAILURE() << name.toStdString() << " was left open";
            // done() ends the dialog's own event loop with result 0, so the blocked call returns.
            // A menu is no QDialog and is closed as a plain widget.
            if (auto* dialog = qobject_cast<QDialog*>(left.data()))
                dialog->done(QDialog::Rejected);
            else
                left->close();
        });
    });
    poll->start(5);
}

// sendEvent delivers straight to the widget and returns once it is handled, whatever has the
// focus; the event can therefore live on the stack. The window system is bypassed, so this is no
// way to set the modifier keys held.
void PressKey(QWidget* widget, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

void WriteFile(const QString& path) {
    QFile file(path);
    // A failed ASSERT leaves only this helper; the calling test is marked failed but runs on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

TEST(QtDesktop, ReadsTheCursorAndAWidgetsClientRectangleOnScreen) {
    ASSERT_TRUE(QtWidgetsAvailable());
    QtDesktop& desktop = TheQtDesktop();
    QCursor::setPos(321, 123);
    const ScreenPoint cursor = desktop.CursorPos();
    EXPECT_EQ(cursor.x, 321);
    EXPECT_EQ(cursor.y, 123);

    QWidget window;
    window.resize(400, 300);
    window.move(40, 30);
    // Made before window.show(), so the child becomes visible along with its parent and needs no
    // show() of its own.
    QWidget view(&window);
    view.setGeometry(10, 20, 200, 100);
    window.show();
    ScreenRect rect;
    ASSERT_TRUE(desktop.ClientRectOnScreen(&view, &rect));
    // The window's client area (its geometry; move() placed its frame) plus the view's offset;
    // right and bottom lie just outside the client area.
    const QPoint client = window.geometry().topLeft();
    EXPECT_EQ(rect.left, client.x() + 10);
    EXPECT_EQ(rect.top, client.y() + 20);
    // 210 is the view's x of 10 plus its width of 200, where QRect::right() would stop at 209.
    // With a client origin of (40, 30) the whole rectangle is left 50, top 50, right 250, bottom
    // 150.
    EXPECT_EQ(rect.right, client.x() + 210);
    EXPECT_EQ(rect.bottom, client.y() + 120);
}

TEST(QtDesktop, ReadsTheModifierKeysHeldFromTheWindowSystem) {
    ASSERT_TRUE(QtWidgetsAvailable());
    QtDesktop& desktop = TheQtDesktop();
    QWidget window;
    window.show();
    // A widget has no QWindow until its native window is created, which show() does; the key
    // presses below need that QWindow as their target.
    ASSERT_NE(window.windowHandle(), nullptr);
    // Keys as the window system reports them, not events sent to a widget.
    QTest::keyPress(window.windowHandle(), Qt::Key_Shift, Qt::ShiftModifier);
    // Compared as a whole value, so a stray extra modifier bit fails as surely as a missing one.
    EXPECT_EQ(desktop.KeyboardModifiers(), uint32_t{zkv3d::kModShift});
    QTest::keyPress(window.windowHandle(), Qt::Key_Control,
                    Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(desktop.KeyboardModifiers(), uint32_t{zkv3d::kModShift | zkv3d::kModControl});
    // The modifier state belongs to the application and not to this window, so both keys are let
    // go before the test ends; otherwise later tests would start with them held.
    QTest::keyRelease(window.windowHandle(), Qt::Key_Control, Qt::NoModifier);
    QTest::keyRelease(window.windowHandle(), Qt::Key_Shift, Qt::NoModifier);
    EXPECT_EQ(desktop.KeyboardModifiers(), 0u);
}

TEST(QtDesktop, HandlesThatNameNoLiveWidgetAreRefused) {
    QtDesktop& desktop = TheQtDesktop();
    // Filled with recognisable values so that a refused call can be seen to leave the caller's
    // rectangle alone.
    ScreenRect rect{1, 2, 3, 4};
    EXPECT_FALSE(desktop.ClientRectOnScreen(nullptr, &rect));
    // A non-null address that holds no QWidget. It can be compared with the addresses of live
    // widgets, but using it as a widget would be undefined behaviour.
    int notAWidget = 0;
    EXPECT_FALSE(desktop.ClientRectOnScreen(&notAWidget, &rect));
    auto gone = std::make_unique<QWidget>();
    // Keeps the bare address past the widget's destruction. After the reset it may be compared but
    // not dereferenced, so the refusal cannot come from asking the object itself.
    zkv3d::WindowHandle stale = gone.get();
    gone.reset();
    EXPECT_FALSE(desktop.ClientRectOnScreen(stale, &rect));
    // Checked once after the null, foreign and stale handles, so it covers all three refusals.
    EXPECT_EQ(rect.left, 1);
    // Nothing happens to what is not a widget.
    desktop.Activate(&notAWidget);
    desktop.SetOpacity(&notAWidget, 0.5);
}

// Enter presses the default button; Escape (or closing) gives the button that changes nothing.
TEST(QtDesktop, TheMainWindowIsTheHostsNeverOneOfThePluginsWindows) {
    // A separate instance, so whatever the shared desktop holds plays no part in the answers.
    QtDesktop desktop;
    auto plugins = std::make_unique<QMainWindow>();
    // Both windows in this test are visible QMainWindows; this property is what tells them apart.
    plugins->setProperty(kPluginWindowProperty, true);
    plugins->show();
    EXPECT_EQ(desktop.MainWindow(), nullptr);
    auto host = std::make_unique<QMainWindow>();
    host->show();
    // The plugin's window was created and shown first and is still open, so taking the first main
    // window found would give the wrong one.
    EXPECT_EQ(desktop.MainWindow(), static_cast<QWidget*>(host.get()));
    host.reset();
    // With the host's window destroyed the answer is null again: neither the old address nor the
    // plugin's window is given in its place.
    EXPECT_EQ(desktop.MainWindow(), nullptr);
}

TEST(QtDesktop, MessageBoxesPressTheirDefaultOnEnterAndTheSafeButtonOnEscape) {
    // The default is written twice, as the answer passed in and as the Qt button expected to carry
    // it; shown is the complete set of buttons the box must offer.
    struct Case {
        MessageButtons buttons;
        MessageAnswer defaultAnswer;
        QMessageBox::StandardButton defaultButton;
        QMessageBox::StandardButtons shown;
    };
    // Each button set appears once for every answer it can have as default, eight rows in all.
    // With two keys per row that makes sixteen boxes.
    const Case cases[] = {
        {MessageButtons::kOk, MessageAnswer::kOk, QMessageBox::Ok, QMessageBox::Ok},
        {MessageButtons::kYesNo, MessageAnswer::kNo, QMessageBox::No,
         QMessageBox::Yes | QMessageBox::No},
        {MessageButtons::kYesNo, MessageAnswer::kYes, QMessageBox::Yes,
         QMessageBox::Yes | QMessageBox::No},
        {MessageButtons::kOkCancel, MessageAnswer::kCancel, QMessageBox::Cancel,
         QMessageBox::Ok | QMessageBox::Cancel},
        {MessageButtons::kOkCancel, MessageAnswer::kOk, QMessageBox::Ok,
         QMessageBox::Ok | QMessageBox::Cancel},
        {MessageButtons::kYesNoCancel, MessageAnswer::kYes, QMessageBox::Yes,
         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel},
        {MessageButtons::kYesNoCancel, MessageAnswer::kNo, QMessageBox::No,
         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel},
        {MessageButtons::kYesNoCancel, MessageAnswer::kCancel, QMessageBox::Cancel,
         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel},
    };
    QWidget owner;
    owner.show();
    for (const Case& c : cases) {
        for (const int key : {int(Qt::Key_Return), int(Qt::Key_Escape)}) {
            SCOPED_TRACE(::testing::Message()
                         << "buttons " << int(c.buttons) << " default " << int(c.defaultAnswer)
                         << (key == Qt::Key_Return ? " Enter" : " Escape"));
            // Set inside the callback and checked after the call; without it, a ShowMessage that
            // returned the right answer without showing a box would pass.
            bool seen = false;
            // Capturing by reference works because ShowMessage blocks until the box is answered,
            // so the loop's locals outlive the callback.
            WhenShown("desktopMessageBox", [&](QWidget* widget) {
                seen = true;
                auto* box = qobject_cast<QMessageBox*>(widget);
                // A failed ASSERT here returns from the lambda alone. The box is then still open,
                // and the timer in WhenShown closes it so that ShowMessage can return.
                ASSERT_NE(box, nullptr);
                EXPECT_EQ(box->parentWidget(), &owner);
                EXPECT_EQ(box->text(), QString("是否保存？"));
                EXPECT_EQ(box->windowTitle(), QString("Zorvik提示"));
                EXPECT_EQ(box->icon(), QMessageBox::Question);
                EXPECT_EQ(box->standardButtons(), c.shown);
                EXPECT_EQ(box->defaultButton(), box->button(c.defaultButton));
                // The key goes to the box and not to a button, so the box's own handling of Enter
                // and Escape picks the button.
                PressKey(box, key);
            });
            const MessageAnswer answer =
                TheQtDesktop().ShowMessage(&owner, "是否保存？", "Zorvik提示", c.buttons,
                                           MessageIcon::kQuestion, c.defaultAnswer);
            EXPECT_TRUE(seen);
            // Only Enter depends on the default. For kYesNo with default kYes, Enter must give
            // kYes, while Escape must give SafeAnswer(kYesNo), the same as in the row whose
            // default is kNo.
            EXPECT_EQ(answer, key == Qt::Key_Return ? c.defaultAnswer : SafeAnswer(c.buttons));
        }
    }
}

TEST(QtDesktop, MessageBoxIconsAndAnOwnerThatIsNoWidget) {
    const std::pair<MessageIcon, QMessageBox::Icon> icons[] = {
        {MessageIcon::kNone, QMessageBox::NoIcon},
        {MessageIcon::kInformation, QMessageBox::Information},
        {MessageIcon::kQuestion, QMessageBox::Question},
        {MessageIcon::kWarning, QMessageBox::Warning},
        {MessageIcon::kError, QMessageBox::Critical},
    };
    int notAWidget = 0;
    for (const auto& [icon, qtIcon] : icons) {
        // The init-capture makes an ordinary variable of qtIcon, because C++17 does not let a
        // lambda capture a structured binding.
        WhenShown("desktopMessageBox", [&, qtIcon = qtIcon](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->icon(), qtIcon);
            EXPECT_EQ(box->parentWidget(), nullptr);  // the foreign handle is not used
            box->button(QMessageBox::Ok)->click();
        });
        EXPECT_EQ(TheQtDesktop().ShowMessage(&notAWidget, "t", "c", MessageButtons::kOk, icon,
                                             MessageAnswer::kOk),
                  MessageAnswer::kOk);
    }
}

// Qt's own file dialog (so a script finds its fields), opened where the caller says: a file's
// folder with the file selected, a folder, or the working folder.
TEST(QtDesktop, TheOpenFileChooserStartsWhereAskedAndGivesTheChosenFile) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // The temporary path may lead through a symbolic link. Resolving it here lets it be compared
    // with the canonical folder read from the dialog.
    const QString folder = QDir(temp.path()).canonicalPath();
    const QString menu = folder + "/a.mnu";
    const QString other = folder + "/b.mnu";
    WriteFile(menu);
    WriteFile(other);
    QString windowsStyle = menu;
    // A path such as /tmp/x/a.mnu becomes \tmp\x\a.mnu. Its row expects the same folder and
    // selection as the row with forward slashes.
    windowsStyle.replace('/', '\\');
    struct Case {
        QString start;
        QString shownFolder;
        QString preselected;  // empty: nothing selected
        QString choose;       // empty: cancel
    };
    // The first two rows differ only in the answer: cancelling must give an empty result even
    // though a file is already selected. The folder row picks b.mnu, so its result cannot be an
    // echo of the start.
    const Case cases[] = {
        {menu, folder, menu, ""},           {menu, folder, menu, menu},
        {windowsStyle, folder, menu, menu}, {folder, folder, "", other},
        {"", QDir::currentPath(), "", ""},
    };
    const std::string filters = "菜单文件 (*.mnu);;所有文件 (*)";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start.toStdString());
        bool seen = false;
        WhenShown("desktopOpenFileDialog", [&](QWidget* widget) {
            seen = true;
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
            EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
            EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
            EXPECT_EQ(dialog->windowTitle(), QString("打开菜单"));
            // The double semicolon in the filter string separates filters, so one string becomes
            // two entries in the same order.
            EXPECT_EQ(dialog->nameFilters(), QStringList({"菜单文件 (*.mnu)", "所有文件 (*)"}));
            EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), c.shownFolder);
            if (!c.preselected.isEmpty()) {
                EXPECT_EQ(dialog->selectedFiles(), QStringList(c.preselected));
            }
            if (c.choose.isEmpty()) {
                PressKey(dialog, Qt::Key_Escape);
            } else {
                dialog->selectFile(c.choose);
                // QFileDialog declares accept() protected, while QDialog has it public. The call
                // through the base is virtual, so the file dialog's own checks still run.
                static_cast<QDialog*>(dialog)->accept();  // as the Open button does
            }
        });
        const std::string chosen =
            TheQtDesktop().ChooseOpenFile(nullptr, "打开菜单", filters, c.start.toStdString());
        EXPECT_TRUE(seen);
        EXPECT_EQ(chosen, c.choose.toStdString());
    }
}

TEST(QtDesktop, TheFolderChooserStartsAtTheFolderOfItsStartAndGivesTheChosenFolder) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString folder = QDir(temp.path()).canonicalPath();
    const QString sub = folder + "/sub";
    // Gives one start that is a folder inside another, so opening at its parent by mistake would
    // show.
    ASSERT_TRUE(QDir(folder).mkdir("sub"));
    WriteFile(folder + "/a.mnu");
    struct Case {
        QString start;
        QString shownFolder;
        bool accept;
    };
    const Case cases[] = {
        {sub, sub, true},
        {folder + "/a.mnu", folder, true},  // a file: its folder
        {folder, folder, false},
        {"", QDir::currentPath(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start.toStdString());
        bool seen = false;
        WhenShown("desktopFolderDialog", [&](QWidget* widget) {
            seen = true;
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
            EXPECT_TRUE(dialog->testOption(QFileDialog::ShowDirsOnly));
            EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
            EXPECT_EQ(dialog->windowTitle(), QString("请选择目录:"));
            EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), c.shownFolder);
            // Nothing is selected beforehand, so accepting must give the folder the dialog stands
            // in; for a.mnu as start that is the folder holding it.
            if (c.accept)
                static_cast<QDialog*>(dialog)->accept();  // as the Choose button does
            else
                dialog->reject();
        });
        const std::string chosen =
            TheQtDesktop().ChooseFolder(nullptr, "请选择目录:", c.start.toStdString());
        EXPECT_TRUE(seen);
        if (c.accept) {
            // Both sides are canonical, so a different spelling of the same folder does not fail
            // the test.
            EXPECT_EQ(QDir(QString::fromStdString(chosen)).canonicalPath(), c.shownFolder);
        } else {
            EXPECT_EQ(chosen, "");
        }
    }
}

// Weights cross to Qt and back unchanged within 100 to 900; no weight is normal.
TEST(QtDesktop, FontWeightsMapToQtAndBack) {
    // The last four pairs lie outside the range: 0 and -3 count as no weight and give 400, while 1
    // and 1000 are pulled to the nearest end, 100 and 900.
    const std::pair<int, int> weights[] = {{100, 100}, {300, 300}, {400, 400}, {500, 500},
                                           {600, 600}, {700, 700}, {800, 800}, {900, 900},
                                           {0, 400},   {-3, 400},  {1, 100},   {1000, 900}};
    for (const auto& [weight, expected] : weights) {
        FontChoice font;
        font.face = "DejaVu Sans";
        font.pixelSize = 18;
        font.weight = weight;
        font.italic = true;
        font.strikeout = true;
        const QFont qfont = QFontOf(font);
        EXPECT_EQ(qfont.weight(), expected) << weight;
        // A QFont carries no colour, so it is handed over separately and must come back unchanged.
        const FontChoice back = FontChoiceOf(qfont, 0xFF00FF00);
        EXPECT_EQ(back.weight, expected) << weight;
        EXPECT_EQ(back.face, "DejaVu Sans");
        EXPECT_EQ(back.pixelSize, 18);
        EXPECT_TRUE(back.italic);
        // Underline is the one style not set above, which shows that italic and strikeout are not
        // mixed up with it.
        EXPECT_FALSE(back.underline);
        EXPECT_TRUE(back.strikeout);
        EXPECT_EQ(back.color, 0xFF00FF00u);
    }
    // Point sizes (what the font dialog gives) become pixels at 96 per inch.
    QFont points("DejaVu Sans");
    points.setPointSize(12);
    // A point is 1/72 inch, so 12 points are 12 * 96 / 72 = 16 pixels.
    EXPECT_EQ(FontChoiceOf(points, 0).pixelSize, 16);
}

// One step for the user: the font, then its colour. Cancelling the font changes nothing and asks
// no colour; cancelling the colour keeps the chosen font with the old colour.
TEST(QtDesktop, TheFontChooserChainsTheColourChooser) {
    struct Case {
        bool acceptFont;
        bool acceptColour;
    };
    // There is no row for a refused font with an accepted colour, because the colour is not asked
    // for once the font is cancelled.
    const Case cases[] = {{true, true}, {true, false}, {false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.acceptFont << c.acceptColour);
        FontChoice font;
        font.face = "DejaVu Sans";
        font.pixelSize = 20;
        font.weight = 700;
        font.underline = true;
        // Alpha is the top byte, then red, green and blue, so the colour dialog must open at
        // QColor(0x11, 0x22, 0x33).
        font.color = 0xFF112233;
        bool colourSeen = false;
        WhenShown("desktopFontDialog", [&](QWidget* widget) {
            auto* dialog = qobject_cast<QFontDialog*>(widget);
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(dialog->testOption(QFontDialog::DontUseNativeDialog));
            const QFont start = dialog->currentFont();
            EXPECT_EQ(start.family(), QString("DejaVu Sans"));
            EXPECT_EQ(start.weight(), QFont::Bold);
            EXPECT_TRUE(start.underline());
            if (!c.acceptFont) {
                dialog->reject();
                return;
            }
            // Differs from the start in family, size, weight, slant and underline, so a result
            // that kept the old values would be noticed.
            QFont chosen("DejaVu Serif");
            chosen.setPointSize(12);
            chosen.setItalic(true);
            dialog->setCurrentFont(chosen);
            // This wait has to be set up before accept() below. The colour dialog runs its own
            // loop inside the same ChooseFont call, so the test gets no later chance to do it.
            WhenShown("desktopColorDialog", [&](QWidget* colourWidget) {
                colourSeen = true;
                auto* colours = qobject_cast<QColorDialog*>(colourWidget);
                ASSERT_NE(colours, nullptr);
                EXPECT_TRUE(colours->testOption(QColorDialog::DontUseNativeDialog));
                EXPECT_EQ(colours->currentColor(), QColor(0x11, 0x22, 0x33));
                if (c.acceptColour) {
                    // Expected back as 0xFF010203, one byte for each part under a full alpha.
                    colours->setCurrentColor(QColor(1, 2, 3));
                    colours->accept();
                } else {
                    colours->reject();
                }
            });
            dialog->accept();
        });
        const bool chose = TheQtDesktop().ChooseFont(nullptr, &font);
        EXPECT_EQ(chose, c.acceptFont);
        // The colour dialog must appear exactly when the font was accepted.
        EXPECT_EQ(colourSeen, c.acceptFont);
        if (c.acceptFont) {
            EXPECT_EQ(font.face, "DejaVu Serif");
            EXPECT_EQ(font.pixelSize, 16);
            // The new font sets no weight, so the old 700 gives way to normal: the choice replaces
            // the font and is not merged into it.
            EXPECT_EQ(font.weight, 400);
            EXPECT_TRUE(font.italic);
            EXPECT_EQ(font.color, c.acceptColour ? 0xFF010203u : 0xFF112233u);
        } else {
            EXPECT_EQ(font.face, "DejaVu Sans");
            EXPECT_EQ(font.weight, 700);
            EXPECT_EQ(font.pixelSize, 20);
            EXPECT_EQ(font.color, 0xFF112233u);
        }
    }
    // No WhenShown is waiting here, so the call has to return by itself without opening a dialog.
    EXPECT_FALSE(TheQtDesktop().ChooseFont(nullptr, nullptr));
}

// The entries in order at the point asked; the index of the entry chosen with the keys, -1
// when the menu is closed.
TEST(QtDesktop, PopupMenusShowTheEntriesAtThePointAndGiveTheChosenIndex) {
    // The checks below give the flags their meaning: the first false greys an entry out, the
    // second true makes it a separator. Entries that leave them out are ordinary and enabled.
    const std::vector<MenuEntry> entries = {
        {"剪切(&T)"}, {"", true, true}, {"粘贴(&P)", false}, {"删除(&D)"}};
    QWidget owner;
    owner.show();
    // Index 3 is the last entry counted with the separator and the disabled one, so the result is
    // a position in entries and not among the choosable items.
    for (const int choose : {0, 3, -1}) {
        SCOPED_TRACE(choose);
        bool seen = false;
        WhenShown("desktopPopupMenu", [&](QWidget* widget) {
            seen = true;
            auto* menu = qobject_cast<QMenu*>(widget);
            ASSERT_NE(menu, nullptr);
            EXPECT_EQ(menu->pos(), QPoint(50, 60));
            const QList<QAction*> actions = menu->actions();
            // An ASSERT, because the lines below index the list up to 3.
            ASSERT_EQ(actions.size(), 4);
            EXPECT_EQ(actions[0]->text(), QString("剪切(&T)"));
            EXPECT_TRUE(actions[1]->isSeparator());
            EXPECT_EQ(actions[2]->text(), QString("粘贴(&P)"));
            EXPECT_FALSE(actions[2]->isEnabled());
            EXPECT_TRUE(actions[3]->isEnabled());
            if (choose < 0) {
                PressKey(menu, Qt::Key_Escape);
            } else {
                // Return triggers the highlighted action, so the entry is highlighted first
                // instead of being reached with arrow keys.
                menu->setActiveAction(actions[choose]);
                PressKey(menu, Qt::Key_Return);
            }
        });
        EXPECT_EQ(TheQtDesktop().PopupMenu(&owner, entries, {50, 60}), choose);
        EXPECT_TRUE(seen);
    }
    // Nothing to show: closed at once.
    EXPECT_EQ(TheQtDesktop().PopupMenu(&owner, {}, {50, 60}), -1);
}

TEST(QtDesktop, RunModalRunsALiveDialogAndRefusesAnythingElse) {
    QWidget owner;
    owner.show();
    // One dialog on the stack serves all four runs, so RunModal must leave it alive and fit to be
    // run again.
    QDialog dialog(&owner);
    dialog.setObjectName("testDialog");
    // The numbers are the dialog's own result codes, passed through unchanged: 1 for accepted, 0
    // for rejected, and 7 to show that other codes are not reduced to those two.
    const std::pair<std::function<void(QDialog*)>, int> answers[] = {
        {[](QDialog* d) { d->accept(); }, 1},
        {[](QDialog* d) { d->reject(); }, 0},
        {[](QDialog* d) { d->done(7); }, 7},
        {[](QDialog* d) { PressKey(d, Qt::Key_Escape); }, 0},
    };
    for (const auto& [answer, result] : answers) {
        bool seen = false;
        WhenShown("testDialog", [&, answer = answer](QWidget* widget) {
            seen = true;
            EXPECT_EQ(widget, &dialog);
            EXPECT_TRUE(dialog.isModal());
            answer(&dialog);
        });
        EXPECT_EQ(TheQtDesktop().RunModal(&dialog), result);
        EXPECT_TRUE(seen);
    }
    // Neither a widget that is no dialog, nor a handle of no live widget, is run.
    QWidget plain;
    // A refusal gives 0, the same as a rejected dialog, so a caller cannot tell the two apart by
    // the result.
    EXPECT_EQ(TheQtDesktop().RunModal(&plain), 0);
    int notAWidget = 0;
    EXPECT_EQ(TheQtDesktop().RunModal(&notAWidget), 0);
    EXPECT_EQ(TheQtDesktop().RunModal(nullptr), 0);
    auto gone = std::make_unique<QDialog>();
    zkv3d::WindowHandle stale = gone.get();
    gone.reset();
    EXPECT_EQ(TheQtDesktop().RunModal(stale), 0);
}

}  // namespace
}  // namespace xui::platform
