#pragma once
// An axis-aligned box in world space: centre and half size.
#include <cmath>

#include "engine/math/Math.h"

namespace engine {

struct Bounds {
  Vector3 center;
  Vector3 extents;  // half the size

  Bounds() = default;
  Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}
  static Bounds MinMax(Vector3 mn, Vector3 mx) { return Bounds((mn + mx) * 0.5f, mx - mn); }

  Vector3 size() const { return extents * 2.0f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  void Encapsulate(Vector3 p) {
    Vector3 mn = Vector3::Min(min(), p), mx = Vector3::Max(max(), p);
    *this = MinMax(mn, mx);
  }
  bool Contains(Vector3 p) const {
    Vector3 d = p - center;
    return std::fabs(d.x) <= extents.x && std::fabs(d.y) <= extents.y && std::fabs(d.z) <= extents.z;
  }
  // The box around the eight corners of a local box under m.
  static Bounds Transformed(const Matrix4x4& m, Vector3 localCenter, Vector3 localExtents);
};

}  // namespace engine
