// Fog patches, the area an item stands in, and the characters' emoji. A fog
// covers the cells around it; it fades away when its area opens with it
// listed, or when a resource leaves a covered cell. An item in a locked
// area is inactive until its area opens.
#include <algorithm>

#include "map/ground/GroundManager.h"
#include "engine/device/Log.h"
#include "framework/core/EventDefine.h"
#include "framework/core/EventManager.h"
#include "framework/core/RoutineRunner.h"
#include "mapitems/item/BaseItemScript.h"
#include "mapitems/render/BaseItemRendererScript.h"
#include "mapitems/render/RenderQuadScript.h"
#include "tables/CSVArea_fog.h"
#include "tables/CSVEx_global.h"
#include "tables/GlobalValues.h"

namespace {
// Keys telling this item's fog and area listeners apart from its others.
constexpr std::uintptr_t kFogKey = 2600, kAreaKey = 5001;

ZVK::EventManager& Events() { return ZVK::EventManager::Instance(); }
GroundManager* Grid() { return GroundManager::HasInstance() ? GroundManager::Instance() : nullptr; }

// True as soon as one value is in both lists: {1, 5} and {5, 9} match through 5. An empty list on
// either side gives false.
bool Shares(const std::vector<int>& types, const std::vector<int>& group) {
  return std::any_of(types.begin(), types.end(),
                     [&group](int t) { return std::find(group.begin(), group.end(), t) != group.end(); });
}

// Builds a new delegate at each call. Item and key make it equal to the one registered earlier,
// which is how DestoryFog can remove a listener it never stored.
ZVK::EventManager::EventDelegate FogListener(BaseItemScript* item) {
  return ZVK::EventManager::EventDelegate::Keyed(item, kFogKey,
                                                  [item](const ZVK::EventArgs& a) { item->FogRefresh(a); });
}
// Same pattern as the fog listener, under its own key, so removing one leaves the other
// registered.
ZVK::EventManager::EventDelegate AreaListener(BaseItemScript* item) {
  return ZVK::EventManager::EventDelegate::Keyed(item, kAreaKey,
                                                  [item](const ZVK::EventArgs& a) { item->AreaUnLockCallBack(a); });
}
}  // namespace

// ================= fog =================

void BaseItemScript::InitFog() {
  if (!isFog) return;
  // Fog can't be tapped: taps go to what lies under it.
  if (boxCollider) boxCollider->SetEnabled(false);
  if (renderer) renderer->SetPickActive(false);
  // Fog in a locked area does not listen yet; AreaUnLockCallBack calls this method again once the
  // area has opened.
  if (!isActive) return;
  Events().AddEventListener(EventDefine::CurFogUpdate, FogListener(this));
  // A second call replaces the pending frame callback instead of adding another.
  StopRoutine(fogCor);
  // The footprint is final only once the item is placed: read it next frame.
  fogCor = ZVK::BehaviourExtensions::Frame(this, [this] {
    fogCor = {};
    AddFogData();
    return true;
  });
}

// The margin on each side is the footprint times g. A 2 by 1 fog with g = 1 covers x offsets -2 to
// 3 and z offsets -1 to 1, which is 6 by 3, or 18 cells.
void BaseItemScript::AddFogData() {
  if (progress != 10 || !isFog) return;
  const int g = static_cast<int>(Tables::GlobalFloat(113, 1));
  const Vec3i size = GetSizeInt();
  const Vec2i range{size.x * g, size.z * g};
  // Emptied first, so a repeated call does not list cells twice.
  FogCoverVectorList.clear();
  for (int i = -range.x; i < size.x + range.x; ++i)
    for (int j = -range.y; j < size.z + range.y; ++j) FogCoverVectorList.push_back({CellPos.x + i, 0, CellPos.z + j});
}

