#include "app/PortraitHooks.h"

#include "city/scene/CitySceneManager.h"
#include "mapitems/item/BaseItemScript.h"
#include "playerdata/models/AnimalData.h"
#include "playerdata/models/RoleData.h"
#include "quests/dialog/UIDialog.h"

std::vector<engine::HookToken> InstallPortraitHooks() {
  std::vector<engine::HookToken> tokens;
  // The first placed item of the id speaks; none placed: the still portrait.
  tokens.push_back(UIDialog::portrait.Install([](int itemId, bool relativeLeft) -> const engine::RenderTexture* {
    CitySceneManager* city = CitySceneManager::Instance;
    BaseItemScript* item = city ? city->GetTarItemById(itemId) : nullptr;
    if (!item) return nullptr;
    if (item->CurRoleData) return item->CurRoleData->GetUIRoleRenderTexture(relativeLeft);
    if (item->CurAnimalData) return item->CurAnimalData->GetUIRoleRenderTexture(relativeLeft);
    return nullptr;
  }));
  tokens.push_back(UIDialog::showEmoji.Install([](int itemId, int emojiType) {
    CitySceneManager* city = CitySceneManager::Instance;
    BaseItemScript* item = city ? city->GetTarItemById(itemId) : nullptr;
    if (!item || !item->CurRoleData) return;
    if (IRoleModel* portrait = item->CurRoleData->uiRole_model()) portrait->SetEmoji(emojiType);
  }));
  return tokens;
}
