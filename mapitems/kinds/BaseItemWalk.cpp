// Characters and animals stroll between tasks: wait a random time around
// global 57 (± global 58), walk to a random free cell, and wait again when
// the walk ends. The wait is never shorter than one frame, so a map without
// free cells retries once per frame instead of spinning in one.
#include <algorithm>

#include "map/ground/GroundManager.h"
#include "engine/core/Time.h"
#include "framework/core/GameRandom.h"
#include "mapitems/item/BaseItemScript.h"
#include "playerdata/models/AnimalData.h"
#include "playerdata/models/ModelTools.h"
#include "playerdata/models/RoleData.h"
#include "playerdata/store/UserData.h"
#include "tables/CSVRole_info.h"

namespace {
constexpr float kOneFrame = 1.0f / 60.0f;

GroundManager* Grid() { return GroundManager::HasInstance() ? GroundManager::Instance() : nullptr; }
}  // namespace

void BaseItemScript::DoWalkInit() {
  StopWalkRandomLoop();
  wait_time = playerdata::models::GlobalFloat(57, 0);
  wait_time_range = playerdata::models::GlobalFloat(58, 0);
  is_walk_pause = false;
}

void BaseItemScript::DoWalkDestory() {
  is_walk_pause = true;
  StopWalkRandomLoop();
}

namespace {
bool RoleHeld(const BaseItemScript& item) {
  const RoleData* r = item.CurRoleData.get();
  if (!r) return false;
  return (r->CSVRoleInfo && r->CSVRoleInfo->walk_lock > 0) || r->isBusy || r->isEating;
}
float NextWait(float wait, float range) {
  float t = wait + (range > 0 ? ZVK::GameRandom::Range(-range, range) : 0.0f);
  // A wait of 0 or less would walk (or fail and retry) in the same frame.
  return std::max(t, std::max(engine::Time::deltaTime(), kOneFrame));
}
}  // namespace

void BaseItemScript::WalkRandomLoop() {
  if (is_walk_pause) return;
  if (role && (RoleHeld(*this) || (CurRoleData && CurRoleData->CheckBlockAndRescue()))) return;
  if (animal && CurAnimalData && CurAnimalData->CheckBlockAndRescue()) return;
  StopWalkRandomLoop();
  target_time = NextWait(wait_time, wait_time_range);
  walkLeft_ = target_time;
  walkWaiting_ = true;
}

void BaseItemScript::WalkRandomTick(float deltaTime) {
  if (!walkWaiting_) return;
  walkLeft_ -= deltaTime;
  if (walkLeft_ > 0) return;
  walkWaiting_ = false;
  if (!WalkRandom()) WalkRandomLoop();
}

bool BaseItemScript::WalkRandom() {
  if (!Walker || is_walk_pause) return false;
  if (role && RoleHeld(*this)) return false;
  target_time = NextWait(wait_time, wait_time_range);
  GroundManager* grid = Grid();
  if (!grid) return false;
  const Vec3i size = GetSizeInt();
  Vec3i cell;
  if (!grid->GetRandomFreePositionForItem(*this, size.x, size.z, cell)) return false;
  Walker->CancelWalk(false);
  const GroundGrid::Path& path = Walker->FindPathTo(cell);
  if (path.nodes.empty()) return false;
  const Vec3i from = CellPos;
  Walker->WalkThePath(path, [this] { WalkRandomLoop(); }, false);
  SaveWalkCell(from);
  return true;
}

void BaseItemScript::SaveWalkCell(Vec3i cell) {
  if (!itemData) return;
  // Strolls are many: only a share of them (global 79) is uploaded; the
  // record in the store always has the cell.
  const bool send = ZVK::GameRandom::value() <= playerdata::models::GlobalFloat(79, 0);
  UserData::Instance().AddOrUpdateItemData(false, false, itemId, instanceId, itemData->n, GetLayer(), cell.x, cell.z,
                                           itemData->p, send);
}
