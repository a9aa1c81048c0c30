/*
 * Holds the open scene, its camera and at most one flight, and answers the messages plug-ins send.
 * Requests and keys either move the camera directly or start a flight, which Tick then carries on
 * through Advance until it arrives. Several services hold pointers to scene_ and state_; these
 * stay good across scenes because SetScene assigns into the same members. Changes that show on
 * screen end in Redraw, which passes them to the window's callback.
 */
#include "viewer/services/SceneHost.h"

#include <cmath>

#include "viewer/services/HostKeys.h"
#include "viewer/services/IniFlags.h"
#include "zkv3d/command_manager.h"
#include "zkv3d/message_codes.h"

namespace viewer {
namespace {
constexpr double kViewpointSeconds = 1.5;
// What one key press moves: pixels of a drag along the ground, of an orbit, and wheel steps.
constexpr double kKeyMovePixels = 60;
constexpr double kKeyTurnPixels = 40;
constexpr double kKeyTiltPixels = 25;
constexpr double kKeyZoomSteps = 1;
// The object's name follows this prefix directly: "OpenProperty,Pump" asks for "Pump".
const std::string kPropertyPrefix = "OpenProperty,";

// The casts to unsigned char are needed because tolower is undefined for negative values, which
// bytes above 127 become where char is signed.
bool EqualsIgnoringCase(const std::string& a, const char* b) {
    size_t n = std::char_traits<char>::length(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
}  // namespace

SceneHost::SceneHost(HostLog* log)
    : log_(log),
      messages_(log),
      visibility_(&scene_, &state_, log, [this] { Redraw(); }),
      projectData_(log),
      overlay_(
          log,
          [this](int* w, int* h) {
              if (viewSize)
                  viewSize(w, h);
          },
          [this] { Redraw(); }),
      paths_(&scene_),
      appTools_(&scene_, &state_, log, [this] { Redraw(); }) {
    // This handler and the callbacks above capture the host's address, which is why the host can
    // be neither copied nor moved.
    messages_.SetHostHandler([this](zkv3d::MessageRecord* m) { HandleRequest(m); });
    ZKV3D::APP::InstallAppTools(&appTools_);
}

SceneHost::~SceneHost() {
    // Runs before the members are destroyed, so the installed pointer does not outlive appTools_.
    ZKV3D::APP::InstallAppTools(nullptr);
}

// The record points at members of this host, so it must not be used once the host is gone.
zkv3d::HostServiceRecord SceneHost::ServiceRecord(zkv3d::IViewService* view) {
    zkv3d::HostServiceRecord r;
    r.projectData = &projectData_;
    r.visibility = &visibility_;
    r.overlay = &overlay_;
    r.messages = &messages_;
    r.view = view;
    r.paths = &paths_;
    return r;
}

void SceneHost::SetScene(Scene scene) {
    scene_ = std::move(scene);
    ++sceneNumber_;
    state_.Reset();
    // Drops a flight of the old scene without a log line; left running, it would move the new
    // scene's camera.
    flight_ = CameraFlight();
    camera_ = Camera();
    if (!scene_.viewpoints.empty())
        camera_.LookAt(scene_.viewpoints.front().eye, scene_.viewpoints.front().target);
    // Taken after LookAt, so home is the first viewpoint, or the default camera when the scene has
    // none.
    home_ = camera_;
    // The label flags live in state_, so they are read again after its reset above.
    ReadLabelSettings();
    Redraw();
}

void SceneHost::ReadLabelSettings() {
    state_.showSweepLabels = ReadIniFlag(configPath, "Options", "ShowSweepLabel", true);
    state_.showOtherLabels = ReadIniFlag(configPath, "Options", "ShowOtherLabel", true);
}

// Replaces whatever flight was running, with no "stopped" line. The camera itself does not move
// until the next Advance.
void SceneHost::StartFlight(CameraFlight flight, const std::string& name, FlightKind kind,
                            bool asked) {
    flight_ = std::move(flight);
    flightName_ = name;
    flightKind_ = kind;
    flightAsked_ = asked;
    // A negative start means not yet known, and the first Advance then uses its own time. With a
    // clock at 12.0 here, Advance(12.75) applies 0.75 seconds, half of a viewpoint flight's 1.5.
    flightStart_ = clock ? clock() : -1.0;
}

std::string SceneHost::FlightText() const {
    switch (flightKind_) {
        case FlightKind::kViewpoint:
            return "viewpoint " + flightName_;
        case FlightKind::kPath:
            return "path " + flightName_;
        case FlightKind::kHome:
            break;
    }
    return "home";
}

// The step on which the flight arrives still returns true, since the camera was placed by it; the
// call after that returns false.
bool SceneHost::Advance(double seconds) {
    if (!flight_.Active())
        return false;
    if (flightStart_ < 0)
        flightStart_ = seconds;
    bool going = flight_.Apply(seconds - flightStart_, &camera_);
    Redraw();
    if (!going) {
        // Cleared before the command below runs: if that command starts another flight, a reset
        // after it would erase the new one.
        flight_ = CameraFlight();
        // Home is the very camera the scene started with, not one worked out again from its eye.
        if (flightKind_ == FlightKind::kHome)
            camera_ = home_;
        log_->Write(FlightText() + " arrived");
        // A viewpoint action sends no completion of its own; the host continues the plug-in's
        // action list once the camera has arrived where that action asked. Flights of the host
        // (its View menu, the Home key) and fly-throughs, whose action completes at once,
        // continue nothing.
        if (flightKind_ == FlightKind::kViewpoint && flightAsked_) {
            // The command runs only when the manager lists it; otherwise the arrival is just
            // logged.
            CZK3DViewCommandManager* commands = CZK3DViewCommandManager::GetInstance();
            for (const std::string& c : commands->Commands())
                if (c == "ZKCusMenuReturn")
                    commands->RunCommand(c, nullptr);
        }
    }
    return true;
}

void SceneHost::Tick() {
    // Without a clock the tick is still delivered but moves no flight; the owner then has to call
    // Advance with its own times.
    if (clock)
        Advance(clock());
    messages_.DeliverEvent(zkv3d::code::kTick);
}

// An unknown name leaves a running flight going. A known one starts from where the camera is now,
// even in the middle of another flight, so the view does not jump.
bool SceneHost::FlyToViewpoint(const std::string& name, bool asked) {
    const Viewpoint* v = scene_.FindViewpoint(name);
    if (v == nullptr) {
        log_->Write("viewpoint " + name + " unknown");
        return false;
    }
    log_->Write("viewpoint " + name);
    StartFlight(CameraFlight({{camera_.Eye(), camera_.target}, {v->eye, v->target}},
                             kViewpointSeconds, true),
                name, FlightKind::kViewpoint, asked);
    return true;
}

bool SceneHost::FollowPath(const std::string& name, bool asked) {
    const FlyPath* p = scene_.FindPath(name);
    if (p == nullptr) {
        log_->Write("path " + name + " unknown");
        return false;
    }
    log_->Write("path " + name);
    // A copy, because the starting key added below belongs to this flight alone and must not enter
    // the scene's own path.
    std::vector<PathKey> keys = p->keys;
    // The camera first glides to the path's start within its first key's share.
    keys.insert(keys.begin(), {camera_.Eye(), camera_.target});
    StartFlight(CameraFlight(keys, p->seconds, false), name, FlightKind::kPath, asked);
    return true;
}

bool SceneHost::StopFlight() {
    if (!flight_.Active())
        return false;
    // Only the flight is reset; its kind and name stay, so FlightText can still say what was
    // stopped.
    flight_ = CameraFlight();
    log_->Write(FlightText() + " stopped");
    return true;
}

void SceneHost::GoHome() {
    // Stopping first gives an interrupted flight its "stopped" line ahead of "home"; StartFlight
    // alone would replace it unlogged.
    StopFlight();
    log_->Write("home");
    StartFlight(CameraFlight({{camera_.Eye(), camera_.target}, {home_.Eye(), home_.target}},
                             kViewpointSeconds, true),
                std::string(), FlightKind::kHome, false);
}

bool SceneHost::OfferKey(uint32_t combined) {
    zkv3d::KeyEvent key;
    if (!HostKeyFor(combined, &key))
        return false;
    // The key is a local passed by address and its taken flag is read right after, so a listener
    // has to set the flag during delivery.
    messages_.DeliverEvent(zkv3d::code::kKeyPress, &key);
    if (key.taken)
        log_->Write("key " + HostKeyText(key) + " taken");
    return key.taken;
}

void SceneHost::ApplyViewKey(ViewKey key, int viewHeight) {
    // Stop and home return without a redraw of their own: stopping leaves the camera in place, and
    // the flight home redraws at each Advance.
    if (key == ViewKey::kStop) {
        StopFlight();
        return;
    }
    if (key == ViewKey::kHome) {
        GoHome();
        return;
    }
    StopFlight();
    switch (key) {
        case ViewKey::kMoveLeft:  // the view goes left: as a drag to the right
            camera_.Pan(kKeyMovePixels, 0, viewHeight);
            break;
        case ViewKey::kMoveRight:
            camera_.Pan(-kKeyMovePixels, 0, viewHeight);
            break;
        case ViewKey::kMoveAhead:  // as a drag downwards: what lay ahead comes nearer
            camera_.Pan(0, kKeyMovePixels, viewHeight);
            break;
        case ViewKey::kMoveBack:
            camera_.Pan(0, -kKeyMovePixels, viewHeight);
            break;
        case ViewKey::kTurnLeft:
            camera_.Orbit(-kKeyTurnPixels, 0);
            break;
        case ViewKey::kTurnRight:
            camera_.Orbit(kKeyTurnPixels, 0);
            break;
        case ViewKey::kTiltUp:
            camera_.Orbit(0, kKeyTiltPixels);
            break;
        case ViewKey::kTiltDown:
            camera_.Orbit(0, -kKeyTiltPixels);
            break;
        case ViewKey::kZoomIn:
            camera_.Zoom(kKeyZoomSteps);
            break;
        case ViewKey::kZoomOut:
            camera_.Zoom(-kKeyZoomSteps);
            break;
        // Both have returned above, so these labels are not reached.
        case ViewKey::kStop:
        case ViewKey::kHome:
            break;
    }
    Redraw();
}

// Where a case needs a payload, a null from its helper ends the request without a log line.
// Queries are answered in place, inside the sender's own payload. Flights started here pass true
// for asked, which lets a viewpoint's arrival continue the plug-in's action list.
void SceneHost::HandleRequest(zkv3d::MessageRecord* m) {
    using namespace zkv3d::code;
    const std::string* text = nullptr;
    switch (m->code) {
        case kFlyToViewpoint:
            if ((text = zkv3d::PayloadText(*m)) != nullptr)
                FlyToViewpoint(*text, true);
            return;
        case kFlyThrough:
            if ((text = zkv3d::PayloadText(*m)) != nullptr)
                FollowPath(*text, true);
            return;
        case kPipeClassTable: {
            zkv3d::PipeClassTable* table = zkv3d::PayloadPipeClasses(*m);
            if (table == nullptr)
                return;
            // Emptied first so that no class of an earlier scene stays in the sender's table. The
            // count logged is the table's, so classes of the same name count once and the last
            // one's layers stand.
            table->clear();
            for (const PipeClass& c : scene_.pipeClasses)
                (*table)[c.name] = c.layers;
            log_->Write("pipeclasses " + std::to_string(table->size()));
            return;
        }
        case kOpenProperty: {
            // A text shorter than the prefix simply fails the comparison, so the substr below
            // cannot start past the end. An unknown object still reaches onProperty, as null.
            if ((text = zkv3d::PayloadText(*m)) == nullptr ||
                text->compare(0, kPropertyPrefix.size(), kPropertyPrefix) != 0)
                return;
            std::string name = text->substr(kPropertyPrefix.size());
            const SceneObject* object = scene_.FindObject(name);
            log_->Write("property " + name + (object == nullptr ? " unknown" : ""));
            if (onProperty)
                onProperty(name, object);
            return;
        }
        case kViewPixelRatio: {
            zkv3d::PixelRatioQuery* query = zkv3d::PayloadPixelRatio(*m);
            if (query == nullptr)
                return;
            query->ratio = viewPixelRatio ? viewPixelRatio() : 1.0;
            log_->Write("pixelratio " + QString::number(query->ratio, 'g', 6).toStdString());
            return;
        }
        case kSceneNames: {
            zkv3d::SceneNamesQuery* query = zkv3d::PayloadSceneNames(*m);
            if (query == nullptr)
                return;
            query->viewpoints.clear();
            query->layers.clear();
            for (const Viewpoint& v : scene_.viewpoints)
                query->viewpoints.push_back(v.name);
            for (const SceneLayer& layer : scene_.layers)
                query->layers.push_back(layer.name);
            // An empty scene gives two empty lists, which this flag sets apart from a query that
            // got no answer.
            query->answered = true;
            log_->Write("scenenames " + std::to_string(query->viewpoints.size()) + " " +
                        std::to_string(query->layers.size()));
            return;
        }
        case kLabelSettingsChanged:
            ReadLabelSettings();
            log_->Write(std::string("labels ") + (state_.showSweepLabels ? "1" : "0") + " " +
                        (state_.showOtherLabels ? "1" : "0"));
            Redraw();
            return;
        case kCommandText:
            if ((text = zkv3d::PayloadText(*m)) != nullptr &&
                EqualsIgnoringCase(*text, "CreateHole")) {
                state_.hasHole = true;
                // The hole lies under the point the camera looks at, with z forced to zero: a
                // target of (10, 20, 5) gives (10, 20, 0).
                state_.holeCentre = {camera_.target.x, camera_.target.y, 0.0};
                log_->Write("hole");
                Redraw();
            }
            return;
        default:
            return;
    }
}

}  // namespace viewer
