#pragma once
// Plays an effect template (an asset id of the effects, 400001...) at a point
// of the world: the object comes from the map items' pool, its sequences start
// over from their first step, and its timer returns it to the pool.
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

class EffectPlayer {
 public:
  // The playing effect, or none when the template is missing (logged by the pool).
  static engine::Ref<engine::SceneObject> PlayAt(int assetId, engine::Vector3 world);
  // Starts an effect object's sequences, particles and sheet animations again from the top.
  static void Restart(engine::SceneObject& effect);
};
