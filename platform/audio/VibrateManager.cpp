/*
 * Plays a vibration pattern as a list of steps on the frame clock. VibratePattern turns table ids
 * and pauses into steps, makes sure the host component exists and runs the first step itself; the
 * host's Update then drives Tick until the list is used up. The playback state is static, so one
 * pattern runs at a time.
 */
#include "platform/audio/VibrateManager.h"

#include "engine/core/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "tables/CSVVibrateConfig.h"
#include "tables/CSVVibrateMode.h"

namespace {
// Runs the pattern on the frame clock, kept across scenes.
class VibrateSequenceHost : public engine::Component {
 public:
  void Update() override { VibrateManager::Tick(engine::Time::deltaTime()); }
};
engine::Ref<VibrateSequenceHost>& Host() {
  static engine::Ref<VibrateSequenceHost> host;
  return host;
}
}  // namespace

void VibrateManager::EnsureHost() {
  if (Host()) return;
  engine::Ref<engine::SceneObject> go = engine::SceneObject::Create("VibrateSequence");
  if (!go) return;
  engine::KeepAcrossScenes(*go);
  Host() = engine::Ref<VibrateSequenceHost>(go->AddComponent<VibrateSequenceHost>());
}

void VibrateManager::VibrateById(int id) {
  if (!Enable) return;
  auto row = CSVVibrateConfig::GetVibrateConfig(id);
  if (row && !row->pattern.empty()) VibratePattern(row->pattern);
}

void VibrateManager::VibratePattern(const std::vector<int>& pattern) {
  if (!Enable) return;
  // A new pattern replaces the running one. An empty one just ends it, as Tick(0) below finds no
  // steps.
  s_steps.clear();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    Step s;
    if (i % 2 == 0) {
      auto mode = CSVVibrateMode::GetVibrateMode(pattern[i]);
      // An id without a row still becomes a step, which Tick passes over without delay.
      s.hasMode = mode != nullptr;
      s.android = mode ? mode->android : 0;
    } else {
      s.pause = true;
      s.seconds = pattern[i] / 1000.0f;
    }
    s_steps.push_back(s);
  }
  s_next = 0;
  s_wait = 0;
  s_running = true;
  EnsureHost();
  Tick(0);  // the first step plays at once
}

void VibrateManager::Tick(float seconds) {
  if (!s_running) return;
  s_wait -= seconds;
  while (s_running && s_wait <= 0) {
    if (s_next >= s_steps.size()) {
      s_running = false;
      break;
    }
    const Step s = s_steps[s_next++];
    if (s.pause) {
      // Adding keeps the overshoot of a late frame. If a 100 ms pause ends 20 ms late, s_wait is
      // -0.02, and a following 100 ms pause lasts 80 ms, so the pattern does not drift.
      s_wait += s.seconds;
    } else if (s.hasMode) {
      VibrateTimes = s.android;
      Vibrate();
    }
  }
}

bool VibrateManager::IsPlaying() { return s_running; }

void VibrateManager::Vibrate() {
  if (!Enable) return;
  // The device step: empty on every platform for now.
  if (onVibrate) onVibrate(VibrateTimes);
}

void VibrateManager::Test() {
  // Calls the hook even when Enable is off, unlike Vibrate.
  if (onVibrate) onVibrate(VibrateTimes);
}
