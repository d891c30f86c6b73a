// Walks and reachability over the merged grids. Each operation picks its
// grid (usable cells, cells walkers may enter, or cells empty or holding
// movable items), copies it, forces the start and goal open and searches the
// copy; the merged grids themselves are never written by a search.
#include "map/ground/GroundGrid.h"

// Grid indexing has no bounds check of its own, so a cell off the map is skipped here and the
// caller's grid stays as it was.
void GroundGrid::SetCell(BoolGrid& grid, Vec3i cell, bool value) {
  if (grid.Inside(cell.x, cell.z)) grid[cell.x][cell.z] = value;
}

const BoolGrid& GroundGrid::SourceGrid(bool avoid_item, bool check_dragable) const {
  if (!avoid_item) return activeNode;
  return check_dragable ? emptyOrDragableNodes : walkableNodes;
}

// Must choose by the same conditions as SourceGrid, so that each source grid has its own working
// copy. Without avoid_item, check_dragable has no effect in either.
BoolGrid& GroundGrid::ScratchGrid(bool avoid_item, bool check_dragable) {
  if (!avoid_item) return cur_activeNode;
  return check_dragable ? cur_emptyOrDragableNodes : cur_walkableNodes;
}

// The path leaves out the start and ends with the goal: on open ground from (2,3) to (4,3) it
// holds (3,0,3) and (4,0,3). An empty list therefore means no way was found, or that start and
// goal are the same cell.
void GroundGrid::PathOnGrid(PathFinder& pathFinder, SearchParameters& searchParameter, Vec3i startPoint,
                            Vec3i endPoint, const BoolGrid& grid, Path& out) {
  out.nodes.clear();
  searchParameter.startLocation = engine::Vector2(static_cast<float>(startPoint.x), static_cast<float>(startPoint.z));
  searchParameter.endLocation = engine::Vector2(static_cast<float>(endPoint.x), static_cast<float>(endPoint.z));
  // Only the address is kept, so the grid must outlive the search, and its width and height must
  // match the finder's or nothing is found.
  searchParameter.map = &grid;
  pathFinder.Set(searchParameter);
  // The reference is to the finder's own list, which its next search overwrites; hence the copy
  // into out. The false argument selects eight neighbours, diagonals included.
  const std::vector<Vec2i>& found = pathFinder.FindPath(false);
  // Sized once: a walker's path keeps its storage from one search to the next.
  ReserveDoubling(out.nodes, found.size());
  out.nodes.resize(found.size());
  for (std::size_t i = 0; i < found.size(); ++i) out.nodes[i] = {found[i].x, 0, found[i].y};
}

void GroundGrid::GetPath(PathFinder& pathFinder, SearchParameters& searchParameter, Vec3i startPoint,
                         Vec3i endPoint, bool avoid_item, Path& out) {
  pathNodes.CopyFrom(avoid_item ? walkableNodes : activeNode);
  // The finder treats a cell of 0 as closed, so an occupied goal could never be reached without
  // this.
  SetCell(pathNodes, endPoint, true);
  SetCell(pathNodes, startPoint, true);
  PathOnGrid(pathFinder, searchParameter, startPoint, endPoint, pathNodes, out);
}

GroundGrid::Path GroundGrid::GetPath(PathFinder& pathFinder, SearchParameters& searchParameter, Vec3i startPoint,
                                     Vec3i endPoint, bool avoid_item) {
  Path path;
  GetPath(pathFinder, searchParameter, startPoint, endPoint, avoid_item, path);
  return path;
}

GroundGrid::Path GroundGrid::GetPath(PathFinder& pathFinder, SearchParameters& searchParameter, Vec3i startPoint,
                                     Vec3i endPoint, const BoolGrid& _nodes) {
  Path path;
  // A search would return an empty list here, which reads as no path; one cell says the walker has
  // arrived. This overload searches the caller's grid as it stands, so the goal must already be
  // open in it.
  if (startPoint == endPoint) {
    path.nodes.push_back(endPoint);
    return path;
  }
  PathOnGrid(pathFinder, searchParameter, startPoint, endPoint, _nodes, path);
  return path;
}

