// zkv3d-viewer: a 3D scene viewer that hosts the ZKV3DAppXUI plug-in. See README.md.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstring>
#include <memory>

#include "viewer/runner/ScriptRunner.h"
#include "viewer/script/ScriptParser.h"
#include "viewer/services/DemoRoot.h"
#include "viewer/services/ViewerSession.h"
#include "viewer/window/MainWindow.h"

namespace {

void PrintError(const QString& text) {
    std::fprintf(stderr, "zkv3d-viewer: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

constexpr int kMaxViewSide = 8192;
// The largest --scale: as far as the plug-in composes its buttons.
constexpr double kMaxScale = 4.0;

// The viewer's options. Declared once: they are read before the application exists (to choose
// the platform and to report a bad command line without a display) and again by Qt afterwards.
struct Options {
    QCommandLineParser cli;
    QCommandLineOption script{"script", "Runs the script FILE, then exits.", "FILE"};
    QCommandLineOption offscreen{"offscreen", "Uses Qt's offscreen platform (no display needed)."};
    QCommandLineOption size{
        "size", QStringLiteral("Sets the 3D view's size (each side 1 to %1).").arg(kMaxViewSide),
        "WxH"};
    QCommandLineOption scale{
        "scale",
        QStringLiteral("Draws the window at FACTOR device pixels per pixel (1 to %1), as a "
                       "high-density screen does (Qt's QT_SCALE_FACTOR).")
            .arg(kMaxScale),
        "FACTOR"};
    QCommandLineOption plugin{"plugin", "Loads the plug-in module PATH.", "PATH"};
    QCommandLineOption noPlugin{"no-plugin", "Runs without a plug-in."};
    QCommandLineOption demo{"demo", "Opens the demo project and runs its demo script."};
    QCommandLineOption output{"output", "Folder for screenshots and saves of a script.", "DIR"};
    QCommandLineOption version{"version", "Prints the viewer's and the plug-in's versions."};

    Options() {
        cli.setApplicationDescription("A 3D scene viewer hosting the ZKV3DAppXUI plug-in.");
        cli.addHelpOption();
        cli.addPositionalArgument("project", "The project file (*.zkproj) to open.", "[PROJECT]");
        cli.addOptions({script, offscreen, size, scale, plugin, noPlugin, demo, output, version});
    }
};

}  // namespace

int main(int argc, char** argv) {
    // The platform must be chosen before the application object exists. Headless runs (script,
    // demo, version, help) take the offscreen platform when there is no display; so does a
    // command line the viewer cannot read, so that its fault is reported rather than the
    // missing display.
    {
        Options early;
        QStringList arguments;
        for (int i = 0; i < argc; ++i)
            arguments << QString::fromLocal8Bit(argv[i]);
        const bool readable = early.cli.parse(arguments);
        const bool headless = !readable || early.cli.isSet(early.script) ||
                              early.cli.isSet(early.demo) || early.cli.isSet(early.version) ||
                              early.cli.isSet("help") || early.cli.isSet("help-all");
        const bool noDisplay = qEnvironmentVariableIsEmpty("DISPLAY") &&
                               qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
        if ((readable && early.cli.isSet(early.offscreen)) ||
            (headless && noDisplay && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // Qt reads its scale factor when the application is made.
        if (readable && early.cli.isSet(early.scale)) {
            bool number = false;
            const double factor = early.cli.value(early.scale).toDouble(&number);
            if (!number || !(factor >= 1.0 && factor <= kMaxScale)) {
                PrintError(QStringLiteral("--scale wants a factor from 1 to %1, such as 2")
                               .arg(kMaxScale));
                return 2;
            }
            qputenv("QT_SCALE_FACTOR", QByteArray::number(factor));
        }
    }

    // Qt takes "-plugin" for itself: the viewer's --plugin is taken out before Qt sees it.
    QString pluginArg;
    std::vector<char*> qtArgs;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--plugin") == 0 && i + 1 < argc) {
            pluginArg = QString::fromLocal8Bit(argv[++i]);
            continue;
        }
        qtArgs.push_back(argv[i]);
    }
    int qtArgc = int(qtArgs.size());
    qtArgs.push_back(nullptr);
    QApplication app(qtArgc, qtArgs.data());
    QApplication::setApplicationName("zkv3d-viewer");
    QApplication::setApplicationVersion("1.16");

    Options options;
    QCommandLineParser& cli = options.cli;
    const QCommandLineOption &scriptOpt = options.script, &sizeOpt = options.size,
                             &noPluginOpt = options.noPlugin, &demoOpt = options.demo,
                             &outputOpt = options.output, &versionOpt = options.version;
    cli.process(app);

    // Paths of the command line are resolved before the working folder changes.
    const QString appDir = QApplication::applicationDirPath();
    QString project = cli.positionalArguments().value(0);
    QString scriptPath = cli.value(scriptOpt);
    QString pluginPath = !pluginArg.isEmpty() ? QFileInfo(pluginArg).absoluteFilePath()
                                              : appDir + "/libZKV3DAppXUI.so";
    // Where the plug-in reads and writes its settings: the program's own folder, or for the
    // demo a throw-away copy of the demo as shipped, so that every demo looks the same.
    QString hostFolder = appDir;
    std::unique_ptr<viewer::DemoRoot> demo;
    if (cli.isSet(demoOpt)) {
        demo = std::make_unique<viewer::DemoRoot>();
        const bool withPlugin = !cli.isSet(noPluginOpt) && QFileInfo::exists(pluginPath);
        std::string error;
        if (!demo->Make(QDir(appDir).absoluteFilePath(".."), withPlugin ? pluginPath : QString(),
                        &error)) {
            PrintError(QString::fromStdString(error));
            return 2;
        }
        hostFolder = demo->BinFolder();
        if (withPlugin)
            pluginPath = demo->PluginPath();
        if (project.isEmpty())
            project = demo->Project();
        if (scriptPath.isEmpty())
            scriptPath = demo->Script();
    }
    if (!project.isEmpty())
        project = QFileInfo(project).absoluteFilePath();
    if (!scriptPath.isEmpty())
        scriptPath = QFileInfo(scriptPath).absoluteFilePath();
    QString output = cli.isSet(outputOpt) ? cli.value(outputOpt)
                     : cli.isSet(demoOpt) ? QStringLiteral("screenshots")
                                          : QString(".");
    output = QFileInfo(output).absoluteFilePath();
    // Saves and screenshots of a script land there: a folder that does not exist yet is made.
    if ((cli.isSet(outputOpt) || cli.isSet(demoOpt)) && !QDir().mkpath(output)) {
        PrintError(output + ": the output folder cannot be made");
        return 2;
    }
    int width = 0, height = 0;
    if (cli.isSet(sizeOpt)) {
        QStringList wh = cli.value(sizeOpt).split('x');
        width = wh.value(0).toInt();
        height = wh.value(1).toInt();
        if (wh.size() != 2 || width <= 0 || height <= 0 || width > kMaxViewSide ||
            height > kMaxViewSide) {
            PrintError(QStringLiteral("--size wants WxH, each from 1 to %1, such as 1024x768")
                           .arg(kMaxViewSide));
            return 2;
        }
    }
    const bool scripted = !scriptPath.isEmpty();

    std::vector<viewer::ScriptCommand> commands;
    if (scripted) {
        QFile f(scriptPath);
        if (!f.open(QIODevice::ReadOnly)) {
            PrintError(scriptPath + ": " + f.errorString());
            return 2;
        }
        std::string error;
        if (!viewer::ParseScript(f.readAll().toStdString(), &commands, &error)) {
            // The same form as a line that fails while it runs: "<script>:N: ...".
            std::fprintf(stderr, "%s:%s\n",
                         QFileInfo(scriptPath).fileName().toLocal8Bit().constData(), error.c_str());
            return 2;
        }
    }

    // The plug-in's relative settings paths expect the host to run in its bin folder.
    QDir::setCurrent(hostFolder);

    viewer::HostLog log;
    log.SetEcho(scripted);
    viewer::ViewerSession session(&log);
    auto window = std::make_unique<viewer::MainWindow>(&session, &log);
    window->SetScripted(scripted || cli.isSet(versionOpt));
    // A script's runner exists before the plug-in loads and starts: a question the plug-in asks
    // on its way up (a start-up menu's picture it refuses) is logged and answered as every other,
    // where it would otherwise wait for a person no script run has. The script itself starts once
    // the project is open; the script, not the last window closing, ends the run.
    std::unique_ptr<viewer::ScriptRunner> runner;
    if (scripted) {
        QApplication::setQuitOnLastWindowClosed(false);
        runner = std::make_unique<viewer::ScriptRunner>(window.get(), &session, &log, QDir(output),
                                                        QFileInfo(scriptPath).fileName());
    }

    if (!cli.isSet(noPluginOpt)) {
        std::string error;
        if (!session.LoadPlugin(pluginPath.toStdString(), &error))
            window->ReportError(QString::fromStdString(error) + "\nThe viewer runs without it.");
    }
    if (cli.isSet(versionOpt)) {
        std::printf("zkv3d-viewer %s\n", qPrintable(QApplication::applicationVersion()));
        if (session.PluginLoaded())
            std::printf("plug-in %s interface version %u\n", session.PluginPath().c_str(),
                        session.PluginVersion());
        bool loaded = session.PluginLoaded();
        // The plug-in goes before the window whose log panel hears its last lines.
        session.Close();
        return loaded ? 0 : 1;
    }

    if (width > 0) {
        if (scripted)
            window->view()->setFixedSize(width, height);
        else
            window->view()->resize(width, height);
    }
    // A window larger than its screen (the default size on a small or high-density screen, a
    // large --size) opens fitted to it; scripts keep the sizes they ask for.
    if (!scripted)
        window->FitToScreen();
    window->show();
    if (width > 0 && !scripted)
        window->resize(window->size() + QSize(width, height) - window->view()->size());
    QApplication::processEvents();
    if (!scripted) {
        // Once shown, its frame is known too.
        window->FitToScreen();
        QApplication::processEvents();
    }

    session.StartPlugin(window->view());
    if (project.isEmpty() || !window->Open(project))
        session.OpenEmpty();
    window->RefreshMenus();

    if (!scripted) {
        int code = app.exec();
        session.Close();
        return code;
    }

    runner->Start(std::move(commands));
    const int code = app.exec();
    session.Close();
    if (cli.isSet(demoOpt) && !runner->Screenshots().isEmpty()) {
        std::printf("Screenshots written to %s:\n", qPrintable(output));
        for (const QString& s : runner->Screenshots())
            std::printf("  %s\n", qPrintable(s));
    }
    return code;
}
