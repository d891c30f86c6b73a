// Position checks, near-cell and wandering searches, and the area cell lists.
#include <algorithm>
#include <cmath>
#include <exception>

#include "map/ground/GroundGrid.h"
#include "engine/device/Log.h"
#include "playerdata/store/UserData.h"
#include "tables/CSVArea_info.h"

namespace {

bool Excluded(const std::vector<int>& excluded, int position) {
  return std::find(excluded.begin(), excluded.end(), position) != excluded.end();
}

void AppendOnce(std::vector<int>& ids, int id) {
  if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}

}  // namespace

// True when something stands on the cell, which is the layer's own CheckPosActive turned round. A
// negative layer asks the layers in turn and stops at the first hit; otherwise the one with that
// layer number answers, and an unknown number gives false. The exclusion list is compared with the
// index in groundLayers and applies only to the negative case.
bool GroundGrid::CheckNodesExist(int x, int z, int layer, double tar_ins_id, double finder_ins_id,
                                 bool use_exclude_layer) const {
  for (std::size_t i = 0; i < groundLayers.size(); ++i) {
    const GroundLayer& l = groundLayers[i];
    if (layer < 0) {
      if (use_exclude_layer && Excluded(config.excludeLayerNodeCheck, static_cast<int>(i))) continue;
      if (!l.CheckPosActive(x, z, tar_ins_id, finder_ins_id)) return true;
    } else if (l.layer == layer) {
      return !l.CheckPosActive(x, z, tar_ins_id, finder_ins_id);
    }
  }
  return false;
}

// Unlike the overload without a list, this goes through all layers so that the blockers are
// gathered. It appends to exist_inds without clearing it, which lets a range check collect over
// many cells.
bool GroundGrid::CheckNodesExist(int x, int z, int layer, std::vector<int>& exist_inds, double tar_ins_id,
                                 double finder_ins_id, bool use_exclude_layer) const {
  bool exist = false;
  for (std::size_t i = 0; i < groundLayers.size(); ++i) {
    const GroundLayer& l = groundLayers[i];
    if (layer < 0) {
      if (use_exclude_layer && Excluded(config.excludeLayerNodeCheck, static_cast<int>(i))) continue;
      if (l.CheckPosActive(x, z, tar_ins_id, finder_ins_id)) continue;
      AppendOnce(exist_inds, l.Occupant(x, z));
      exist = true;
    } else if (l.layer == layer) {
      const int occupant = l.Occupant(x, z);
      // The occupant is reported even when the layer's check lets the cell pass, so the list can
      // hold an id while the result is false.
      if (occupant != -1) AppendOnce(exist_inds, occupant);
      exist = !l.CheckPosActive(x, z, tar_ins_id, finder_ins_id);
    }
  }
  return exist;
}

bool GroundGrid::CheckPosActive(int x, int z, int layer, bool allow_exist_item, double tar_ins_id,
                                double finder_ins_id) const {
  // The bounds test has to come first because the lines below index the grids directly.
  if (!activeNode.Inside(x, z) || x >= nodeWidth() || z >= nodeHeight()) return false;
  if (!activeNode[x][z]) return false;
  // An area number of 0 or less marks a cell that belongs to no area, and such a cell is refused
  // before the unlock state is asked.
  const int area = areaNodes[x][z];
  if (area <= 0) return false;
  if (!IsAreaUnlocked(area)) return false;
  if (allow_exist_item) return true;
  return !CheckNodesExist(x, z, layer, tar_ins_id, finder_ins_id, true);
}

// Same ground tests as the overload without a list; exist_inds is left untouched when one of them
// fails or when allow_exist_item skips the occupancy check.
bool GroundGrid::CheckPosActive(int x, int z, std::vector<int>& exist_inds, int layer, bool allow_exist_item,
                                double tar_ins_id, double finder_ins_id) const {
  if (!activeNode.Inside(x, z) || x >= nodeWidth() || z >= nodeHeight()) return false;
  if (!activeNode[x][z]) return false;
  const int area = areaNodes[x][z];
  if (area <= 0) return false;
  if (!IsAreaUnlocked(area)) return false;
  if (allow_exist_item) return true;
  return !CheckNodesExist(x, z, layer, exist_inds, tar_ins_id, finder_ins_id, true);
}

