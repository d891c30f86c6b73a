// Explosive props: the resources inside the blast rectangle light up while
// the prop is moved; once fired (confirmed from the shop, or a placed prop
// paid through its notification) a ground mark and a countdown show, the
// prop shakes, and after `time` seconds the blast collects every lit
// resource for free and the prop leaves the map.
#include <algorithm>

#include "map/ground/GroundManager.h"
#include "engine/device/Log.h"
#include "engine/scene/Object.h"
#include "framework/core/EventDefine.h"
#include "framework/core/EventManager.h"
#include "mapitems/item/BaseItemScript.h"
#include "mapitems/render/BaseItemRendererScript.h"
#include "mapitems/render/MapItemPool.h"
#include "mapitems/render/TimedObjects.h"
#include "playerdata/models/ModelItem.h"
#include "playerdata/models/ModelTools.h"
#include "playerdata/records/DataTools.h"
#include "playerdata/store/UserData.h"
#include "tables/CSVEx_global.h"
#include "tables/CSVFunctionalityProp_info.h"
#include "tables/CSVResource_info.h"
#include "ui/tween/UITweens.h"

namespace {
constexpr int kGroundMark = 400012, kCountDigit = 400013, kBlast = 400011;
constexpr int kBaseTaskAdv = 30;
// Paired with the item pointer in the CurSelectUI delegate, so the listener is identified by these
// two values and not by its lambda.
constexpr std::uintptr_t kSelectUIKey = 100;

// Null while no ground manager exists, so the result has to be tested before use.
GroundManager* Grid() { return GroundManager::HasInstance() ? GroundManager::Instance() : nullptr; }

// Falls back to {0, 0} for a missing row or one with fewer than two sizes. The cell search and the
// scale of the blast effect both read the range here, so the lit area and the effect stay in step.
Vec2i BlastRange(const CSVFunctionalityProp_info* row) {
  if (!row || row->area_size.size() < 2) return {0, 0};
  return {row->area_size[0], row->area_size[1]};
}
}  // namespace

// Creating the optional list is what switches the highlighting on: until then the refresh and
// clear methods return at once. A missing table row leaves explosionInfo null, which means no lit
// resources and a countdown of zero seconds.
void BaseItemScript::InitExplosion() {
  if (!isExplosion) return;
  explosion_range_baseitems.emplace();
  explosionInfo = CSVDataInfo ? CSVFunctionalityProp_info::GetFunctionalityProp_info(CSVDataInfo->id) : nullptr;
}

// The highlights go off before the list is emptied, because the list is the record of what this
// prop lit; cleared first, those resources would stay lit.
void BaseItemScript::ClearExplosionRangeItem() {
  if (!explosion_range_baseitems) return;
  for (const engine::Ref<BaseItemScript>& lit : *explosion_range_baseitems)
    if (lit && lit->renderer) lit->renderer->ShowExplosion(false);
  explosion_range_baseitems->clear();
}

// Rebuilds the list from nothing at each call, so a resource the rectangle has moved away from
// goes dark. The clearing comes before the grid test, so nothing stays lit when there is no
// ground.
void BaseItemScript::RefreshExplosionRangeItem() {
  if (!isExplosion || !explosion_range_baseitems || !explosionInfo) return;
  ClearExplosionRangeItem();
  GroundManager* grid = Grid();
  if (!grid) return;
  const std::vector<Vec3i> cells =
      GetOuterCellsBase(*grid, BlastRange(explosionInfo.get()), true, false, false, true, false, false, -1, false, false);
  auto global = CSVEx_global::GetEx_global(0);
  // Static, so that the reference below has an empty list to bind to when the global row is
  // missing.
  static const std::vector<int> none;
  const std::vector<int>& exclude = global ? global->ExploreExcludeGroup : none;
  for (const Vec3i& cell : cells) {
    for (int ind : grid->GetAllLayerItemInstanceId(cell.x, cell.z)) {
      BaseItemScript* other = Scene().getItem(ind);
      if (!other || other == this || !other->isResource) continue;
      // One shared type is enough to keep a resource out: with an exclude group of {3, 7}, a
      // resource of types {1, 7} is neither lit nor collected.
      if (std::any_of(exclude.begin(), exclude.end(), [other](int t) { return other->HasDataType(t); })) continue;
      if (other->renderer) other->renderer->ShowExplosion(true);
      auto& list = *explosion_range_baseitems;
      // A resource covering several cells turns up once for each of them. It must be listed once,
      // or the blast would try to collect it again.
      if (std::none_of(list.begin(), list.end(), [other](const engine::Ref<BaseItemScript>& r) { return r.Get() == other; }))
        list.emplace_back(other);
    }
  }
}

