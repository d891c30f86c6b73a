/*
 * Connects the social screens to the engine and reports their state as JSON. Row components are
 * registered under the names by which they are looked up, and each screen registration yields a
 * token that is handed to the caller. The dump reads the live screen singletons and the net
 * manager's lists without changing them, so it shows both what the widgets display and the data
 * behind them.
 */
#include "screens/social/SocialScreens.h"

#include <nlohmann/json.hpp>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Selectable.h"
#include "net/client/NetManager.h"
#include "playerdata/store/UserData.h"
#include "screens/social/account/IconItem.h"
#include "screens/social/account/UIPlayerInfo.h"
#include "screens/social/chat/ChatMsgItem.h"
#include "screens/social/chat/UIChat.h"
#include "screens/social/friends/FriendStubs.h"
#include "screens/social/friends/RecommendFriendItem.h"
#include "screens/social/friends/UIFriend.h"
#include "screens/social/mail/UIMail.h"
#include "ui/manager/UIBase.h"

namespace social {

void RegisterComponents() {
  using engine::ComponentRegistry;
  // One name stands for the whole set: the six are registered together, so a second call returns
  // here. A component added below needs no test of its own.
  if (ComponentRegistry::IsRegistered("IconItem")) return;
  ComponentRegistry::Register<IconItem>("IconItem");
  ComponentRegistry::Register<RecommendFriendItem>("RecommendFriendItem");
  ComponentRegistry::Register<ChatMsgItem>("ChatMsgItem");
  ComponentRegistry::Register<MailItem>("MailItem");
  ComponentRegistry::Register<UIFriendCard>("UIFriendCard");
  ComponentRegistry::Register<FriendInfoItem>("FriendInfoItem");
}

// The tokens hold the registrations, so the caller has to keep the vector for as long as the
// screens should stay registered.
std::vector<engine::HookToken> RegisterScreens() {
  std::vector<engine::HookToken> tokens;
  tokens.push_back(RegisterScreenOf<UIPlayerInfo>());
  tokens.push_back(RegisterScreenOf<UIFriend>());
  tokens.push_back(RegisterScreenOf<UIChat>());
  tokens.push_back(RegisterScreenOf<UIMail>());
  return tokens;
}

std::string DumpState() {
  nlohmann::json j;
  const UIFriend& f = UIFriend::Instance();
  nlohmann::json rows = nlohmann::json::array(), shown = nlohmann::json::array();
  auto textOf = [](const engine::Ref<engine::Text>& t) { return t ? t->text() : std::string(); };
  // A missing widget counts as not shown, and so does one whose own object is active under a
  // hidden parent.
  auto on = [](const auto& c) { return c && c->GetSceneObject().ActiveInHierarchy(); };
  for (const auto& ref : f.tempObjs) {
    auto* item = ref ? ref->Locate<RecommendFriendItem>() : nullptr;
    // Objects without the row component or without friend data are skipped, so rowCount can be
    // lower than the number of objects in tempObjs. Names and details are added in the same pass,
    // so entry i of "rows" and entry i of "shown" describe the same friend.
    if (!item || !item->friendInfo) continue;
    rows.push_back(item->friendInfo->roleName);
    // What the row shows: its level, online state and buttons.
    engine::SceneObject* addText = item->AddFriendBtn ? item->AddFriendBtn->GetSceneObject().Find("Text") : nullptr;
    auto* addLabel = addText ? addText->Locate<engine::Text>() : nullptr;
    // Each inner pair starts with a string, so the list becomes one JSON object and is appended as
    // a single element. Hidden widgets give an empty text or false: a row whose add button is
    // hidden has "add" empty and "addTakesTaps" false.
    shown.push_back({{"lv", textOf(item->Lv)},
                     {"state", on(item->PlayerState) ? textOf(item->PlayerState) : std::string()},
                     {"online", item->friendInfo->isOnline == 1},
                     {"chat", on(item->ChatBtn)},
                     {"add", on(item->AddFriendBtn) && addLabel ? addLabel->text() : std::string()},
                     {"addTakesTaps", on(item->AddFriendBtn) && item->AddFriendBtn->interactable}});
  }
  j["friends"] = {{"open", f.HasView()}, {"curType", f.curType}, {"curPanel", f.curPanel}, {"rows", rows}, {"shown", shown},
                  {"rowCount", static_cast<int>(rows.size())},
                  {"friendCount", static_cast<int>(NetManager::Instance().TempFriendList.size())},
                  {"requestCount", static_cast<int>(NetManager::Instance().TempApplyList.size())},
                  {"privateLines", static_cast<int>(NetManager::Instance().TempPrivateChatList.size())},
                  {"listTip", f.ListTip ? f.ListTip->text() : std::string()}};
  // The chat screen returns its state as JSON text. Parsing nests it as an object instead of a
  // quoted string; text that is not valid JSON would throw here.
  j["chat"] = nlohmann::json::parse(UIChat::Instance().DumpState());
  const UIPlayerInfo& p = UIPlayerInfo::Instance();
  // "headId" is the icon the net manager holds, "chosen" the last pick in the icon list, which is
  // -1 after InitDone until a cell is chosen.
  j["profile"] = {{"open", p.HasView()}, {"roleName", NetManager::Instance().roleName},
                  {"headId", NetManager::Instance().headId}, {"chosen", p.ChangeIconID},
                  {"diamonds", UserData::Diam()},
                  {"nameInput", p.ChangeNameField ? p.ChangeNameField->text() : std::string()}};
  return j.dump();
}

}  // namespace social
