#pragma once
// Triangle mesh data for mesh renderers and mesh colliders. Shared by holders;
// every setter bumps the version so colliders and caches notice a change.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Bounds.h"

namespace engine {

class Mesh {
 public:
  std::string name;

  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<Vector2>& uv() const { return uv_; }
  const std::vector<Color>& colors() const { return colors_; }
  const std::vector<int>& triangles() const { return triangles_; }

  void SetVertices(std::vector<Vector3> v);
  void SetUV(std::vector<Vector2> uv);
  void SetColors(std::vector<Color> c);
  // Indices outside the vertices are dropped with their triangle (logged once).
  void SetTriangles(std::vector<int> t);
  void Clear();
  // The same, copying into the mesh's own storage (kept from call to call, so a
  // mesh rebuilt every frame at a steady size allocates nothing).
  void AssignVertices(std::span<const Vector3> v);
  void AssignUV(std::span<const Vector2> uv);
  void AssignTriangles(std::span<const int> t);
  // Empties the lists, keeping their storage.
  void ClearKeepingStorage();
  // Local box of the vertices.
  Bounds bounds() const { return bounds_; }
  std::uint64_t version() const { return version_; }

 private:
  void Changed();
  std::vector<Vector3> vertices_;
  std::vector<Vector2> uv_;
  std::vector<Color> colors_;
  std::vector<int> triangles_;
  Bounds bounds_;
  std::uint64_t version_ = 0;
};

}  // namespace engine
