/*
 * Carries one map item through a drag: the lift records the cell to return to, moves snap the item
 * to a cell and test its footprint, and an ending writes the result. The item's progress steers
 * the endings: 0, 1 and 2 are items not yet on the map, 11 is one lifted from it, 10 is placed and
 * 12 is an explosive set off. Endings that place the item set position and progress before the
 * grid update and Save, because Save reads the cell from the item. A refused confirm returns false
 * and leaves the drag running.
 */
#include "mapitems/drag/BaseItemDrag.h"

#include <algorithm>
#include <cmath>

#include "framework/core/Tips.h"
#include "map/ground/GroundManager.h"
#include "engine/core/ProjectSettings.h"
#include "engine/device/Log.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/EventDefine.h"
#include "framework/core/EventManager.h"
#include "mapitems/item/BaseItemScript.h"
#include "mapitems/render/BaseItemRendererScript.h"
#include "platform/audio/WAudioManager.h"
#include "playerdata/models/ModelItem.h"
#include "playerdata/store/UserData.h"
#include "tables/CSVFunctionalityProp_info.h"
#include "tables/CSVTask_info.h"

namespace {
constexpr int kLiftSound = 100014;
constexpr int kButtonSound = 100007;
constexpr int kBannedTip = 1510;
constexpr int kBlockedTip = 1506;
constexpr int kNotEnoughTip = 1007;

void Tip(int id) { ZVK::Tips::Show(id); }

// [item id, amount] of a price column; false unless it holds exactly two numbers.
bool PriceOf(const std::vector<float>& price, int& itemId, int& amount) {
  // A column of {3, 50} gives item 3 and amount 50. On false the outputs stay untouched and both
  // callers charge nothing.
  if (price.size() != 2) return false;
  itemId = static_cast<int>(price[0]);
  amount = static_cast<int>(price[1]);
  return true;
}
}  // namespace

BaseItemDrag::Hooks& BaseItemDrag::GetHooks() {
  static Hooks hooks;
  return hooks;
}

BaseItemDrag& BaseItemDrag::Of(BaseItemScript& item) {
  BaseItemDrag* d = item.GetSceneObject().Locate<BaseItemDrag>();
  if (!d) d = item.GetSceneObject().AddComponent<BaseItemDrag>();
  d->item = &item;
  return *d;
}

engine::Vector3 BaseItemDrag::GetDragOldPosition() const {
  return {static_cast<float>(_oldPosition.x), static_cast<float>(_oldPosition.y), static_cast<float>(_oldPosition.z)};
}

engine::Vector3 BaseItemDrag::GetDraggingPosition() const {
  return {static_cast<float>(_dragPosition.x), static_cast<float>(_dragPosition.y), static_cast<float>(_dragPosition.z)};
}

// The block test runs before GetDragable and has side effects: a held item shows the tip and has
// its selection reset.
bool BaseItemDrag::CheckCanDrag() {
  if (!item) return false;
  if (RefusedByBlock()) return false;
  return item->GetDragable();
}

bool BaseItemDrag::RefusedByBlock() {
  if (!item->CheckBlock()) return false;
  Tip(kBannedTip);
  item->ResetSelect(true);
  return true;
}

bool BaseItemDrag::CheckBanType(int value) const {
  auto block = UserData::Instance().GetCurBlockTaskInfo();
  if (!block) return false;
  const auto& bans = block->task_tutorialBanTypes;
  return std::find(bans.begin(), bans.end(), value) != bans.end();
}

// Also refills dragging_exist_inds, which MoveTo reads after a failed test; the clear keeps
// blockers of the previous cell out of it.
bool BaseItemDrag::TestPlaceable(Vec3i cell, double ownInstanceId) {
  GroundManager* g = GroundManager::Instance();
  if (!g || !item) return false;
  const Vec3i size = item->GetSizeInt();
  dragging_exist_inds.clear();
  return g->CheckRangePosActive(cell, size.x, size.z, -1, dragging_exist_inds, ownInstanceId);
}

void BaseItemDrag::OnItemLongTapStartDrag(bool isForceDrag) {
  if (!item || RefusedByBlock()) return;
  WAudioManager::Instance().PostEvent(true, kLiftSound, false);
  // OnItemDragStart moves only _dragPosition again; _oldPosition keeps the lift cell for cancel
  // and ground tap to return to.
  _dragPosition = _oldPosition = item->GetPositionInt();
  dragging = true;
  if (item->boxCollider) item->boxCollider->GetSceneObject().SetLayer(engine::LayerMask::NameToLayer("DragBaseItemCollider"));
  if (item->renderer) item->renderer->SetRenderQuadsOrder();
  // Tested with the item's own id, because an item lifted from the map is still in the grid here;
  // its nodes go only below.
  placeable = TestPlaceable(_dragPosition, item->GetInstanceId());
  GetHooks().selection(*item, true, placeable);
  // A forced drag keeps its progress and touches neither fog nor grid, so cancelling at 0, 1 or 2
  // removes the item. One lifted from the map goes to 11, which makes cancel put it back.
  if (!isForceDrag) {
    if (item->isFog) item->RemoveFogData();
    item->SetProgress(11);
    if (GroundManager* g = GroundManager::Instance())
      g->UpdateBaseItemNodes(*item, GroundGrid::Action::REMOVE, true, true);
  }
  if (item->isExplosion) item->RefreshExplosionRangeItem();
}

