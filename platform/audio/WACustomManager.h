#pragma once
// One background music at a time by sound table id, on the listener's sound
// object, through the front's auto-loading path.
#include <memory>

class WAudioManager;

class WACustomManager {
 public:
  WACustomManager();
  ~WACustomManager() { *alive_ = false; }
  WACustomManager(const WACustomManager&) = delete;
  WACustomManager& operator=(const WACustomManager&) = delete;
  void PlayBGM(int id);
  void StopBGM();
  void PauseBGM();
  void ResumeBGM();

  int curBgmID = 0;
  WAudioManager* wAudio = nullptr;

 private:
  // A bank load may answer after this manager is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
