#include "app/GameHooks.h"

#include "framework/core/TipPrompt.h"
#include "net/client/SocialHooks.h"
#include "platform/antiaddiction/AntiAddictionSystemManager.h"
#include "playerdata/store/UserData.h"
#include "quests/reward/UIReward.h"
#include "ui/manager/EUIType.h"
#include "ui/manager/UIManager.h"
#include "ui/panels/UITipSimple.h"

namespace {

static_assert(AntiAddictionSystemManager::kUITipSimple == EUIType::UITipSimple);
static_assert(AntiAddictionSystemManager::kUIAntiAddictionSystem == EUIType::UIAntiAddictionSystem);

// Opening a panel that is open already does nothing.
void OpenPanel(int uiType) {
  if (UIManager* ui = UIManager::Instance()) ui->OpenUI(uiType);
}

}  // namespace

GameHooks::GameHooks() {
  tokens.push_back(ZVK::TipPrompt::panel.Install([](const ZVK::TipPrompt& p) {
    OpenPanel(EUIType::UITipSimple);
    UITipSimple::Instance().ShowTip(p.can_exit, p.des, p.confirm_btn_des, p.cancel_btn_des, p.use_empty_exit, p.fun,
                                    p.cancelFun);
  }));
  tokens.push_back(AntiAddictionSystemManager::openPanel.Install(OpenPanel));
  tokens.push_back(UIReward::RegisterScreen());
  tokens.push_back(SocialHooks::isHasUI.Install([](int uiType) {
    UIManager* ui = UIManager::Find();
    return ui && ui->IsHasUI(uiType);
  }));
  tokens.push_back(SocialHooks::addNotReadMessage.Install(
      [](double playerId) { UserData::Instance().AddNotReadMessage(playerId); }));
}
