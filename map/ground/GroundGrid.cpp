// Terrain loading and saving, the layer stack, the merged grids and the
// item footprints written into them.
#include "map/ground/GroundGrid.h"

#include <cmath>

#include "assets/core/AssetManager.h"
#include "assets/core/TextSource.h"
#include "engine/core/Utf8.h"
#include "engine/device/Log.h"
#include "engine/resources/Asset.h"
#include "framework/core/GameRandom.h"
#include "framework/utils/AtomicFile.h"
#include "framework/utils/StringUtil.h"
#include "playerdata/store/UserData.h"
#include "tables/CSVEditor.h"
#include "tables/CSVEx_global.h"
#include "tables/CSVExmap_info.h"
#include "tables/CSVGlobal.h"

namespace {

// Returns 0 when the row is missing and also when std::stod throws, which it does for text without
// a number and for values out of range. Fractions are cut by the cast, so "2.9" gives 2.
int GlobalInt(int id) {
  auto row = CSVGlobal::GetGlobal(id);
  if (!row) return 0;
  try {
    return static_cast<int>(std::stod(row->value));
  } catch (...) {
    return 0;
  }
}

}  // namespace

// A field whose table row is missing keeps its default from the struct. Without editor row 0,
// GroundLayerMax stays 1 and BuildEmptyGrids makes a single layer; without the ex_global row the
// exclusion list stays empty and nothing is logged.
GroundConfig GroundConfig::FromTables() {
  GroundConfig c;
  if (auto editor = CSVEditor::GetEditor(0)) {
    c.GroundLayerMax = editor->GroundLayerMax;
    c.GetRandomFreePositionForItemLoopTime = editor->GetRandomFreePositionForItemLoopTime;
  } else {
    engine::Debug::LogError("GroundManager: no editor row 0; the grid has one layer");
  }
  if (auto ex = CSVEx_global::GetEx_global(0)) c.excludeLayerNodeCheck = ex->excludeLayerNodeCheck;
  c.dragMargin = GlobalInt(66);
  c.wanderDistanceSqr = GlobalInt(78);
  c.outerCellsRangeLimit = GlobalInt(115);
  return c;
}

GroundGrid::~GroundGrid() { DestroyAreaNodes(); }

// Adds up the straight distances between neighbouring nodes. The start cell is not among the
// nodes, so the first step is not counted: (1,0,0), (2,0,0), (2,0,1) gives 2. An empty path or a
// single node gives 0.
float GroundGrid::Path::GetDistanceAlongPath() const {
  float distance = 0;
  for (std::size_t i = 1; i < nodes.size(); ++i) {
    const float dx = static_cast<float>(nodes[i].x - nodes[i - 1].x);
    const float dy = static_cast<float>(nodes[i].y - nodes[i - 1].y);
    const float dz = static_cast<float>(nodes[i].z - nodes[i - 1].z);
    distance += std::sqrt(dx * dx + dy * dy + dz * dz);
  }
  return distance;
}

// ---------------------------------------------------------------- terrain

void GroundGrid::InitGrid(int curMapId, bool keepConfig) {
  // The configuration comes first because InitLayerColor below reads GroundLayerMax from it.
  if (!keepConfig) config = GroundConfig::FromTables();
  _CheckSearchParameter = std::make_unique<SearchParameters>();
  Load(curMapId);
  SetCurTerrain(curMapId);
  // Sized from CurNodeData, so this must follow SetCurTerrain; run earlier, it would take the
  // previous map's size. A failed Load is not tested here, because SetCurTerrain then installs a 0
  // x 0 terrain.
  _CheckPathFinder = std::make_unique<PathFinder>(nodeWidth(), nodeHeight());
  InitLayerColor();
}