// Offsets in OnItemDrag count from this cell, so a second gesture starts where the first one left
// the item.
void BaseItemDrag::OnItemDragStart() {
  if (item) _dragPosition = item->GetPositionInt();
}

void BaseItemDrag::OnItemDrag(engine::Vector3 offset) {
  GroundManager* g = GroundManager::Instance();
  if (!item || !g) return;
  // The offset counts from the drag start, as _dragPosition is not advanced here. Floor keeps
  // cells even below zero: 0 with offset -0.3 gives cell -1, where a bare cast would give 0.
  const int tx = static_cast<int>(std::floor(_dragPosition.x + offset.x));
  const int tz = static_cast<int>(std::floor(_dragPosition.z + offset.z));
  const engine::Vector3 clamped = g->CheckNodeOutOfDrag({static_cast<float>(tx), 0, static_cast<float>(tz)});
  const engine::Vector3 at = item->GetTransform().localPosition();
  if (tx != static_cast<int>(at.x) || tz != static_cast<int>(at.z)) MoveTo(clamped);
  if (item->isExplosion) item->RefreshExplosionRangeItem();
}

void BaseItemDrag::MoveTo(engine::Vector3 clamped) {
  item->SetPosition(clamped);
  // No own id is needed now: a lifted item's nodes have already left the grid.
  placeable = TestPlaceable(item->GetPositionInt(), -1);
  if (!placeable) {
    // Only characters and animals in the way: they step aside and the spot counts as free.
    dragging_exist_item_inds.clear();
    Hooks& hooks = GetHooks();
    // All or nothing: if blockers 7 and 9 are both walkers, both are asked aside and the spot
    // turns green. If 9 is a building, the list is emptied, nobody is asked to move and the spot
    // stays red.
    for (int ind : dragging_exist_inds) {
      BaseItemScript* other = hooks.findWalker(ind);
      if (!other) {
        dragging_exist_item_inds.clear();
        break;
      }
      dragging_exist_item_inds.push_back(other);
    }
    if (!dragging_exist_item_inds.empty()) {
      for (BaseItemScript* other : dragging_exist_item_inds) hooks.stepAside(*other, *item);
      placeable = true;
    }
  }
  GetHooks().selection(*item, true, placeable);
}

// Undoes the visual side of the lift: selection, collider layer and quad order. Grid, progress and
// saved record are left to the caller.
void BaseItemDrag::EndDragVisuals() {
  dragging = false;
  if (!item) return;
  GetHooks().selection(*item, false, placeable);
  if (item->boxCollider) item->boxCollider->GetSceneObject().SetLayer(engine::LayerMask::NameToLayer("BaseItemCollider"));
  if (item->renderer) item->renderer->ResetRenderQuadsOrder();
}

void BaseItemDrag::Save(bool mapCount, bool ownedCount, int progress) {
  const Vec3i cell = item->GetPositionInt();
  const int num = item->itemData ? item->itemData->n : 1;
  UserData::Instance().AddOrUpdateItemData(mapCount, ownedCount, item->id(), item->GetInstanceId(), num, item->GetLayer(),
                                           cell.x, cell.z, progress, true);
}

void BaseItemDrag::Remove() {
  EndDragVisuals();
  BaseItemScript::Scene().removeItem(*item, false);
}

// Each check that can refuse comes before the payment, so false means nothing was paid or started.
// With a price of {3, 50}, holding 49 refuses and holding 50 pays down to 0.
bool BaseItemDrag::ConfirmExplosive() {
  const CSVData_info* row = item->DataRow();
  if (!row) return false;
  // Without its prop row the blast cannot be set up: stay in the drag.
  if (!CSVFunctionalityProp_info::GetFunctionalityProp_info(row->id)) {
    engine::Debug::LogError("explosive prop " + std::to_string(row->id) + " has no functionalityProp row");
    return false;
  }
  int priceItem = 0, amount = 0;
  if (PriceOf(row->shop_price, priceItem, amount)) {
    // An unpaid price is refused as a normal confirm is, never a free blast.
    if (UserData::Instance().GetValue(priceItem) < amount) {
      Tip(kNotEnoughTip);
      return false;
    }
    UserData::Instance().ReduceValue(priceItem, amount);
  }
  if (item->boxCollider && item->boxCollider->engine::Component::Enabled()) item->boxCollider->SetEnabled(false);
  item->SetProgress(12);
  GetHooks().startExplosion(*item);
  EndDragVisuals();
  ZVK::EventManager::Instance().Notify(EventDefine::CheckTask, 9, row->id);
  if (GroundManager* g = GroundManager::Instance()) g->UpdateBaseItemNodes(*item, GroundGrid::Action::ADD, true, false);
  return true;
}

