/*
 * Keeps three grids of one size in step: the occupant's id, and the walkable and dragable flags
 * describing that occupant. Adding writes all three and removing puts back the values Set starts
 * with, so Set must size the grids before a cell can be taken.
 */
#include "map/ground/GroundLayer.h"

void GroundLayer::Set(int layer_, int width, int height) {
  layer = layer_;
  instanceNodes.Assign(width, height, -1);
  dragableNodes.Assign(width, height, 0);
  walkableNodes.Assign(width, height, 0);
}

bool GroundLayer::AddNodes(int x, int z, int instanceId, bool walkable, bool dragable) {
  if (!instanceNodes.Inside(x, z)) return false;
  // Ids from 0 up hold a cell, so adding the same id twice also fails.
  if (instanceNodes[x][z] >= 0) return false;
  instanceNodes[x][z] = instanceId;
  walkableNodes[x][z] = walkable;
  dragableNodes[x][z] = dragable;
  return true;
}

bool GroundLayer::RemoveNodes(int x, int z, double instanceId) {
  if (!instanceNodes.Inside(x, z)) return false;
  if (static_cast<double>(instanceNodes[x][z]) != instanceId) return false;
  instanceNodes[x][z] = -1;
  walkableNodes[x][z] = 0;
  dragableNodes[x][z] = 0;
  return true;
}

bool GroundLayer::CheckPosActive(int x, int z, double tar_ins_id, double finder_ins_id) const {
  if (!instanceNodes.Inside(x, z)) return true;
  const double occupant = instanceNodes[x][z];
  if (occupant == -1) return true;
  // Id 0 gets past this test but matches nothing below: occupant 7 is free for target 7, occupant
  // 0 is not for target 0.
  if (tar_ins_id < 0 && finder_ins_id < 0) return false;
  if (tar_ins_id > 0 && occupant == tar_ins_id) return true;
  return finder_ins_id > 0 && occupant == finder_ins_id;
}

bool GroundLayer::CheckWalkable(int x, int z) const { return walkableNodes.Inside(x, z) && walkableNodes[x][z]; }

bool GroundLayer::CheckDragable(int x, int z) const { return dragableNodes.Inside(x, z) && dragableNodes[x][z]; }
