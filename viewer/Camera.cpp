/*
 * Keeps the eye on a sphere around a target, given by yaw, pitch and distance, and turns world
 * points into view pixels. A point first goes into camera axes, where z is the depth along the
 * view, and is then scaled by that depth. Polygons and segments are cut at the near plane between
 * these two steps, since a point behind the eye has no usable pixel. A flight moves the camera
 * through LookAt, so the limits there hold for it too.
 */
#include "viewer/Camera.h"

#include <algorithm>
#include <cmath>

namespace viewer {
namespace {
// Both limits stay short of a quarter turn (about 1.571), where the view would be parallel to the
// z axis and the cross product in MakeBasis would vanish.
constexpr double kMinPitch = -1.5;
constexpr double kMaxPitch = 1.5;

struct Basis {
    Vec3 eye, right, up, forward;
};

Basis MakeBasis(const Camera& c) {
    Basis b;
    b.eye = c.Eye();
    b.forward = Normalized(c.target - b.eye);
    b.right = Normalized(Cross(b.forward, Vec3{0, 0, 1}));
    b.up = Cross(b.right, b.forward);
    return b;
}
}  // namespace

Vec3 Camera::Eye() const {
    double cp = std::cos(pitch);
    return target + Vec3{cp * std::cos(yaw), cp * std::sin(yaw), std::sin(pitch)} * distance;
}

// An eye almost on the target gives no direction, so the camera stays as it was. For a steeper
// view than the pitch limits allow, Eye() afterwards differs from the eye passed in.
void Camera::LookAt(Vec3 eye, Vec3 newTarget) {
    Vec3 d = eye - newTarget;
    double len = Length(d);
    if (len < 1e-6)
        return;
    target = newTarget;
    distance = len;
    pitch = std::clamp(std::asin(d.z / len), kMinPitch, kMaxPitch);
    yaw = std::atan2(d.y, d.x);
}

void Camera::Orbit(double dx, double dy) {
    yaw -= dx * 0.008;
    // The lower limit keeps the eye above the target's height; a lower pitch set by LookAt jumps
    // to 0.03 here.
    pitch = std::clamp(pitch + dy * 0.006, 0.03, kMaxPitch);
}

void Camera::Pan(double dx, double dy, int viewHeight) {
    // The size of one pixel at the target's depth, so the ground there follows the pointer.
    double perPixel = 2.0 * distance * std::tan(fovY / 2) / std::max(1, viewHeight);
    Vec3 right{-std::sin(yaw), std::cos(yaw), 0};  // screen right projected on the ground
    Vec3 away{-std::cos(yaw), -std::sin(yaw), 0};  // screen up projected on the ground
    target = target - right * (dx * perPixel) + away * (dy * perPixel);
}

void Camera::Zoom(double steps) {
    distance = std::clamp(distance * std::pow(0.85, steps), 5.0, 3000.0);
}

CameraPoint Camera::ToCamera(Vec3 p) const {
    Basis b = MakeBasis(*this);
    Vec3 v = p - b.eye;
    return {Dot(v, b.right), Dot(v, b.up), Dot(v, b.forward)};
}

double Camera::Scale(double depth, int height) const {
    return (height / 2.0) / std::tan(fovY / 2) / std::max(depth, kNear);
}

Projected Camera::FromCamera(CameraPoint c, int width, int height) const {
    double s = Scale(c.z, height);
    return {width / 2.0 + c.x * s, height / 2.0 - c.y * s, c.z};
}

std::optional<Projected> Camera::Project(Vec3 p, int width, int height) const {
    CameraPoint c = ToCamera(p);
    if (c.z < kNear)
        return std::nullopt;
    return FromCamera(c, width, height);
}

std::vector<Projected> ProjectPolygon(const Camera& camera, const std::vector<Vec3>& polygon,
                                      int width, int height) {
    std::vector<CameraPoint> in;
    for (const Vec3& p : polygon)
        in.push_back(camera.ToCamera(p));
    // Sutherland-Hodgman against the near plane.
    std::vector<CameraPoint> out;
    for (size_t i = 0; i < in.size(); ++i) {
        CameraPoint a = in[i], b = in[(i + 1) % in.size()];
        bool aIn = a.z >= Camera::kNear, bIn = b.z >= Camera::kNear;
        if (aIn)
            out.push_back(a);
        // An edge crossing the plane adds its crossing point, so a triangle with one corner behind
        // comes out with four points.
        if (aIn != bIn)
            out.push_back(Lerp(a, b, (Camera::kNear - a.z) / (b.z - a.z)));
    }
    std::vector<Projected> projected;
    for (const CameraPoint& c : out)
        projected.push_back(camera.FromCamera(c, width, height));
    return projected;
}

bool ProjectSegment(const Camera& camera, Vec3 a, Vec3 b, int width, int height, Projected* pa,
                    Projected* pb) {
    CameraPoint ca = camera.ToCamera(a), cb = camera.ToCamera(b);
    if (ca.z < Camera::kNear && cb.z < Camera::kNear)
        return false;
    if (ca.z < Camera::kNear)
        ca = Lerp(ca, cb, (Camera::kNear - ca.z) / (cb.z - ca.z));
    if (cb.z < Camera::kNear)
        cb = Lerp(cb, ca, (Camera::kNear - cb.z) / (ca.z - cb.z));
    *pa = camera.FromCamera(ca, width, height);
    *pb = camera.FromCamera(cb, width, height);
    return true;
}

bool CameraFlight::Apply(double elapsed, Camera* camera) const {
    if (!Active())
        return false;
    double t = seconds_ > 0 ? std::clamp(elapsed / seconds_, 0.0, 1.0) : 1.0;
    double s = eased_ ? t * t * (3 - 2 * t) : t;
    double along = s * double(keys_.size() - 1);
    // At the end of three keys, along is 2; the cap picks segment 1 with f = 1, which is the last
    // key.
    size_t i = std::min(size_t(along), keys_.size() - 2);
    double f = along - double(i);
    camera->LookAt(Lerp(keys_[i].eye, keys_[i + 1].eye, f),
                   Lerp(keys_[i].target, keys_[i + 1].target, f));
    return t < 1.0;
}

}  // namespace viewer
