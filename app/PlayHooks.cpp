#include "app/PlayHooks.h"

#include "city/scene/CitySceneManager.h"
#include "city/scene/CitySpawns.h"
#include "net/client/NetManager.h"
#include "ui/feedback/UILoginTip.h"
#include "playerdata/models/BuildData.h"
#include "quests/tasklist/TaskInfoItem.h"
#include "quests/tasklist/UITaskControl.h"
#include "tables/CSVBuild_info.h"

std::vector<engine::HookToken> InstallPlayHooks() {
  std::vector<engine::HookToken> tokens;
  for (auto& t : cityspawns::Install()) tokens.push_back(std::move(t));
  tokens.push_back(UILoginTip::hooks.isFirstLogin.Install([] { return NetManager::Instance().isFirstLogin; }));
  // Task tip lines: an upgrade line reads its building on the map, the other
  // kinds the chain's list entry.
  tokens.push_back(TaskInfoItem::upgradeDescription.Install([](int instanceId, int itemId) -> std::optional<std::string> {
    CitySceneManager* m = CitySceneManager::Instance;
    if (!m) return std::nullopt;
    BaseItemScript* item = instanceId != 0 ? m->GetItem(instanceId) : m->GetTarItemById(itemId);
    if (!item) return std::nullopt;
    // Whatever kind of building it is: plain, producer, canteen or altar.
    const CSVBuild_info* row = item->BuildRow();
    return row ? row->update_des : std::string();
  }));
  tokens.push_back(TaskInfoItem::entryIconAndText.Install(
      [](int processID) -> std::optional<std::pair<std::string, std::string>> {
        MenuTaskItem* entry = UITaskControl::Instance().GetMenuTaskItem(processID);
        if (!entry) return std::nullopt;
        return std::make_pair(entry->taskIcon, entry->progress);
      }));
  return tokens;
}