bool BaseItemDrag::OnDragItemSpriteClick(int type, bool ban_true, bool ban_false, bool ban_function) {
  WAudioManager::Instance().PostEvent(true, kButtonSound, false);
  if (!item || !item->isActive) return false;
  if (RefusedByBlock()) return false;
  if (item->isExplosion) {
    item->ClearExplosionRangeItem();
    if (type == 1) {
      Remove();
      return true;
    }
    if (type != 0) return true;
    return ConfirmExplosive();
  }
  const CSVData_info* row = item->DataRow();
  GroundManager* g = GroundManager::Instance();
  if (type == 3) {
    if (ban_function) {
      Tip(kBannedTip);
      return false;
    }
    const int ind = item->GetInstanceId();
    Remove();
    UserData::Instance().RecordStoredLayoutItem(UserData::Instance().CurMapId, ind);
    return true;
  }
  if (type == 1) {
    if (ban_false) {
      Tip(kBannedTip);
      return false;
    }
    const int p = item->GetProgress();
    // Items at 0, 1 or 2 have no earlier place on the map, so cancel removes them; at 11 the item
    // goes back to its lift cell and is saved there.
    if (p == 0 || p == 1 || p == 2) {
      Remove();
    } else if (p == 11) {
      item->SetProgress(10);
      item->SetPosition(GetDragOldPosition());
      EndDragVisuals();
      if (g) g->UpdateBaseItemNodes(*item, GroundGrid::Action::ADD, true, false);
      Save(false, false, 10);
      item->AddFogData();
    }
    if (item->isFarmland && row) {
      ZVK::EventManager::Instance().Notify(EventDefine::CheckTask, 1, row->id);
      ZVK::EventManager::Instance().Notify(EventDefine::CheckProcess, 6, row->id);
    }
    return true;
  }
  if (type != 0) return true;
  if (ban_true) {
    Tip(kBannedTip);
    return false;
  }
  const Vec3i cell = item->GetPositionInt();
  const Vec3i size = item->GetSizeInt();
  // The grid is asked again, since placeable dates from the last move. A missing ground manager
  // counts as blocked, so g can be used unchecked below.
  if (!g || !g->CheckRangePosActive(cell, size.x, size.z, -1, item->GetInstanceId(), false)) {
    Tip(kBlockedTip);
    return false;
  }
  const int p = item->GetProgress();
  bool mapCount = false, ownedCount = false;
  int next = p;
  // Sets the flags for Save: 0 and 1 give both true, 2 gives only mapCount, and 11 gives neither,
  // as that item was already on the map. Other progress values stay as they are, with both flags
  // false.
  if (p == 0 || p == 1 || p == 2 || p == 11) {
    next = 10;
    mapCount = p != 11;
    ownedCount = p == 0 || p == 1;
  }
  if (p == 1 && row) {
    int priceItem = 0, amount = 0;
    // The price applies once the value held under the item's id reaches shop_free: with shop_free
    // 2, a value of 1 pays nothing and 2 pays in full. A refusal comes before progress, grid and
    // record change.
    if (UserData::Instance().GetValue(row->id) >= row->shop_free && PriceOf(row->shop_price, priceItem, amount)) {
      if (UserData::Instance().GetValue(priceItem) < amount) {
        engine::Debug::LogError("需要建设的道具所需的物品不足！");
        return false;
      }
      UserData::Instance().ReduceValue(priceItem, amount);
    }
  }
  item->SetProgress(next);
  EndDragVisuals();
  g->UpdateBaseItemNodes(*item, GroundGrid::Action::ADD, true, true);
  Save(mapCount, ownedCount, next);
  item->AddFogData();
  if ((item->isBuild || item->isProductor || item->isCanteen || item->isFarmland) && row) {
    ZVK::EventManager::Instance().Notify(EventDefine::CheckTask, 1, row->id);
    ZVK::EventManager::Instance().Notify(EventDefine::CheckProcess, 6, row->id);
  }
  return true;
}

// False with the flag unset means there was nothing to end: no item, or one already placed at 10.
// With the flag set, a ban of type 1 kept the drag going.
bool BaseItemDrag::OnDragTapUpGround(bool& is_check_block_ban) {
  is_check_block_ban = false;
  if (!item || item->GetProgress() == 10) return false;
  if (CheckBanType(1)) {
    is_check_block_ban = true;
    Tip(kBannedTip);
    return false;
  }
  WAudioManager::Instance().PostEvent(true, kButtonSound, false);
  item->SetPosition(GetDragOldPosition());
  GetHooks().selection(*item, false, placeable);
  item->ClearExplosionRangeItem();
  const int p = item->GetProgress();
  if (p == 0 || p == 1 || p == 2 || p == 12) {
    Remove();
  } else if (p == 11) {
    item->SetProgress(10);
    EndDragVisuals();
    if (GroundManager* g = GroundManager::Instance()) g->UpdateBaseItemNodes(*item, GroundGrid::Action::ADD, true, false);
    Save(false, false, 10);
    item->AddFogData();
  } else {
    EndDragVisuals();
  }
  return true;
}