// A cached map is never read again, so a changed file is not seen while its entry stays in
// TerrainDatas. A failure caches nothing, which means the next call tries the file again.
bool GroundGrid::Load(int map_id) {
  if (TerrainDatas.count(map_id)) return true;
  const std::string path = TerrainPath(map_id);
  std::optional<std::string> text = hooks.loadText.IsSet() ? hooks.loadText(path, ".json") : ZVK::LoadText(path, ".json");
  if (!text || text->empty()) {
    engine::Debug::LogError("GroundManager: no terrain " + path + ".json; map " + std::to_string(map_id) +
                            " has no usable cells");
    return false;
  }
  // The difference in size is the length of the byte order mark: 3 bytes are erased when a UTF-8
  // mark is present and none otherwise, so parsing starts at the JSON itself.
  text->erase(0, text->size() - engine::utf8::StripBom(*text).size());
  std::string why;
  int dropped = 0;
  std::optional<NodeData> data = ParseNodeData(*text, &why, &dropped);
  if (!data) {
    engine::Debug::LogError("GroundManager: " + path + ".json is no terrain (" + why + "); map " +
                            std::to_string(map_id) + " has no usable cells");
    return false;
  }
  // Cells outside the grid do not make the terrain fail; the remaining cells are still cached and
  // used.
  if (dropped > 0)
    engine::Debug::LogError("GroundManager: " + path + ".json lists " + std::to_string(dropped) +
                            " cells outside its " + std::to_string(data->width) + " x " +
                            std::to_string(data->height) + " grid; they are ignored");
  TerrainDatas[map_id] = std::move(*data);
  engine::Debug::Log("=========================== 地形加载成功 ==========================");
  return true;
}

void GroundGrid::SetCurTerrain(int map) {
  auto it = TerrainDatas.find(map);
  if (it != TerrainDatas.end()) {
    // This is a copy, so it outlives the cache being cleared, and a later change to the cached
    // entry does not show until SetCurTerrain runs again.
    CurNodeData = it->second;
    return;
  }
  // Keeping the previous map's terrain would put this map's items on the
  // wrong grid; without a terrain the map has no cells at all.
  CurNodeData = NodeData(map, 0, 0, {});
}

void GroundGrid::InitLayerColor() {
  LayerColorDic.clear();
  for (int i = 0; i < config.GroundLayerMax; ++i) {
    // The draws are separate variables so that they happen in the order r, g, b. As arguments of
    // one call their order would be unspecified, and a scripted randomValue hook could give
    // different colours.
    const float r = RandomValue(), g = RandomValue(), b = RandomValue();
    LayerColorDic[i] = engine::Color(r, g, b, 1);
  }
}

engine::Color GroundGrid::GetLayerColor(int layer) const {
  auto it = LayerColorDic.find(layer);
  return it != LayerColorDic.end() ? it->second : engine::Color::white();
}

// The result of each Load is ignored, so one missing or unreadable terrain is logged there and the
// other maps still load.
void GroundGrid::Load() {
  auto rows = CSVExmap_info::GetAllDic(true);
  if (!rows) return;
  for (const auto& [key, row] : *rows)
    if (row && row->priority > 0) Load(row->id);
}

// Walks the table rows rather than the cache, so a cached terrain without a row is not written.
// What gets saved is the cached entry, not CurNodeData.
void GroundGrid::Save() {
  auto rows = CSVExmap_info::GetAllDic(true);
  if (!rows) return;
  for (const auto& [key, row] : *rows) {
    if (!row) continue;
    auto it = TerrainDatas.find(row->id);
    // A map that was never loaded is skipped, which leaves its existing file untouched.
    if (it == TerrainDatas.end()) continue;
    const std::string path = ZVK::AssetManager::EditorSavePath() + "OrigalTerrain/" + std::to_string(row->id) + ".json";
    const std::string text = NodeDataToJson(it->second);
    bool ok = false;
    if (hooks.saveText.IsSet()) {
      ok = hooks.saveText(path, text);
    } else {
      std::string error;
      ok = ZVK::AtomicFile::Write(path, text, error);
      if (!ok) engine::Debug::LogError("GroundManager: cannot save " + path + ": " + error);
    }
    if (ok) engine::Debug::Log("=========================== 地形保存成功 ==========================");
  }
}

