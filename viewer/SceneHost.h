#pragma once
#include <QString>
#include <functional>
#include <string>

#include "viewer/AppTools.h"
#include "viewer/Camera.h"
#include "viewer/HostLog.h"
#include "viewer/MessageSystem.h"
#include "viewer/OverlayService.h"
#include "viewer/PathService.h"
#include "viewer/ProjectDataService.h"
#include "viewer/Scene.h"
#include "viewer/SceneState.h"
#include "viewer/VisibilityService.h"
#include "zkv3d/service_record.h"

namespace viewer {

// The host without its window: the open scene, its camera and every service the plug-in is
// given, and the handler of the requests plug-ins send (viewpoints, fly-throughs, pipe classes,
// properties, labels, the hole).
class SceneHost {
public:
    explicit SceneHost(HostLog* log);
    ~SceneHost();
    SceneHost(const SceneHost&) = delete;
    SceneHost& operator=(const SceneHost&) = delete;

    // Replaces the scene; every change of the old one is forgotten and the camera goes to the
    // first viewpoint (or an overview).
    void SetScene(Scene scene);
    const Scene& scene() const { return scene_; }
    SceneState& state() { return state_; }
    Camera& camera() { return camera_; }

    MessageSystem& messages() { return messages_; }
    ProjectDataService& projectData() { return projectData_; }
    OverlayService& overlay() { return overlay_; }
    // The record handed to plug-ins; `view` is the window's view service (may be null).
    zkv3d::HostServiceRecord ServiceRecord(zkv3d::IViewService* view);

    // Runs the host's part of a message sent to the message system.
    void HandleRequest(zkv3d::MessageRecord* message);
    // Advances a running camera flight to `seconds` (any steady clock); true when the camera moved.
    bool Advance(double seconds);
    bool Flying() const { return flight_.Active(); }
    // Re-reads "ShowSweepLabel" and "ShowOtherLabel" of section "Options" in `configPath`.
    void ReadLabelSettings();

    // The settings file the labels are read from (the host's ".\Config.ini").
    std::string configPath = "Config.ini";
    // Asked for the view's size in pixels.
    std::function<void(int* width, int* height)> viewSize;
    // Called when the scene must be drawn again.
    std::function<void()> onRedraw;
    // Called to show an object's attributes (null: no object of the asked name).
    std::function<void(const std::string& name, const SceneObject* object)> onProperty;

private:
    void Redraw() {
        if (onRedraw)
            onRedraw();
    }
    void StartFlight(CameraFlight flight, const std::string& name, bool isViewpoint);

    HostLog* log_;
    Scene scene_;
    SceneState state_;
    Camera camera_;
    MessageSystem messages_;
    VisibilityService visibility_;
    ProjectDataService projectData_;
    OverlayService overlay_;
    PathService paths_;
    AppTools appTools_;

    CameraFlight flight_;
    std::string flightName_;
    bool flightIsViewpoint_ = false;
    double flightStart_ = -1.0;  // set by the first Advance after the flight began
};

}  // namespace viewer
