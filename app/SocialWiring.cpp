/*
 * Puts the social screens' functions into hook slots, so that callers need only the slot. Every
 * token goes to the caller's vector, which decides how long it is kept. Lambdas that use a
 * singleton look it up when called, not at install.
 */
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

void InstallSocialHooks(std::vector<engine::HookToken>& tokens) {
  // Moves each token out of the returned list, so the caller's vector owns it.
  for (auto& t : social::RegisterScreens()) tokens.push_back(std::move(t));
  // The chat and friend messages are read whenever the server sends them, login after login.
  tokens.push_back(SocialServices::RegisterMessageHandlers());
  tokens.push_back(SocialServices::takeObject.Install(
      [](int assetId, engine::Transform* parent) -> engine::Ref<engine::SceneObject> {
        return ZVK::AssetManager::Instance().LoadAssetAndInstantiate(assetId, engine::Vector3::zero(),
                                                                     engine::Quaternion::identity(), true, parent);
      }));
  tokens.push_back(SocialServices::returnObject.Install(
      [](engine::Ref<engine::SceneObject> obj) { ZVK::AssetManager::Instance().RecycleSceneObject(obj); }));
  tokens.push_back(Login::renameAnswered.Install([](int32_t result) { RenameRequest::Instance().OnAnswer(result); }));
  // Reads the tab at each call, so the answer follows later switches; as an int32_t it spares the
  // asker the screen's enum.
  tokens.push_back(SocialHooks::friendScreenTab.Install([] { return static_cast<int32_t>(UIFriend::Instance().curType); }));
  tokens.push_back(SocialHooks::addNotReadMessage.Install([](int64_t playerId) { SocialRecords::MarkUnread(playerId); }));
}
