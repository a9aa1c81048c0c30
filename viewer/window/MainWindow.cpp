/*
 * Builds the viewer's window around a session and turns menu choices into calls on it. The session
 * holds the project, so the title, the choosers' start folder and the About text are read from it
 * when needed. Host log lines come in through one sink, which feeds the log panel and, while a
 * command runs, the list capture_ points to; the status message is made from that list. The View
 * and Plug-ins menus are checked as they open and rebuilt when their names have changed. Closing
 * the window closes the session first.
 */
#include "viewer/window/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <QTableWidget>
#include <algorithm>
#include <cstdio>

#include "viewer/script/ScriptParser.h"
#include "viewer/window/CommandOutcome.h"
#include "viewer/window/LogPanelFilter.h"
#include "viewer/window/LogPanelText.h"
#include "viewer/window/WindowFit.h"
#include "zkv3d/command_manager.h"

namespace viewer {
namespace {
// How long a message stays in the status bar.
constexpr int kStatusMilliseconds = 10000;
}  // namespace

MainWindow::MainWindow(ViewerSession* session, HostLog* log) : session_(session), log_(log) {
    view_ = new ViewWidget(&session->host(), this);
    setCentralWidget(view_);

    logText_ = new QPlainTextEdit(this);
    logText_->setObjectName("logText");
    logText_->setReadOnly(true);
    logText_->setMaximumBlockCount(kLogPanelLines);
    logDock_ = new QDockWidget(tr("Log"), this);
    logDock_->setObjectName("log");
    logDock_->setWidget(logText_);
    addDockWidget(Qt::BottomDockWidgetArea, logDock_);
    // The 3D view gets the room: the log is opened from the View menu.
    logDock_->hide();
    overlayDetails_ = new QAction(tr("Log &overlay details"), this);
    overlayDetails_->setObjectName("overlayDetails");
    overlayDetails_->setCheckable(true);
    // The sink uses logText_ and overlayDetails_, so both are made before it is added. The capture
    // takes a line before the panel's filter, so a command's outcome does not depend on what the
    // panel shows.
    log->AddSink([this](const std::string& line) {
        if (capture_ != nullptr)
            capture_->push_back(line);
        if (LogPanelShows(line, overlayDetails_->isChecked()))
            logText_->appendPlainText(LogPanelText(line));
    });

    properties_ = new QTableWidget(0, 2, this);
    properties_->setHorizontalHeaderLabels({tr("Attribute"), tr("Value")});
    properties_->horizontalHeader()->setStretchLastSection(true);
    properties_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    propertyDock_ = new QDockWidget(tr("Properties"), this);
    propertyDock_->setObjectName("properties");
    propertyDock_->setWidget(properties_);
    addDockWidget(Qt::RightDockWidgetArea, propertyDock_);
    propertyDock_->hide();
    session->host().onProperty = [this](const std::string& n, const SceneObject* o) {
        ShowProperty(n, o);
    };

    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addAction(tr("&Open..."), QKeySequence::Open, this, &MainWindow::OpenChosen);
    file->addAction(tr("&Save"), QKeySequence::Save, this, &MainWindow::Save);
    file->addAction(tr("Save &As..."), QKeySequence::SaveAs, this, &MainWindow::SaveAs);
    file->addSeparator();
    file->addAction(tr("&Quit"), QKeySequence::Quit, this, &QWidget::close);

    viewMenu_ = menuBar()->addMenu(tr("&View"));
    connect(viewMenu_, &QMenu::aboutToShow, this, &MainWindow::FillViewMenu);
    // Filled here as well as on aboutToShow, so the menu has its entries before it is first
    // opened.
    FillViewMenu();
    pluginMenu_ = menuBar()->addMenu(tr("&Plug-ins"));
    connect(pluginMenu_, &QMenu::aboutToShow, this, &MainWindow::FillPluginMenu);
    FillPluginMenu();
    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->addAction(tr("&About"), this, &MainWindow::About);

    // The hint stays until the camera is first moved: messages show over it for a while, then
    // it comes back.
    auto* hint = new QLabel(tr("Right button: orbit, middle: pan, wheel: zoom; arrows: move, "
                               "+/-: zoom, Home: start, Esc: stop; Tab: the menu's buttons"),
                            this);
    hint->setObjectName("cameraHint");
    statusBar()->addWidget(hint, 1);
    // deleteLater() leaves the deletion to the event loop, so the label does not go in the middle
    // of the view's own input handling.
    view_->onFirstCameraUse = [hint] { hint->deleteLater(); };
    resize(1200, 800);
    UpdateTitle();
    // Keys go to the 3D view from the start.
    view_->setFocus();
}

// The message is logged too, so it passes through the log sink like any other line.
void MainWindow::ShowStatus(const QString& text) {
    statusBar()->showMessage(text, kStatusMilliseconds);
    log_->Write("status " + text.toStdString());
}

void MainWindow::SetScripted(bool scripted) {
    scripted_ = scripted;
    view_->SetScripted(scripted);
}

void MainWindow::ReportError(const QString& text) {
    // A message box waits for an answer, which would hold up a script; standard error does not.
    if (scripted_) {
        std::fprintf(stderr, "zkv3d-viewer: %s\n", text.toLocal8Bit().constData());
        std::fflush(stderr);
    } else {
        QMessageBox::warning(this, tr("zkv3d-viewer"), text);
    }
    // Comes after the box, which blocks until it is closed, so the message's ten seconds start
    // when the user can see the status bar again.
    ShowStatus(text);
}

bool MainWindow::Open(const QString& path) {
    std::string error;
    if (!session_->OpenProject(path, &error)) {
        ReportError(QString::fromStdString(error));
        return false;
    }
    // The title names the open project; the status bar keeps its hint.
    UpdateTitle();
    return true;
}

QString MainWindow::ChooserFolder() const {
    // The open project's folder; without one the demo projects beside the program, not bin/.
    if (!session_->ProjectPath().isEmpty())
        return QFileInfo(session_->ProjectPath()).absolutePath();
    // The ".." stays in the path: a program in /opt/viewer/bin gives
    // /opt/viewer/bin/../Data/Examples. Whether the folder exists is not checked here.
    return QDir(QApplication::applicationDirPath()).absoluteFilePath("../Data/Examples");
}

void MainWindow::OpenChosen() {
    QString path = QFileDialog::getOpenFileName(this, tr("Open project"), ChooserFolder(),
                                                tr("Projects (*.zkproj);;All files (*)"));
    // The chooser returns an empty path when it is cancelled.
    if (!path.isEmpty())
        Open(path);
}

void MainWindow::Save() {
    // An empty scene has no project file to write to, so the user is asked for one.
    if (session_->ProjectPath().isEmpty())
        return SaveAs();
    std::string error;
    if (!session_->SaveProject(session_->ProjectPath(), &error))
        ReportError(QString::fromStdString(error));
    else
        ShowStatus(tr("Saved %1").arg(session_->ProjectPath()));
}

void MainWindow::SaveAs() {
    // With an open project the chooser starts on its file, so the present name is offered;
    // otherwise it gets only a folder.
    QString start = session_->ProjectPath().isEmpty() ? ChooserFolder() : session_->ProjectPath();
    QString path =
        QFileDialog::getSaveFileName(this, tr("Save project"), start, tr("Projects (*.zkproj)"));
    if (path.isEmpty())
        return;
    // A name typed without an extension still becomes a project that File > Open lists.
    if (QFileInfo(path).suffix().isEmpty())
        path += ".zkproj";
    std::string error;
    if (!session_->SaveProject(path, &error))
        ReportError(QString::fromStdString(error));
    // Runs after a failed save as well: the title is read from the session, so it names whatever
    // project the session then holds.
    UpdateTitle();
}

void MainWindow::FitToScreen() {
    const QScreen* shownOn = screen();
    if (shownOn == nullptr)
        return;
    // Qt knows the size of the frame only once the window has been shown; before that
    // frameGeometry() is the same as the inside, and the border would be left out.
    const QRect frame = frameGeometry();
    // For example, a frame of 1216 x 839 around a window of 1200 x 800 has 16 x 39 of border;
    // fitted to 1000 x 700, the inside becomes 984 x 661.
    const QRect fitted = FittedFrame(frame, shownOn->availableGeometry());
    if (fitted == frame)
        return;
    // resize() takes the inside of the window, move() places its frame.
    resize(fitted.size() - (frame.size() - size()));
    move(fitted.topLeft());
}

void MainWindow::RefreshMenus() {
    FillViewMenu();
    FillPluginMenu();
}

void MainWindow::FillViewMenu() {
    SceneHost& host = session_->host();
    // Built again only when the scene's names changed: while the menu opens, its entries stay
    // the ones that were there when it was asked to open.
    std::vector<std::string> names;
    // The kind is part of the entry, so a viewpoint "A" replaced by a path "A" counts as a change.
    // The order counts too, since the lists are compared item by item.
    for (const Viewpoint& v : host.scene().viewpoints)
        names.push_back("viewpoint " + v.name);
    for (const FlyPath& p : host.scene().paths)
        names.push_back("path " + p.name);
    // An empty menu is built even if the names match: on the first call both lists can be empty,
    // and the fixed entries would be missing.
    if (!viewMenu_->isEmpty() && names == viewMenuNames_)
        return;
    viewMenuNames_ = names;
    viewMenu_->clear();
    QMenu* vps = viewMenu_->addMenu(tr("&Viewpoints"));
    for (const Viewpoint& v : host.scene().viewpoints) {
        // The action keeps its own copy of the name, because it runs later, when the scene's list
        // may have been replaced.
        std::string name = v.name;
        // The host's own flights: their arrival continues no action list of a plug-in.
        vps->addAction(QString::fromStdString(name), this,
                       [this, name] { session_->host().FlyToViewpoint(name, false); });
    }
    QMenu* paths = viewMenu_->addMenu(tr("&Fly-through paths"));
    for (const FlyPath& p : host.scene().paths) {
        std::string name = p.name;
        paths->addAction(QString::fromStdString(name), this,
                         [this, name] { session_->host().FollowPath(name, false); });
    }
    // Clearing the flag changes only the state; update() asks for the repaint that shows it.
    viewMenu_->addAction(tr("Fill the &hole"), this, [this] {
        session_->host().state().hasHole = false;
        view_->update();
    });
    viewMenu_->addSeparator();
    // The toggle actions belong to their docks and overlayDetails_ to the window, so clear() takes
    // them out of the menu without deleting them, and they can be added again with their check
    // marks kept.
    viewMenu_->addAction(logDock_->toggleViewAction());
    viewMenu_->addAction(overlayDetails_);
    viewMenu_->addAction(propertyDock_->toggleViewAction());
}

void MainWindow::FillPluginMenu() {
    std::vector<std::string> names = CZK3DViewCommandManager::GetInstance()->Commands();
    if (!pluginMenu_->isEmpty() && names == pluginMenuNames_)
        return;
    // Stored in the manager's order, before the partition below. Storing the reordered list could
    // make the next comparison fail with no change in the commands, and rebuild the menu at each
    // opening.
    pluginMenuNames_ = names;
    pluginMenu_->clear();
    // The menu editor comes first: it is what users look for.
    std::stable_partition(names.begin(), names.end(),
                          [](const std::string& n) { return n == "ZKMenuEditor"; });
    for (const std::string& n : names) {
        // A menu entry runs its command without arguments; the dialog below is the way to give
        // some.
        pluginMenu_->addAction(QString::fromStdString(n), this, [this, n] { RunCommand(n, {}); });
    }
    if (!names.empty())
        pluginMenu_->addSeparator();
    pluginMenu_->addAction(tr("&Run command..."), this, &MainWindow::RunCommandDialog);
}

void MainWindow::RunCommandDialog() {
    QDialog dialog(this);
    dialog.setObjectName("runCommandDialog");
    dialog.setWindowTitle(tr("Run command"));
    auto* form = new QFormLayout(&dialog);
    auto* name = new QComboBox(&dialog);
    name->setObjectName("commandName");
    // A name that is not in the list can be typed as well; RunCommand reports it if it is not
    // registered.
    name->setEditable(true);
    for (const std::string& n : CZK3DViewCommandManager::GetInstance()->Commands())
        name->addItem(QString::fromStdString(n));
    auto* args = new QLineEdit(&dialog);
    args->setObjectName("commandArguments");
    args->setPlaceholderText(tr("arguments separated by blanks; \"quotes\" keep blanks"));
    form->addRow(tr("Command"), name);
    form->addRow(tr("Arguments"), args);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // exec() blocks until the dialog is closed. The fields are children of this local dialog, so
    // they can still be read below and go with it on return.
    if (dialog.exec() != QDialog::Accepted)
        return;
    CZK3DViewCommandManager::Arguments list;
    std::string error;
    // Arguments that cannot be split end here, before any command runs.
    if (!SplitArguments(args->text().toStdString(), &list, &error))
        return ReportError(QString::fromStdString(error));
    RunCommand(name->currentText().trimmed().toStdString(), list);
}

void MainWindow::RunCommand(const std::string& command, const std::vector<std::string>& arguments) {
    // Logged as a script's "command" line, so the log shows what the menu ran.
    std::string line = "command " + command;
    for (const std::string& a : arguments)
        line += " " + a;
    log_->Write(line);
    // What the command did, as far as the viewer sees it: the host's log lines it caused and the
    // windows it opened.
    std::vector<QWidget*> shownBefore;
    // Remembers what was visible before, so that only newly shown windows count. A command that
    // just raises an open window is therefore not reported as opening it.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            shownBefore.push_back(w);
    std::vector<std::string> caused;
    capture_ = &caused;
    // The manager takes a pointer to the list, so it gets a copy and the caller's arguments stay
    // constant.
    CZK3DViewCommandManager::Arguments list = arguments;
    const bool ran = CZK3DViewCommandManager::GetInstance()->RunCommand(command, &list);
    // Ends before any status is written, since ShowStatus logs as well and its line would count as
    // caused by the command. The pointer must also not outlive the local list.
    capture_ = nullptr;
    if (!ran)
        return ReportError(
            tr("No command \"%1\" is registered.").arg(QString::fromStdString(command)));
    std::vector<std::string> opened;
    // The earlier pointers are only compared, not followed, as the command may have deleted those
    // windows. Windows without a title are left out, having nothing to name them by.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->windowTitle().isEmpty() &&
            std::find(shownBefore.begin(), shownBefore.end(), w) == shownBefore.end())
            opened.push_back(w->windowTitle().toStdString());
    // Eight characters are the length of "command " with its blank: "command ZKMenuEditor" becomes
    // "ZKMenuEditor".
    ShowStatus(QString::fromStdString(CommandOutcome(line.substr(8), caused, opened)));
}

