/*
 * Keeps an area type for each ground cell and answers the player data store's questions about
 * cells through a hook held from Awake to OnDestroy.
 */
#include "city/ground/GroundManager.h"

#include "playerdata/store/UserData.h"

void GroundManager::ResetAreaNodes(int width, int height) {
  // Negative sizes become 0, which leaves a grid where AreaTypeAt finds no cell.
  nodeWidth = width > 0 ? width : 0;
  nodeHeight = height > 0 ? height : 0;
  areaNodes.assign(static_cast<std::size_t>(nodeWidth), std::vector<int>(static_cast<std::size_t>(nodeHeight), -1));
}

std::optional<int> GroundManager::AreaTypeAt(int x, int z) const {
  if (x < 0 || z < 0 || x >= static_cast<int>(areaNodes.size())) return std::nullopt;
  const auto& column = areaNodes[static_cast<std::size_t>(x)];
  if (z >= static_cast<int>(column.size())) return std::nullopt;
  return column[static_cast<std::size_t>(z)];
}

void GroundManager::Awake() {
  // A Ref instead of this lets the hook answer nullopt once the grid is gone.
  engine::Ref<GroundManager> self = SelfRef<GroundManager>();
  areaHook = UserData::cellAreaType.Install([self](int x, int z) -> std::optional<int> {
    if (GroundManager* grid = self.Get()) return grid->AreaTypeAt(x, z);
    return std::nullopt;
  });
}

// A grid going away takes back only its own answer.
void GroundManager::OnDestroy() { areaHook.Reset(); }
