#include "app/SocialWiring.h"

#include "assets/core/AssetManager.h"
#include "engine/math/Quaternion.h"
#include "net/client/SocialHooks.h"
#include "login/Login.h"
#include "screens/social/SocialRecords.h"
#include "screens/social/SocialScreens.h"
#include "screens/social/SocialServices.h"
#include "screens/social/account/RenameRequest.h"
#include "screens/social/friends/UIFriend.h"
#include "tables/CSVTips_info.h"
#include "ui/feedback/UITipSystem.h"

void InstallSocialHooks(std::vector<engine::HookToken>& tokens) {
  for (auto& t : social::RegisterScreens()) tokens.push_back(std::move(t));
  tokens.push_back(SocialServices::takeObject.Install(
      [](int assetId, engine::Transform* parent) -> engine::Ref<engine::SceneObject> {
        return ZVK::AssetManager::Instance().LoadAssetAndInstantiate(assetId, engine::Vector3::zero(),
                                                                     engine::Quaternion::identity(), true, parent);
      }));
  tokens.push_back(SocialServices::returnObject.Install(
      [](engine::Ref<engine::SceneObject> obj) { ZVK::AssetManager::Instance().RecycleSceneObject(obj); }));
  tokens.push_back(SocialServices::showTip.Install([](int tipId) {
    auto row = CSVTips_info::GetTips_info(tipId);
    if (!row) return;
    std::string text = row->msg;
    // The diamond shortage is the one tip of these screens with an item in it.
    if (const auto at = text.find("#item#"); at != std::string::npos) text.replace(at, 6, "钻石");
    UITipSystem::ShowTips(text);
  }));
  tokens.push_back(Login::renameAnswered.Install([](int32_t result) { RenameRequest::Instance().OnAnswer(result); }));
  tokens.push_back(SocialHooks::friendScreenTab.Install([] { return static_cast<int32_t>(UIFriend::Instance().curType); }));
  tokens.push_back(SocialHooks::addNotReadMessage.Install([](int64_t playerId) { SocialRecords::MarkUnread(playerId); }));
}
