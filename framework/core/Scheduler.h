#pragma once
// Repeating and one-shot timed callbacks keyed by integer handles, advanced
// once per frame by the frame's game time. Registering, removing, pausing and
// resuming from inside a callback are safe: the live map is never changed
// while a pass walks it. Handles count up from 1 and are never reused.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "framework/core/SingletonBehaviour.h"

namespace ZVK {

class Scheduler : public SingletonBehaviour<Scheduler> {
 public:
  using Callback = std::function<void(float)>;

  struct ScheduleData {
    Callback func;
    float interval = 0;
    float eclipsed = 0;
    std::uint32_t repeat = 0;  // 0: never ends
    std::uint32_t count = 0;
    std::uint32_t handle = 0;
    bool paused = false;
    bool removed = false;
    std::string info;
  };

  std::uint32_t registerSchedule(Callback func, float interval, std::uint32_t repeat = 0, std::string info = {});
  std::uint32_t scheduleUpdate(Callback func, float interval, std::uint32_t repeat = 0, std::string info = {});
  // f runs once, on the first frame on which the gathered time exceeds interval.
  void delayCallOnce(Callback f, float interval);
  void removeSchedule(std::uint32_t handle);
  void pauseHandle(std::uint32_t handle);
  void resumeHandle(std::uint32_t handle);
  // No pass runs while paused; every record keeps its gathered time.
  void pause();
  void resume();
  // Both maps are emptied at the start of the next pass.
  void Clear();

  // Tests and tools: whether a handle is live (registered, not yet dropped).
  bool IsScheduled(std::uint32_t handle) const;

  void Update() override;
  // One frame pass with the given game time.
  void Tick(float deltaTime);

 private:
  ScheduleData* Find(std::uint32_t handle);

  std::map<std::uint32_t, ScheduleData> handles;
  std::map<std::uint32_t, ScheduleData> delayJoins;
  std::set<std::uint32_t> removed;
  std::uint32_t count = 0;
  bool isRuning = false;
  bool bClear = false;
};

}  // namespace ZVK
