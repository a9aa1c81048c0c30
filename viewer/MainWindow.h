#pragma once
#include <QMainWindow>

#include "viewer/ViewWidget.h"
#include "viewer/ViewerSession.h"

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

protected:
    void closeEvent(QCloseEvent*) override;

private:
    void OpenChosen();
    void Save();
    void SaveAs();
    void FillViewMenu();
    void FillPluginMenu();
    void RunCommandDialog();
    void About();
    void ShowProperty(const std::string& name, const SceneObject* object);
    void UpdateTitle();

    ViewerSession* session_;
    ViewWidget* view_;
    QMenu* viewMenu_;
    QMenu* pluginMenu_;
    QPlainTextEdit* logText_;
    QTableWidget* properties_;
    QDockWidget* propertyDock_;
    bool scripted_ = false;
};

}  // namespace viewer
