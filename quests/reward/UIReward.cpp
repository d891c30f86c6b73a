#include "quests/reward/UIReward.h"

#include "framework/core/EventDefine.h"
#include "framework/core/EventManager.h"
#include "platform/audio/WAudioManager.h"
#include "playerdata/store/UserData.h"
#include "ui/manager/EUIType.h"
#include "ui/manager/UIManager.h"

void UIReward::Init(int type, const std::optional<IntDict>& _rewards, const std::string& title) {
  WAudioManager::Instance().PostEvent(true, 100036, false);
  ZVK::EventManager::Instance().Notify(EventDefine::MenuHideTopUI, true);
  view.type = type;
  view.title = title;
  view.rewards = _rewards.value_or(IntDict{});
  if (type != 0) {
    ShowReward();
    return;
  }
  view.firstPage = true;
  view.rewardsShown = false;
  view.level = UserData::Level();
  view.continueShown = true;
}

void UIReward::ShowReward() {
  view.firstPage = false;
  view.continueShown = false;
  view.rewardsShown = true;
}

engine::HookToken UIReward::RegisterScreen() {
  return UserData::openRewardPopup.Install(
      [](int type, const std::optional<IntDict>& rewards, const std::string& title) {
        if (UIManager* ui = UIManager::Find()) ui->OpenUI(EUIType::UIReward);
        UIReward::Instance().Init(type, rewards, title);
      });
}
