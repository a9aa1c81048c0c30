#pragma once
#include <QString>
#include <cstdint>
#include <string>

#include "viewer/services/HostLog.h"
#include "viewer/services/PluginLoader.h"
#include "viewer/services/SceneHost.h"
#include "zkv3d/view.h"

namespace viewer {

// One run of the viewer without its window: the plug-in, the open project and the order of the
// host events that opening, saving and closing deliver.
class ViewerSession {
public:
    explicit ViewerSession(HostLog* log) : log_(log), host_(log) {}
    ~ViewerSession() { Close(); }

    SceneHost& host() { return host_; }

    // Loads the plug-in module and asks its interface version; false with `error`.
    bool LoadPlugin(const std::string& path, std::string* error);
    // Hands the services to the loaded plug-in (request 3).
    void StartPlugin(zkv3d::IViewService* view);
    bool PluginLoaded() const { return plugin_.Loaded(); }
    uint32_t PluginVersion() const { return pluginVersion_; }
    const std::string& PluginPath() const { return plugin_.Path(); }

    // Opens a project: the project file and its scene are read whole first, so a bad file
    // leaves the open scene as it was (false with `error` naming the file). Then the old scene
    // closes (0x60000006), the project data is handed over (0x60000025) and the scene starts
    // (0x60000018).
    bool OpenProject(const QString& path, std::string* error);
    // Opens an empty scene without a project file; the scene still starts.
    void OpenEmpty();
    // Makes the file's folder when it is missing, asks the plug-ins for their data (0x60000026)
    // and writes the project atomically; the scene path is stored relative to the project
    // file's folder. A folder that cannot be made fails before the plug-ins hear of the save.
    bool SaveProject(const QString& path, std::string* error);
    const QString& ProjectPath() const { return projectPath_; }
    const QString& ScenePath() const { return scenePath_; }

    // Closes the scene and tears the plug-in down; safe to call twice.
    void Close();

private:
    void CloseScene();
    void StartScene();

    HostLog* log_;
    SceneHost host_;
    PluginLoader plugin_;
    zkv3d::HostServiceRecord record_;
    uint32_t pluginVersion_ = 0;
    bool sceneOpen_ = false;
    QString projectPath_;
    QString scenePath_;  // absolute, empty for an empty scene
};

}  // namespace viewer
