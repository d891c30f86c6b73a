#pragma once
// The ground grid of the current map (one per world scene). This holds the
// part the player data store reads: the area type of every cell, which
// decides whether an item standing there is saved.
#include <optional>
#include <vector>

#include "engine/core/Hook.h"
#include "framework/core/SingletonBehaviour.h"

class GroundManager : public SingletonBehaviourDestroy<GroundManager> {
 public:
  int nodeWidth = 0;
  int nodeHeight = 0;
  // [x][z]: the terrain's area type of the cell; -1 where the terrain lists none.
  std::vector<std::vector<int>> areaNodes;

  // A grid of width x height cells, every cell -1.
  void ResetAreaNodes(int width, int height);
  // The cell's area type; nullopt outside the grid or before it is built.
  std::optional<int> AreaTypeAt(int x, int z) const;

  void Awake() override;
  void OnDestroy() override;

 private:
  // This grid's answer to the store's cell-area question, while it lives.
  engine::HookToken areaHook;
};
