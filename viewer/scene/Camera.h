#pragma once
#include <optional>
#include <utility>
#include <vector>

#include "viewer/scene/Geometry.h"
#include "viewer/scene/Scene.h"

namespace viewer {

// A point projected onto the view: pixels and the distance in front of the camera.
struct Projected {
    double x = 0.0;
    double y = 0.0;
    double depth = 0.0;
};

// A point in camera space: right, up and forward (depth) of the eye.
using CameraPoint = Vec3;

// The perspective camera: it looks at `target` from `distance` metres, turned by `yaw` (around
// the up axis, from east) and raised by `pitch` (above the horizon), both in radians.
class Camera {
public:
    static constexpr double kNear = 0.5;

    Vec3 target;
    double distance = 260.0;
    double yaw = -1.9;
    double pitch = 0.6;
    double fovY = 0.87;  // vertical field of view, radians (about 50 degrees)

    Vec3 Eye() const;
    // Points the camera from `eye` at `target`.
    void LookAt(Vec3 eye, Vec3 target);
    // Turns around the target by pixel deltas of a drag.
    void Orbit(double dx, double dy);
    // Moves the target along the ground by pixel deltas of a drag in a view `viewHeight` high.
    void Pan(double dx, double dy, int viewHeight);
    // Moves closer (positive steps) or further (negative).
    void Zoom(double steps);

    CameraPoint ToCamera(Vec3 p) const;
    // Pixels of a camera-space point at least kNear in front of the eye.
    Projected FromCamera(CameraPoint c, int width, int height) const;
    // The point on the view, or nothing when it lies behind the near plane.
    std::optional<Projected> Project(Vec3 p, int width, int height) const;
    // Pixels per metre at `depth`.
    double Scale(double depth, int height) const;
};

// A polygon in world space clipped to the view volume (the near plane and the view's sides,
// with a margin) and projected; empty when none of it is in view.
std::vector<Projected> ProjectPolygon(const Camera& camera, const std::vector<Vec3>& polygon,
                                      int width, int height);
// The same for the `count` points from `polygon`, into `projected` (emptied first): a frame
// projects thousands of small polygons.
void ProjectPolygon(const Camera& camera, const Vec3* polygon, size_t count, int width, int height,
                    std::vector<Projected>* projected);
// A segment clipped to the view volume and projected; false when none of it is in view.
// `along`, when given, receives where the part in view begins and ends along the segment
// (0 at a, 1 at b).
bool ProjectSegment(const Camera& camera, Vec3 a, Vec3 b, int width, int height, Projected* pa,
                    Projected* pb, std::pair<double, double>* along = nullptr);

// A camera movement over time: through the keys evenly over `seconds`, eased at both ends
// when `eased`.
class CameraFlight {
public:
    CameraFlight() = default;
    CameraFlight(std::vector<PathKey> keys, double seconds, bool eased)
        : keys_(std::move(keys)), seconds_(seconds), eased_(eased) {}
    bool Active() const { return keys_.size() >= 2; }
    // Moves the camera to where the flight is after `elapsed` seconds; false once it has ended
    // (the camera is then at the last key).
    bool Apply(double elapsed, Camera* camera) const;

private:
    std::vector<PathKey> keys_;
    double seconds_ = 1.0;
    bool eased_ = true;
};

}  // namespace viewer
