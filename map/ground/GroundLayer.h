#pragma once
// One occupancy layer of the ground grid: which item holds each cell, and
// whether that occupant lets walkers through and counts as movable.
#include "map/ground/GroundTypes.h"

class GroundLayer {
 public:
  int layer = 0;
  IntGrid instanceNodes;   // -1 when empty
  BoolGrid dragableNodes;
  BoolGrid walkableNodes;

  GroundLayer() = default;
  GroundLayer(int layer_, int width, int height) { Set(layer_, width, height); }
  void Set(int layer_, int width, int height);

  // Refused (false) for an occupied cell, whoever holds it, and for a cell
  // outside the layer: nothing is stored there, so success would be a lie.
  bool AddNodes(int x, int z, int instanceId, bool walkable, bool dragable);
  // Refused when the cell is held by another id (or lies outside).
  bool RemoveNodes(int x, int z, double instanceId);

  // Whether the cell is free for an asker: empty, or held by a positive target
  // id or a positive finder id (ids compared as doubles; -1 means none).
  // A cell outside the layer has no occupant and reads as free.
  bool CheckPosActive(int x, int z, double tar_ins_id, double finder_ins_id) const;
  bool CheckWalkable(int x, int z) const;
  bool CheckDragable(int x, int z) const;
  int Occupant(int x, int z) const { return instanceNodes.Inside(x, z) ? instanceNodes[x][z] : -1; }
};