// ---------------------------------------------------------------- layers and merged grids

void GroundGrid::BuildEmptyGrids(int width, int height) {
  groundLayers.clear();
  for (int i = 0; i < config.GroundLayerMax; ++i) groundLayers.emplace_back(i, width, height);
  existNodes.Assign(width, height, 0);
  emptyOrDragableNodes.Assign(width, height, 0);
  walkableNodes.Assign(width, height, 0);
  activeNode.Assign(width, height, 0);
  // Starts at -1 rather than 0 so that a cell the terrain never lists stays distinct from a listed
  // cell whose a is 0.
  areaNodes.Assign(width, height, -1);
  cur_emptyOrDragableNodes.Assign(width, height, 0);
  cur_walkableNodes.Assign(width, height, 0);
  cur_activeNode.Assign(width, height, 0);
}

// Rebuilds everything in a fixed order: empty grids, then terrain, then items. Items must come
// last, because the terrain loop writes emptyOrDragableNodes and walkableNodes directly and would
// otherwise mark a cell blocked by an item as free again.
void GroundGrid::UpdateAllNodes() {
  const int width = nodeWidth(), height = nodeHeight();
  if (CurNodeData.GroundData.empty())
    engine::Debug::LogError("GroundManager: map " + std::to_string(CurNodeData.map) +
                            " has no terrain cells; every cell is unusable");
  BuildEmptyGrids(width, height);
  int outside = 0;
  for (const NodeInfo& cell : CurNodeData.GroundData) {
    if (!activeNode.Inside(cell.x, cell.z)) {
      ++outside;
      continue;
    }
    // Only a positive a makes a cell usable, but areaNodes keeps the raw value either way. A cell
    // with a = 3 becomes usable in area 3; one with a = 0 is recorded as area 0 and stays
    // unusable.
    const bool usable = cell.a > 0;
    emptyOrDragableNodes[cell.x][cell.z] = usable;
    walkableNodes[cell.x][cell.z] = usable;
    activeNode[cell.x][cell.z] = usable;
    areaNodes[cell.x][cell.z] = cell.a;
  }
  if (outside > 0)
    engine::Debug::LogError("GroundManager: " + std::to_string(outside) + " terrain cells of map " +
                            std::to_string(CurNodeData.map) + " lie outside the grid; ignored");
  if (!hooks.sceneItems.IsSet()) return;
  for (GroundItem* item : hooks.sceneItems())
    if (item) UpdateBaseItemNodes(*item, Action::ADD, true, false);
}

void GroundGrid::LogOutside(const char* what, int x, int z, int instanceId) const {
  engine::Debug::LogError(std::string("GroundManager: ") + what + " of item " + std::to_string(instanceId) +
                          " at cell (" + std::to_string(x) + ", " + std::to_string(z) + ") outside the " +
                          std::to_string(nodeWidth()) + " x " + std::to_string(nodeHeight()) + " grid refused");
}

// The outside flag tells a cell beyond the grid apart from a claim the layer turned down, so each
// caller decides whether and how often to log. An unknown layer number returns false with outside
// still false, and so passes without a message. The bounds are tested before the layer is touched.
bool GroundGrid::ClaimCell(int x, int z, int layer, int instanceId, bool walkable, bool dragable, bool& outside) {
  outside = false;
  for (GroundLayer& l : groundLayers) {
    if (l.layer != layer) continue;
    if (!l.instanceNodes.Inside(x, z)) {
      outside = true;
      return false;
    }
    return l.AddNodes(x, z, instanceId, walkable, dragable);
  }
  return false;
}

bool GroundGrid::ReleaseCell(int x, int z, int layer, double instanceId, bool& outside) {
  outside = false;
  for (GroundLayer& l : groundLayers) {
    if (l.layer != layer) continue;
    if (!l.instanceNodes.Inside(x, z)) {
      outside = true;
      return false;
    }
    return l.RemoveNodes(x, z, instanceId);
  }
  return false;
}