// The position is the footprint's lowest corner and the far edges are exclusive: x 10 with sizeX 3
// tests 10, 11 and 12. A size of 0 or less tests nothing and returns true.
bool GroundGrid::CheckRangePosActive(Vec3i position, int sizeX, int sizeZ, int layer, double instanceId,
                                     bool allow_exist_item) const {
  for (int x = position.x; x < position.x + sizeX; ++x)
    for (int z = position.z; z < position.z + sizeZ; ++z)
      if (!CheckPosActive(x, z, layer, allow_exist_item, instanceId, -1)) return false;
  return true;
}

// Keeps going after a bad cell so that exist_inds ends up with the blockers of the whole
// footprint. A false result with an empty list means the ground itself failed, for example a
// locked area or a cell off the map.
bool GroundGrid::CheckRangePosActive(Vec3i position, int sizeX, int sizeZ, int layer,
                                     std::vector<int>& exist_inds, double instanceId) const {
  exist_inds.clear();
  bool all = true;
  for (int x = position.x; x < position.x + sizeX; ++x)
    for (int z = position.z; z < position.z + sizeZ; ++z)
      if (!CheckPosActive(x, z, exist_inds, layer, false, instanceId, -1)) all = false;
  return all;
}

// Shares the ground tests of CheckPosActive but ends with the walkableNodes grid instead of the
// layers' occupants.
bool GroundGrid::CheckPosWalkable(int x, int z) const {
  if (!activeNode.Inside(x, z) || x >= nodeWidth() || z >= nodeHeight()) return false;
  if (!activeNode[x][z]) return false;
  const int area = areaNodes[x][z];
  if (area <= 0) return false;
  if (!IsAreaUnlocked(area)) return false;
  return walkableNodes.Inside(x, z) && walkableNodes[x][z];
}

// Clamps x and z to the map plus the margin on each side and leaves y alone. With a width of 50
// and a margin of 5, x stays within -5 to 55.
engine::Vector3 GroundGrid::CheckNodeOutOfDrag(engine::Vector3 v) const {
  const float m = static_cast<float>(config.dragMargin);
  v.x = std::min(v.x, static_cast<float>(nodeWidth()) + m);
  v.x = std::max(v.x, -m);
  v.z = std::min(v.z, static_cast<float>(nodeHeight()) + m);
  v.z = std::max(v.z, -m);
  return v;
}

// One layer without an occupant is enough, so this can be true for a cell that another layer
// fills. With no layers it is false.
bool GroundGrid::CheckNodeEmpty(int x, int z) const {
  for (const GroundLayer& l : groundLayers)
    if (l.Occupant(x, z) == -1) return true;
  return false;
}

// An item that occupies the cell on several layers is listed once.
std::vector<int> GroundGrid::GetAllLayerItemInstanceId(int x, int z) const {
  std::vector<int> ids;
  for (const GroundLayer& l : groundLayers) {
    if (l.instanceNodes.Empty()) continue;
    const int occupant = l.Occupant(x, z);
    if (occupant != -1) AppendOnce(ids, occupant);
  }
  return ids;
}

// ---------------------------------------------------------------- near searches

bool GroundGrid::GetActivePosNearPos(Vec3i position, Vec3i& outputPos, int sizeX, int sizeZ, int instanceId,
                                     bool allow_exist_item, bool check_path_start_point) {
  // Sizes under 1 would double to themselves forever; each level is a loop
  // pass rather than a nested call, so no depth of retries can grow the stack.
  sizeX = std::max(sizeX, 1);
  sizeZ = std::max(sizeZ, 1);
  for (;;) {
    outputPos = {};
    // The requested cell wins at once if it passes, without the path test that the cells around it
    // may have to meet.
    if (CheckPosActive(position.x, position.z, -1, allow_exist_item, -1, -1)) {
      outputPos = position;
      return true;
    }
    // Ends the doubling: from size 1 the passes search 1, 2, 4 and so on up to 128, and 256 fails
    // here with outputPos left at its default.
    if (!(sizeX < 200 && sizeZ < 200)) {
      engine::Debug::LogError("GetActivePosNearPos：无法找到可用位置");
      return false;
    }
    const Vec3i start = check_path_start_point ? GetMapStartPointInt() : Vec3i{};
    // This list is shared with GetWalkablePosNearPos and refilled on each pass, so nothing in it
    // outlasts the next search.
    candidates.clear();
    // Size 1 covers a 3 by 3 square around the position, size 2 covers 5 by 5.
    for (int x = position.x - sizeX; x <= position.x + sizeX; ++x) {
      for (int z = position.z - sizeX; z <= position.z + sizeX; ++z) {
        if (!CheckPosActive(x, z, -1, allow_exist_item, -1, -1)) continue;
        if (check_path_start_point && !CheckPath({x, 0, z}, start, true, true)) continue;
        candidates.push_back({x, 0, z});
      }
    }
    if (!candidates.empty()) {
      const Vec3i c = candidates[static_cast<std::size_t>(RandomRange(0, static_cast<int>(candidates.size())))];
      outputPos = {c.x, 0, c.z};
      return true;
    }
    sizeX *= 2;
    sizeZ *= 2;
    // Only the first pass honours the caller's two flags. Wider passes demand cells without items
    // and no longer ask for a path to the start point.
    allow_exist_item = false;
    check_path_start_point = false;
  }
}

