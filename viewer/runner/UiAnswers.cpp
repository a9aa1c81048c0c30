/*
 * Answers message boxes and file, font and colour choosers in place of a person, and logs each
 * question with its answer. The event filter notices a question when it is shown, counts it as
 * pending and posts Answer, which picks the handler for the dialog's type. The handlers take the
 * front of the answer queue if its kind fits, and otherwise fall back to a choice that declines.
 * Afterwards the count drops and the owner is told, so that it can go on. A font answer puts its
 * colour back at the front of the queue for the colour chooser that may follow.
 */
#include "viewer/runner/UiAnswers.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QEvent>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QTimer>

#include "viewer/runner/UiNames.h"

namespace viewer {
namespace {
using Kind = UiAnswer::Kind;

const char* IconName(QMessageBox::Icon icon) {
    switch (icon) {
        case QMessageBox::Information:
            return "information";
        case QMessageBox::Question:
            return "question";
        case QMessageBox::Warning:
            return "warning";
        case QMessageBox::Critical:
            return "critical";
        default:
            return "none";
    }
}

// The standard buttons a script may name in Chinese or English whatever the buttons read.
QMessageBox::StandardButton StandardNamed(const QString& plain) {
    struct Alias {
        const char* zh;
        const char* en;
        QMessageBox::StandardButton button;
    };
    static const Alias kAliases[] = {
        {"是", "Yes", QMessageBox::Yes},       {"否", "No", QMessageBox::No},
        {"确定", "OK", QMessageBox::Ok},       {"取消", "Cancel", QMessageBox::Cancel},
        {"重试", "Retry", QMessageBox::Retry}, {"忽略", "Ignore", QMessageBox::Ignore},
        {"中止", "Abort", QMessageBox::Abort}, {"关闭", "Close", QMessageBox::Close},
        {"保存", "Save", QMessageBox::Save},   {"不保存", "Discard", QMessageBox::Discard},
    };
    // Chinese names must match exactly, English ones in any case: "yes" and "YES" both give the
    // Yes button.
    for (const Alias& a : kAliases)
        if (plain == QString::fromUtf8(a.zh) ||
            plain.compare(QLatin1String(a.en), Qt::CaseInsensitive) == 0)
            return a.button;
    return QMessageBox::NoButton;
}

// The captions on the box come first, so a custom button wins over a standard one of the same
// name. If the script says "OK" and the button reads "确定", the captions do not match, but the
// alias table leads to the standard Ok button. The result is null when the box has no such button.
QAbstractButton* ButtonNamed(QMessageBox* box, const QString& caption) {
    const QString plain = PlainCaption(caption);
    for (QAbstractButton* b : box->buttons())
        if (PlainCaption(b->text()) == plain)
            return b;
    QMessageBox::StandardButton standard = StandardNamed(plain);
    return standard == QMessageBox::NoButton ? nullptr : box->button(standard);
}

// The button a person who wants no change presses: the Escape button, else No, Cancel, Ok.
QAbstractButton* SafeButton(QMessageBox* box) {
    if (box->escapeButton() != nullptr)
        return box->escapeButton();
    for (QMessageBox::StandardButton s : {QMessageBox::No, QMessageBox::Cancel, QMessageBox::Ok})
        if (QAbstractButton* b = box->button(s))
            return b;
    // Boxes with only custom buttons get here: one with a rejecting role, or none, is preferred to
    // the first button. Null comes back only for a box without buttons.
    for (QAbstractButton* b : box->buttons()) {
        QMessageBox::ButtonRole role = box->buttonRole(b);
        if (role == QMessageBox::RejectRole || role == QMessageBox::NoRole)
            return b;
    }
    return box->buttons().isEmpty() ? nullptr : box->buttons().first();
}

// The size reads -1 for a font whose size was set in pixels.
std::string FontText(const QFont& f) {
    std::string s = f.family().toStdString() + " " + std::to_string(f.pointSize());
    if (f.bold())
        s += " bold";
    if (f.italic())
        s += " italic";
    return s;
}

// Written as #rrggbb; the alpha part is left out.
std::string ColorText(const QColor& c) {
    return c.name(QColor::HexRgb).toStdString();
}

}  // namespace

// The kind word decides which arguments are read, and at() throws if one is missing. "cancel" has
// no branch, because a fresh UiAnswer is already a cancel; an unknown kind ends up the same way.
UiAnswer UiAnswer::FromArguments(const std::vector<std::string>& args,
                                 const std::function<QString(const QString&)>& resolve) {
    UiAnswer a;
    const std::string& kind = args.at(0);
    auto arg = [&](size_t i) { return QString::fromStdString(args.at(i)); };
    if (kind == "button") {
        a.kind = Kind::kButton;
        a.text = arg(1);
    } else if (kind == "file" || kind == "folder") {
        a.kind = kind == "file" ? Kind::kFile : Kind::kFolder;
        a.text = resolve(arg(1));
    } else if (kind == "font") {
        a.kind = Kind::kFont;
        a.text = arg(1);
        a.size = arg(2).toInt();
        // The words after the size may come in any order, and one that is neither bold nor italic
        // is read as a colour. So "font 宋体 12 bold #ff0000" gives 12 points, bold and red.
        for (size_t i = 3; i < args.size(); ++i) {
            if (args[i] == "bold")
                a.bold = true;
            else if (args[i] == "italic")
                a.italic = true;
            else
                a.color = QColor(arg(i));
        }
    } else if (kind == "color") {
        a.kind = Kind::kColor;
        a.color = QColor(arg(1));
    }
    return a;
}

// Files and folders appear with their resolved absolute path, since FromArguments keeps only that.
std::string UiAnswer::Describe() const {
    switch (kind) {
        case Kind::kButton:
            return "button " + text.toStdString();
        case Kind::kFile:
            return "file " + text.toStdString();
        case Kind::kFolder:
            return "folder " + text.toStdString();
        case Kind::kFont: {
            std::string s = "font " + text.toStdString() + " " + std::to_string(size);
            if (bold)
                s += " bold";
            if (italic)
                s += " italic";
            // An invalid colour means that the line named none, so nothing is added.
            if (color.isValid())
                s.append(" ").append(ColorText(color));
            return s;
        }
        case Kind::kColor:
            return "color " + ColorText(color);
        case Kind::kCancel:
            return "cancel";
    }
    return "cancel";
}

QuestionAnswerer::QuestionAnswerer(HostLog* log, std::function<void(QWidget*)> shown,
                                   std::function<void()> answered)
    : log_(log), shown_(std::move(shown)), answered_(std::move(answered)) {}

// Colour halves are passed over: AnswerFont makes them itself, and one is left whenever no colour
// chooser followed the font chooser.
void QuestionAnswerer::ReportUnused() {
    for (const UiAnswer& a : queue_)
        if (!a.afterFont)
            log_->Write("answer unused " + a.Describe());
    queue_.clear();
}

// Returns false on every path, so the widget still gets its event. Child widgets are shown too,
// but only windows matter here.
bool QuestionAnswerer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Show || !watched->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(watched);
    if (!w->isWindow())
        return false;
    shown_(w);
    if (qobject_cast<QMessageBox*>(w) || qobject_cast<QFileDialog*>(w) ||
        qobject_cast<QFontDialog*>(w) || qobject_cast<QColorDialog*>(w)) {
        // Answered from the event loop the question runs (its exec), once it is up.
        ++pending_;
        // The guarded pointer turns null if the dialog is deleted before the timer fires.
        QTimer::singleShot(0, this, [this, q = QPointer<QWidget>(w)] { Answer(q); });
    }
    return false;
}