// Changes the layer only. The merged grids keep their old values, unlike after
// UpdateBaseItemNodes, which recomputes each cell it changes.
bool GroundGrid::AddNodes(int x, int z, int layer, int instanceId, bool walkable, bool dragable) {
  bool outside = false;
  const bool ok = ClaimCell(x, z, layer, instanceId, walkable, dragable, outside);
  if (outside) LogOutside("claim", x, z, instanceId);
  return ok;
}

bool GroundGrid::RemoveNodes(int x, int z, int layer, double instanceId) {
  bool outside = false;
  const bool ok = ReleaseCell(x, z, layer, instanceId, outside);
  if (outside) LogOutside("release", x, z, static_cast<int>(instanceId));
  return ok;
}

// Derives the merged values of one cell afresh from all layers instead of adjusting them, so
// removing one item keeps the effect of another that still holds the cell. If two layers hold it
// and one is not dragable, existNodes becomes true and emptyOrDragableNodes false. activeNode and
// areaNodes are left alone, as they come from the terrain.
void GroundGrid::RecomputeMergedCell(int x, int z) {
  if (!existNodes.Inside(x, z)) return;
  bool exist = false, walkable = true, dragable = true;
  GetNodesInfo(exist, walkable, dragable, x, z, -1, -1, -1);
  existNodes[x][z] = exist;
  emptyOrDragableNodes[x][z] = !exist || dragable;
  walkableNodes[x][z] = walkable;
}

void GroundGrid::UpdateBaseItemNodes(GroundItem& item, Action action, bool use_tween, bool softTweenAni) {
  // Such an item holds no cells, so both adding and removing it leave the grids unchanged.
  if (item.GetOnlyPerform()) return;
  const Vec3i pos = item.GetPositionInt();
  const Vec3i size = item.GetSizeInt();
  const int layer = item.GetLayer(), id = item.GetInstanceId();
  // The dragable flag stored in the layer comes from CheckBlockReachStartPoint, not from
  // GetDragable: an item that blocks the way to the start point is written as not dragable, even
  // if it can be moved.
  const bool dragable = !item.CheckBlockReachStartPoint();
  const bool kindWalkable = item.GetWalkable();
  bool bounced = false, loggedOutside = false;
  for (int x = pos.x; x < pos.x + size.x; ++x) {
    for (int z = pos.z; z < pos.z + size.z; ++z) {
      bool outside = false;
      const bool ok = action == Action::ADD
                          ? ClaimCell(x, z, layer, id, item.CheckSideNodes(x, z) || kindWalkable, dragable, outside)
                          : ReleaseCell(x, z, layer, id, outside);
      // One message per call is enough; a large item beyond the edge would otherwise log every one
      // of its cells.
      if (outside && !loggedOutside) {
        loggedOutside = true;
        LogOutside(action == Action::ADD ? "claim" : "release", x, z, id);
      }
      // A refused cell is skipped and the rest are still tried. A 2 x 2 item at x = -1 fails in
      // column -1 but can still claim its cells in column 0.
      if (!ok) continue;
      RecomputeMergedCell(x, z);
      // The bounce plays once, at the first cell that really changed, so an item refused
      // everywhere does not bounce.
      if (use_tween && !bounced) {
        bounced = true;
        hooks.playTapBounce(item, softTweenAni);
      }
    }
  }
}

// Writes the footprint as if its corner stood at endPos, while size, layer and flags still come
// from the item.
void GroundGrid::UpdateBaseItemNodes(GroundItem& item, Vec3i endPos, Action action, bool use_tween) {
  if (item.GetOnlyPerform()) return;
  const Vec3i size = item.GetSizeInt();
  const int layer = item.GetLayer(), id = item.GetInstanceId();
  const bool dragable = !item.CheckBlockReachStartPoint();
  const bool kindWalkable = item.GetWalkable();
  for (int x = endPos.x; x < endPos.x + size.x; ++x) {
    for (int z = endPos.z; z < endPos.z + size.z; ++z) {
      bool outside = false;
      const bool ok = action == Action::ADD
                          ? ClaimCell(x, z, layer, id, item.CheckSideNodes(x, z) || kindWalkable, dragable, outside)
                          : ReleaseCell(x, z, layer, id, outside);
      if (outside) LogOutside(action == Action::ADD ? "claim" : "release", x, z, id);
      // Unlike the overload above, the first failing cell ends the whole call, and cells handled
      // before it stay written.
      if (!ok) return;
      RecomputeMergedCell(x, z);
      if (use_tween) hooks.playTapBounce(item, false);
    }
  }
}

