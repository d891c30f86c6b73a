#include "assets/setup/BaseSetup.h"

#include "assets/setup/AppInfo.h"
#include "assets/setup/SettingManager.h"
#include "framework/core/GameSetting.h"

namespace ZVK {

bool BaseSetup::Setup() {
  AppInfo::Setup(1, 1807230100, 0);
  // The flags are copied even when the setup file failed, so they read as its defaults.
  const bool ok = SettingManager::Instance().Init();
  GameSettingSetup::Apply(SettingManager::isHotUpdate, SettingManager::isEncrypt, SettingManager::isSmallPackage,
                          SettingManager::network_type);
  return ok;
}

}  // namespace ZVK
