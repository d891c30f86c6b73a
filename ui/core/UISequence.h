#pragma once
// The framework's motions (panel open and close, button presses, dialog
// boxes) as sequences of the engine's tween library: steps that run a value
// from 0 to 1 over a time with the library's default ease, and callbacks at a
// time. Appended steps start where the sequence ends so far, inserted ones at
// their own time. Kill(true) jumps every step to its end and runs the
// callbacks still due, in time order, so a completion is never skipped.
#include <functional>
#include <memory>

#include "engine/math/Math.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class SceneObject;
}

class UISequence {
 public:
  using Step = std::function<void(float t)>;  // t in 0..1, eased

  // A new sequence, already playing (it begins with the next frame).
  static std::shared_ptr<UISequence> Create();

  UISequence& Append(float duration, Step step);
  UISequence& Insert(float at, float duration, Step step);
  UISequence& AppendCallback(std::function<void()> fn);
  UISequence& InsertCallback(float at, std::function<void()> fn);

  // Ends it; with complete, every step jumps to its end and due callbacks run.
  void Kill(bool complete = false) { seq_->Kill(complete); }
  bool IsActive() const { return seq_->IsActive(); }
  float Elapsed() const { return seq_->Elapsed(); }
  float Duration() const { return seq_->Duration(); }

  // A function run once per frame (after the tweens), until removed.
  static int AddTicker(std::function<void()> fn);
  static void RemoveTicker(int id);

  // Steps on a scene object; they do nothing once it is gone. Each takes its
  // start value when it begins.
  static Step ScaleTo(engine::Ref<engine::SceneObject> obj, engine::Vector3 to);
  static Step LocalMoveY(engine::Ref<engine::SceneObject> obj, float to);
  static Step LocalMoveX(engine::Ref<engine::SceneObject> obj, float to);

 private:
  UISequence() : seq_(engine::Tweens::NewSequence()) {}
  engine::SequenceRef seq_;
};

using UISequenceRef = std::shared_ptr<UISequence>;
