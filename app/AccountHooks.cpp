#include "app/AccountHooks.h"

#include "framework/states/AppManager.h"
#include "framework/states/StateManager.h"
#include "net/client/NetManager.h"
#include "net/login/Login.h"
#include "platform/antiaddiction/AntiAddictionSystemManager.h"
#include "screens/account/AntiWindows.h"
#include "screens/account/UIAntiAddictionSystem.h"
#include "screens/account/UILogin.h"
#include "screens/account/UISetting.h"

void RegisterAccountComponents() { RegisterAntiWindowComponents(); }

std::vector<engine::HookToken> InstallAccountHooks() {
  std::vector<engine::HookToken> tokens;
  tokens.push_back(UILogin::RegisterScreen());
  tokens.push_back(UILogin::transport.Install([](std::vector<uint8_t> frame) { return UILogin::SendToServer(std::move(frame)); }));
  tokens.push_back(UISetting::RegisterScreen());
  tokens.push_back(UIAntiAddictionSystem::RegisterScreen());
  // The hub's continuation does nothing more: the hub itself goes on with the
  // login chain once the server answers.
  tokens.push_back(Login::loginScreenOpened.Install([] { UILogin::Instance().SetCallBack([] {}); }));
  tokens.push_back(AntiAddictionSystemManager::showAntiGameType.Install(
      [](int type) { UIAntiAddictionSystem::Instance().ActiveAntiGameType(type); }));
  tokens.push_back(UIAntiAddictionSystem::inWorld.Install(
      [] { return ZVK::StateManager::Instance().GetStateType() >= ZVK::STATE_WORLD; }));
  UISettingControl::Hooks& s = UISettingControl::hooks;
  tokens.push_back(s.appSetting.Install(
      [](int which) { return which == 0 ? &ZVK::AppManager::rotateSetting : &ZVK::AppManager::layoutSetting; }));
  tokens.push_back(s.lockScreen.Install([] { ZVK::AppManager::LockScreenControl(); }));
  tokens.push_back(s.disconnect.Install([] {
    if (Login::HasInstance()) Login::Instance()->DisConnect();
  }));
  tokens.push_back(s.roleName.Install([] { return NetManager::Instance().roleName; }));
  return tokens;
}
