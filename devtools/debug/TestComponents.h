#pragma once
// Small components that demo scenes and templates may carry: a loader of demo
// scenes, a model that dances when tapped, the editor's statistics tip and its
// enumeration label (kept as data: there is no editor to read it). Each does nothing until a
// scene carries it.
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

class LoadExamples : public engine::Component {
 public:
  void LoadExample(const std::string& level);
};

namespace engine {
class Animator;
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
