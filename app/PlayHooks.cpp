#include "app/PlayHooks.h"

#include "city/scene/CitySceneManager.h"
#include "city/scene/CitySpawns.h"
#include "playerdata/models/BuildData.h"
#include "quests/tasklist/TaskInfoItem.h"
#include "quests/tasklist/UITaskControl.h"
#include "tables/CSVBuild_info.h"
#include "platform/audio/WAudioManager.h"
#include "playerdata/models/ModelItem.h"

std::vector<engine::HookToken> InstallPlayHooks() {
  std::vector<engine::HookToken> tokens;
  // The models and map items post by sound-table id on the UI or music object.
  tokens.push_back(ModelServices::postSound.Install(
      [](bool isUI, int id) { WAudioManager::Instance().PostEvent(isUI, id, false); }));
  tokens.push_back(ModelServices::stopAllSounds.Install([](bool isUI) { WAudioManager::Instance().StopAll(isUI); }));
  for (auto& t : cityspawns::Install()) tokens.push_back(std::move(t));
  // Task tip lines: an upgrade line reads its building on the map, the other
  // kinds the chain's list entry.
  tokens.push_back(TaskInfoItem::upgradeDescription.Install([](int instanceId, int itemId) -> std::optional<std::string> {
    CitySceneManager* m = CitySceneManager::Instance;
    if (!m) return std::nullopt;
    BaseItemScript* item = instanceId != 0 ? m->GetItem(instanceId) : m->GetTarItemById(itemId);
    if (!item) return std::nullopt;
    std::string text;
    if (item->CurBuildData && item->CurBuildData->CSVBuildInfo) text += item->CurBuildData->CSVBuildInfo->update_des;
    return text;
  }));
  tokens.push_back(TaskInfoItem::entryIconAndText.Install(
      [](int processID) -> std::optional<std::pair<std::string, std::string>> {
        MenuTaskItem* entry = UITaskControl::Instance().GetMenuTaskItem(processID);
        if (!entry) return std::nullopt;
        return std::make_pair(entry->taskIcon, entry->progress);
      }));
  return tokens;
}
