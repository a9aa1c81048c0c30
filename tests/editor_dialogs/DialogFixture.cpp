/*
 * Drives a shown dialog the way a user would and then reads how it stands. EndDialog turns an
 * ending into a click, a key press or a close, finding the buttons by object name, and OutcomeOf
 * is meant to be asked afterwards.
 */
#include "tests/editor_dialogs/DialogFixture.h"

#include <QPushButton>
#include <QTest>

namespace xui::testing {

const char* EndingName(Ending ending) {
    switch (ending) {
        case Ending::kConfirmButton:
            return "confirm button";
        case Ending::kEnter:
            return "Enter";
        case Ending::kCancelButton:
            return "cancel button";
        case Ending::kEscape:
            return "Escape";
        case Ending::kCloseBox:
            return "close box";
    }
    return "?";
}

void EndDialog(QDialog& dialog, Ending ending) {
    // With no focus widget inside the dialog, the keys go to the dialog itself.
    QWidget* focus = dialog.focusWidget() != nullptr ? dialog.focusWidget() : &dialog;
    switch (ending) {
        case Ending::kConfirmButton:
            QTest::mouseClick(dialog.findChild<QPushButton*>("confirmButton"), Qt::LeftButton);
            break;
        case Ending::kEnter:
            QTest::keyClick(focus, Qt::Key_Return);
            break;
        case Ending::kCancelButton:
            QTest::mouseClick(dialog.findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
            break;
        case Ending::kEscape:
            QTest::keyClick(focus, Qt::Key_Escape);
            break;
        case Ending::kCloseBox:
            dialog.close();
            break;
    }
}

Outcome OutcomeOf(const QDialog& dialog) {
    // Visibility is tested first because an open dialog's result() is normally 0, the same value
    // as QDialog::Rejected.
    if (dialog.isVisible())
        return Outcome::kOpen;
    return dialog.result() == QDialog::Accepted ? Outcome::kAccepted : Outcome::kRejected;
}

}  // namespace xui::testing
