#pragma once
// A long-running engine operation (scene load, asset unload...) polled by its
// owner once per frame. Routines can co_await a std::shared_ptr<AsyncOperation>.
#include <functional>
#include <memory>

#include "engine/core/Signal.h"

namespace engine {

class AsyncOperation {
 public:
  AsyncOperation() = default;
  virtual ~AsyncOperation() = default;
  AsyncOperation(const AsyncOperation&) = delete;
  AsyncOperation& operator=(const AsyncOperation&) = delete;

  bool isDone() const { return done_; }
  // 0..1. A scene load stops at 0.9 while activation is not allowed.
  float progress() const { return progress_; }
  bool allowSceneActivation() const { return allowActivation_; }
  void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }
  int priority() const { return priority_; }
  void SetPriority(int p) { priority_ = p; }

  // Emitted once when the operation finishes (after isDone turns true).
  Signal<AsyncOperation&> completed;

  // For the owner of the operation.
  void SetProgress(float p) { progress_ = p; }
  void Complete() {
    if (done_) return;
    done_ = true;
    progress_ = 1.0f;
    completed.Emit(*this);
  }

 private:
  bool done_ = false;
  bool allowActivation_ = true;
  float progress_ = 0.0f;
  int priority_ = 0;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

}  // namespace engine
