/*
 * Carries out script commands in order on the live viewer, as calls to the window, the session,
 * the message system or the command manager. A command that fails fills in an error text, and Run
 * adds the script's name and line to it. Mouse commands place the real cursor but deliver button
 * and move codes straight to the message system, without going through Qt mouse events.
 */
#include "viewer/ScriptRunner.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>

#include "zkv3d/command_manager.h"
#include "zkv3d/message_codes.h"

namespace viewer {
namespace {
using Kind = ScriptCommand::Kind;
}

// Quit ends the run as a success, and the commands after it are not run. The first failure ends it
// too, since later commands may build on the failed one.
int ScriptRunner::Run(const std::vector<ScriptCommand>& commands) {
    for (const ScriptCommand& c : commands) {
        if (c.kind == Kind::kQuit)
            break;
        std::string error;
        if (!Execute(c, &error)) {
            std::fprintf(stderr, "%s:%d: %s\n", scriptName_.toLocal8Bit().constData(), c.line,
                         error.c_str());
            std::fflush(stderr);
            return 1;
        }
    }
    return 0;
}

// Runs a nested event loop instead of sleeping, so timers, repaints and flights go on during the
// wait.
void ScriptRunner::Wait(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

bool ScriptRunner::MoveCursor(int x, int y, std::string* error) {
    ViewWidget* view = window_->view();
    QPoint global = view->mapToGlobal(QPoint(x, y));
    QCursor::setPos(global);
    // setPos reports no failure, so the position is read back. A point beyond the screen's edge,
    // for instance, cannot be reached, and then no move event is delivered.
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

bool ScriptRunner::Execute(const ScriptCommand& c, std::string* error) {
    MessageSystem& messages = session_->host().messages();
    switch (c.kind) {
        case Kind::kSize: {
            window_->view()->setFixedSize(c.x, c.y);
            window_->adjustSize();
            // Lets pending layout work run before the size is read back and compared.
            QApplication::processEvents();
            int w = 0, h = 0;
            window_->view()->ViewSize(&w, &h);
            if (w != c.x || h != c.y) {
                *error = "the view could not be sized to " + std::to_string(c.x) + "x" +
                         std::to_string(c.y);
                return false;
            }
            return true;
        }
        case Kind::kMove:
            return MoveCursor(c.x, c.y, error);
        // Press and release carry no position; a script places the cursor beforehand with a move.
        case Kind::kPress:
            messages.DeliverEvent(zkv3d::code::kLeftButtonDown);
            return true;
        case Kind::kRelease:
            messages.DeliverEvent(zkv3d::code::kLeftButtonUp);
            return true;
        case Kind::kClick:
            // When the cursor cannot be placed, neither button event is sent.
            if (!MoveCursor(c.x, c.y, error))
                return false;
            messages.DeliverEvent(zkv3d::code::kLeftButtonDown);
            messages.DeliverEvent(zkv3d::code::kLeftButtonUp);
            return true;
        case Kind::kWait:
            Wait(c.x);
            return true;
        case Kind::kCommand: {
            std::string line = "command " + c.text;
            for (const std::string& a : c.args)
                line += " " + a;
            log_->Write(line);
            // RunCommand takes a pointer to the arguments, so it gets a copy and the script's
            // command stays unchanged.
            CZK3DViewCommandManager::Arguments args = c.args;
            if (!CZK3DViewCommandManager::GetInstance()->RunCommand(c.text, &args)) {
                *error = "no command \"" + c.text + "\" is registered";
                return false;
            }
            return true;
        }
        case Kind::kSend: {
            // Declared before the message so that it outlives it. Without a text, null is passed,
            // which keeps "no text" distinct from an empty one.
            std::string payload = c.text;
            zkv3d::MessageRecord m =
                MessageSystem::MakeMessage(c.code, c.hasText ? &payload : nullptr);
            messages.Send(&m, nullptr);
            return true;
        }
        case Kind::kEvent:
            messages.DeliverEvent(c.code);
            return true;
        case Kind::kOpen:
            if (!session_->OpenProject(outputDir_.absoluteFilePath(QString::fromStdString(c.text)),
                                       error))
                return false;
            QApplication::processEvents();
            return true;
        case Kind::kSave:
            return session_->SaveProject(
                outputDir_.absoluteFilePath(QString::fromStdString(c.text)), error);
        case Kind::kScreenshot: {
            QString path = outputDir_.absoluteFilePath(QString::fromStdString(c.text));
            // The result is not tested here: if the folder cannot be made, the save below fails
            // and reports the path.
            QDir().mkpath(QFileInfo(path).absolutePath());
            if (!window_->view()->Snapshot().save(path, "PNG")) {
                *error = path.toStdString() + ": the screenshot cannot be written";
                return false;
            }
            screenshots_ << path;
            log_->Write("screenshot " + path.toStdString());
            return true;
        }
        // Run stops at quit before calling Execute, so this case has nothing to do.
        case Kind::kQuit:
            return true;
    }
    return true;
}

}  // namespace viewer
