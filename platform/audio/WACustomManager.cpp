#include "platform/audio/WACustomManager.h"

#include "platform/audio/WAudioManager.h"

WACustomManager::WACustomManager() : wAudio(&WAudioManager::Instance()) {}

void WACustomManager::PlayBGM(int id) {
  AkGameObj* listener = wAudio->ListenerAObj();
  if (!listener || !WAudioManager::FindSound(id) || id == curBgmID) return;
  if (curBgmID != 0) listener->Stop(curBgmID, 0, AkCurveInterpolation::Linear);
  wAudio->PostEventAuto(
      wAudio->ListenerGO(), id,
      [this, id, alive = std::weak_ptr<bool>(alive_)](AKRESULT r) {
        if (auto a = alive.lock(); a && *a && r == AKRESULT::AK_Success) curBgmID = id;
      },
      nullptr, true, false);
}

void WACustomManager::StopBGM() {
  AkGameObj* listener = wAudio->ListenerAObj();
  if (listener && WAudioManager::FindSound(curBgmID)) listener->Stop(curBgmID, 0, AkCurveInterpolation::Linear);
}

void WACustomManager::PauseBGM() {
  AkGameObj* listener = wAudio->ListenerAObj();
  if (listener && WAudioManager::FindSound(curBgmID)) listener->Pause(curBgmID, 0, AkCurveInterpolation::Linear);
}

void WACustomManager::ResumeBGM() {
  AkGameObj* listener = wAudio->ListenerAObj();
  if (listener && WAudioManager::FindSound(curBgmID)) listener->Resume(curBgmID, 0, AkCurveInterpolation::Linear);
}
