#include "app/PortraitHooks.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "city/scene/CitySceneManager.h"
#include "engine/backend/headless/Scenario.h"
#include "mapitems/item/BaseItemScript.h"
#include "playerdata/models/AnimalData.h"
#include "playerdata/models/RoleData.h"
#include "quests/dialog/UIDialog.h"

namespace {
// The ids the dialog asked for last and which of them got a live portrait.
std::vector<int> asked, live;

BaseItemScript* FirstPlaced(int itemId) {
  CitySceneManager* city = CitySceneManager::Instance;
  return city ? city->GetTarItemById(itemId) : nullptr;
}
}  // namespace

std::vector<engine::HookToken> InstallPortraitHooks() {
  std::vector<engine::HookToken> tokens;
  asked.clear();
  live.clear();
  // The first placed item of the id speaks; none placed: the still portrait.
  tokens.push_back(UIDialog::portrait.Install([](int itemId, bool relativeLeft) -> const engine::RenderTexture* {
    asked.push_back(itemId);
    BaseItemScript* item = FirstPlaced(itemId);
    const engine::RenderTexture* rt = nullptr;
    if (item && item->CurRoleData) rt = item->CurRoleData->GetUIRoleRenderTexture(relativeLeft);
    else if (item && item->CurAnimalData) rt = item->CurAnimalData->GetUIRoleRenderTexture(relativeLeft);
    if (rt) live.push_back(itemId);
    return rt;
  }));
  tokens.push_back(UIDialog::showEmoji.Install([](int itemId, int emojiType) {
    BaseItemScript* item = FirstPlaced(itemId);
    if (!item || !item->CurRoleData) return;
    if (IRoleModel* portrait = item->CurRoleData->uiRole_model()) portrait->SetEmoji(emojiType);
  }));
  tokens.push_back(engine::Scenario::RegisterStateDump("portraits", [] {
    nlohmann::json j;
    j["asked"] = asked;
    j["live"] = live;
    return j.dump();
  }));
  return tokens;
}
