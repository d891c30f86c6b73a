#pragma once
// What the ground grid knows of an item standing on it: its footprint (corner
// cell and size), layer, instance id and the kind flags that decide how its
// cells are written, plus the footprint geometry every Part asks about (cells,
// side cells, the ring of cells around it, reaching the map's start point).
// The map item derives from this and answers the kind flags from its rows;
// tests and tools set the fields directly.
#include <optional>
#include <vector>

#include "map/ground/GroundTypes.h"
#include "engine/math/Vector3.h"

class GroundGrid;

class GroundItem {
 public:
  virtual ~GroundItem() = default;

  // ---- footprint
  // (sizeX, 0.25, sizeZ); whole cells are the truncated sizes.
  engine::Vector3 size{1, 1, 1};
  // The footprint corner in the item container's space, and its cell: each
  // coordinate rounded up, cached at every position change.
  engine::Vector3 localPosition;
  Vec3i CellPos;
  int layer = 0;
  int instanceId = -1;

  // Kind flags for items that are not map items (tests, tools).
  bool onlyPerform = false;
  bool walkable = false;
  bool dragable = false;
  bool blocksReachStartPoint = false;
  // Editor row 0 WalkableSideGridLimit; read from the table when unset.
  std::optional<int> walkableSideGridLimit;

  // Side cells relative to the footprint corner, and the ring search result,
  // which every search of this item reuses (copy it to keep it).
  std::vector<Vec2i> sideNodes;
  std::vector<Vec3i> OuterCellResult;

  void SetSize(int x, int z);
  virtual void SetPosition(engine::Vector3 position);
  void RefreshPos();
  engine::Vector3 GetPosition() const { return localPosition; }
  Vec3i GetPositionInt() const { return CellPos; }
  int GetPositionX() const { return CellPos.x; }
  int GetPositionZ() const { return CellPos.z; }
  Vec3i GetSizeInt() const;
  Vec2i GetSizeIntV2() const;
  // x ascending outer, z ascending inner, y 0.
  std::vector<Vec3i> GetPointsInt() const;
  void GetPointsInt(std::vector<Vec3i>& out) const;

  virtual int GetLayer() const { return layer; }
  virtual int GetInstanceId() const { return instanceId; }
  virtual bool GetOnlyPerform() const { return onlyPerform; }
  virtual bool GetWalkable() const { return walkable; }
  virtual bool GetDragable() const { return dragable; }
  virtual bool CheckBlockReachStartPoint() const { return blocksReachStartPoint; }

  // ---- side cells: the left column and bottom row of a large movable item,
  // which walkers may cross.
  void InitSideNodes();
  bool CheckSideWalkable() const;
  bool CheckSideNodes(int x, int z) const;

  // ---- the ring of cells around the footprint (written into OuterCellResult)
  std::vector<Vec3i>& GetOuterCellsBase(GroundGrid& grid, Vec2i range, bool includeDiagonal,
                                             bool checkPosWalkable, bool checkPosActive, bool includeSelf,
                                             bool allow_exist_item, bool target_instanceId, int finder_instanceId,
                                             bool checkReachStartPoint, bool check_range);
  // One random usable cell around the item, widening the range until the
  // global limit (row 115); false when nothing is found below it.
  bool GetOuterCells(GroundGrid& grid, Vec2i range, Vec3i& cell, bool checkPosWalkable, bool checkPosActive,
                     bool includeDiagonal, bool includeSelf, bool target_instanceId, int finder_instanceId,
                     bool checkReachStartPoint);
  // The whole ring without diagonals or own cells; null when empty.
  std::vector<Vec3i>* GetOuterCells(GroundGrid& grid, Vec2i range, bool checkPosWalkable,
                                         bool checkPosActive, bool target_instanceId, int finder_instanceId);

  // Whether a four-direction walk from the item's cell reaches the map's start point.
  bool CheckReachMapStartPoint(GroundGrid& grid, bool check_dragable);

 private:
  mutable Vec2i temp_side;
  std::vector<Vec3i> pointsScratch;
};
