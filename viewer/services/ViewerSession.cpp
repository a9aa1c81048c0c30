/*
 * Takes a session from loading the plug-in through opening and saving projects to shutting down. A
 * change of project closes the old scene, puts the new records and scene into the host and then
 * announces them, so listeners hear the closing event while the old data is in place and the load
 * events once the new data is. The sceneOpen_ flag limits the closing event to one for each scene
 * started.
 */
#include "viewer/services/ViewerSession.h"

#include <QDir>
#include <QFileInfo>

#include "viewer/scene/ProjectFile.h"
#include "viewer/scene/SceneJson.h"
#include "zkv3d/message_codes.h"

namespace viewer {

bool ViewerSession::LoadPlugin(const std::string& path, std::string* error) {
    if (!plugin_.Load(path, error))
        return false;
    // Zero is what gets logged when the plug-in refuses the request without writing a version.
    pluginVersion_ = 0;
    plugin_.Version(&pluginVersion_);
    log_->Write("plugin " + path + " version " + std::to_string(pluginVersion_));
    return true;
}

void ViewerSession::StartPlugin(zkv3d::IViewService* view) {
    if (!plugin_.Loaded())
        return;
    // Kept in a member because the plug-in receives its address and may use it after the call
    // returns.
    record_ = host_.ServiceRecord(view);
    bool ok = plugin_.Initialise(&record_);
    log_->Write(std::string("plugin initialise ") + (ok ? "1" : "0"));
}

void ViewerSession::CloseScene() {
    if (!sceneOpen_)
        return;
    host_.messages().DeliverEvent(zkv3d::code::kSceneClosing);
    // Elements left over belong to the closed scene.
    host_.overlay().Clear();
    sceneOpen_ = false;
}

void ViewerSession::StartScene() {
    sceneOpen_ = true;
    host_.messages().DeliverEvent(zkv3d::code::kProjectLoad);
    host_.messages().DeliverEvent(zkv3d::code::kSceneStarted);
    host_.messages().DeliverEvent(zkv3d::code::kViewChanged);
    host_.messages().DeliverEvent(zkv3d::code::kViewMoved);
}

bool ViewerSession::OpenProject(const QString& path, std::string* error) {
    // Project and scene are read into locals first, so a file that fails to load leaves the open
    // project untouched.
    Project project;
    if (!LoadProjectFile(path, &project, error))
        return false;
    Scene scene;
    QString scenePath;
    if (!project.scenePath.isEmpty()) {
        scenePath = ResolveScenePath(path, project.scenePath);
        if (!LoadSceneFile(scenePath, &scene, error)) {
            *error = QFileInfo(path).fileName().toStdString() +
                     ": its scene cannot be opened: " + *error;
            return false;
        }
    }
    CloseScene();
    projectPath_ = QFileInfo(path).absoluteFilePath();
    scenePath_ = scenePath;
    log_->Write("open " + projectPath_.toStdString());
    host_.projectData().SetRecords(std::move(project.records));
    host_.SetScene(std::move(scene));
    StartScene();
    return true;
}

void ViewerSession::OpenEmpty() {
    CloseScene();
    projectPath_.clear();
    scenePath_.clear();
    log_->Write("open -");
    host_.projectData().SetRecords({});
    host_.SetScene(Scene());
    StartScene();
}

bool ViewerSession::SaveProject(const QString& path, std::string* error) {
    QString absolute = QFileInfo(path).absoluteFilePath();
    // The folder comes first: a save that cannot happen must not tell the plug-ins to save.
    QString folder = QFileInfo(absolute).absolutePath();
    if (!QDir().mkpath(folder)) {
        *error = (folder + ": the folder cannot be made").toStdString();
        return false;
    }
    // Delivered before the records are copied below, so data the plug-ins write during the event
    // reaches the file.
    host_.messages().DeliverEvent(zkv3d::code::kProjectSave);
    Project project;
    if (!scenePath_.isEmpty())
        project.scenePath = QFileInfo(absolute).absoluteDir().relativeFilePath(scenePath_);
    project.records = host_.projectData().Records();
    if (!SaveProjectFile(absolute, project, error))
        return false;
    // The session takes on the new path only after the file was written.
    projectPath_ = absolute;
    log_->Write("save " + absolute.toStdString());
    return true;
}

void ViewerSession::Close() {
    // Comes before the unload so that the plug-in can still hear the closing event.
    CloseScene();
    if (plugin_.Loaded()) {
        plugin_.Unload();
        log_->Write("plugin unloaded");
    }
}

}  // namespace viewer
