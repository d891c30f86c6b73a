/*
 * Connects the dialog's portrait and expression requests to the models of characters and animals
 * placed in the town, and reports the outcome to scenarios. Both dialog hooks find their speaker
 * through FirstPlaced on each call, so they follow whatever town is current. The portrait hook
 * records its requests in asked and live, which the "portraits" dump reads later.
 */
#include "app/PortraitHooks.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "city/scene/CitySceneManager.h"
#include "engine/backend/headless/Scenario.h"
#include "mapitems/item/BaseItemScript.h"
#include "mapitems/kinds/MapItemModelLink.h"
#include "mapitems/render/BaseItemModelScript.h"
#include "playerdata/models/AnimalData.h"
#include "playerdata/models/RoleData.h"
#include "quests/dialog/UIDialog.h"

namespace {
// The ids the dialog asked for last and which of them got a live portrait.
std::vector<int> asked, live;

// Null means either no town or no such item; the callers treat both alike.
BaseItemScript* FirstPlaced(int itemId) {
  CitySceneManager* city = CitySceneManager::Instance;
  return city ? city->GetTarItemById(itemId) : nullptr;
}

// The face picture a live portrait wears now ("" before its first expression).
std::string PortraitFace(int itemId) {
  // Any missing link in this chain ends in "". That includes an animal's portrait, which can be in
  // live but has no CurRoleData to look through.
  BaseItemScript* item = FirstPlaced(itemId);
  auto* view = item && item->CurRoleData ? dynamic_cast<MapItemModelView*>(item->CurRoleData->uiRole_model()) : nullptr;
  auto* model = view && view->object ? view->object->Locate<BaseItemModelScript>() : nullptr;
  return model ? model->emojiTexture : std::string();
}
}  // namespace

std::vector<engine::HookToken> InstallPortraitHooks() {
  std::vector<engine::HookToken> tokens;
  // The lists are file-wide and outlast the hooks, so a new install starts them empty.
  asked.clear();
  live.clear();
  // The first placed item of the id speaks; none placed: the still portrait.
  tokens.push_back(UIDialog::portrait.Install([](int itemId, bool relativeLeft) -> const engine::RenderTexture* {
    // Noted before the lookup, so failed requests show too. If id 7 is asked for twice and gets a
    // texture only the second time, asked is [7, 7] and live is [7].
    asked.push_back(itemId);
    BaseItemScript* item = FirstPlaced(itemId);
    const engine::RenderTexture* rt = nullptr;
    // Character data wins: an item that has it never falls back to animal data, even when its
    // texture is null.
    if (item && item->CurRoleData) rt = item->CurRoleData->GetUIRoleRenderTexture(relativeLeft);
    else if (item && item->CurAnimalData) rt = item->CurAnimalData->GetUIRoleRenderTexture(relativeLeft);
    if (rt) live.push_back(itemId);
    return rt;
  }));
  tokens.push_back(UIDialog::showEmoji.Install([](int itemId, int emojiType) {
    BaseItemScript* item = FirstPlaced(itemId);
    if (!item || !item->CurRoleData) return;
    // With no portrait model at this moment the expression is dropped, not kept for later.
    if (IRoleModel* portrait = item->CurRoleData->uiRole_model()) portrait->SetEmoji(emojiType);
  }));
  tokens.push_back(engine::Scenario::RegisterStateDump("portraits", [] {
    nlohmann::json j;
    j["asked"] = asked;
    j["live"] = live;
    j["faces"] = nlohmann::json::object();
    // An id repeated in live writes the same key again, so it has one face entry.
    for (int id : live) j["faces"][std::to_string(id)] = PortraitFace(id);
    // The characters in the town: the face each wears and whether it shows.
    j["town"] = nlohmann::json::object();
    // Without a town, "town" stays an empty object.
    if (CitySceneManager* city = CitySceneManager::Instance)
      for (BaseItemScript* item : city->GetAllItems()) {
        if (!item || !item->CurRoleData || !item->modelObject) continue;
        auto* model = item->modelObject->Locate<BaseItemModelScript>();
        auto* frames = item->modelObject->Locate<ModelFrameScript>();
        if (!model || !frames) continue;
        // Keyed by the character's id and not the item's instance id, unlike the "play" dump.
        j["town"][std::to_string(item->CurRoleData->id)] = {
            {"face", model->emojiTexture}, {"shown", frames->face && frames->face->sprite != nullptr}};
      }
    return j.dump();
  }));
  return tokens;
}
