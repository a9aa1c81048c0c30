#include "viewer/scene/Camera.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace viewer {
namespace {
constexpr double kMinPitch = -1.5;
constexpr double kMaxPitch = 1.5;

struct Basis {
    Vec3 eye, right, up, forward;
};

// The basis of the camera last asked on this thread: a frame asks for the same one thousands
// of times.
const Basis& MakeBasis(const Camera& c) {
    thread_local struct {
        bool valid = false;
        Vec3 target;
        double distance = 0, yaw = 0, pitch = 0;
        Basis basis;
    } last;
    if (last.valid && last.target == c.target && last.distance == c.distance && last.yaw == c.yaw &&
        last.pitch == c.pitch)
        return last.basis;
    Basis& b = last.basis;
    b.eye = c.Eye();
    b.forward = Normalized(c.target - b.eye);
    b.right = Normalized(Cross(b.forward, Vec3{0, 0, 1}));
    b.up = Cross(b.right, b.forward);
    last.valid = true;
    last.target = c.target, last.distance = c.distance, last.yaw = c.yaw, last.pitch = c.pitch;
    return b;
}

// tan(fovY / 2) of the field of view last asked on this thread.
double HalfViewTangent(double fovY) {
    thread_local double lastFov = -1, lastTangent = 0;
    if (fovY != lastFov)
        lastFov = fovY, lastTangent = std::tan(fovY / 2);
    return lastTangent;
}
}  // namespace

Vec3 Camera::Eye() const {
    double cp = std::cos(pitch);
    return target + Vec3{cp * std::cos(yaw), cp * std::sin(yaw), std::sin(pitch)} * distance;
}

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
    pitch = std::clamp(pitch + dy * 0.006, 0.03, kMaxPitch);
}

void Camera::Pan(double dx, double dy, int viewHeight) {
    double perPixel = 2.0 * distance * std::tan(fovY / 2) / std::max(1, viewHeight);
    Vec3 right{-std::sin(yaw), std::cos(yaw), 0};  // screen right projected on the ground
    Vec3 away{-std::cos(yaw), -std::sin(yaw), 0};  // screen up projected on the ground
    target = target - right * (dx * perPixel) + away * (dy * perPixel);
}

void Camera::Zoom(double steps) {
    distance = std::clamp(distance * std::pow(0.85, steps), 5.0, 3000.0);
}

CameraPoint Camera::ToCamera(Vec3 p) const {
    const Basis& b = MakeBasis(*this);
    Vec3 v = p - b.eye;
    return {Dot(v, b.right), Dot(v, b.up), Dot(v, b.forward)};
}

double Camera::Scale(double depth, int height) const {
    return (height / 2.0) / HalfViewTangent(fovY) / std::max(depth, kNear);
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

namespace {
// A side of the visible volume in camera space: p is inside when a·x + b·y + c·z + d >= 0.
struct Plane {
    double a, b, c, d;
    double Distance(CameraPoint p) const { return a * p.x + b * p.y + c * p.z + d; }
};

// The near plane and the four sides of the view, widened by kMargin: everything drawn lies
// within a band around the view, so no projected point lands far outside it. (Points just in
// front of the near plane project hundreds of thousands of pixels away, and the painter
// then spends most of a frame on pixels nobody sees.)
std::array<Plane, 5> ViewVolume(const Camera& camera, int width, int height) {
    constexpr double kMargin = 1.25;
    double ty = HalfViewTangent(camera.fovY) * kMargin;
    double tx = ty * double(std::max(1, width)) / double(std::max(1, height));
    return {
        {{0, 0, 1, -Camera::kNear}, {-1, 0, tx, 0}, {1, 0, tx, 0}, {0, -1, ty, 0}, {0, 1, ty, 0}}};
}
}  // namespace

std::vector<Projected> ProjectPolygon(const Camera& camera, const std::vector<Vec3>& polygon,
                                      int width, int height) {
    std::vector<Projected> projected;
    ProjectPolygon(camera, polygon.data(), polygon.size(), width, height, &projected);
    return projected;
}

void ProjectPolygon(const Camera& camera, const Vec3* polygon, size_t count, int width, int height,
                    std::vector<Projected>* projected) {
    projected->clear();
    const std::array<Plane, 5> planes = ViewVolume(camera, width, height);
    // Kept from call to call on each thread, so that cutting allocates nothing.
    thread_local std::vector<CameraPoint> in, out;
    in.clear();
    for (size_t i = 0; i < count; ++i)
        in.push_back(camera.ToCamera(polygon[i]));
    // Most polygons lie wholly inside every side, and are kept as they are, or wholly outside
    // one, and are none: only the others are cut.
    bool whole = true;
    for (const Plane& plane : planes) {
        size_t outside = 0;
        for (const CameraPoint& c : in)
            outside += plane.Distance(c) < 0 ? 1 : 0;
        if (outside == in.size())
            return;
        whole = whole && outside == 0;
    }
    if (!whole) {
        // Sutherland-Hodgman against each side of the view volume.
        for (const Plane& plane : planes) {
            out.clear();
            for (size_t i = 0; i < in.size(); ++i) {
                CameraPoint a = in[i], b = in[(i + 1) % in.size()];
                double da = plane.Distance(a), db = plane.Distance(b);
                if (da >= 0)
                    out.push_back(a);
                if ((da >= 0) != (db >= 0))
                    out.push_back(Lerp(a, b, da / (da - db)));
            }
            std::swap(in, out);
        }
    }
    projected->reserve(in.size());
    for (const CameraPoint& c : in)
        projected->push_back(camera.FromCamera(c, width, height));
}

bool ProjectSegment(const Camera& camera, Vec3 a, Vec3 b, int width, int height, Projected* pa,
                    Projected* pb, std::pair<double, double>* along) {
    CameraPoint ca = camera.ToCamera(a), cb = camera.ToCamera(b);
    // The part of the segment inside every side: [low, high] along it.
    double low = 0.0, high = 1.0;
    for (const Plane& plane : ViewVolume(camera, width, height)) {
        double da = plane.Distance(ca), db = plane.Distance(cb);
        if (da < 0 && db < 0)
            return false;
        if (da < 0)
            low = std::max(low, da / (da - db));
        else if (db < 0)
            high = std::min(high, da / (da - db));
        if (low > high)
            return false;
    }
    if (along != nullptr)
        *along = {low, high};
    *pa = camera.FromCamera(Lerp(ca, cb, low), width, height);
    *pb = camera.FromCamera(Lerp(ca, cb, high), width, height);
    return true;
}

bool CameraFlight::Apply(double elapsed, Camera* camera) const {
    if (!Active())
        return false;
    double t = seconds_ > 0 ? std::clamp(elapsed / seconds_, 0.0, 1.0) : 1.0;
    if (t >= 1.0) {
        // Exactly the last key, not an interpolation that rounds near it: a flight to where
        // the scene started ends with the camera the scene started with.
        camera->LookAt(keys_.back().eye, keys_.back().target);
        return false;
    }
    double s = eased_ ? t * t * (3 - 2 * t) : t;
    double along = s * double(keys_.size() - 1);
    size_t i = std::min(size_t(along), keys_.size() - 2);
    double f = along - double(i);
    camera->LookAt(Lerp(keys_[i].eye, keys_[i + 1].eye, f),
                   Lerp(keys_[i].target, keys_[i + 1].target, f));
    return t < 1.0;
}

}  // namespace viewer