// A question that is already gone or hidden uses up no answer, but its count is still taken back;
// otherwise Pending would stay above zero and hold the script for good.
void QuestionAnswerer::Answer(QPointer<QWidget> question) {
    if (question && question->isVisible()) {
        if (auto* box = qobject_cast<QMessageBox*>(question))
            AnswerMessage(box);
        else if (auto* file = qobject_cast<QFileDialog*>(question))
            AnswerFile(file);
        else if (auto* font = qobject_cast<QFontDialog*>(question))
            AnswerFont(font);
        else if (auto* color = qobject_cast<QColorDialog*>(question))
            AnswerColor(color);
    }
    // Lowered before the callback, so that the owner no longer counts this question. With another
    // one still up, the count stays above zero.
    --pending_;
    answered_();
}

// Looks only at the front, which keeps the answers in script order. With a file answer ahead of a
// button answer, a message box gets neither, and both stay queued for later questions. On false,
// *answer is left untouched.
bool QuestionAnswerer::Take(std::initializer_list<Kind> kinds, UiAnswer* answer) {
    if (queue_.empty())
        return false;
    for (Kind k : kinds) {
        if (queue_.front().kind == k) {
            *answer = queue_.front();
            queue_.pop_front();
            return true;
        }
    }
    return false;
}

void QuestionAnswerer::DropAfterFont() {
    if (!queue_.empty() && queue_.front().afterFont)
        queue_.pop_front();
}

