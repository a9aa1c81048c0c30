#pragma once
#include <QString>
#include <cstdint>
#include <functional>
#include <string>

#include "viewer/scene/Camera.h"
#include "viewer/scene/Scene.h"
#include "viewer/scene/SceneState.h"
#include "viewer/scene/ViewKeys.h"
#include "viewer/services/AppTools.h"
#include "viewer/services/HostLog.h"
#include "viewer/services/MessageSystem.h"
#include "viewer/services/OverlayService.h"
#include "viewer/services/PathService.h"
#include "viewer/services/ProjectDataService.h"
#include "viewer/services/VisibilityService.h"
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
    // Counts the scenes set so far: a picture of an older number shows another scene.
    uint64_t SceneNumber() const { return sceneNumber_; }
    SceneState& state() { return state_; }
    Camera& camera() { return camera_; }

    MessageSystem& messages() { return messages_; }
    ProjectDataService& projectData() { return projectData_; }
    OverlayService& overlay() { return overlay_; }
    // The record handed to plug-ins; `view` is the window's view service (may be null).
    zkv3d::HostServiceRecord ServiceRecord(zkv3d::IViewService* view);

    // Runs the host's part of a message sent to the message system.
    void HandleRequest(zkv3d::MessageRecord* message);
    // Advances a running camera flight to `seconds` of `clock`; true when the camera moved.
    bool Advance(double seconds);
    // The host's tick (0x60000004), one every kTickMilliseconds of `clock`: a running flight
    // goes to where `clock` puts it, then the listeners hear the tick.
    static constexpr int kTickMilliseconds = 30;
    void Tick();
    // The time flights run on, in seconds (any steady clock). Without one a flight starts at the
    // first Advance after it began.
    std::function<double()> clock;
    bool Flying() const { return flight_.Active(); }
    // Flies the camera to a viewpoint, or along a fly-through path; false for an unknown name.
    // `asked`: a plug-in asked for it through the message system. Only the arrival of a
    // viewpoint flight a plug-in asked for continues its waiting action list.
    bool FlyToViewpoint(const std::string& name, bool asked);
    bool FollowPath(const std::string& name, bool asked);
    // Stops a running flight where the camera is; true when one ran. A stopped flight never
    // arrives, so an action list waiting for it stays waiting.
    bool StopFlight();
    // Flies back to where the scene started: its first viewpoint, or the overview.
    void GoHome();
    // The camera move of a key on a view `viewHeight` pixels high; any move stops a running
    // flight first (it would overwrite the move).
    void ApplyViewKey(ViewKey key, int viewHeight);
    // Offers a key in Qt's combined form to the listeners (0x60000030) before the host uses it;
    // true when one took it. Keys without an SDK code are not sent and answer false.
    bool OfferKey(uint32_t combined);
    // Re-reads "ShowSweepLabel" and "ShowOtherLabel" of section "Options" in `configPath`.
    void ReadLabelSettings();

    // The settings file the labels are read from (the host's ".\Config.ini").
    std::string configPath = "Config.ini";
    // Asked for the view's size in view pixels.
    std::function<void(int* width, int* height)> viewSize;
    // Asked for the view's device pixels per view pixel (the answer to 0xb0000019); 1 unset.
    std::function<double()> viewPixelRatio;
    // Called when the scene must be drawn again.
    std::function<void()> onRedraw;
    // Called to show an object's attributes (null: no object of the asked name).
    std::function<void(const std::string& name, const SceneObject* object)> onProperty;

private:
    void Redraw() {
        if (onRedraw)
            onRedraw();
    }
    enum class FlightKind { kViewpoint, kPath, kHome };
    void StartFlight(CameraFlight flight, const std::string& name, FlightKind kind, bool asked);
    // "viewpoint 东门", "path 环线漫游", "home": how the log names the flight.
    std::string FlightText() const;

    HostLog* log_;
    Scene scene_;
    uint64_t sceneNumber_ = 0;
    SceneState state_;
    Camera camera_;
    MessageSystem messages_;
    VisibilityService visibility_;
    ProjectDataService projectData_;
    OverlayService overlay_;
    PathService paths_;
    AppTools appTools_;

    Camera home_;  // where the scene started
    CameraFlight flight_;
    std::string flightName_;
    FlightKind flightKind_ = FlightKind::kViewpoint;
    bool flightAsked_ = false;
    double flightStart_ = -1.0;  // set by the first Advance after the flight began
};

}  // namespace viewer
