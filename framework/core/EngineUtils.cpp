/*
 * Draws random points with GameRandom and maps them into a node's box or sphere in world space.
 */
#include "framework/core/EngineUtils.h"

#include "engine/math/Matrix4x4.h"
#include "engine/scene/Transform.h"
#include "framework/core/GameRandom.h"

namespace Utils {

using ZVK::GameRandom;

engine::Vector3 EngineUtils::FindPointInCubeTransform(const engine::Transform& node) {
  const engine::Vector3 local(GameRandom::value() - 0.5f, GameRandom::value() - 0.5f, GameRandom::value() - 0.5f);
  const engine::Matrix4x4 m = engine::Matrix4x4::TRS(node.position(), node.rotation(), node.lossyScale());
  return m.MultiplyPoint3x4(local);
}

engine::Vector3 EngineUtils::FindPointInSphereTransform(const engine::Transform& node) {
  engine::Vector3 p;
  // Redraws until the point falls inside the unit sphere. Pulling outside points inward instead
  // would make the spread uneven.
  do {
    p = {GameRandom::value() * 2 - 1, GameRandom::value() * 2 - 1, GameRandom::value() * 2 - 1};
  } while (p.SqrMagnitude() > 1.0f);
  return p * node.lossyScale().x + node.position();
}

}  // namespace Utils