void MainWindow::About() {
    QString plugin = session_->PluginLoaded()
                         ? tr("Plug-in: %1\nInterface version %2")
                               .arg(QString::fromStdString(session_->PluginPath()))
                               .arg(session_->PluginVersion())
                         : tr("No plug-in loaded.");
    QMessageBox::about(this, tr("About zkv3d-viewer"),
                       tr("zkv3d-viewer %1: a 3D scene viewer hosting ZKV3DAppXUI.\n\n%2")
                           .arg(QApplication::applicationVersion(), plugin));
}

// Replaces the whole table. The texts are copied into its items and the object's pointer is not
// kept, so the panel can outlast the scene it came from. A null object gives a note in place of
// the attributes.
void MainWindow::ShowProperty(const std::string& name, const SceneObject* object) {
    properties_->setRowCount(0);
    auto add = [&](const QString& k, const QString& v) {
        // The count before the insertion is the index of the new last row. The table owns the
        // items set into it.
        int row = properties_->rowCount();
        properties_->insertRow(row);
        properties_->setItem(row, 0, new QTableWidgetItem(k));
        properties_->setItem(row, 1, new QTableWidgetItem(v));
    };
    add(tr("Name"), QString::fromStdString(name));
    if (object == nullptr) {
        add(tr("Note"), tr("no object of this name"));
    } else {
        for (const auto& [k, v] : object->properties)
            add(QString::fromStdString(k), QString::fromStdString(v));
    }
    // Brings the panel back if the user closed it, and to the front if it shares its place with
    // other docks.
    propertyDock_->show();
    propertyDock_->raise();
}

void MainWindow::UpdateTitle() {
    // For example, /data/city.zkproj gives "city.zkproj - zkv3d-viewer".
    QString project = session_->ProjectPath().isEmpty()
                          ? tr("(no project)")
                          : QFileInfo(session_->ProjectPath()).fileName();
    setWindowTitle(tr("%1 - zkv3d-viewer").arg(project));
}

void MainWindow::closeEvent(QCloseEvent* e) {
    // The plug-in goes before the window, since it holds the view's window.
    session_->Close();
    // Closing is not refused: the session is already closed by now, so the window has nothing left
    // to show.
    e->accept();
}

}  // namespace viewer
