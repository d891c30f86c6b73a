#pragma once
// The ragdoll demo: a figure of boxes and capsules on character joints,
// standing on a floor far from the town, seen from the side in a developer
// window. The left, right and middle mouse buttons on the view hit, kill
// and blow up the figure through RagdollTester; a killed figure stands up
// again after its reset time. Every press is also a command (Press).
#include <string>

#include "devtools/ragdoll/Ragdoll.h"
#include "engine/core/Hook.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

class RagdollDemo : public engine::Component {
 public:
  // Where the figure stands, away from everything of the town, on its own layer.
  static constexpr float kX = 5000, kZ = 5000;
  static constexpr int kLayer = 30;
  static constexpr float kViewW = 420, kViewH = 360, kPixelsPerUnit = 120;

  void Awake() override;
  void OnDestroy() override;
  void Show();
  void Hide();
  bool IsShow() const { return shown; }
  // A press of a mouse button (0, 1, 2) at a point of the view (pixels from its top left).
  int Press(int button, engine::Vector2 viewPoint);
  // JSON for scenario waits: shown, ragdoll, last kind and part, the hips' height.
  std::string Dump() const;

  // Weak: a full restart of the game destroys the figure, and the next Show builds another.
  engine::Ref<RagdollTools> tools;
  engine::Ref<RagdollTester> tester;
  engine::Rect windowRect{520, 60, 0, 0};

 private:
  void Build();
  void OnGUI();
  engine::Vector3 ToWorld(engine::Vector2 viewPoint) const;
  engine::Vector2 ToView(engine::Vector3 world) const;
  bool shown = false;
  int lastKind = -2;
  int passes = 0;
  engine::Vector2 viewOrigin;
  engine::Ref<engine::SceneObject> figure, floor;
  engine::HookToken pass;
};
