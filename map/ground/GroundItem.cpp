/*
 * Tracks which cells an item covers and searches the cells around it. Setting a position caches
 * the corner cell in CellPos, from which the cell lists, side-cell tests and ring searches all
 * count; setting a size rebuilds the side cells. The ring search takes its candidates from the
 * footprint and leaves occupancy, walkability and path questions to the grid. Results and
 * footprint lists go into buffers owned by the item, so a new search overwrites the previous
 * result.
 */
#include "map/ground/GroundItem.h"

#include <algorithm>
#include <cmath>

#include "engine/device/Log.h"
#include "map/ground/GroundGrid.h"
#include "tables/CSVEditor.h"

void GroundItem::SetSize(int x, int z) {
  size = engine::Vector3(static_cast<float>(x), 0.25f, static_cast<float>(z));
  // Must follow the assignment, because the side cells are derived from size. Code that writes
  // size directly has to call InitSideNodes itself.
  InitSideNodes();
}

void GroundItem::SetPosition(engine::Vector3 position) {
  // Tested before anything is written, so a refusal leaves localPosition and CellPos as a matching
  // pair. The y coordinate is not checked.
  if (!CellCoordinateInRange(position.x) || !CellCoordinateInRange(position.z)) {
    engine::Debug::LogError("GroundItem: position (" + std::to_string(position.x) + ", " + std::to_string(position.z) +
                            ") is outside the map's range; the item stays where it was");
    return;
  }
  localPosition = position;
  RefreshPos();
}

void GroundItem::RefreshPos() {
  // Rounding up means that x = 2.1 lies in cell 3, while x = 2.0 lies in cell 2.
  CellPos = CeilCell(localPosition.x, localPosition.z);
}

Vec3i GroundItem::GetSizeInt() const { return {static_cast<int>(size.x), 0, static_cast<int>(size.z)}; }

Vec2i GroundItem::GetSizeIntV2() const { return {static_cast<int>(size.x), static_cast<int>(size.z)}; }

// Clearing keeps the capacity, so a reused buffer need not allocate again. With the corner at (4,
// 0, 7) and a size of 2 x 1, the result is (4, 0, 7), (5, 0, 7).
void GroundItem::GetPointsInt(std::vector<Vec3i>& out) const {
  out.clear();
  const Vec3i s = GetSizeInt();
  for (int i = 0; i < s.x; ++i)
    for (int j = 0; j < s.z; ++j) out.push_back({CellPos.x + i, 0, CellPos.z + j});
}

std::vector<Vec3i> GroundItem::GetPointsInt() const {
  std::vector<Vec3i> out;
  GetPointsInt(out);
  return out;
}

// One long side is enough: with a limit of 3, a dragable 3 x 1 item qualifies and a 2 x 2 item
// does not. The item's own limit takes precedence over the table, and with neither available the
// answer is false.
bool GroundItem::CheckSideWalkable() const {
  int limit = 0;
  if (walkableSideGridLimit) {
    limit = *walkableSideGridLimit;
  } else {
    auto row = CSVEditor::GetEditor(0);
    if (!row) return false;
    limit = row->WalkableSideGridLimit;
  }
  return GetDragable() && (size.x >= static_cast<float>(limit) || size.z >= static_cast<float>(limit));
}

// The cells form an L along the two edges that meet at the corner: a 3 x 2 item gets (0,0), (0,1),
// (1,0) and (2,0). The list is a snapshot, so a later change to dragable or the limit has no
// effect until this runs again.
void GroundItem::InitSideNodes() {
  sideNodes.clear();
  temp_side = {0, 0};
  if (!CheckSideWalkable()) return;
  const Vec3i s = GetSizeInt();
  for (int i = 0; i < s.x; ++i)
    for (int j = 0; j < s.z; ++j)
      if (i == 0 || j == 0) sideNodes.push_back({i, j});
}

bool GroundItem::CheckSideNodes(int x, int z) const {
  if (sideNodes.empty()) return false;
  // Side cells are stored relative to the corner, so moving the item does not require rebuilding
  // them. With CellPos at (10, 0, 5), the cell (10, 6) becomes the offset (0, 1).
  temp_side = {x - CellPos.x, z - CellPos.z};
  return std::find(sideNodes.begin(), sideNodes.end(), temp_side) != sideNodes.end();
}

