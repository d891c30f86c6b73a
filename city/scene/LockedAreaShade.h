#pragma once
// Darkens the cells of the map's locked areas on the painted background, so a
// player sees where the town can still grow. It lives beside the background's
// tiles (in their camera-facing plane, drawn just over them) and rebuilds its
// mesh when the map or the set of unlocked areas changes.
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"

class GroundManager;

class LockedAreaShade : public engine::Component {
 public:
  engine::Color shade{0.04f, 0.07f, 0.16f, 0.42f};
  void ReadFields(const engine::FieldReader& fields) override;
  void Awake() override;
  void LateUpdate() override;
  // Builds the mesh from the grid's areas now; false when there is no grid.
  bool Rebuild(const GroundManager& grid);
  int shadedCells() const { return shadedCells_; }

 private:
  // Map id, then one bit per area type present: what the mesh was built for.
  // Kept between frames: the grid's area types are read again only when the map
  // or its size changes, so a steady frame checks just their unlock state.
  const std::vector<std::int64_t>& Signature(const GroundManager& grid);
  std::vector<std::int64_t> builtFor_;
  std::vector<std::int64_t> signature_;
  std::vector<int> areaTypes_;
  std::int64_t typesMap_ = -1, typesWidth_ = -1, typesHeight_ = -1;
  engine::MeshFilter* filter_ = nullptr;
  int shadedCells_ = 0;
};
