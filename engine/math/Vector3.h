/*
 * Three-float vector for points, directions and scales, passed and returned by value. Magnitude is
 * the base for normalising, distance and stepping, while Dot and Cross carry the projections and
 * angles. Degenerate input such as a zero-length direction is answered with a fixed result in
 * Normalized, Project and Angle instead of a NaN. Clamping and the degree factor come from the
 * scalar helpers.
 */
#pragma once
#include <cmath>

#include "engine/math/Scalar.h"
#include "engine/math/Vector2.h"

namespace engine {

// Left-handed, y up, +z forward.
struct Vector3 {
  float x = 0, y = 0, z = 0;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0) {}
  // Explicit, as is the conversion back, so a change of dimension must be spelled out. This way
  // sets z to 0; the other way drops z.
  constexpr explicit Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
  constexpr explicit operator Vector2() const { return {x, y}; }

  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }

  // Not range checked: anything but 0 or 1 selects z.
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  float SqrMagnitude() const { return x * x + y * y + z * z; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  Vector3 Normalized() const {
    float m = Magnitude();
    // Lengths up to 1e-5 give zero, so a caller can detect an unusable direction by testing the
    // result for zero length.
    return m > 1e-5f ? Vector3{x / m, y / m, z / m} : Vector3{};
  }

  static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Order matters, since swapping a and b negates the result. Here right x up = (0, 0, 1), which
  // is forward.
  static Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vector3 a, Vector3 b) { return Vector3{a.x - b.x, a.y - b.y, a.z - b.z}.Magnitude(); }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, math::Clamp01(t)); }
  static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static Vector3 Min(Vector3 a, Vector3 b) { return {math::Min(a.x, b.x), math::Min(a.y, b.y), math::Min(a.z, b.z)}; }
  static Vector3 Max(Vector3 a, Vector3 b) { return {math::Max(a.x, b.x), math::Max(a.y, b.y), math::Max(a.z, b.z)}; }
  static Vector3 MoveTowards(Vector3 cur, Vector3 target, float maxDelta) {
    Vector3 d{target.x - cur.x, target.y - cur.y, target.z - cur.z};
    float m = d.Magnitude();
    // The zero test matters when maxDelta is negative: without it, a vector already at the target
    // would divide 0 by 0. A negative maxDelta otherwise moves away from the target.
    if (m <= maxDelta || m == 0.0f) return target;
    return {cur.x + d.x / m * maxDelta, cur.y + d.y / m * maxDelta, cur.z + d.z / m * maxDelta};
  }
  static Vector3 Project(Vector3 v, Vector3 n) {
    // Dividing by the squared length means n need not be a unit vector: (3, 4, 0) onto (2, 0, 0)
    // gives d = 6 / 4 = 1.5 and the result (3, 0, 0).
    float s = Dot(n, n);
    if (s < math::Epsilon) return {};
    float d = Dot(v, n) / s;
    return {n.x * d, n.y * d, n.z * d};
  }
  // Removes the part along n, leaving (0, 4, 0) for v = (3, 4, 0) and n = (2, 0, 0). A near-zero n
  // projects to zero, so v comes back unchanged.
  static Vector3 ProjectOnPlane(Vector3 v, Vector3 n) {
    Vector3 p = Project(v, n);
    return {v.x - p.x, v.y - p.y, v.z - p.z};
  }
  // Unsigned angle in degrees.
  static float Angle(Vector3 a, Vector3 b) {
    // One square root of the product replaces two separate lengths.
    float d = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
    if (d < 1e-15f) return 0.0f;
    // Rounding can push the cosine slightly past 1 for parallel vectors, and acos would then
    // return NaN; hence the clamp.
    return std::acos(math::Clamp(Dot(a, b) / d, -1.0f, 1.0f)) * math::Rad2Deg;
  }

  friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
  friend constexpr Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend constexpr Vector3 operator*(float s, Vector3 a) { return {a.x * s, a.y * s, a.z * s}; }
  friend constexpr Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
  Vector3& operator+=(Vector3 b) { x += b.x; y += b.y; z += b.z; return *this; }
  Vector3& operator-=(Vector3 b) { x -= b.x; y -= b.y; z -= b.z; return *this; }
  Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
  // Approximate equality, as the engine compares vectors.
  friend bool operator==(Vector3 a, Vector3 b) { return (a - b).SqrMagnitude() < 1e-10f; }
  // Uses the tolerant ==, so differences under about 1e-5 in length do not count as a change.
  friend bool operator!=(Vector3 a, Vector3 b) { return !(a == b); }
};

}  // namespace engine
