#pragma once
// What the social screens (profile, friends, chat, mail) ask of the game
// around them: pooled row objects by asset id and floating tips by tip id.
// The app installs both; unset, no row is made and no tip shows.
//
// Main thread only.
#include <string>
#include <string_view>

#include "engine/core/Hook.h"
#include "engine/scene/Ref.h"
#include "screens/ScreenDecls.h"

class SocialServices {
 public:
  // An object of the asset from the pool (or made), under parent.
  static inline engine::Hook<engine::Ref<engine::SceneObject>(int assetId, engine::Transform* parent)> takeObject;
  // Hands an object back to the pool.
  static inline engine::Hook<void(engine::Ref<engine::SceneObject>)> returnObject;
  // Shows the floating tip of the tips table row.
  static inline engine::Hook<void(int tipId)> showTip;

  // Taken at position zero with no rotation; null when nothing was delivered.
  static engine::SceneObject* Take(int assetId, engine::Transform* parent);
  static void Give(engine::SceneObject* obj);
  static void Tip(int tipId) { showTip(tipId); }
  // The UI click (sound 100002).
  static void Click();
};
