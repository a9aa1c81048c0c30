/*
 * Plain value arithmetic on three-component vectors, with nothing stored between calls.
 */
#pragma once
#include <cmath>

namespace viewer {

// A point or direction of the scene: x east, y north, z up, in metres.
struct Vec3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    bool operator==(const Vec3&) const = default;
};

inline Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator*(Vec3 a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}
inline double Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double Length(Vec3 a) {
    return std::sqrt(Dot(a, a));
}
// A zero vector has no direction, so it comes back as zero instead of dividing by zero; the result
// then has length 0, not 1.
inline Vec3 Normalized(Vec3 a) {
    double l = Length(a);
    return l > 0.0 ? a * (1.0 / l) : Vec3{};
}
// `t` is not clamped: values outside 0 to 1 extrapolate beyond a or b.
inline Vec3 Lerp(Vec3 a, Vec3 b, double t) {
    return a + (b - a) * t;
}

}  // namespace viewer