// Expects item id, x and z, in the order FogCoverDestory sends them.
void BaseItemScript::FogRefresh(const ZVK::EventArgs& args) {
  // The cover list is empty until the deferred AddFogData has run, so events arriving before that
  // are ignored.
  if (args.size() < 3 || progress != 10 || FogCoverVectorList.empty()) return;
  const int* type = ZVK::EventArg<int>(args, 0);
  const int* x = ZVK::EventArg<int>(args, 1);
  const int* z = ZVK::EventArg<int>(args, 2);
  if (!type || !x || !z) return;
  auto row = CSVData_info::GetData_info(*type);
  auto global = CSVEx_global::GetEx_global(0);
  if (!row || !global) return;
  if (!Shares(row->data_type, global->FogDestoryRefreshGroup)) return;
  // Exclusion wins: an item with types in both groups leaves the fog standing.
  if (Shares(row->data_type, global->FogDestoryExcludeGroup)) return;
  const Vec3i cell{*x, 0, *z};
  if (std::find(FogCoverVectorList.begin(), FogCoverVectorList.end(), cell) != FogCoverVectorList.end()) FogDestory();
}

// Starts the fade; the item is removed from the scene only in the callback of HidePickMesh.
// Without a render quad nothing happens and the cover list is kept.
void BaseItemScript::FogDestory() {
  if (!renderer || renderer->GetRenderQuads().empty()) return;
  if (RenderQuadScript* quad = renderer->GetRenderQuads().front()) {
    engine::Ref<BaseItemScript> self(this);
    quad->HidePickMesh([self] {
      if (self) Scene().removeItem(*self.Get(), false);
    });
  }
  // FogRefresh returns on an empty list, so updates that find it empty do not start the fade
  // again.
  FogCoverVectorList.clear();
}

// Stops the pending frame callback, so it cannot fill the list of a fog being torn down. The
// listener is removed only for an active fog, since InitFog registers it under the same condition.
void BaseItemScript::DestoryFog() {
  if (!isFog) return;
  StopRoutine(fogCor);
  fogCor = {};
  if (isActive) Events().RemoveEventListener(EventDefine::CurFogUpdate, FogListener(this));
  FogCoverVectorList.clear();
}

// Tells the fogs which item is leaving which cell. Items at any progress other than 10 send
// nothing.
void BaseItemScript::FogCoverDestory() {
  if (progress == 10) Events().Notify(EventDefine::CurFogUpdate, itemId, CellPos.x, CellPos.z);
}

// ================= area =================

void BaseItemScript::DoAreaInit() {
  Events().AddEventListener(EventDefine::AreaUnLock, AreaListener(this));
  // Run at once, so isActive is right before any unlock event arrives.
  RefreshArea();
}

void BaseItemScript::DoAreaDestory() { Events().RemoveEventListener(EventDefine::AreaUnLock, AreaListener(this)); }

// The area is -1 when there is no ground or the cell lies outside it; Inside also guards the
// indexing. Without a ground the item counts as active.
void BaseItemScript::RefreshArea() {
  GroundManager* grid = Grid();
  area_type = grid && grid->areaNodes.Inside(CellPos.x, CellPos.z) ? grid->areaNodes[CellPos.x][CellPos.z] : -1;
  isActive = grid ? grid->IsAreaUnlocked(area_type) : true;
}

// Items that are already active ignore the event, so the steps below run only for those still
// locked.
void BaseItemScript::AreaUnLockCallBack(const ZVK::EventArgs& args) {
  if (isActive) return;
  RefreshArea();
  // Needed after RefreshArea, because InitFog registers its listener only when isActive has become
  // true. For other kinds it returns at once.
  InitFog();
  if (!isFog || args.empty()) return;
  const int* area = ZVK::EventArg<int>(args, 0);
  if (!area) return;
  auto row = CSVArea_fog::GetArea_fog(*area);
  if (!row) return;
  const auto& ids = row->fog_instance_id;
  if (std::find(ids.begin(), ids.end(), instanceId) != ids.end()) FogDestory();
}

