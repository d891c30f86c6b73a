/*
 * Plays one music track at a time through WAudioManager's listener sound object. A play request
 * stops the remembered track and posts the new one on the auto-loading path, which answers through
 * a callback. Stop, pause and resume act on the remembered id and do nothing without a listener or
 * a table row.
 */
#include "platform/audio/WACustomManager.h"

#include "platform/audio/WAudioManager.h"

WACustomManager::WACustomManager() : wAudio(&WAudioManager::Instance()) {}

void WACustomManager::PlayBGM(int id) {
  AkGameObj* listener = wAudio->ListenerAObj();
  if (!listener || !WAudioManager::FindSound(id) || id == curBgmID) return;
  if (curBgmID != 0) listener->Stop(curBgmID, 0, FadeCurve::Linear);
  wAudio->PostEventAuto(
      wAudio->ListenerGO(), id,
      [this, id, alive = std::weak_ptr<bool>(alive_)](engine::AudioResult r) {
        // The id is remembered only once the post reports Success, not when it is requested.
        if (auto a = alive.lock(); a && *a && r == engine::AudioResult::Success) curBgmID = id;
      },
      nullptr, true, false);
}

void WACustomManager::StopBGM() {
  AkGameObj* listener = wAudio->ListenerAObj();
  if (listener && WAudioManager::FindSound(curBgmID)) listener->Stop(curBgmID, 0, FadeCurve::Linear);
}

void WACustomManager::PauseBGM() {
  AkGameObj* listener = wAudio->ListenerAObj();
  if (listener && WAudioManager::FindSound(curBgmID)) listener->Pause(curBgmID, 0, FadeCurve::Linear);
}

void WACustomManager::ResumeBGM() {
  AkGameObj* listener = wAudio->ListenerAObj();
  if (listener && WAudioManager::FindSound(curBgmID)) listener->Resume(curBgmID, 0, FadeCurve::Linear);
}
