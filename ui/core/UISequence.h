#pragma once
// The framework's own timeline for panel and button motions until the tween
// library arrives: steps that run a value from 0 to 1 over a time, and
// callbacks at a time. Appended steps start where the sequence ends so far,
// inserted ones at their own time. Sequences advance on scaled frame time in
// the update phase. Kill(true) jumps every step to its end and runs the
// callbacks still due, in time order, so a completion is never skipped.
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Ref.h"

namespace engine {
class SceneObject;
}

class UISequence : public std::enable_shared_from_this<UISequence> {
 public:
  using Step = std::function<void(float t)>;  // t in 0..1, eased

  // A new sequence, already playing (it begins with the next frame).
  static std::shared_ptr<UISequence> Create();

  UISequence& Append(float duration, Step step);
  UISequence& Insert(float at, float duration, Step step);
  UISequence& AppendCallback(std::function<void()> fn);
  UISequence& InsertCallback(float at, std::function<void()> fn);

  // Ends it; with complete, every step jumps to its end and due callbacks run.
  void Kill(bool complete = false);
  bool IsActive() const { return !killed_ && !finished_; }
  float Elapsed() const { return elapsed_; }
  float Duration() const { return duration_; }

  // Runs dt seconds more.
  void Advance(float dt);

  // Every live sequence one frame on (the frame hook calls it).
  static void TickAll(float dt);
  static std::size_t LiveCount();
  // A function run once per frame with the sequences, until removed.
  static int AddTicker(std::function<void()> fn);
  static void RemoveTicker(int id);
  static void KillAllForTests();

  // The game's default ease (quadratic out).
  static float Ease(float t) { return 1 - (1 - t) * (1 - t); }

  // Steps on a scene object; they do nothing once it is gone. Each takes its
  // start value when it begins.
  static Step ScaleTo(engine::Ref<engine::SceneObject> obj, engine::Vector3 to);
  static Step LocalMoveY(engine::Ref<engine::SceneObject> obj, float to);
  static Step LocalMoveX(engine::Ref<engine::SceneObject> obj, float to);

 private:
  struct Item {
    float at = 0;
    float duration = 0;
    Step step;
    std::function<void()> callback;
    bool done = false;
  };
  void Run(float until, bool complete);

  std::vector<Item> items_;
  float elapsed_ = 0;
  float duration_ = 0;
  float appendAt_ = 0;
  bool killed_ = false;
  bool finished_ = false;
  bool running_ = false;
};

using UISequenceRef = std::shared_ptr<UISequence>;