// Presses the queued button, or the declining one for a queued cancel or for no fitting answer. A
// button name that the box does not have is logged as unknown; that answer is used up all the
// same.
void QuestionAnswerer::AnswerMessage(QMessageBox* box) {
    DropAfterFont();
    QString text = box->text();
    if (!box->informativeText().isEmpty())
        text += "\n" + box->informativeText();
    log_->Write(std::string("message ") + IconName(box->icon()) + " " +
                LogText(box->windowTitle()) + ": " + LogText(text));
    UiAnswer a;
    QAbstractButton* pick = nullptr;
    bool queued = Take({Kind::kButton, Kind::kCancel}, &a);
    if (queued && a.kind == Kind::kButton) {
        pick = ButtonNamed(box, a.text);
        if (pick == nullptr)
            log_->Write("answer button " + a.text.toStdString() + " unknown");
    } else if (queued) {
        pick = SafeButton(box);
    }
    if (pick == nullptr) {
        // From here on the flag only decides the log's "(safe)" mark, which shows that the pick
        // did not come from the script.
        queued = false;
        pick = SafeButton(box);
    }
    // Only a box without buttons gets this far with no pick.
    if (pick == nullptr) {
        log_->Write("answer close (safe)");
        box->close();
        return;
    }
    // Logged before the click, because the click runs the program's handlers, and what they log
    // should follow the answer.
    log_->Write("answer button " + LogText(PlainCaption(pick->text())) + (queued ? "" : " (safe)"));
    pick->click();
}

void QuestionAnswerer::AnswerFile(QFileDialog* dialog) {
    DropAfterFont();
    // The folder mode decides which answer fits: a folder chooser takes only a folder answer,
    // while opening and saving both take a file answer.
    const bool folder = dialog->fileMode() == QFileDialog::Directory;
    const char* kind = folder                                            ? "folder"
                       : dialog->acceptMode() == QFileDialog::AcceptSave ? "save"
                                                                         : "file";
    // Without a preselected file, the log shows the folder the chooser starts in.
    QString start = dialog->selectedFiles().value(0, dialog->directory().absolutePath());
    log_->Write(std::string("chooser ") + kind + " " + LogText(dialog->windowTitle()) + ": " +
                LogText(start));
    UiAnswer a;
    if (Take({folder ? Kind::kFolder : Kind::kFile}, &a)) {
        log_->Write(std::string("answer ") + (folder ? "folder " : "file ") + LogText(a.text));
        dialog->selectFile(a.text);
        // As a person's OK: the chooser checks the name and may ask (a file that is not there,
        // one to be replaced); when it stays open, the person gives up. (QFileDialog makes its
        // accept() protected; the dialog's public slot reaches it.)
        static_cast<QDialog*>(dialog)->accept();
        // A question the chooser raised during accept() has been answered by now through the same
        // queue. A file answer followed by "button Yes" therefore also settles whether to replace
        // an existing file.
        if (dialog->isVisible()) {
            log_->Write("answer cancel (safe)");
            dialog->reject();
        }
    } else if (Take({Kind::kCancel}, &a)) {
        log_->Write("answer cancel");
        dialog->reject();
    } else {
        log_->Write("answer cancel (safe)");
        dialog->reject();
    }
}

void QuestionAnswerer::AnswerFont(QFontDialog* dialog) {
    DropAfterFont();
    log_->Write("chooser font " + LogText(dialog->windowTitle()) + ": " +
                FontText(dialog->currentFont()));
    UiAnswer a;
    if (Take({Kind::kFont}, &a)) {
        QFont font(a.text, a.size, a.bold ? QFont::Bold : QFont::Normal, a.italic);
        dialog->setCurrentFont(font);
        dialog->accept();
        // selectedFont is set by accepting the dialog, so it is read only afterwards and shows
        // what the program receives.
        log_->Write("answer font " + FontText(dialog->selectedFont()));
        // The colour chooser that follows a font chooser takes the rest of the answer.
        UiAnswer colour;
        colour.kind = Kind::kColor;
        colour.color = a.color;
        colour.afterFont = true;
        // Put at the front, ahead of the script's later answers, because the colour chooser comes
        // next if it comes at all. It is queued even when the line named no colour, so that the
        // chooser is accepted and not cancelled.
        queue_.push_front(colour);
    } else if (Take({Kind::kCancel}, &a)) {
        log_->Write("answer cancel");
        dialog->reject();
    } else {
        log_->Write("answer cancel (safe)");
        dialog->reject();
    }
}

// Unlike the other handlers, this one does not call DropAfterFont, as it is the one meant to take
// that half.
void QuestionAnswerer::AnswerColor(QColorDialog* dialog) {
    log_->Write("chooser color " + LogText(dialog->windowTitle()) + ": " +
                ColorText(dialog->currentColor()));
    UiAnswer a;
    if (Take({Kind::kColor}, &a)) {
        // An invalid colour, from a font line without one or a name QColor does not know, leaves
        // the chooser's current colour in place, and the dialog is still accepted.
        if (a.color.isValid())
            dialog->setCurrentColor(a.color);
        dialog->accept();
        log_->Write("answer color " + ColorText(dialog->selectedColor()));
    } else if (Take({Kind::kCancel}, &a)) {
        log_->Write("answer cancel");
        dialog->reject();
    } else {
        log_->Write("answer cancel (safe)");
        dialog->reject();
    }
}

}  // namespace viewer
