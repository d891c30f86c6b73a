/*
 * Covers the cells of locked areas with a single flat-coloured mesh. LateUpdate compares a
 * signature of the map, grid size and lock states with the one the mesh was built for, and calls
 * Rebuild only when they differ. Awake has to secure the mesh filter first, since Rebuild gives up
 * without it.
 */
#include "city/scene/LockedAreaShade.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/Time.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "map/ground/GroundManager.h"

namespace {
// A ground point's place in the background's plane (the camera's view at 30 by 45 degrees).
engine::Vector3 PlanePoint(float x, float z) {
  // Ground (2, 0) lands at about (1.41, 0.71) and (1, 1) at (0, 0.71), so a square cell becomes a
  // diamond twice as wide as high.
  const float s45 = std::sqrt(0.5f);
  return {s45 * (x - z), s45 * 0.5f * (x + z), 0};
}
}  // namespace

void LockedAreaShade::ReadFields(const engine::FieldReader& fields) { shade = fields.GetColor("color", shade); }

void LockedAreaShade::Awake() {
  filter_ = Locate<engine::MeshFilter>();
  if (!filter_) filter_ = GetSceneObject().AddComponent<engine::MeshFilter>();
  if (!Locate<engine::MeshRenderer>()) GetSceneObject().AddComponent<engine::MeshRenderer>();
  if (auto* r = Locate<engine::MeshRenderer>()) r->sortingOrder = 1;  // over the tiles (0), under the items
}

const std::vector<std::int64_t>& LockedAreaShade::Signature(const GroundManager& grid) {
  const std::int64_t map = grid.CurNodeData.map, width = grid.areaNodes.Width(), height = grid.areaNodes.Height();
  // The distinct area types are gathered again only when the map or grid size changes; lock states
  // are read on every call.
  if (map != typesMap_ || width != typesWidth_ || height != typesHeight_) {
    std::set<int> types;
    for (int x = 0; x < width; x += 2)
      for (int z = 0; z < height; z += 2) types.insert(grid.areaNodes[x][z]);
    areaTypes_.assign(types.begin(), types.end());
    typesMap_ = map, typesWidth_ = width, typesHeight_ = height;
  }
  signature_.assign({map, width, height});
  // The sign carries the lock state: with 5 unlocked and 7 locked this adds 5, -7, and unlocking 7
  // turns it into 5, 7, which forces a rebuild.
  for (int t : areaTypes_)
    if (t > 0) signature_.push_back(grid.IsAreaUnlocked(t) ? t : -t);
  return signature_;
}

void LockedAreaShade::LateUpdate() {
  // The world's grid; looked for now and then before anything has asked for it
  // (asking would make one where there is none).
  GroundManager* grid = nullptr;
  if (GroundManager::HasInstance())
    grid = GroundManager::Instance();
  else if (engine::Time::frameCount() % 30 == 0)
    grid = engine::FindInScenes<GroundManager>();
  if (!grid || grid->areaNodes.Empty()) return;
  if (Signature(*grid) != builtFor_) Rebuild(*grid);
}

bool LockedAreaShade::Rebuild(const GroundManager& grid) {
  if (!filter_) return false;
  // Copied even when no cell ends up shaded, so a fully unlocked map is not rebuilt every frame.
  builtFor_ = Signature(grid);
  std::vector<engine::Vector3> vertices;
  std::vector<engine::Color> colors;
  std::vector<int> triangles;
  std::vector<engine::Vector2> uv;
  shadedCells_ = 0;
  const auto& areas = grid.areaNodes;
  for (int x = 0; x < areas.Width(); ++x)
    for (int z = 0; z < areas.Height(); ++z) {
      const int a = areas[x][z];
      if (a <= 0 || grid.IsAreaUnlocked(a)) continue;
      ++shadedCells_;
      // Cells share no vertices, so the third shaded cell starts at index 8.
      const int base = static_cast<int>(vertices.size());
      const float fx = static_cast<float>(x), fz = static_cast<float>(z);
      for (auto [dx, dz] : {std::pair{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}}) {
        vertices.push_back(PlanePoint(fx + dx, fz + dz));
        colors.push_back(shade);
        uv.push_back({0.5f, 0.5f});
      }
      // Two triangles split the diamond along its 0-2 diagonal, both wound clockwise in the plane.
      for (int k : {0, 2, 1, 0, 3, 2}) triangles.push_back(base + k);
    }
  engine::Mesh& mesh = filter_->EnsureMesh();
  mesh.Clear();
  mesh.SetVertices(std::move(vertices));
  mesh.SetUV(std::move(uv));
  mesh.SetColors(std::move(colors));
  mesh.SetTriangles(std::move(triangles));
  return true;
}
