#pragma once
#include <QDir>
#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <vector>

#include "viewer/runner/UiAnswers.h"
#include "viewer/runner/UiDriver.h"
#include "viewer/runner/UiFinder.h"
#include "viewer/script/ScriptParser.h"
#include "viewer/window/MainWindow.h"

namespace viewer {

// Runs a parsed script against the window: mouse, waits, commands, messages, files, and the ui
// lines that drive windows as a person would.
//
// Lines run one at a time from the event loop. A line that opens a modal dialog or a popup menu
// (whose exec() runs an event loop of its own) leaves the following lines to run inside that
// loop, where they drive the dialog; as far as the script is concerned the opening line is done.
// No line runs while a message box or chooser waits for its answer.
class ScriptRunner {
public:
    // Relative paths of "open", "save", "screenshot", "ui grab" and "ui answer" resolve against
    // `outputDir`.
    ScriptRunner(MainWindow* window, ViewerSession* session, HostLog* log, QDir outputDir,
                 QString scriptName);
    ~ScriptRunner();

    // Starts the script on the event loop. When it ends the application's event loops exit with
    // 0 (every line succeeded) or 1 (after "<script>:<line>: <why>" on standard error).
    void Start(std::vector<ScriptCommand> commands);
    // Where the screenshots of the run went.
    const QStringList& Screenshots() const { return screenshots_; }

private:
    enum class Outcome { kDone, kFailed, kRetry, kAgain };

    // The next line runs from the event loop after `milliseconds`.
    void Arm(int milliseconds);
    void Advance();
    void Finish(int code);
    // Lets posted work of the program run; lines do not advance from inside it.
    void Settle();
    // A line that was held back (a question was up, or the runner was settling) goes now.
    void Resume();
    Outcome Execute(const ScriptCommand& c, std::string* error, int* delay);
    Outcome ExecuteUi(const ScriptCommand& c, std::string* error);
    bool MoveCursor(int x, int y, std::string* error);
    QString Resolve(const std::string& path) const;
    // The script's own clock, in seconds. It moves on only while a wait runs, one tick at a time
    // (a tick every 30 ms of it, paced by the real time the wait has run), and stands exactly at
    // the end of the wait when the next line runs. The host's ticks and camera flights run on
    // it, so what a screenshot finds does not depend on how fast the machine runs the script.
    double ScriptSeconds() const { return double(nowMs_) / 1000.0; }
    // Moves the clock on to `ms`, delivering every tick due on the way at its own time.
    void RunClockTo(int64_t ms);
    // How far the waits have got: those that are over, and the running one as far as the real
    // time it has run (at most its end).
    int64_t WaitsReachedMs() const;

    MainWindow* window_;
    ViewerSession* session_;
    HostLog* log_;
    QDir outputDir_;
    QString scriptName_;
    QStringList screenshots_;
    std::vector<ScriptCommand> commands_;
    QObject context_;  // owns the pending timers
    UiFinder finder_;
    std::unique_ptr<QuestionAnswerer> answerer_;
    UiDriver driver_;
    size_t next_ = 0;
    unsigned armed_ = 0;  // the arming whose timer may advance; older ones are void
    bool finished_ = false;
    bool held_ = false;
    bool dragging_ = false;      // a "ui drag" line is under way
    std::vector<int> settling_;  // event loop levels at which Settle runs
    size_t retryLine_ = size_t(-1);
    QElapsedTimer retryClock_;
    int64_t waitedMs_ = 0;  // the waits that are over
    int waitMs_ = 0;        // the wait running, timed by waitClock_
    QElapsedTimer waitClock_;
    int64_t nowMs_ = 0;  // the script's clock
    int64_t ticks_ = 0;  // the ticks delivered, the last at ticks_ * 30 ms of the clock
    QTimer ticker_;      // paces the ticks of a running wait
};

}  // namespace viewer
