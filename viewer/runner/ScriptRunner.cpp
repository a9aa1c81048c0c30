/*
 * Plays parsed script lines against the viewer window, one per timer shot on the Qt event loop.
 * Advance takes the next line, brings the script's clock to the end of the last wait, arms the
 * timer and hands the line to Execute, which passes ui lines to the window driver. The arming
 * number, the held flag and the settling levels decide whether a fired timer may run a line, even
 * inside a dialog's nested loop. Finish ends the run on a failure, a quit line or the end of the
 * script.
 */
#include "viewer/runner/ScriptRunner.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QEventLoop>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "viewer/runner/UiNames.h"
#include "zkv3d/command_manager.h"
#include "zkv3d/message_codes.h"

namespace viewer {
namespace {
using Kind = ScriptCommand::Kind;

// How long a ui line waits for its NAME or PATH to come up (a window that the program opens from
// its event loop) before it fails.
constexpr int kFindPatienceMs = 1000;
// At 25 ms between tries, a missing window is looked for about 40 times at most before the
// patience of 1000 ms runs out.
constexpr int kFindRetryMs = 25;

// Rebuilds the line for the log. Empty arguments and those with a space or tab get quotes, so a
// click on "a b" logs as: ui click "a b".
std::string UiLine(const ScriptCommand& c) {
    std::string line = "ui " + c.text;
    for (const std::string& a : c.args)
        line +=
            " " + (a.empty() || a.find_first_of(" \t") != std::string::npos ? "\"" + a + "\"" : a);
    return line;
}

std::string WindowName(QWidget* w) {
    return LogText(!w->objectName().isEmpty() ? w->objectName() : w->windowTitle());
}

}  // namespace

ScriptRunner::ScriptRunner(MainWindow* window, ViewerSession* session, HostLog* log, QDir outputDir,
                           QString scriptName)
    : window_(window),
      session_(session),
      log_(log),
      outputDir_(outputDir),
      scriptName_(std::move(scriptName)),
      finder_(window),
      driver_(&finder_, log, [this] { Settle(); }) {
    // Built in the body, after finder_ exists, since its first callback uses the finder. The
    // second lets a line that was held by a question go on.
    answerer_ = std::make_unique<QuestionAnswerer>(
        log, [this](QWidget* w) { finder_.NoteShown(w); }, [this] { Resume(); });
    // Installed on the application object, the filter sees the events of every widget, whichever
    // code opened it.
    qApp->installEventFilter(answerer_.get());
    waitClock_.start();
    // The callback captures this runner, so the destructor has to take it out of the host again.
    session_->host().clock = [this] { return ScriptSeconds(); };
    ticker_.setInterval(SceneHost::kTickMilliseconds);
    // The timer only wakes the runner. How many ticks go out depends on the time the wait has
    // reached: a late timeout delivers several, an early one none.
    QObject::connect(&ticker_, &QTimer::timeout, &context_, [this] {
        if (!finished_)
            RunClockTo(WaitsReachedMs());
    });
    ticker_.start();
}

// The session and the application are not owned here, so both must let go of the runner before its
// members are destroyed.
ScriptRunner::~ScriptRunner() {
    ticker_.stop();
    session_->host().clock = nullptr;
    qApp->removeEventFilter(answerer_.get());
}

// With 500 ms of waits over and a 200 ms wait that has really run for 350 ms, the result is 700,
// not 850. Between waits waitMs_ is 0 and real time adds nothing.
int64_t ScriptRunner::WaitsReachedMs() const {
    return waitedMs_ + std::min<int64_t>(waitClock_.elapsed(), waitMs_);
}

void ScriptRunner::RunClockTo(int64_t ms) {
    // A tick may enter an event loop (a question an action asks) in which this runs again: each
    // tick is counted before it goes, so none goes twice.
    constexpr int64_t kTick = SceneHost::kTickMilliseconds;
    // With 30 ms ticks, 3 of them delivered and ms at 160, ticks go out at 120 and 150, and the
    // clock then stops at 160. The due time is worked out anew from ticks_ each round because a
    // nested run may have raised it.
    for (int64_t due = (ticks_ + 1) * kTick; due <= ms; due = (ticks_ + 1) * kTick) {
        ++ticks_;
        // The maximum keeps the clock from stepping back when a nested run has already moved it
        // further.
        nowMs_ = std::max(nowMs_, due);
        session_->host().Tick();
    }
    nowMs_ = std::max(nowMs_, ms);
}

void ScriptRunner::Start(std::vector<ScriptCommand> commands) {
    commands_ = std::move(commands);
    next_ = 0;
    // The first line runs from the event loop, after Start has returned.
    Arm(0);
}

// Each arming voids the one before, so at most one pending timer can advance the script. A line
// "wait 500" is an example: the zero timer armed before it ran is outdated by the later arming
// with 500.
void ScriptRunner::Arm(int milliseconds) {
    const unsigned id = ++armed_;
    QTimer::singleShot(milliseconds, &context_, [this, id] {
        if (id == armed_)
            Advance();
    });
}

// Clearing held_ first makes repeated calls arm just once; with no line held, the call does
// nothing.
void ScriptRunner::Resume() {
    if (held_ && !finished_) {
        held_ = false;
        Arm(0);
    }
}

void ScriptRunner::Settle() {
    // processEvents does not raise the loop level, but a nested exec() does. If Settle records
    // level 1, a timer fired straight from it sees level 1 and holds its line, while one fired
    // inside a dialog opened meanwhile sees level 2 and runs it.
    settling_.push_back(QThread::currentThread()->loopLevel());
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    settling_.pop_back();
    Resume();
}

void ScriptRunner::Advance() {
    if (finished_)
        return;
    // Straight inside Settle, while a question waits for its answer, or during a drag, the line
    // waits; from an event loop a line opened (a modal dialog, a popup menu) it goes on.
    const bool settlingHere =
        !settling_.empty() && settling_.back() == QThread::currentThread()->loopLevel();
    if (settlingHere || answerer_->Pending() > 0 || dragging_) {
        // The timer that led here is spent, so the flag is the only trace of the held line; Resume
        // arms a new timer for it.
        held_ = true;
        return;
    }
    if (next_ >= commands_.size())
        return Finish(0);
    // Counted before the line runs, so that a nested Advance takes the following line and not this
    // one again.
    const size_t line = next_++;
    const ScriptCommand& c = commands_[line];
    // The wait before this line is over: the clock stands exactly at its end, after the ticks
    // due until then, and so does a camera flight.
    waitedMs_ += waitMs_;
    // Both fields are updated before the clock runs: a tick may enter an event loop where ticker_
    // asks for WaitsReachedMs, and the finished wait would otherwise count twice.
    waitMs_ = 0;
    RunClockTo(waitedMs_);
    session_->host().Advance(ScriptSeconds());
    if (c.kind == Kind::kQuit)
        return Finish(0);
    // Armed before the line runs: if it enters an event loop of the program, the next line
    // runs there.
    Arm(0);
    std::string error;
    int delay = 0;
    const Outcome outcome = Execute(c, &error, &delay);
    // A line run in a nested loop may have ended the script while this one was still executing.
    if (finished_)
        return;
    // The patience clock starts at the line's first miss and goes on over its retries. The line is
    // put back only if no later line has run inside it. Once the patience is used up, control
    // falls through to the failure report below.
    if (outcome == Outcome::kRetry || outcome == Outcome::kAgain) {
        if (retryLine_ != line) {
            retryLine_ = line;
            retryClock_.start();
        }
        if (retryClock_.elapsed() < kFindPatienceMs) {
            if (next_ == line + 1) {
                next_ = line;
                Arm(outcome == Outcome::kAgain ? 0 : kFindRetryMs);
            }
            return;
        }
    }
    if (outcome != Outcome::kDone) {
        std::fprintf(stderr, "%s:%d: %s\n", scriptName_.toLocal8Bit().constData(), c.line,
                     error.c_str());
        std::fflush(stderr);
        return Finish(1);
    }
    // Lines that ran inside this one's event loops have armed the timer themselves.
    if (next_ == line + 1)
        Arm(delay);
}

// The flag is set before any window closes, because closing one can run program code and event
// loops that come back to this runner.
void ScriptRunner::Finish(int code) {
    if (finished_)
        return;
    finished_ = true;
    // Voids the timer still pending.
    ++armed_;
    answerer_->ReportUnused();
    // No window is left waiting: open popup menus close, modal dialogs are turned down.
    for (int i = 0; i < 32; ++i) {
        // Popups go first, as a menu may be open on top of a modal dialog. The limit of 32 rounds
        // ends the loop even if a window refuses to close.
        if (QWidget* popup = QApplication::activePopupWidget()) {
            log_->Write("ui left open " + WindowName(popup));
            popup->close();
        } else if (QWidget* modal = QApplication::activeModalWidget()) {
            log_->Write("ui left open " + WindowName(modal));
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        } else {
            break;
        }
    }
    QApplication::exit(code);
}

// An absolute path ignores outputDir_; with /out as that folder, "a/../b.png" becomes /out/b.png.
QString ScriptRunner::Resolve(const std::string& path) const {
    return QDir::cleanPath(outputDir_.absoluteFilePath(QString::fromStdString(path)));
}

// Places the real cursor, since the event sent afterwards carries only its code and no position.
// The position is read back because the system may refuse or clamp it, for instance outside the
// screen.
bool ScriptRunner::MoveCursor(int x, int y, std::string* error) {
    ViewWidget* view = window_->view();
    QPoint global = view->mapToGlobal(QPoint(x, y));
    QCursor::setPos(global);
    if (QCursor::pos() != global) {
        *error = QStringLiteral("the cursor could not be placed at (%1, %2) of the screen")
                     .arg(global.x())
                     .arg(global.y())
                     .toStdString();
        return false;
    }
    log_->Write("cursor " + std::to_string(x) + " " + std::to_string(y));
    session_->host().messages().DeliverEvent(zkv3d::code::kCursorMove);
    return true;
}

ScriptRunner::Outcome ScriptRunner::ExecuteUi(const ScriptCommand& c, std::string* error) {
    // Advance has already raised next_, so next_ - 1 is this line. On a retry it equals
    // retryLine_, and the line is not logged a second time.
    if (retryLine_ != next_ - 1)
        log_->Write(UiLine(c));
    const std::string& name = c.args.empty() ? std::string() : c.args[0];
    UiResult r;
    // This only queues the answer. It has to stand before the line that raises the question,
    // because a question is answered as soon as it is up.
    if (c.text == "answer") {
        answerer_->Push(UiAnswer::FromArguments(
            c.args, [this](const QString& p) { return Resolve(p.toStdString()); }));
    } else if (c.text == "click") {
        r = driver_.Click(name);
    } else if (c.text == "set") {
        // The arguments are indexed without a check here and below, so the line must arrive with
        // as many as its verb needs.
        r = driver_.Set(name, c.args[1]);
    } else if (c.text == "select") {
        r = driver_.Select(name, c.args[1]);
    } else if (c.text == "rclick") {
        r = driver_.RightClick(name, c.args.size() > 1 ? &c.args[1] : nullptr);
    } else if (c.text == "drag") {
        // The drag's own event loop runs no line: the drag is one line, done at the release.
        dragging_ = true;
        r = driver_.Drag(name, c.args[1], c.args[2], c.args.size() > 3 ? c.args[3] : "onto");
        dragging_ = false;
        // A timer that fired during the drag has left its line held; it is armed again here.
        Resume();
    } else if (c.text == "key") {
        r = driver_.Key(name, c.code);
    } else if (c.text == "close") {
        r = driver_.Close(name);
    } else if (c.text == "dump") {
        r = driver_.Dump(name);
    } else if (c.text == "grab") {
        r = driver_.Grab(name, Resolve(c.args[1]));
    }
    *error = r.error;
    // A missing window is tried again after a pause, kAgain without one.
    switch (r.status) {
        case UiResult::Status::kDone:
            return Outcome::kDone;
        case UiResult::Status::kMissing:
            return Outcome::kRetry;
        case UiResult::Status::kAgain:
            return Outcome::kAgain;
        case UiResult::Status::kFailed:
            return Outcome::kFailed;
    }
    return Outcome::kFailed;
}

ScriptRunner::Outcome ScriptRunner::Execute(const ScriptCommand& c, std::string* error,
                                            int* delay) {
    MessageSystem& messages = session_->host().messages();
    auto result = [](bool ok) { return ok ? Outcome::kDone : Outcome::kFailed; };
    switch (c.kind) {
        case Kind::kSize: {
            window_->view()->setFixedSize(c.x, c.y);
            window_->adjustSize();
            // The new size takes effect through layout events, so they are processed before the
            // size is read back.
            Settle();
            int w = 0, h = 0;
            window_->view()->ViewSize(&w, &h);
            if (w != c.x || h != c.y) {
                *error = "the view could not be sized to " + std::to_string(c.x) + "x" +
                         std::to_string(c.y);
                return Outcome::kFailed;
            }
            return Outcome::kDone;
        }
        case Kind::kMove:
            return result(MoveCursor(c.x, c.y, error));
        case Kind::kPress:
            messages.DeliverEvent(zkv3d::code::kLeftButtonDown);
            return Outcome::kDone;
        case Kind::kRelease:
            messages.DeliverEvent(zkv3d::code::kLeftButtonUp);
            return Outcome::kDone;
        case Kind::kClick:
            if (!MoveCursor(c.x, c.y, error))
                return Outcome::kFailed;
            messages.DeliverEvent(zkv3d::code::kLeftButtonDown);
            messages.DeliverEvent(zkv3d::code::kLeftButtonUp);
            return Outcome::kDone;
        case Kind::kWait:
            // The event loop runs on (the program's timers, and the ticks and camera flights on
            // the script's clock) until the next line is due.
            *delay = c.x;
            // The wait is added to waitedMs_ only when the next line starts. After "wait 100" from
            // zero, ticks come at 30, 60 and 90, and the next line finds the clock at 100.
            waitMs_ = c.x;
            waitClock_.restart();
            return Outcome::kDone;
        case Kind::kCommand: {
            std::string line = "command " + c.text;
            for (const std::string& a : c.args)
                line += " " + a;
            log_->Write(line);
            // The command gets a pointer to its arguments, so it is given a copy and the parsed
            // script stays as it was.
            CZK3DViewCommandManager::Arguments args = c.args;
            if (!CZK3DViewCommandManager::GetInstance()->RunCommand(c.text, &args)) {
                *error = "no command \"" + c.text + "\" is registered";
                return Outcome::kFailed;
            }
            return Outcome::kDone;
        }
        case Kind::kSend: {
            std::string payload = c.text;
            // A message without text passes null, which differs from one with an empty text.
            messages.SendText(c.code, c.hasText ? &payload : nullptr);
            return Outcome::kDone;
        }
        case Kind::kEvent:
            messages.DeliverEvent(c.code);
            return Outcome::kDone;
        case Kind::kOpen:
            if (!session_->OpenProject(Resolve(c.text), error))
                return Outcome::kFailed;
            // Work posted while opening gets a chance to run before the next line.
            Settle();
            return Outcome::kDone;
        case Kind::kSave:
            return result(session_->SaveProject(Resolve(c.text), error));
        case Kind::kScreenshot: {
            QString path = Resolve(c.text);
            QDir().mkpath(QFileInfo(path).absolutePath());
            if (!window_->view()->Snapshot().save(path, "PNG")) {
                *error = path.toStdString() + ": the screenshot cannot be written";
                return Outcome::kFailed;
            }
            screenshots_ << path;
            log_->Write("screenshot " + path.toStdString());
            return Outcome::kDone;
        }
        case Kind::kUi:
            return ExecuteUi(c, error);
        case Kind::kKey:
            log_->Write("key " + c.text);
            window_->view()->PressKey(c.code);
            return Outcome::kDone;
        // Advance ends the script on this kind before calling Execute; the case completes the
        // switch.
        case Kind::kQuit:
            return Outcome::kDone;
    }
    return Outcome::kDone;
}

}  // namespace viewer
