#pragma once
#include <QDir>
#include <QStringList>
#include <vector>

#include "viewer/MainWindow.h"
#include "viewer/ScriptParser.h"

namespace viewer {

// Runs a parsed script against the window: mouse, waits, commands, messages, files.
class ScriptRunner {
public:
    // Relative paths of "open", "save" and "screenshot" resolve against `outputDir`.
    ScriptRunner(MainWindow* window, ViewerSession* session, HostLog* log, QDir outputDir,
                 QString scriptName)
        : window_(window),
          session_(session),
          log_(log),
          outputDir_(outputDir),
          scriptName_(std::move(scriptName)) {}

    // Runs every command; 0 when all succeeded, else 1 after printing "<script>:<line>: <why>".
    int Run(const std::vector<ScriptCommand>& commands);
    // Where the screenshots of the run went.
    const QStringList& Screenshots() const { return screenshots_; }

private:
    bool Execute(const ScriptCommand& c, std::string* error);
    bool MoveCursor(int x, int y, std::string* error);
    void Wait(int milliseconds);

    MainWindow* window_;
    ViewerSession* session_;
    HostLog* log_;
    QDir outputDir_;
    QString scriptName_;
    QStringList screenshots_;
};

}  // namespace viewer