std::optional<GroundGrid::Path> GroundGrid::GetPath(PathFinder& pathFinder, SearchParameters& searchParameter,
                                                    Vec3i startPoint, const std::vector<Vec3i>& endPoints,
                                                    const std::vector<Vec3i>& tarItemPoints) {
  // The target's own cells take no part: where they are walkable a walk may cross them.
  (void)tarItemPoints;
  pathNodes.CopyFrom(walkableNodes);
  SetCell(pathNodes, startPoint, true);
  // All goals are opened before the first search, so one copy serves them all and a walk to one
  // goal may cross another.
  for (const Vec3i& goal : endPoints) SetCell(pathNodes, goal, true);
  std::optional<Path> best;
  // Paths are compared by their number of cells, not by step cost: three diagonal steps (cost 42)
  // beat four straight ones (cost 40).
  for (const Vec3i& goal : endPoints) {
    if (startPoint == goal) {
      scratchPath.nodes.assign(1, goal);
    } else {
      PathOnGrid(pathFinder, searchParameter, startPoint, goal, pathNodes, scratchPath);
    }
    // An unreachable goal has length 0 and would otherwise win as the shortest.
    if (scratchPath.nodes.empty()) continue;
    // Strictly shorter only: among equal lengths the earliest goal stays.
    if (!best || scratchPath.nodes.size() < best->nodes.size()) best = scratchPath;
  }
  return best;
}

bool GroundGrid::CheckPath(Vec3i startPoint, Vec3i endPoint, bool avoid_item, bool check_dragable) {
  BoolGrid& scratch = ScratchGrid(avoid_item, check_dragable);
  scratch.CopyFrom(SourceGrid(avoid_item, check_dragable));
  checkNodes.CopyFrom(scratch);
  SetCell(checkNodes, endPoint, true);
  SetCell(checkNodes, startPoint, true);
  return CheckPath(startPoint, endPoint, checkNodes);
}

// The flood behind this check steps in four directions, while PathOnGrid searches in eight. A goal
// that touches the open area only at a corner can thus have a path and still fail here.
bool GroundGrid::CheckPath(Vec3i startPoint, Vec3i endPoint, const BoolGrid& _nodes) {
  if (startPoint == endPoint) return true;
  if (!_CheckSearchParameter || !_CheckPathFinder) return false;
  _CheckSearchParameter->startLocation =
      engine::Vector2(static_cast<float>(startPoint.x), static_cast<float>(startPoint.z));
  _CheckSearchParameter->endLocation = engine::Vector2(static_cast<float>(endPoint.x), static_cast<float>(endPoint.z));
  _CheckSearchParameter->map = &_nodes;
  _CheckPathFinder->Set(*_CheckSearchParameter);
  return _CheckPathFinder->CheckPath();
}

bool GroundGrid::CheckPath(Vec3i startPoint, Vec3i endPoint, const std::vector<Vec3i>& tarItemPoints,
                           bool check_dragable) {
  BoolGrid& scratch = ScratchGrid(true, check_dragable);
  scratch.CopyFrom(SourceGrid(true, check_dragable));
  SetCell(scratch, startPoint, true);
  SetCell(scratch, endPoint, true);
  // The target's cells are opened, so the way may lead through the target itself; the overload
  // with several goals closes them instead.
  for (const Vec3i& cell : tarItemPoints) SetCell(scratch, cell, true);
  return CheckPath(startPoint, endPoint, scratch);
}

bool GroundGrid::CheckPath(Vec3i startPoint, const std::vector<Vec3i>& endPoints,
                           const std::vector<Vec3i>& tarItemPoints, bool check_dragable) {
  BoolGrid& scratch = ScratchGrid(true, check_dragable);
  scratch.CopyFrom(SourceGrid(true, check_dragable));
  SetCell(scratch, startPoint, true);
  for (const Vec3i& goal : endPoints) SetCell(scratch, goal, true);
  // Runs after the goals are opened, so a goal that is also a target cell ends up closed and
  // passes only when it equals the start.
  for (const Vec3i& cell : tarItemPoints) SetCell(scratch, cell, false);
  if (endPoints.empty()) return false;
  for (const Vec3i& goal : endPoints)
    if (CheckPath(startPoint, goal, scratch)) return true;
  return false;
}
