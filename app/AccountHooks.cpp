#include "app/AccountHooks.h"

#include "engine/backend/headless/Scenario.h"
#include "engine/device/Screen.h"
#include "engine/scene/Object.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/WidgetSystem.h"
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

namespace {
// "command anti.tap confirm": a tap on the shown tip's confirm button;
// "command anti.tap outside": a tap at every point of a 16 x 9 grid over the
// screen that is not on one of the tip's buttons. False when no tip shows.
bool AntiTap(const std::vector<std::string>& args) {
  AntiChildTipsWindow* tip = UIAntiAddictionSystem::Instance().TipWindow.Get();
  if (args.size() != 1 || !tip || !tip->IsShown() || !tip->Confirm) return false;
  auto rectOf = [](engine::Button* b) {
    engine::RectTransform* rt = b ? b->GetSceneObject().GetRectTransform() : nullptr;
    return rt && b->GetSceneObject().ActiveInHierarchy() && b->GetTransform().localScale().x > 0
               ? engine::WidgetSystem::ScreenRect(*rt)
               : engine::Rect{};
  };
  auto tap = [](engine::Vector2 p) {
    engine::EventSystem::QueuePointer(engine::EventSystem::InputKind::Down, p);
    engine::EventSystem::QueuePointer(engine::EventSystem::InputKind::Up, p);
  };
  const engine::Rect confirm = rectOf(tip->Confirm.Get()), write = rectOf(tip->WriteInfoBtn.Get());
  if (args[0] == "confirm") {
    tap(confirm.center());
    return true;
  }
  if (args[0] != "outside") return false;
  auto on = [](const engine::Rect& r, engine::Vector2 p) { return r.width > 0 && r.Contains(p); };
  for (int gx = 0; gx < 16; ++gx)
    for (int gy = 0; gy < 9; ++gy) {
      const engine::Vector2 p{(gx + 0.5f) * engine::Screen::width() / 16.0f, (gy + 0.5f) * engine::Screen::height() / 9.0f};
      if (!on(confirm, p) && !on(write, p)) tap(p);
    }
  return true;
}
}  // namespace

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
  tokens.push_back(engine::Scenario::RegisterCommand("anti.tap", AntiTap));
  return tokens;
}
