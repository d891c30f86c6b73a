#include "quests/reward/UIReward.h"

#include "framework/core/EventDefine.h"
#include "framework/core/EventManager.h"
#include "platform/audio/WAudioManager.h"
#include "playerdata/store/UserData.h"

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

void UIReward::RegisterScreen() {
  UserData::GetHooks().initRewardPopup = [](int type, const std::optional<IntDict>& rewards, const std::string& title) {
    UIReward::Instance().Init(type, rewards, title);
  };
}
