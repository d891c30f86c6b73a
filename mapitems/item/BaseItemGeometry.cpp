/*
 * Works out an item's facing, footprint and visibility, and answers questions about its kind from
 * table rows. The footprint goes from the row's grid text through SetSize to the collider, the
 * container and the side nodes. The kind questions compare the row's data types with groups from a
 * global table and answer false when a row is missing. SetItemData must have set CSVDataInfo
 * before these answers mean anything.
 */
#include <cmath>

#include "tables/CSVManager.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "mapitems/item/BaseItemScript.h"
#include "mapitems/render/BaseItemRendererScript.h"
#include "mapitems/render/RenderQuadScript.h"
#include "playerdata/store/UserData.h"
#include "tables/CSVEditor.h"
#include "tables/CSVEx_global.h"
#include "tables/CSVGlobal.h"
#include "map/camera/CameraManager.h"

// Each key is an angle in degrees standing for one facing. The keys are unevenly spaced, so the
// facing cannot be had by dividing the angle by 45.
const std::vector<std::pair<float, Common::Direction>>& BaseItemScript::AngleToDirection() {
  static const std::vector<std::pair<float, Common::Direction>> table = {
      {0, Common::Direction::BOTTOM_RIGHT}, {51, Common::Direction::BOTTOM},   {110, Common::Direction::BOTTOM_LEFT},
      {153, Common::Direction::LEFT},       {190, Common::Direction::TOP_LEFT}, {220, Common::Direction::TOP},
      {290, Common::Direction::TOP_RIGHT},  {357, Common::Direction::RIGHT}};
  return table;
}

void BaseItemScript::SetAngle(float angle) {
  Common::Direction best = Common::Direction::BOTTOM_RIGHT;
  float bestDistance = -1;
  for (const auto& [key, facing] : AngleToDirection()) {
    const float d = std::fabs(angle - key);
    // The negative start value marks that nothing has been chosen yet. An angle of 80 is 29 from
    // 51 and 30 from 110, so BOTTOM wins; on a tie the earlier entry stays.
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = facing;
    }
  }
  SetDirection(best);
}

void BaseItemScript::SetSize() {
  size = {1, 1, 1};
  bool parsed = false;
  if (CSVDataInfo) {
    if (auto pairs = CSVManager::GetList(CSVDataInfo->grid, 0); pairs && !pairs->empty()) {
      SetSize(pairs->front().first, pairs->front().second);
      parsed = true;
    }
  }
  // The two-number SetSize already sets up the side nodes, so this call serves just the 1 by 1
  // fallback.
  if (!parsed) InitSideNodes();
}

void BaseItemScript::SetSize(int x, int z) {
  GroundItem::SetSize(x, z);
  if (boxCollider) {
    // The item's origin is a corner of its footprint, so centres lie at half the size. A 3 by 2
    // item gets its collider centre at (1.5, 0.125, 1), with the bottom at height 0, and its
    // container at (1.5, 0, 1).
    boxCollider->size = {static_cast<float>(x), 0.25f, static_cast<float>(z)};
    boxCollider->center = {x * 0.5f, 0.125f, z * 0.5f};
  }
  if (Container) Container->GetTransform().SetLocalPosition({x * 0.5f, 0, z * 0.5f});
  InitSideNodes();
}

engine::Vector3 BaseItemScript::GetCenterPosition(bool is_fix_sprite_offset) const {
  engine::Vector3 c = localPosition + size * 0.5f;
  if (is_fix_sprite_offset && renderer && !renderer->GetRenderQuads().empty()) {
    const RenderQuadScript* q = renderer->GetRenderQuads().front();
    // Only the first quad's collider raises the centre; without its mesh the plain middle of the
    // item is returned.
    if (q->meshCollider && q->meshCollider->sharedMesh) c.y += q->meshCollider->bounds().center.y;
  }
  return c;
}

BaseItemScript* BaseItemScript::AtScreenPoint(engine::Vector2 screenPos) {
  CameraManager* camera = CameraManager::instance;
  engine::SceneObject* hit = camera ? camera->_TryGetRaycastHitBaseItem(screenPos, true) : nullptr;
  return hit ? hit->Locate<BaseItemScript>() : nullptr;
}

bool BaseItemScript::CheckBaseItemInViewPort() {
  // Cleared first, so an early return also leaves the stored answer false.
  InVP = false;
  CameraManager* cm = CameraManager::instance;
  engine::SceneObject* camGo = cm ? cm->MainCamera.Get() : nullptr;
  engine::Camera* cam = camGo ? camGo->Locate<engine::Camera>() : nullptr;
  if (!cam || !Container) return false;
  const engine::Vector3 v = cam->WorldToViewportPoint(Container->GetTransform().position());
  auto editor = CSVEditor::GetEditor(0);
  const float limX = editor ? editor->limX : 0, limY = editor ? editor->limY : 0;
  // The side margin applies in horizontal layout alone: a limX of 0.05 gives 0.1, and x must lie
  // from 0.1 to 0.9. Otherwise the full width counts.
  const float m = UserData::isHorizontal ? limX + 0.05f : 0.0f;
  if (m <= v.x && v.x <= 1 - m && limY <= v.y && v.y <= 1 - limY) InVP = true;
  return InVP;
}

bool BaseItemScript::HasDataType(int type) const {
  if (!CSVDataInfo) return false;
  for (int t : CSVDataInfo->data_type)
    if (t == type) return true;
  return false;
}

bool BaseItemScript::InGroup(std::span<const int> group) const {
  if (!CSVDataInfo) return false;
  for (int t : CSVDataInfo->data_type)
    for (int g : group)
      if (t == g) return true;
  return false;
}

bool BaseItemScript::GetOnlyPerform() const {
  auto ex = CSVEx_global::GetEx_global(0);
  return ex && InGroup(ex->OnlyPerformGroup);
}

bool BaseItemScript::GetWalkable() const {
  auto ex = CSVEx_global::GetEx_global(0);
  return ex && InGroup(ex->WalkableGroup);
}

bool BaseItemScript::GetDragable() const {
  // Decided before the table is asked, so the drag group cannot override it.
  if (isExplosion && progress == 10) return false;
  auto ex = CSVEx_global::GetEx_global(0);
  return ex && InGroup(ex->DragableGroup);
}

bool BaseItemScript::CheckBlockReachStartPoint() const {
  if (!isResource) return false;
  auto row = CSVGlobal::GetGlobal(80);
  int limit = 0;
  try {
    // Text that is no number, or one too large for an int, throws and becomes 0. With "500", id
    // 499 passes and 500 does not.
    limit = row ? std::stoi(row->value) : 0;
  } catch (...) {
    limit = 0;
  }
  return instanceId < limit;
}
