/*
 * Drives timed callbacks from a per-frame pass over an ordered map, so records fire in handle
 * order. While a pass runs, new records wait in delayJoins and removals only set a flag; a guard
 * object applies both when the pass ends. Outside a pass, registering and removing change the maps
 * at once.
 */
#include "framework/core/Scheduler.h"

#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"

namespace ZVK {

ENGINE_REGISTER_COMPONENT(Scheduler)

std::uint32_t Scheduler::registerSchedule(Callback func, float interval, std::uint32_t repeat, std::string info) {
  ++count;
  ScheduleData d;
  d.func = std::move(func);
  d.interval = interval;
  d.repeat = repeat;
  d.handle = count;
  d.info = std::move(info);
  (isRuning ? delayJoins : handles).emplace(count, std::move(d));
  return count;
}

std::uint32_t Scheduler::scheduleUpdate(Callback func, float interval, std::uint32_t repeat, std::string info) {
  return registerSchedule(std::move(func), interval, repeat, std::move(info));
}

void Scheduler::delayCallOnce(Callback f, float interval) {
  registerSchedule([f = std::move(f)](float dt) {
    if (f) f(dt);
  }, interval, 1);
}

Scheduler::ScheduleData* Scheduler::Find(std::uint32_t handle) {
  if (auto it = handles.find(handle); it != handles.end()) return &it->second;
  if (auto it = delayJoins.find(handle); it != delayJoins.end()) return &it->second;
  return nullptr;
}

void Scheduler::removeSchedule(std::uint32_t handle) {
  if (!isRuning) {
    handles.erase(handle);
    delayJoins.erase(handle);
    return;
  }
  // Erasing here could invalidate the iterator Tick is holding. The flag also stops a record that
  // comes later in the same pass from firing.
  if (ScheduleData* d = Find(handle)) d->removed = true;
}

void Scheduler::pauseHandle(std::uint32_t handle) {
  if (ScheduleData* d = Find(handle)) d->paused = true;
}

void Scheduler::resumeHandle(std::uint32_t handle) {
  if (ScheduleData* d = Find(handle)) d->paused = false;
}

void Scheduler::pause() { SetEnabled(false); }
void Scheduler::resume() { SetEnabled(true); }
void Scheduler::Clear() { bClear = true; }

bool Scheduler::IsScheduled(std::uint32_t handle) const {
  return handles.count(handle) != 0 || delayJoins.count(handle) != 0;
}

void Scheduler::Update() { Tick(engine::Time::deltaTime()); }

void Scheduler::Tick(float deltaTime) {
  if (bClear) {
    handles.clear();
    delayJoins.clear();
    bClear = false;
  }
  isRuning = true;
  // Restores the flags even if a callback throws, so the scheduler keeps working.
  struct PassGuard {
    Scheduler& s;
    ~PassGuard() {
      for (auto& [h, d] : s.handles)
        if (d.removed) s.removed.insert(h);
      // The handles are gathered first because erasing inside the range-for above would break its
      // iterator. Waiting records join after that, and one already flagged is skipped by the next
      // pass and dropped at its end.
      for (std::uint32_t h : s.removed) s.handles.erase(h);
      for (auto& [h, d] : s.delayJoins) s.handles.emplace(h, std::move(d));
      s.removed.clear();
      s.delayJoins.clear();
      s.isRuning = false;
    }
  } guard{*this};

  for (auto& [h, d] : handles) {
    if (d.removed || d.paused) continue;
    d.eclipsed += deltaTime;
    if (d.eclipsed > d.interval) {
      // Only one firing happens per pass, and the surplus is kept. With interval 1 and a 2.5
      // second frame, the callback runs once and 1.5 stays gathered, so the next frame fires
      // again.
      d.eclipsed -= d.interval;
      ++d.count;
      if (d.func) {
        // A copy: the callback may replace or clear its own record's function.
        Callback f = d.func;
        f(d.interval);
      }
      if (d.repeat != 0 && d.count >= d.repeat) d.removed = true;
    }
  }
}

}  // namespace ZVK
