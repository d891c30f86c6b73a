#pragma once
// Small hand-made grids for the ground tests. Maps are drawn as text, top row
// first (the highest z), one character per cell:
//   '.' area 1   '2'..'9' that area   '0' listed with area 0   '~' not listed
// Every grid has its own hooks: terrain texts from memory, the unlocked area
// types, the map start cell and scripted random draws.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "map/ground/GroundGrid.h"
#include "engine/device/Log.h"

namespace groundtest {

inline NodeData TerrainFromRows(int map, const std::vector<std::string>& rows) {
  NodeData data;
  data.map = map;
  data.height = static_cast<int>(rows.size());
  data.width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
  for (int x = 0; x < data.width; ++x)
    for (int r = 0; r < data.height; ++r) {
      const char c = rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(x)];
      const int z = data.height - 1 - r;
      if (c == '~') continue;
      data.GroundData.push_back({x, z, c == '.' ? 1 : c - '0'});
    }
  return data;
}

// A passable-cell grid from rows: '#' blocked, anything else open.
inline BoolGrid PassableFromRows(const std::vector<std::string>& rows) {
  const int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
  BoolGrid g(w, h, 1);
  for (int r = 0; r < h; ++r)
    for (int x = 0; x < w; ++x)
      if (rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(x)] == '#') g[x][h - 1 - r] = 0;
  return g;
}

// Finds a marked cell ('S', 'E', ...) in rows.
inline Vec3i CellOf(const std::vector<std::string>& rows, char mark) {
  const int h = static_cast<int>(rows.size());
  for (int r = 0; r < h; ++r) {
    auto x = rows[static_cast<std::size_t>(r)].find(mark);
    if (x != std::string::npos) return {static_cast<int>(x), 0, h - 1 - r};
  }
  ADD_FAILURE() << "no " << mark;
  return {};
}

class TestGrid : public GroundGrid {
 public:
  std::map<std::string, std::string> texts;
  std::vector<int> unlocked{1, 2};
  Vec3i start{0, 0, 0};
  std::deque<int> draws;          // scripted integer draws, used in order
  std::vector<int> drawCounts;    // the count of every integer draw asked for
  std::vector<std::pair<GroundItem*, bool>> bounces;
  std::vector<GroundItem*> items;

  explicit TestGrid(int layers = 2) {
    config.GroundLayerMax = layers;
    config.outerCellsRangeLimit = 16;
    config.GetRandomFreePositionForItemLoopTime = 10;
    config.wanderDistanceSqr = 10000;
    config.dragMargin = 2;
    tokens.push_back(hooks.loadText.Install([this](const std::string& path, const std::string& suffix) {
      auto it = texts.find(path + suffix);
      return it == texts.end() ? std::nullopt : std::optional<std::string>(it->second);
    }));
    tokens.push_back(hooks.areaUnlocked.Install([this](int type) -> std::optional<bool> {
      for (int t : unlocked)
        if (t == type) return true;
      return false;
    }));
    tokens.push_back(
        hooks.unlockedAreaTypes.Install([this]() -> std::optional<std::vector<int>> { return unlocked; }));
    tokens.push_back(hooks.mapStartPoint.Install([this]() -> std::optional<Vec3i> { return start; }));
    tokens.push_back(hooks.randomRange.Install([this](int min, int max) {
      drawCounts.push_back(max - min);
      if (draws.empty()) return min;
      const int v = draws.front();
      draws.pop_front();
      return v;
    }));
    tokens.push_back(hooks.randomValue.Install([] { return 0.5f; }));
    tokens.push_back(hooks.playTapBounce.Install([this](GroundItem& item, bool soft) { bounces.push_back({&item, soft}); }));
    tokens.push_back(hooks.sceneItems.Install([this] { return items; }));
  }

  // Makes `data` the current map, grids built, no items.
  void Show(const NodeData& data) {
    TerrainDatas[data.map] = data;
    InitGrid(data.map, true);
    UpdateAllNodes();
  }
  void Show(const std::vector<std::string>& rows, int map = 1) { Show(TerrainFromRows(map, rows)); }

 private:
  std::vector<engine::HookToken> tokens;
};

// An item of the grid's tests; size and cell are set directly.
inline GroundItem MakeItem(int id, int x, int z, int sx = 1, int sz = 1, int layer = 0) {
  GroundItem item;
  item.instanceId = id;
  item.layer = layer;
  item.walkableSideGridLimit = 100;
  item.SetSize(sx, sz);
  item.SetPosition(engine::Vector3(static_cast<float>(x), 0, static_cast<float>(z)));
  return item;
}

}  // namespace groundtest
