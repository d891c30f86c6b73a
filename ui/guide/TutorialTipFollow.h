#pragma once
// Keeps a tutorial tip (the finger over the target) on its map item's place
// on screen every frame, and lets it go when the target is tapped (3005).
//
// Main thread only.
#include <optional>

#include "engine/core/Hook.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "framework/core/EventManager.h"

class TutorialTipFollow final : public engine::Component {
 public:
  static constexpr float kLandscapeScale = 0.6f;

  void Bind(int instanceId);
  int BoundTo() const { return instanceId_; }
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  // Follows at once (the first frame would otherwise show it at the centre).
  void Follow();

  // Screen pixels over the placed item with that instance id; none when it
  // is gone or off the map. Installed by the city scene.
  static inline engine::Hook<std::optional<engine::Vector2>(int instanceId)> screenPoint{
      engine::Need::required, "TutorialTipFollow::screenPoint"};

 private:
  void OnTargetTapped(const ZVK::EventArgs& args);
  int instanceId_ = 0;
  bool listening_ = false;
};
