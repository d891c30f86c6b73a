#include "app/AccountHooks.h"

#include "engine/scene/Object.h"
#include "framework/states/AppManager.h"
#include "framework/states/StateManager.h"
#include "net/client/NetManager.h"
#include "login/Login.h"
#include "platform/antiaddiction/AntiAddictionSystemManager.h"
#include "screens/account/AntiWindows.h"
#include "screens/account/UIAntiAddictionSystem.h"
#include "screens/account/UILogin.h"
#include "screens/account/UISetting.h"
#include "ui/manager/EUIType.h"
#include "ui/manager/UIManager.h"
#include "ui/manager/UIBase.h"

void RegisterAccountComponents() { RegisterAntiWindowComponents(); }

std::vector<engine::HookToken> InstallAccountHooks() {
  std::vector<engine::HookToken> tokens;
  tokens.push_back(RegisterScreenOf<UILogin>());
  tokens.push_back(UILogin::transport.Install([](std::vector<uint8_t> frame) { return UILogin::SendToServer(std::move(frame)); }));
  tokens.push_back(RegisterScreenOf<UISetting>());
  tokens.push_back(RegisterScreenOf<UIAntiAddictionSystem>());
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
    // The gate's screen outlives state changes; a log-out ends it with the session.
    if (UIManager* ui = UIManager::Find()) ui->CloseUI(EUIType::UIAntiAddictionSystem);
    if (Login* hub = engine::FindInScenes<Login>()) hub->DisConnect();
  }));
  // The gate's screen may still be open from an earlier login of this run:
  // then it chooses its window again instead of opening.
  tokens.push_back(AntiAddictionSystemManager::openPanel.Install([](int id) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    if (id == EUIType::UIAntiAddictionSystem && ui->IsHasUI(id) && UIAntiAddictionSystem::Instance().HasView())
      UIAntiAddictionSystem::Instance().AntiPopupWindow();
    else
      ui->OpenUI(id);
  }));
  tokens.push_back(s.roleName.Install([] { return NetManager::Instance().roleName; }));
  return tokens;
}