bool GroundGrid::GetWalkablePosNearPos(Vec3i position, Vec3i& outputPos, int sizeX, int sizeZ,
                                       bool considerTargetPos) {
  sizeX = std::max(sizeX, 1);
  sizeZ = std::max(sizeZ, 1);
  for (;;) {
    outputPos = {};
    // The target itself must be free of items, while the cells searched below need only be
    // walkable. That square includes the target, so it can still be picked when considerTargetPos
    // is false.
    if (considerTargetPos && CheckPosActive(position.x, position.z, -1, false, -1, -1)) {
      outputPos = position;
      return true;
    }
    if (!(sizeX < 100 && sizeZ < 100)) {
      engine::Debug::LogError("GetWalkablePosNearPos：无法找到可用位置");
      return false;
    }
    candidates.clear();
    for (int x = position.x - sizeX; x <= position.x + sizeX; ++x)
      for (int z = position.z - sizeX; z <= position.z + sizeX; ++z)
        if (CheckPosWalkable(x, z)) candidates.push_back({x, 0, z});
    if (!candidates.empty()) {
      const Vec3i c = candidates[static_cast<std::size_t>(RandomRange(0, static_cast<int>(candidates.size())))];
      outputPos = {c.x, 0, c.z};
      return true;
    }
    sizeX *= 2;
    sizeZ *= 2;
  }
}

// Makes a configured number of random tries. randomTried is emptied once per call and carries the
// drawn indices from try to try, so no cell is tested twice; drawing an old index again still uses
// up a try.
bool GroundGrid::GetRandomFreePositionForItem(const GroundItem& item, int sizeX, int sizeZ, Vec3i& outputPos) {
  outputPos = {};
  randomTried.clear();
  for (int i = 0; i < config.GetRandomFreePositionForItemLoopTime; ++i)
    if (GetRandomFreePositionForItemMpl(item, sizeX, sizeZ, outputPos, randomTried)) return true;
  return false;
}

bool GroundGrid::GetRandomFreePositionForItemMpl(const GroundItem& item, int sizeX, int sizeZ, Vec3i& outputPos,
                                                 std::vector<int>& repeat) {
  outputPos = {};
  try {
    const int count = static_cast<int>(UnLockAreaNodesList.size());
    // count - 1: the last undrawn index is never tried.
    if (!(static_cast<int>(repeat.size()) < count - 1)) return false;
    if (count == 0) return false;
    const int index = RandomRange(0, count);
    if (std::find(repeat.begin(), repeat.end(), index) != repeat.end()) return false;
    // Recorded before the tests, so a cell that fails any of them is not tested again in this
    // call.
    repeat.push_back(index);
    const Vec3i cell = UnLockAreaNodesList[static_cast<std::size_t>(index)];
    if (!walkableNodes.Inside(cell.x, cell.z) || !walkableNodes[cell.x][cell.z]) return false;
    const Vec3i at = item.GetPositionInt();
    const float dx = static_cast<float>(cell.x - at.x), dy = static_cast<float>(cell.y - at.y),
                dz = static_cast<float>(cell.z - at.z);
    // Compares squares to avoid a root: an offset of 3 and 4 cells gives 25, which is held against
    // wanderDistanceSqr.
    if (std::fabs(dx * dx + dy * dy + dz * dz) > static_cast<float>(config.wanderDistanceSqr)) return false;
    if (!CheckPosActive(cell.x, cell.z, -1, false, -1, item.GetInstanceId())) return false;
    // The path search comes last, so it runs only for a cell that has passed every other test.
    if (!CheckPath(at, cell, true, false)) return false;
    outputPos = cell;
    return true;
  } catch (const std::exception& e) {
    // An exception counts as one failed try, and the caller's loop goes on.
    engine::Debug::LogError(std::string("GetRandomFreePositionForItem: ") + e.what());
    return false;
  }
}

