/*
 * Measures and shows the frame rate, sets its target and watches for a double press of the back
 * key. The Update methods read the engine's clock or input and leave the arithmetic to a Step or
 * Count that takes the readings as arguments.
 */
#include "devtools/fps/FPSTools.h"

#include <cstdio>

#include "devtools/fps/FPSUtils.h"
#include "engine/core/Time.h"
#include "engine/device/Application.h"
#include "engine/input/Input.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/widgets/Graphic.h"

void FPSShow::Update() {
  const std::string text = Step(engine::Time::deltaTime());
  if (fpsText) fpsText->SetText(text);
}

std::string FPSShow::Step(float dt) {
  if (dt == 0.0f) return FPS_S_0;
  // Long frames weigh more: at fps 90, a frame of 0.5 s has the weight 0.5 / 1.0 and pulls the
  // rate halfway to 2, giving 46.
  fps = fps + (1.0f / dt - fps) * dt / (dt + 0.5f);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", fps);
  return buf;
}

void TestLockFPS::Awake() {
  engine::Application::SetTargetFrameRate(FPS);
  m_FpsNextPeriod = engine::Time::realtimeSinceStartup() + fpsMeasurePeriod;
}

void TestLockFPS::Update() {
  const std::string text = Count(engine::Time::realtimeSinceStartup());
  if (!text.empty() && m_Text) m_Text->SetText(text);
}

std::string TestLockFPS::Count(float now) {
  ++m_FpsAccumulator;
  if (now <= m_FpsNextPeriod) return {};
  // 15 frames in a period of 0.5 s give 30.
  m_CurrentFps = static_cast<int>(static_cast<float>(m_FpsAccumulator) / fpsMeasurePeriod);
  m_FpsAccumulator = 0;
  // Steps from the old deadline, not from now, so lateness does not add up.
  m_FpsNextPeriod += fpsMeasurePeriod;
  return std::to_string(m_CurrentFps) + " FPS";
}

void ExitGame::Update() {
  if (Step(engine::Time::time(), engine::Input::KeyPressed(engine::Key::Escape))) engine::Application::Quit();
}

// After a press at 10 s, one at 11.5 s quits, while one at 12.5 s counts as a new first press.
bool ExitGame::Step(float now, bool backPressed) {
  // A first press older than 2 s is forgotten before this frame's press counts.
  if (IsTiming && now - CountDown > 2.0f) {
    IsTiming = false;
    CountDown = 0;
  }
  if (!backPressed) return false;
  // The flag, not a zero time, marks a pending first press: a press at game time 0 counts too.
  if (IsTiming) return true;
  CountDown = now;
  IsTiming = true;
  return false;
}

void RegisterFPSTools() {
  engine::ComponentRegistry::Register<FPSShow>("FPSShow");
  engine::ComponentRegistry::Register<TestLockFPS>("TestLockFPS");
  engine::ComponentRegistry::Register<ExitGame>("ExitGame");
}
