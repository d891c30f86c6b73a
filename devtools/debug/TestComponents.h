#pragma once
// Small components that demo scenes and templates may carry: a loader of demo
// scenes, a model that dances when tapped, the editor's statistics tip and its
// enumeration label (kept as data: there is no editor to read it). Each does nothing until a
// scene carries it.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Hook.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

class LoadExamples : public engine::Component {
 public:
  void LoadExample(const std::string& level);
};

namespace engine {
class Animator;
class CanvasGroup;
class Image;
class Material;
}

// Taps on an object named "Seagull" under the city camera cross-fade this
// object's animator to "Dance1" or "Dance2" (even chance).
class TempModelAni : public engine::Component {
 public:
  engine::Animator* ani = nullptr;

  void Start() override;
  void Update() override;
  // The state a tap picked last ("" before any), for tests.
  const std::string& lastDance() const { return lastDance_; }

  // True when the pointer at `screen` points at a "Seagull"; the dance starts.
  bool TapAt(float screenX, float screenY);

 private:
  std::string lastDance_;
};

// Six portraits that dissolve in one after the other, each when the animation
// on the same object reaches its event "SetDissolve1" .. "SetDissolve6": the
// portrait's material (a copy made for it, so the others keep theirs) has its
// "_DissolveValue" brought from where it stands to 1 over half a second.
class AnimatorEvent : public engine::Component {
 public:
  static constexpr int kPortraits = 6;
  static constexpr const char* kDissolve = "_DissolveValue";
  static constexpr float kDissolveSeconds = 0.5f;

  std::array<engine::Ref<engine::Image>, kPortraits> heroMat;  // hero1Mat .. hero6Mat in a layout
  std::array<bool, kPortraits> isHeroStart{};
  std::array<float, kPortraits> heroValue{};
  std::array<std::shared_ptr<engine::Material>, kPortraits> hero;  // the materials being driven
  engine::Ref<engine::CanvasGroup> BG;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void ReadFields(const engine::FieldReader& fields) override;

  // Portrait n (1 .. 6) starts its dissolve; other numbers do nothing.
  void SetDissolve(int n);
  void SetDissolve1() { SetDissolve(1); }
  void SetDissolve2() { SetDissolve(2); }
  void SetDissolve3() { SetDissolve(3); }
  void SetDissolve4() { SetDissolve(4); }
  void SetDissolve5() { SetDissolve(5); }
  void SetDissolve6() { SetDissolve(6); }
  void SetBG() {}
  // The material portrait n's image draws with before its dissolve starts.
  const std::shared_ptr<engine::Material>& imageMaterial(int n) const { return base_[n - 1]; }

 private:
  std::array<std::shared_ptr<engine::Material>, kPortraits> base_;
  std::array<engine::TweenRef, kPortraits> tweens_;
  std::function<void()> unlisten_;
};

// The editor's statistics tip: outside the editor it takes itself off at start.
class EditorStatsTips : public engine::Component {
 public:
  void Start() override;
};

// The label and order the editor shows an enumeration field with; no effect
// at run time.
struct EnumLabelAttribute {
  std::string label;
  std::vector<int> sortOrder;
  explicit EnumLabelAttribute(std::string_view l) : label(l) {}
  EnumLabelAttribute(std::string_view l, std::vector<int> order) : label(l), sortOrder(std::move(order)) {}
};
