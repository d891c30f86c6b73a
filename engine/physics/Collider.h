#pragma once
// Colliders for ray casts: boxes and triangle meshes on the object's layer.
// Enabled colliders on active objects are listed for Physics queries. Shapes
// follow the whole transform chain, rotated, scaled and mirrored parents
// included; mesh triangles are hit from both sides.
#include <memory>
#include <optional>
#include <span>

#include "engine/render/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

class Collider : public Component {
 public:
  ~Collider() override;
  // World-space box around the shape.
  virtual Bounds bounds() const = 0;
  // Distance along the world ray to the nearest hit within maxDistance, with the world normal.
  virtual std::optional<float> Intersect(const Ray& ray, float maxDistance, Vector3* normal) const = 0;

  void OnEnable() override;
  void OnDisable() override;

  static std::span<Collider* const> Enabled();

 private:
  int listIndex_ = -1;
};

class BoxCollider : public Collider {
 public:
  Vector3 center;
  Vector3 size{1, 1, 1};

  Bounds bounds() const override;
  std::optional<float> Intersect(const Ray& ray, float maxDistance, Vector3* normal) const override;
  void ReadFields(const FieldReader& fields) override;
};

class MeshCollider : public Collider {
 public:
  std::shared_ptr<Mesh> sharedMesh;

  Bounds bounds() const override;
  std::optional<float> Intersect(const Ray& ray, float maxDistance, Vector3* normal) const override;
  void ReadFields(const FieldReader& fields) override;
};

}  // namespace engine
