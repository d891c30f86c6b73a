/*
 * Times the logo screen: once the scene is up it swaps the loading screen for the logo, then
 * DoUpdate adds up frame time, posts one sound at 0.3 s and asks for the login state at 4 s.
 */
#include "framework/states/LogoState.h"

#include "engine/core/Time.h"
#include "framework/states/StateTransform.h"
#include "platform/audio/WAudioManager.h"
#include "platform/notify/LocalNotification.h"
#include "ui/manager/EUIType.h"
#include "ui/manager/UIManager.h"

namespace ZVK {

void LogoState::DoLevelWasLoaded(int level) { StateTransform::CompleteLoadScene(level); }

void LogoState::DoLevelAfter() {
  StateTransform::NotifyLoadOver();
  LocalNotification::DoAwake();
  UIManager* ui = UIManager::Instance();
  if (ui->IsHasUI(EUIType::Loading)) ui->CloseUI(EUIType::Loading);
  ui->OpenUI(EUIType::Logo);
}

// Resets both the clock and the sound flag, so entering the state again replays the whole
// sequence.
bool LogoState::DoStart(StateDefine preType) {
  is_audio_playa = false;
  timer = 0.0;
  return true;
}

namespace {
constexpr double kSoundAt = 0.3;
constexpr double kLoginAt = 4.0;
// Absorbs rounding in the summed frame times: a sum of 3.9999995 already counts as 4.0 instead of
// waiting another frame.
constexpr double kMarkTolerance = 1e-6;
}  // namespace

void LogoState::DoUpdate(int _delta_time) {
  // Logo time follows the engine's frame time, not the millisecond argument.
  timer += static_cast<double>(engine::Time::deltaTime());
  if (timer >= kSoundAt - kMarkTolerance && !is_audio_playa) {
    WAudioManager::Instance().PostEvent(true, 100013, false);
    is_audio_playa = true;
  }
  if (timer >= kLoginAt - kMarkTolerance) {
    StateTransform::Instance().TransformState(STATE_LOGIN, nullptr);
    // Restarting the clock keeps the following frames from asking for the login state again while
    // the change is under way.
    timer = 0.0;
  }
}

}  // namespace ZVK
