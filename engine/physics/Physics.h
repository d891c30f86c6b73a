#pragma once
// Ray casts against the enabled colliders. A layer mask selects the colliders
// by their object's layer; the nearest hit wins (ties: the collider enabled first).
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class SceneObject;

struct RaycastHit {
  Collider* collider = nullptr;
  SceneObject* object = nullptr;
  Vector3 point;
  Vector3 normal;
  float distance = 0;
};

class Physics {
 public:
  static constexpr int AllLayers = -1;
  static constexpr float Infinity = 3.4e38f;

  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity, int layerMask = AllLayers);
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Infinity,
                      int layerMask = AllLayers);
  // Every hit, nearest first, at most maxHits.
  static int RaycastAll(const Ray& ray, std::vector<RaycastHit>& hits, float maxDistance = Infinity,
                        int layerMask = AllLayers, int maxHits = 1 << 20);
};

}  // namespace engine
