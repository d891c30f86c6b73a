#pragma once
// The asset side of the login steps 0, 1 and 99 and of the full restart. The
// login state calls these from its step handler; each step finishes by
// notifying the next one (event 50) itself.
#include <functional>

#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace ZVK {

class LoginSteps {
 public:
  // Step 0: progress 30, then the first-run copy (notifies step 1 or 99).
  static void Step0();
  // Step 1: progress 50, the update object with its check, progress 50 again.
  // Returns the update object (keep it as resUpdateMono).
  static engine::Ref<engine::SceneObject> Step1();
  // The update object alone: asset 104 from the pool or new, with a ResUpdate on it
  // (whose start runs the check). A missing template still gives an object, so
  // login never stalls on it.
  static engine::Ref<engine::SceneObject> StartUpdateCheck();
  // Step 99: destroys the update object, then the restart prompt on panel 100032;
  // confirming (or cancelling) calls restart.
  static void Step99(engine::Ref<engine::SceneObject>& resUpdateMono, std::function<void()> restart);

  // The asset part of the full restart, at its place in the order: after audio is
  // cleared, Clean(true); after the tables are unloaded, AssetInfo::Clear().
  static void RestartCleanAssets();
  static void RestartClearAssetRegistry();
};

}  // namespace ZVK