// Fires the prop without asking for payment. The lit list is refreshed first, so the blast works
// on what surrounds the prop where it now stands.
void BaseItemScript::ShowExplosion() {
  RefreshExplosionRangeItem();
  // Both tap handlers require progress 10, so this value makes them refuse a prop that is already
  // counting down.
  progress = 12;
  // Ends a countdown still under way, so two routines never run towards the same removal.
  StopRoutine(ExplosionCor);
  ExplosionCor = StartRoutine(ExplosionCountdown());
}

engine::Routine BaseItemScript::ExplosionCountdown() {
  engine::Transform& self = GetTransform();
  // Copied once at the start: the ground mark, the digits and the blast all use this spot,
  // whatever the shaking does to the renderer container.
  const engine::Vector3 at = Container ? Container->GetTransform().position() : self.position();
  engine::Ref<engine::SceneObject> mark = MapItemPool::Spawn(kGroundMark, &self);
  if (mark) {
    mark->GetTransform().SetPosition(at);
    mark->GetTransform().SetRotation(engine::Quaternion::Euler(-90, 0, 0));
  }
  // Declared outside the block because the tween has to be found again after the waits, when it is
  // taken off.
  engine::Ref<TweenAni::TweenRotation> shake;
  if (RendererContainer) {
    const engine::Vector3 e = RendererContainer->GetTransform().localEulerAngles();
    // Only z swings, between 3 and -5 degrees; x and y keep the angles the container already has.
    if (auto* tween = TweenAni::TweenRotation::Begin(*RendererContainer, {e.x, e.y, 3}, {e.x, e.y, -5}, 0.1f, 0)) {
      tween->style = TweenAni::Tweener::Style::PingPong;
      tween->method = TweenAni::EaseType::punch;
      shake = tween;
    }
  }
  const int seconds = explosionInfo ? explosionInfo->time : 0;
  // With a time of 3, objects are spawned with the values 0, 1 and 2, one second apart, and the
  // blast follows a second after the last. Without a table row the loop is skipped and the blast
  // comes at once.
  for (int i = 0; i < seconds; ++i) {
    if (engine::Ref<engine::SceneObject> digit = MapItemPool::Spawn(kCountDigit, &self)) {
      digit->GetTransform().SetPosition(at + engine::Vector3{0, 2.5f, 0});
      if (RendererContainer) digit->GetTransform().SetRotation(RendererContainer->GetTransform().rotation());
      if (auto* count = digit->Locate<AutoCountDownOBJ>()) count->ActiveAutoRecycle(i);
    }
    co_await engine::WaitSeconds{1.0f};
  }
  // The tween sits on the renderer container, not on an object spawned here, so it has to be
  // switched off and destroyed explicitly to end the shake.
  if (shake) {
    shake->SetEnabled(false);
    engine::DestroyImmediate(shake.Get());
  }
  const Vec2i range = BlastRange(explosionInfo.get());
  // Spawned without a parent, unlike the mark and the digits, because the prop itself is removed
  // at the end of this routine while the effect still has to play.
  if (engine::Ref<engine::SceneObject> blast = MapItemPool::Spawn(kBlast, nullptr)) {
    blast->GetTransform().SetPosition(at);
    blast->GetTransform().SetLocalScale(
        {static_cast<float>(range.x), static_cast<float>(range.y), static_cast<float>(range.x)});
    if (auto* recycle = blast->Locate<AutoRecycleOBJ>()) recycle->ActiveAutoRecycle(nullptr);
  }
  if (mark) MapItemPool::Recycle(mark);
  if (boxCollider && !boxCollider->engine::Component::Enabled()) boxCollider->SetEnabled(true);
  // Collecting removes items, which may reach back into this list.
  std::vector<engine::Ref<BaseItemScript>> lit;
  if (explosion_range_baseitems) lit.swap(*explosion_range_baseitems);
  // Passing true makes OnResourceCollect skip the payment; rewards, overflow boxes and successors
  // are handled as in a paid collection.
  for (const engine::Ref<BaseItemScript>& target : lit)
    if (target) target->OnResourceCollect(true);
  // Emptied before the removal, so that a DestoryExplosion reached from there finds no handle to
  // the routine that is still running.
  ExplosionCor = {};
  // Last: removing the prop ends this routine with its host.
  Scene().removeItem(*this, false);
}

