/*
 * Connects three TimerManager hooks to the ground grid and the current CitySceneManager. Each
 * handler looks up its target when called rather than at install, so it works with whichever scene
 * exists at that moment.
 */
#include "city/scene/CitySpawns.h"

#include "map/ground/GroundManager.h"
#include "city/scene/CitySceneManager.h"
#include "playerdata/models/RandomSpawns.h"

namespace cityspawns {

std::vector<engine::HookToken> Install() {
  std::vector<engine::HookToken> tokens;
  tokens.push_back(TimerManager::refreshAreaFreeNodes.Install([](int area) -> std::optional<std::vector<SpawnCell>> {
    GroundManager* g = GroundManager::HasInstance() ? GroundManager::Instance() : nullptr;
    if (!g) return std::nullopt;
    // The refresh must precede the lookup, or the copied cells would be stale. An area missing
    // from the dictionary gives nullopt; one present without free cells gives an empty list.
    g->RefreshAreaFreeNodes(area);
    auto it = g->AreaFreeNodeDic.find(area);
    if (it == g->AreaFreeNodeDic.end()) return std::nullopt;
    std::vector<SpawnCell> cells;
    cells.reserve(it->second.size());
    for (const Vec3i& c : it->second) cells.push_back({c.x, c.z});
    return cells;
  }));
  tokens.push_back(TimerManager::addItem.Install(
      [](int itemId, SpawnCell cell) -> std::optional<std::pair<int, std::vector<SpawnCell>>> {
        CitySceneManager* m = CitySceneManager::Instance;
        BaseItemScript* item = m ? m->AddItem(itemId, 1, 0, cell.x, cell.z, 10) : nullptr;
        if (!item) return std::nullopt;
        const Vec3i size = item->FootprintCells();
        const Vec3i at = item->CellPos;
        std::vector<SpawnCell> covered;
        // A 2 by 3 item at cell (10, 5) reports x 10 to 11 and z 5 to 7, six cells; a zero size
        // still reports one.
        for (int x = 0; x < std::max(1, size.x); ++x)
          for (int z = 0; z < std::max(1, size.z); ++z) covered.push_back({at.x + x, at.z + z});
        return std::make_pair(item->instanceId, std::move(covered));
      }));
  tokens.push_back(TimerManager::removeItem.Install([](int instanceId) {
    CitySceneManager* m = CitySceneManager::Instance;
    if (BaseItemScript* item = m ? m->GetItem(instanceId) : nullptr) m->RemoveItem(item, false);
  }));
  return tokens;
}

}  // namespace cityspawns