// ---------------------------------------------------------------- area cell lists

void GroundGrid::InitAreaNodes() {
  // Without area data neither the lists nor the listener are set up, so a later call can still do
  // both.
  if (areaNodes.Empty()) return;
  RefreshAreaNodes({});
  // The flag keeps a repeated init from registering twice. The registration stays bound to this
  // grid until DestroyAreaNodes removes it.
  if (!isAreaNodesInit) {
    ZVK::EventManager::Instance().AddEventListener(
        EventDefine::AreaUnLock, ZVK::EventManager::EventDelegate(this, &GroundGrid::RefreshAreaNodes));
    isAreaNodesInit = true;
  }
}

// Rebuilds both containers from scratch and ignores the event's arguments, which is why
// InitAreaNodes can pass empty ones. The list holds the active cells of unlocked areas only; the
// dictionary groups all active cells by area type, locked ones included.
void GroundGrid::RefreshAreaNodes(const ZVK::EventArgs&) {
  UnLockAreaNodesDic.clear();
  UnLockAreaNodesList.clear();
  std::vector<int> unlocked;
  if (hooks.unlockedAreaTypes.IsSet()) {
    // A hook that is set but returns nothing leaves no area unlocked; the user data is not
    // consulted as a fallback.
    if (auto types = hooks.unlockedAreaTypes()) unlocked = *types;
  } else {
    unlocked = UserData::Instance().GetCurMapUnLockAreaType();
  }
  const int width = std::min(nodeWidth(), activeNode.Width()), height = std::min(nodeHeight(), activeNode.Height());
  for (int x = 0; x < width; ++x) {
    for (int z = 0; z < height; ++z) {
      if (!activeNode[x][z]) continue;
      const int t = areaNodes[x][z];
      if (std::find(unlocked.begin(), unlocked.end(), t) != unlocked.end()) UnLockAreaNodesList.push_back({x, 0, z});
      UnLockAreaNodesDic[t].push_back({x, 0, z});
    }
  }
  // Called last, so whoever listens sees both containers complete.
  hooks.areaNodesRefreshed();
}

void GroundGrid::DestroyAreaNodes() {
  if (isAreaNodesInit) {
    ZVK::EventManager::Instance().RemoveEventListener(
        EventDefine::AreaUnLock, ZVK::EventManager::EventDelegate(this, &GroundGrid::RefreshAreaNodes));
    isAreaNodesInit = false;
  }
  UnLockAreaNodesList.clear();
  UnLockAreaNodesDic.clear();
  AreaFreeNodeDic.clear();
}

// Translates the area id to its type through the table, then keeps the cells of that type with no
// item on them. If several rows share the id, the last one visited decides.
void GroundGrid::RefreshAreaFreeNodes(int _area_id) {
  int t = -1;
  if (auto rows = CSVArea_info::GetAllDic(true))
    for (const auto& [key, row] : *rows)
      if (row && row->area_id == _area_id) t = row->area_type;
  // Returning here or just below leaves an earlier list for this area as it was.
  if (t < 0 || UnLockAreaNodesDic.empty()) return;
  auto it = UnLockAreaNodesDic.find(t);
  if (it == UnLockAreaNodesDic.end() || it->second.empty()) return;
  std::vector<Vec3i>& free = AreaFreeNodeDic[_area_id];
  free.clear();
  // Items on the excluded layers do not count, so a cell that holds only those is still listed as
  // free.
  for (const Vec3i& cell : it->second)
    if (!CheckNodesExist(cell.x, cell.z, -1, -1, -1, true)) free.push_back(cell);
}