IntDict BaseItemScript::GetExplosionResCost() const {
  auto cost = DataTools::GetResourceCost(UserData::Instance().CurMapId, itemId);
  return cost ? *cost : IntDict{};
}

void BaseItemScript::OnExplosionCollect() {
  if (!isExplosion || !CSVResource_info::GetResource_info(itemId)) return;
  const IntDict cost = GetExplosionResCost();
  // Checked whole before paying: a short second price must not leave the
  // first one paid for a blast that never comes.
  int shortId = -1;
  // The order matters: SetCostValue runs only when the whole cost has passed the check. If either
  // fails, the player gets a tip and progress is left alone, so the prop can be fired later.
  if (!playerdata::models::CheckCostValue(cost, shortId) || !UserData::Instance().SetCostValue(cost)) {
    ModelServices::Tip(1007);
    return;
  }
  ShowExplosion();
}

// True only when a selected prop that is not yet fired took the tap. An unselected one just plays
// its tap animation and returns false.
bool BaseItemScript::OnExplosionTapUp(bool isDoubleClick) {
  if (!isExplosion || progress != 10) return false;
  if (!isSelecting) {
    PlayTapUp();
    return false;
  }
  ZVK::EventManager::Instance().AddEventListener(
      EventDefine::CurSelectUI,
      ZVK::EventManager::EventDelegate::Keyed(this, kSelectUIKey, [this](const ZVK::EventArgs& a) { OnSelectUI(a); }));
  ZVK::EventManager::Instance().NotifyEvent(EventDefine::OnClickTutorilItem);
  if (isDoubleClick) {
    OnExplosionSpriteTap();
    Scene().releaseCurSelectItem(*this);
  } else {
    PlayTapUp();
    // The notification widget shows the blast's price; its close releases the selection.
    ShowNotificationSprite([this] { Scene().releaseCurSelectItem(*this); });
  }
  return true;
}

// CurSpriteType decides between a tip, a rewarded video and a direct payment. True means the tap
// was taken up, not that the blast has been paid for.
bool BaseItemScript::OnExplosionSpriteTap() {
  if (!isExplosion || progress != 10) return false;
  switch (CurSpriteType) {
    case 0:
      ModelServices::Tip(1012);
      PlayTapUp();
      return false;
    case 4: {
      PlayTapUp();
      Scene().releaseCurSelectItem(*this);
      // The reward callback runs after the video, when the item may be gone, so it holds a Ref and
      // tests it instead of capturing the bare pointer.
      engine::Ref<BaseItemScript> self(this);
      Scene().showRewardedVideo(kBaseTaskAdv, [self] {
        if (self) self->OnExplosionCollect();
      });
      return true;
    }
    case 5:
      return false;
    case -2:
      ModelServices::Tip(1001);
      PlayTapUp();
      return false;
    case -1:
      ModelServices::Tip(1007);
      PlayTapUp();
      return false;
    default:
      OnExplosionCollect();
      Scene().releaseCurSelectItem(*this);
      PlayTapUp();
      return true;
  }
}

// Stops the countdown first, so no blast can follow, then darkens the resources that were still
// lit.
void BaseItemScript::DestoryExplosion() {
  if (!isExplosion) return;
  StopRoutine(ExplosionCor);
  ExplosionCor = {};
  ClearExplosionRangeItem();
}
