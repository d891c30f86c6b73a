#pragma once
// Frame-rate and test components that work where a scene or template carries
// them: a smoothed frame-rate label, a frame-rate lock with a counter, and the
// double-back-to-quit guard.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Text;
}

// The smoothed frame rate with one decimal ("0" on a zero-length frame).
class FPSShow : public engine::Component {
 public:
  engine::Ref<engine::Text> fpsText;
  engine::Ref<engine::Text> gameTime;  // not used
  float fps = 90.0f;
  static constexpr const char* FPS_S_0 = "0";

  void Update() override;
  // One frame of dt seconds; the label's text.
  std::string Step(float dt);
};

// Locks the application to FPS frames a second and counts real frames every half second.
class TestLockFPS : public engine::Component {
 public:
  static constexpr float fpsMeasurePeriod = 0.5f;
  static constexpr const char* display = "{0} FPS";
  int FPS = 30;
  engine::Ref<engine::Text> m_Text;

  void Awake() override;
  void Update() override;
  // One frame at real time `now` (seconds); the label's text when it changed, else "".
  std::string Count(float now);
  int CurrentFps() const { return m_CurrentFps; }

 private:
  int m_FpsAccumulator = 0;
  float m_FpsNextPeriod = 0;
  int m_CurrentFps = 0;
};

// Two presses of the back key within 2 s of game time quit the application.
class ExitGame : public engine::Component {
 public:
  bool IsTiming = false;
  float CountDown = 0;  // game time of the first press

  void Update() override;
  // One frame at game time `now`; true when this press quits.
  bool Step(float now, bool backPressed);
};

// Registers the components above by type name, for scenes and templates.
void RegisterFPSTools();
