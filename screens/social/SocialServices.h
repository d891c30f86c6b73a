#pragma once
// What the social screens (profile, friends, chat, mail) ask of the game
// around them: pooled row objects by asset id. The app installs them; unset,
// no row is made. Their tips go through the game's one tip slot.
//
// Main thread only.
#include <string>
#include <string_view>

#include "engine/core/Hook.h"
#include "framework/core/Tips.h"
#include "engine/scene/Ref.h"
#include "screens/ScreenDecls.h"

class SocialServices {
 public:
  // An object of the asset from the pool (or made), under parent.
  static inline engine::Hook<engine::Ref<engine::SceneObject>(int assetId, engine::Transform* parent)> takeObject{
      engine::Need::required, "SocialServices::takeObject"};
  // Hands an object back to the pool.
  static inline engine::Hook<void(engine::Ref<engine::SceneObject>)> returnObject{
      engine::Need::required, "SocialServices::returnObject"};

  // Taken at position zero with no rotation; null when nothing was delivered.
  static engine::SceneObject* Take(int assetId, engine::Transform* parent);
  static void Give(engine::SceneObject* obj);
  // The floating tip of a tips table row, through the game's one tip slot.
  static void Tip(int tipId) { ZVK::Tips::Show(tipId); }
  // The UI click (sound 100002).
  static void Click();
  // The chat and friend messages' handlers, registered until the token is dropped.
  [[nodiscard]] static engine::HookToken RegisterMessageHandlers();
};
