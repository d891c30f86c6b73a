#pragma once
// Random points inside a node's box or sphere.
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

namespace Utils {

class EngineUtils {
 public:
  // Uniform in the node's unit box, transformed by its world position,
  // rotation and world scale.
  static engine::Vector3 FindPointInCubeTransform(const engine::Transform& node);
  // Uniform in the unit sphere, times the x of the node's world scale, plus
  // its world position (no rotation).
  static engine::Vector3 FindPointInSphereTransform(const engine::Transform& node);
};

}  // namespace Utils