// A negative layer merges the stack: the cell exists if at least one layer counts it as occupied,
// and a single occupying layer that is not walkable or not dragable clears that flag for the
// result. A layer number of 0 or more reports that layer's own flags, even when the cell is not
// occupied. If no layer matches, the answer is free, walkable and dragable.
void GroundGrid::GetNodesInfo(bool& exist, bool& walkable, bool& dragable, int x, int z, int layer,
                              double tar_ins_id, double finder_ins_id) const {
  exist = false;
  walkable = true;
  dragable = true;
  for (const GroundLayer& l : groundLayers) {
    if (layer < 0) {
      if (!l.CheckPosActive(x, z, tar_ins_id, finder_ins_id)) {
        exist = true;
        if (!l.CheckWalkable(x, z)) walkable = false;
        if (!l.CheckDragable(x, z)) dragable = false;
      }
    } else if (l.layer == layer) {
      exist = !l.CheckPosActive(x, z, tar_ins_id, finder_ins_id);
      walkable = l.CheckWalkable(x, z);
      dragable = l.CheckDragable(x, z);
    }
  }
}

// Afterwards InitGrid has to recreate the search objects and UpdateAllNodes the layers and grids
// before they are used again. CurNodeData is not reset in this body, so do not take nodeWidth() as
// a sign that the grids are filled.
void GroundGrid::DisableGrid() {
  TerrainDatas.clear();
  groundLayers.clear();
  existNodes.Clear();
  walkableNodes.Clear();
  emptyOrDragableNodes.Clear();
  activeNode.Clear();
  areaNodes.Clear();
  cur_emptyOrDragableNodes.Clear();
  cur_walkableNodes.Clear();
  cur_activeNode.Clear();
  _CheckSearchParameter.reset();
  _CheckPathFinder.reset();
  DestroyAreaNodes();
}

// ---------------------------------------------------------------- neighbours

Vec3i GroundGrid::GetMapStartPointInt() const {
  // An installed hook may still return no value, in which case the table decides. There a
  // tutorial_point of 5, 7 becomes the cell (5, 0, 7), and fewer than two numbers give a default
  // Vec3i.
  if (hooks.mapStartPoint.IsSet())
    if (std::optional<Vec3i> p = hooks.mapStartPoint()) return *p;
  auto row = CSVExmap_info::GetExmap_info(CurNodeData.map);
  if (!row || row->tutorial_point.size() < 2) return {};
  return {row->tutorial_point[0], 0, row->tutorial_point[1]};
}

bool GroundGrid::IsAreaUnlocked(int areaType) const {
  // The hook can decline by returning no value, which passes the question on to the player data.
  if (hooks.areaUnlocked.IsSet())
    if (std::optional<bool> unlocked = hooks.areaUnlocked(areaType)) return *unlocked;
  return UserData::Instance().CheckCurAreaType(areaType);
}

int GroundGrid::RandomRange(int min, int max) const {
  if (hooks.randomRange.IsSet()) {
    // Since max is exclusive, a scripted 4 or 9 for the range [0, 4) both become 0, which callers
    // can use as a list index.
    const int v = hooks.randomRange(min, max);
    // A scripted draw outside the range must not index past a list.
    return v < min || v >= max ? min : v;
  }
  return ZVK::GameRandom::Range(min, max);
}

// A hooked value is passed on as it is, without the range check RandomRange makes.
float GroundGrid::RandomValue() const {
  if (hooks.randomValue.IsSet()) return hooks.randomValue();
  return ZVK::GameRandom::value();
}
