/*
 * Fills a mesh's lists and keeps its box and version in step with them. Vertex changes go through
 * Changed, which rebuilds the box, while the other setters only raise the version. Triangles are
 * checked against the vertices held at the moment of the call, so set the vertices first.
 */
#include "engine/render/Mesh.h"

#include "engine/device/Log.h"

namespace engine {

Bounds Bounds::Transformed(const Matrix4x4& m, Vector3 c, Vector3 e) {
  const Vector3 center = m.MultiplyPoint3x4(c);
  Vector3 ext;
  // Absolute matrix entries give the axis-aligned box that encloses the turned one: 45 degrees
  // about z takes extents (1, 1, 0) to about (1.41, 1.41, 0).
  for (int r = 0; r < 3; ++r)
    ext[r] = std::fabs(m.m[r][0]) * e.x + std::fabs(m.m[r][1]) * e.y + std::fabs(m.m[r][2]) * e.z;
  Bounds b;
  b.center = center;
  b.extents = ext;
  return b;
}

void Mesh::Changed() {
  ++version_;
  // The scan below starts from vertices_[0], so an empty mesh gets a default box instead.
  if (vertices_.empty()) {
    bounds_ = {};
    return;
  }
  Vector3 mn = vertices_[0], mx = vertices_[0];
  for (const auto& v : vertices_) {
    mn = Vector3::Min(mn, v);
    mx = Vector3::Max(mx, v);
  }
  bounds_ = Bounds::MinMax(mn, mx);
}

void Mesh::SetVertices(std::vector<Vector3> v) {
  vertices_ = std::move(v);
  Changed();
}
void Mesh::SetUV(std::vector<Vector2> uv) {
  uv_ = std::move(uv);
  ++version_;
}
void Mesh::SetColors(std::vector<Color> c) {
  colors_ = std::move(c);
  ++version_;
}
void Mesh::SetTriangles(std::vector<int> t) {
  // Cuts a trailing partial triangle: 8 indices become 6.
  t.resize(t.size() - t.size() % 3);
  std::vector<int> kept;
  kept.reserve(t.size());
  bool dropped = false;
  const int n = static_cast<int>(vertices_.size());
  for (std::size_t i = 0; i < t.size(); i += 3) {
    if (t[i] < 0 || t[i] >= n || t[i + 1] < 0 || t[i + 1] >= n || t[i + 2] < 0 || t[i + 2] >= n) {
      dropped = true;
      continue;
    }
    kept.insert(kept.end(), {t[i], t[i + 1], t[i + 2]});
  }
  if (dropped) Log(LogLevel::Warning, "Mesh " + name + ": triangles name vertices it does not have; dropped");
  triangles_ = std::move(kept);
  ++version_;
}
void Mesh::AssignVertices(std::span<const Vector3> v) {
  vertices_.assign(v.begin(), v.end());
  Changed();
}
void Mesh::AssignUV(std::span<const Vector2> uv) {
  uv_.assign(uv.begin(), uv.end());
  ++version_;
}
void Mesh::AssignTriangles(std::span<const int> t) {
  // Clearing keeps the capacity for the refill. The span must not view this mesh's own triangles,
  // which are gone before it is read.
  triangles_.clear();
  const std::size_t whole = t.size() - t.size() % 3;
  const int n = static_cast<int>(vertices_.size());
  bool dropped = false;
  for (std::size_t i = 0; i < whole; i += 3) {
    if (t[i] < 0 || t[i] >= n || t[i + 1] < 0 || t[i + 1] >= n || t[i + 2] < 0 || t[i + 2] >= n) {
      dropped = true;
      continue;
    }
    triangles_.insert(triangles_.end(), {t[i], t[i + 1], t[i + 2]});
  }
  if (dropped) Log(LogLevel::Warning, "Mesh " + name + ": triangles name vertices it does not have; dropped");
  ++version_;
}
void Mesh::ClearKeepingStorage() {
  vertices_.clear();
  uv_.clear();
  colors_.clear();
  triangles_.clear();
  Changed();
}
void Mesh::Clear() {
  vertices_.clear();
  uv_.clear();
  colors_.clear();
  triangles_.clear();
  Changed();
}

}  // namespace engine