// Scans the footprint widened by range on every side and filters each cell. For a 2 x 1 item and
// range (1, 1) that is 4 x 3 = 12 cells; dropping its own 2 and the 4 diagonal ones leaves 6
// candidates before the grid checks.
std::vector<Vec3i>& GroundItem::GetOuterCellsBase(GroundGrid& grid, Vec2i range, bool includeDiagonal,
                                                       bool checkPosWalkable, bool checkPosActive, bool includeSelf,
                                                       bool allow_exist_item, bool target_instanceId,
                                                       int finder_instanceId, bool checkReachStartPoint,
                                                       bool check_range) {
  const Vec3i s = GetSizeInt();
  const int rx = range.x, rz = range.y;
  OuterCellResult.clear();
  const double target = target_instanceId ? GetInstanceId() : -1;
  // Filled once before the loop, since each path test below receives the same footprint.
  if (checkReachStartPoint) GetPointsInt(pointsScratch);
  const Vec3i start = checkReachStartPoint ? grid.GetMapStartPointInt() : Vec3i{};
  for (int i = -rx; i < s.x + rx; ++i) {
    for (int j = -rz; j < s.z + rz; ++j) {
      const bool insideX = i >= 0 && i < s.x, insideZ = j >= 0 && j < s.z;
      if (insideX && insideZ && !includeSelf) continue;
      if (!insideX && !insideZ && !includeDiagonal) continue;
      const Vec3i c{CellPos.x + i, 0, CellPos.z + j};
      if (checkPosActive && !grid.CheckPosActive(c.x, c.z, -1, allow_exist_item, target, finder_instanceId)) continue;
      if (checkPosWalkable && !grid.CheckPosWalkable(c.x, c.z)) continue;
      if (check_range && !grid.CheckRangePosActive(c, rx, rz, -1, -1, false)) continue;
      // The path search comes last, so it runs only for cells that passed the other tests.
      if (checkReachStartPoint && !grid.CheckPath(c, start, pointsScratch, true)) continue;
      if (std::find(OuterCellResult.begin(), OuterCellResult.end(), c) == OuterCellResult.end())
        OuterCellResult.push_back(c);
    }
  }
  return OuterCellResult;
}

bool GroundItem::GetOuterCells(GroundGrid& grid, Vec2i range, Vec3i& cell, bool checkPosWalkable,
                               bool checkPosActive, bool includeDiagonal, bool includeSelf, bool target_instanceId,
                               int finder_instanceId, bool checkReachStartPoint) {
  cell = {};
  const int limit = grid.config.outerCellsRangeLimit;
  // Both components must be below the limit, which itself is never tried: from (1, 1) with a limit
  // of 8, the ranges searched are 1, 2 and 4. A start range at or above the limit returns false
  // without a search.
  while (range.x < limit && range.y < limit) {
    auto& cells = GetOuterCellsBase(grid, range, includeDiagonal, checkPosWalkable, checkPosActive, includeSelf,
                                    false, target_instanceId, finder_instanceId, checkReachStartPoint, false);
    if (!cells.empty()) {
      // RandomRange excludes its upper bound, so the index stays within the list, which is known
      // not to be empty here.
      cell = cells[static_cast<std::size_t>(grid.RandomRange(0, static_cast<int>(cells.size())))];
      return true;
    }
    // A zero component would double to itself forever; it widens from 1.
    range.x = range.x < 1 ? 1 : range.x * 2;
    range.y = range.y < 1 ? 1 : range.y * 2;
  }
  return false;
}

// The pointer refers to OuterCellResult inside this item, so it must not outlive the item, and its
// contents change with the item's next ring search.
std::vector<Vec3i>* GroundItem::GetOuterCells(GroundGrid& grid, Vec2i range, bool checkPosWalkable,
                                                   bool checkPosActive, bool target_instanceId,
                                                   int finder_instanceId) {
  auto& cells = GetOuterCellsBase(grid, range, false, checkPosWalkable, checkPosActive, false, false,
                                  target_instanceId, finder_instanceId, false, false);
  return cells.empty() ? nullptr : &cells;
}

bool GroundItem::CheckReachMapStartPoint(GroundGrid& grid, bool check_dragable) {
  // Refilled on every call, so the footprint matches the item's current position even after a
  // move.
  GetPointsInt(pointsScratch);
  return grid.CheckPath(CellPos, grid.GetMapStartPointInt(), pointsScratch, check_dragable);
}
