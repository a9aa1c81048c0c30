#pragma once
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "viewer/services/HostLog.h"

class QColorDialog;
class QFileDialog;
class QFontDialog;
class QMessageBox;
class QWidget;

namespace viewer {

// One queued answer to a question: a message box's button, a chooser's file, folder, font or
// colour, or "cancel".
struct UiAnswer {
    enum class Kind { kButton, kFile, kFolder, kFont, kColor, kCancel };
    Kind kind = Kind::kCancel;
    QString text;  // button: its caption; file, folder: the absolute path; font: the family
    int size = 0;  // font: points
    bool bold = false;
    bool italic = false;
    QColor color;  // font: the colour chooser's answer after it (invalid: keep its colour); color
    bool afterFont = false;  // the colour half of a font answer: only a colour chooser takes it

    // The answer of a "ui answer" line (its arguments, the kind first); relative paths resolve
    // with `resolve`.
    static UiAnswer FromArguments(const std::vector<std::string>& args,
                                  const std::function<QString(const QString&)>& resolve);
    // The answer as the script wrote it ("button 是", "font 宋体 12 bold").
    std::string Describe() const;
};

// In script mode every message box and chooser anyone shows is logged and answered at once, from
// the queue or with its safe answer, so no window waits for a person. It also tells who watches
// windows each time one is shown.
class QuestionAnswerer : public QObject {
public:
    // `shown` hears every window shown; `answered` runs after each question has been answered.
    QuestionAnswerer(HostLog* log, std::function<void(QWidget*)> shown,
                     std::function<void()> answered);

    void Push(UiAnswer answer) { queue_.push_back(std::move(answer)); }
    // Questions shown and not answered yet.
    int Pending() const { return pending_; }
    // Logs the queued answers no question took ("answer unused ...").
    void ReportUnused();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Answer(QPointer<QWidget> question);
    void AnswerMessage(QMessageBox* box);
    void AnswerFile(QFileDialog* dialog);
    void AnswerFont(QFontDialog* dialog);
    void AnswerColor(QColorDialog* dialog);
    // Takes the queue's first answer when it is of one of these kinds.
    bool Take(std::initializer_list<UiAnswer::Kind> kinds, UiAnswer* answer);
    // The colour half of a font answer goes when a question other than a colour chooser comes.
    void DropAfterFont();

    HostLog* log_;
    std::function<void(QWidget*)> shown_;
    std::function<void()> answered_;
    std::deque<UiAnswer> queue_;
    int pending_ = 0;
};

}  // namespace viewer
