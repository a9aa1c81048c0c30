#pragma once
#include <QMainWindow>
#include <string>
#include <vector>

#include "viewer/services/ViewerSession.h"
#include "viewer/window/ViewWidget.h"

class QAction;
class QMenu;
class QPlainTextEdit;
class QTableWidget;
class QDockWidget;

namespace viewer {

// The viewer's window: the 3D view, the File, View, Plug-ins and Help menus, a log panel of
// every message and service call, a property panel and a status bar.
class MainWindow : public QMainWindow {
public:
    MainWindow(ViewerSession* session, HostLog* log);

    ViewWidget* view() { return view_; }
    // Shows an error: a message box, or standard error in script mode.
    void ReportError(const QString& text);
    void SetScripted(bool scripted);
    // Opens a project and reports a failure.
    bool Open(const QString& path);
    // Brings the View and Plug-ins menus up to date with the scene and the registered commands
    // (they also do so as they open).
    void RefreshMenus();
    // Shrinks and moves the window, frame included, onto its screen's free area when it is
    // larger than that (a 1200 x 800 window on a small or high-density screen).
    void FitToScreen();

protected:
    void closeEvent(QCloseEvent*) override;

private:
    // A message in the status bar for a while.
    void ShowStatus(const QString& text);
    void OpenChosen();
    void Save();
    void SaveAs();
    void FillViewMenu();
    void FillPluginMenu();
    void RunCommandDialog();
    // Runs a registered command with its arguments, logging it; reports an unknown name.
    void RunCommand(const std::string& command, const std::vector<std::string>& arguments);
    // Where the file choosers start.
    QString ChooserFolder() const;
    void About();
    void ShowProperty(const std::string& name, const SceneObject* object);
    void UpdateTitle();

    ViewerSession* session_;
    HostLog* log_;
    ViewWidget* view_;
    QMenu* viewMenu_;
    QMenu* pluginMenu_;
    std::vector<std::string> viewMenuNames_;    // what the View menu was built for
    std::vector<std::string> pluginMenuNames_;  // the commands the Plug-ins menu lists
    QPlainTextEdit* logText_;
    QTableWidget* properties_;
    QDockWidget* logDock_;
    QAction* overlayDetails_;  // checked: the log panel shows the overlay's lines too
    QDockWidget* propertyDock_;
    bool scripted_ = false;
    std::vector<std::string>* capture_ = nullptr;  // set: the log lines a command causes go here
};

}  // namespace viewer
