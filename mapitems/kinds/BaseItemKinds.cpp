// The map item's side of its kind's gameplay model: binding at kind
// detection, the per-frame ticks, the resets at deselection, the tear-down,
// saving the kind's record and collecting with overflow boxes.
#include <cmath>
#include <functional>

#include "map/ground/GroundManager.h"
#include "engine/core/Time.h"
#include "engine/device/Log.h"
#include "framework/core/EventDefine.h"
#include "framework/core/GameRandom.h"
#include "mapitems/item/BaseItemScript.h"
#include "mapitems/kinds/MapItemModelLink.h"
#include "mapitems/render/MapItemPool.h"
#include "playerdata/actions/AnimalActions.h"
#include "playerdata/models/AltarData.h"
#include "playerdata/models/AnimalData.h"
#include "playerdata/models/CanteenData.h"
#include "playerdata/models/FarmlandData.h"
#include "playerdata/models/ProducterData.h"
#include "playerdata/models/ResourceData.h"
#include "playerdata/models/RoleData.h"
#include "playerdata/models/TradeData.h"
#include "playerdata/records/DataTools.h"
#include "playerdata/store/UserData.h"
#include "tables/CSVResource_info.h"
#include "tables/CSVBuild_info.h"
#include "tables/CSVAnimal_info.h"
#include "tables/CSVEx_global.h"
#include "mapitems/render/BaseItemRendererScript.h"
#include "mapitems/render/RenderQuadScript.h"
#include <algorithm>

#include "ui/tween/UITweens.h"

namespace {
// A kind's model bound to its saved record (or a fresh one when none is saved).
template <class Model, class Json>
std::shared_ptr<Model> BindModel(const ::ItemData& data, int itemId, MapItemModelLink* link,
                                 bool (UserData::*read)(const ::ItemData&, Json&)) {
  // The result of the read is not looked at: when nothing is saved, the default-constructed Json
  // goes to DoInit and gives a fresh model.
  Json js;
  (UserData::Instance().*read)(data, js);
  auto model = std::make_shared<Model>();
  model->DoInit(itemId, js, link);
  return model;
}
constexpr int kGlowAsset = 400002;
constexpr int kWaveAsset = 400007;

// Keys telling this item's listeners apart (same item, same key: equal delegates).
enum ListenerKey : std::uintptr_t { kRoleRelease = 1, kTradeShowKey, kTradeQuadKey, kAltarShowKey, kAnimalLevel, kAnimalRelease };

ZVK::EventManager& Events() { return ZVK::EventManager::Instance(); }

// A listener of this item that calls its model while the model lives.
template <class M, class F>
ZVK::EventManager::EventDelegate ToModel(BaseItemScript* owner, ListenerKey key, const std::shared_ptr<M>& model, F call) {
  // The weak pointer keeps a registered listener from prolonging the life of its model. Once the
  // item has dropped the model and nobody else holds it, the lock fails and the event is ignored.
  return ZVK::EventManager::EventDelegate::Keyed(owner, key, [weak = std::weak_ptr<M>(model), call](const ZVK::EventArgs& a) {
    if (auto m = weak.lock()) std::invoke(call, *m, a);
  });
}

// Overwrites the value of an existing key and inserts a missing one, so a key is never added
// twice.
void Put(IntDict& dict, int key, int value) {
  if (int* v = dict.find(key)) *v = value;
  else dict.insert(key, value);
}
}  // namespace

// ================= binding =================

void BaseItemScript::ResetKindModels() {
  // The old models are dropped first, while the link they were bound with still exists; it is
  // replaced at the end.
  CurRoleData.reset();
  CurProducterData.reset();
  CurFarmlandData.reset();
  CurTradeData.reset();
  CurAltarData.reset();
  CurCanteenData.reset();
  CurBuildData.reset();
  CurResourceData.reset();
  CurAnimalData.reset();
  // KindsUpdate and CollectFinish use kind_ without a null test, so it falls back to a real table
  // entry and not to null.
  kind_ = &itemkinds::Of(ItemKind::Decoration);
  // A fresh link per binding: a model of the old binding holding the old
  // link can no longer reach this item's new kind by mistake.
  modelLink = std::make_shared<MapItemModelLink>(this);
}

// Can be called repeatedly: an existing glow is kept, and if the container was missing or the
// spawn failed, a later call tries again.
void BaseItemScript::InitBox() {
  if (SurplusItemGlowEffect || !RendererContainer) return;
  SurplusItemGlowEffect = MapItemPool::Spawn(kGlowAsset, &RendererContainer->GetTransform());
  if (!SurplusItemGlowEffect) return;
  engine::Transform& t = SurplusItemGlowEffect->GetTransform();
  t.SetLocalPosition({0, 0.4f, 0});
  t.SetLocalScale({0.5f, 0.5f, 0.5f});
}

// The model is stored in the item before its DoInit runs, so code that comes back to the item
// during the binding already finds it. Models made through BindModel are stored only after DoInit
// has returned.
void BaseItemScript::LoadRoleData() {
  CurRoleData = std::make_shared<RoleData>();
  DoWalkInit();
  CurRoleData->DoInit(itemId, modelLink.get());
  // A job queued before any character existed goes to this one at once.
  Scene().refreshCollectQueue();
  Events().AddEventListener(EventDefine::CloseUIRoleModelRT, ToModel(this, kRoleRelease, CurRoleData, &RoleData::ReleaseUIRole));
}

// Without item data there is no record to bind, so the model stays null. Methods that use it test
// for that, and a save in that state only logs an error.
void BaseItemScript::LoadProducterData() {
  if (!itemData) return;
  CurProducterData = BindModel<ProducterData>(*itemData, itemId, modelLink.get(), &UserData::GetProductorJson);
  // The model asks for its bubble while it binds, before the item holds it.
  ShowProductSprite();
}

void BaseItemScript::LoadFarmlandData() {
  if (!itemData) return;
  CurFarmlandData = BindModel<FarmlandData>(*itemData, itemId, modelLink.get(), &UserData::GetFarmlandJson);
}

// TradeShow goes straight to the model through a weak pointer. TradeQuadInit goes through the
// item, because the sway has to be set up along with the sprite state.
void BaseItemScript::LoadTradeData() {
  if (!itemData) return;
  CurTradeData = BindModel<TradeData>(*itemData, itemId, modelLink.get(), &UserData::GetTradeJson);
  Events().AddEventListener(EventDefine::TradeShow, ToModel(this, kTradeShowKey, CurTradeData, &TradeData::ShowTrade));
  Events().AddEventListener(EventDefine::TradeQuadInit, ZVK::EventManager::EventDelegate::Keyed(
                                                this, kTradeQuadKey, [this](const ZVK::EventArgs& a) { OnTradeSpriteInit(a); }));
}

void BaseItemScript::LoadAltarData() {
  if (!itemData) return;
  CurAltarData = BindModel<AltarData>(*itemData, itemId, modelLink.get(), &UserData::GetAltarJson);
  Events().AddEventListener(EventDefine::AltarShow, ToModel(this, kAltarShowKey, CurAltarData, &AltarData::ShowAlter));
}

void BaseItemScript::LoadCanteenData() {
  if (!itemData) return;
  CurCanteenData = BindModel<CanteenData>(*itemData, itemId, modelLink.get(), &UserData::GetCanteenJson);
}

void BaseItemScript::LoadBuildData() {
  if (!itemData) return;
  CurBuildData = BindModel<BuildData>(*itemData, itemId, modelLink.get(), &UserData::GetBuildJson);
}

// Resources bind from their item and instance ids and read no saved record; Save likewise returns
// without writing one for them.
void BaseItemScript::LoadResourceData() {
  CurResourceData = std::make_shared<ResourceData>();
  CurResourceData->DoInit(itemId, instanceId, modelLink.get());
}

// As with characters, the model is stored before the walk set-up and DoInit run.
void BaseItemScript::LoadAnimalData() {
  CurAnimalData = std::make_shared<AnimalData>();
  DoWalkInit();
  CurAnimalData->DoInit(itemId, instanceId, modelLink.get());
  Events().AddEventListener(EventDefine::LevelUp, ZVK::EventManager::EventDelegate::Keyed(
                                          this, kAnimalLevel, [this](const ZVK::EventArgs& a) { OnAnimalCheckLevelUp(a); }));
  Events().AddEventListener(EventDefine::CloseUIRoleModelRT, ToModel(this, kAnimalRelease, CurAnimalData, &AnimalData::ReleaseUIRole));
  // Checked once by hand, because a player who already has the needed level may not cause another
  // LevelUp event. The arguments are unused, so an empty list will do.
  OnAnimalCheckLevelUp({});
}

// Reaching the level exactly is enough: an animal unlocked at 5 shows its notification at level 5.
// Until the model and its table row exist, nothing is shown.
void BaseItemScript::OnAnimalCheckLevelUp(const ZVK::EventArgs&) {
  if (!animal || !CurAnimalData || !CurAnimalData->CSVData_info) return;
  if (UserData::Level() >= CurAnimalData->CSVData_info->data_unlock_level) ShowNotificationSprite({});
}

// The sprite state is refreshed before the sway is set up, since InitTradeSway ends by reading the
// model's state to decide whether the ship may move.
void BaseItemScript::OnTradeSpriteInit(const ZVK::EventArgs&) {
  if (!CurTradeData) return;
  CurTradeData->RefreshSpriteState();
  InitTradeSway();
}

// May run again for the same item: tweens already on the quad are reused and set up anew, and the
// wave is spawned only when there is none.
void BaseItemScript::InitTradeSway() {
  if (!renderer || renderer->GetRenderQuads().empty() || !CurTradeData) return;
  RenderQuadScript* quad = renderer->GetRenderQuads().front();
  if (!quad) return;
  engine::SceneObject& go = quad->GetSceneObject();
  // Looked up before adding, since a second rotation tween on the same quad would compete with the
  // first.
  auto* rot = go.Locate<TweenAni::TweenRotation>();
  if (!rot) rot = go.AddComponent<TweenAni::TweenRotation>();
  // Only looked up here; a missing one is added after the rest position has been read. Were the
  // position of a bobbing quad taken as its rest, say 0.95 in place of 1.0, the ship would sink a
  // little with each call.
  auto* pos = go.Locate<TweenAni::TweenPosition>();
  // The quad stands at its builder offset: the ship bobs around that spot,
  // not around the container's origin. A running sway already knows it.
  const engine::Vector3 rest = pos && pos->Enabled() ? pos->from : go.GetTransform().localPosition();
  if (!pos) pos = go.AddComponent<TweenAni::TweenPosition>();
  if (rot) {
    // Ping-pong runs from -4 to 2 degrees and back, two seconds each way, so the ship leans
    // further to one side than to the other.
    rot->style = TweenAni::Tweener::Style::PingPong;
    rot->duration = 2;
    rot->from = {0, 0, -4};
    rot->to = {0, 0, 2};
    rot->SetEnabled(true);
  }
  if (pos) {
    pos->SetIs3D(true);
    pos->style = TweenAni::Tweener::Style::PingPong;
    pos->duration = 2;
    pos->from = rest;
    // A quad resting at height 1.0 bobs between 1.0 and 0.9.
    pos->to = rest + engine::Vector3{0, -0.1f, 0};
    pos->SetEnabled(true);
  }
  // Kept so that SetTradeSway can pause and resume the motion without searching the quad again.
  swayRot = rot;
  swayPos = pos;
  if (!SurplusWaveEffect && RendererContainer) {
    SurplusWaveEffect = MapItemPool::Spawn(kWaveAsset, &RendererContainer->GetTransform());
    if (SurplusWaveEffect) {
      SurplusWaveEffect->GetTransform().SetLocalPosition({0, 0, 0});
      SurplusWaveEffect->GetTransform().SetLocalRotation(engine::Quaternion::identity());
    }
  }
  // Away at sea: the sway waits for the ship's return.
  if (CurTradeData->state == 0) SetTradeSway(false);
}

// Only pauses or resumes: the tweens stay on the quad with their end points. Before the sway is
// set up, and after the tear-down, both refs are empty and the call does nothing.
void BaseItemScript::SetTradeSway(bool on) {
  if (swayRot) swayRot->SetEnabled(on);
  if (swayPos) swayPos->SetEnabled(on);
}

// Needs the bound model and its table row as well as the kind flag, so a building whose record is
// not loaded yet answers false.
bool BaseItemScript::isStoreHouse() const {
  return isBuild && CurBuildData && CurBuildData->CSVBuildInfo && CurBuildData->CSVBuildInfo->propertyType == 4;
}

// ================= ticks, resets, tear-down =================

void BaseItemScript::KindsUpdate() {
  // A kind without an update step is skipped; the others get the time of the current frame.
  if (kind_->update) kind_->update(*this, engine::Time::deltaTime());
}

void BaseItemScript::KindsReset() {
  // Every deselection ends the screen's conversation with the item and saves its record.
  UnlistenUIAction(EventDefine::CurSelectUI);
  // Only the event of the current kind is dropped here; the tear-down goes through all kinds.
  if (kind_->actionEvent) UnlistenUIAction(kind_->actionEvent);
  if (kind_->deselect) kind_->deselect(*this);
}

// The order is listeners, models, pooled effects, tweens, and last the model pointers. With the
// listeners gone first, no event can reach a model that has already been told to shut down.
void BaseItemScript::KindsTearDown() {
  DoWalkDestory();
  UnlistenUIAction(EventDefine::CurSelectUI);
  // Goes through the whole table and not just kind_, so a listener registered under a kind the
  // item has since left goes too.
  for (const ItemKindProcs& kind : itemkinds::All())
    if (kind.actionEvent) UnlistenUIAction(kind.actionEvent);
  // Removal matches on item and key, so the empty lambda is never called and only completes the
  // delegate. Two of these removals share the event CloseUIRoleModelRT and differ only by key,
  // which is why the keys must stay distinct.
  Events().RemoveEventListener(EventDefine::CloseUIRoleModelRT, ZVK::EventManager::EventDelegate::Keyed(this, kRoleRelease, [](const ZVK::EventArgs&) {}));
  Events().RemoveEventListener(EventDefine::TradeShow, ZVK::EventManager::EventDelegate::Keyed(this, kTradeShowKey, [](const ZVK::EventArgs&) {}));
  Events().RemoveEventListener(EventDefine::TradeQuadInit, ZVK::EventManager::EventDelegate::Keyed(this, kTradeQuadKey, [](const ZVK::EventArgs&) {}));
  Events().RemoveEventListener(EventDefine::AltarShow, ZVK::EventManager::EventDelegate::Keyed(this, kAltarShowKey, [](const ZVK::EventArgs&) {}));
  Events().RemoveEventListener(EventDefine::LevelUp, ZVK::EventManager::EventDelegate::Keyed(this, kAnimalLevel, [](const ZVK::EventArgs&) {}));
  Events().RemoveEventListener(EventDefine::CloseUIRoleModelRT, ZVK::EventManager::EventDelegate::Keyed(this, kAnimalRelease, [](const ZVK::EventArgs&) {}));
  // These three models have their own shut-down step. It runs while the pointers are still set,
  // because the models may look back at the item.
  if (CurRoleData) CurRoleData->DoDestory();
  if (CurResourceData) CurResourceData->DoDestory();
  if (CurAnimalData) CurAnimalData->DoDestory();
  // Each ref is emptied after its recycle, so a second tear-down cannot hand the same object back
  // twice and a reused item can spawn a new one.
  if (SurplusItemGlowEffect) {
    MapItemPool::Recycle(SurplusItemGlowEffect);
    SurplusItemGlowEffect = {};
  }
  if (SurplusItemCollectEffect) {
    MapItemPool::Recycle(SurplusItemCollectEffect);
    SurplusItemCollectEffect = {};
  }
  if (FarmMatureEffect) {
    MapItemPool::Recycle(FarmMatureEffect);
    FarmMatureEffect = {};
  }
  if (SurplusWaveEffect) {
    MapItemPool::Recycle(SurplusWaveEffect);
    SurplusWaveEffect = {};
  }
  // The sway tweens live on a pooled quad: switch them off before it goes back.
  SetTradeSway(false);
  // Dropped as well as switched off: the quad may serve another item later, and a late
  // SetTradeSway must not reach it.
  swayRot = {};
  swayPos = {};
  animalNotificationShown = productBubbleShown = false;
  // Only now does the item give up its models; a ToModel listener that somehow outlived the
  // removals above would find its weak pointer expired, unless the model is held elsewhere.
  CurRoleData.reset();
  CurProducterData.reset();
  CurFarmlandData.reset();
  CurTradeData.reset();
  CurAltarData.reset();
  CurCanteenData.reset();
  CurBuildData.reset();
  CurResourceData.reset();
  CurAnimalData.reset();
}

// ================= saving =================

void BaseItemScript::Save() {
  // First match. The canteen and building tests are read from the table
  // here but never written back: kind flags belong to detection alone.
  if (isProductor) return SaveProducterData();
  if (isFarmland) return SaveFarmlandData();
  if (isTrade) return SaveTradeData();
  if (isAltar) return SaveAltarData();
  // These kinds write no record here, and returning early spares them the two table lookups below.
  if (isBox || isResource || animal || role || isFog || isExplosion) return;
  // Tested before the building, so an item that passes both tests is saved as a canteen.
  if (CSVManager::CheckCanteen(itemId)) return SaveCanteenData();
  if (CSVManager::CheckBuild(itemId)) return SaveBuildData();
}

namespace {
// Shared frame of the six savers. A missing model or item is logged and nothing is written. A
// std::exception thrown by the store step is logged too and goes no further, so one bad record
// does not stop the caller. The name only shapes the message, as in "JsonWriter ProducterData
// error".
template <class Model, class Build>
void SaveWith(const char* name, const std::shared_ptr<Model>& model, const ItemDataPtr& item, Build&& store) {
  const std::string error = std::string("JsonWriter ") + name + " error";
  if (!model || !item) {
    engine::Debug::LogError(error);
    return;
  }
  try {
    store(*model, *item);
  } catch (const std::exception&) {
    engine::Debug::LogError(error);
  }
}
}  // namespace

// The JSON is built inside the lambda and not before the call, so a failure while building it is
// caught by SaveWith as well. The other savers follow the same pattern.
void BaseItemScript::SaveProducterData() {
  SaveWith("ProducterData", CurProducterData, itemData, [](ProducterData& m, const ItemData& d) {
    UserData::Instance().SaveProductorData(d, m.ToProductorJson(), true);
  });
}
void BaseItemScript::SaveFarmlandData() {
  SaveWith("FarmlandData", CurFarmlandData, itemData, [](FarmlandData& m, const ItemData& d) {
    UserData::Instance().SaveFarmlandData(d, m.ToFarmlandJson(), true);
  });
}
void BaseItemScript::SaveTradeData() {
  SaveWith("TradeData", CurTradeData, itemData,
           [](TradeData& m, const ItemData& d) { UserData::Instance().SaveTradeData(d, m.ToTradeJson(), true); });
}
void BaseItemScript::SaveAltarData() {
  SaveWith("SaveAltarData", CurAltarData, itemData,
           [](AltarData& m, const ItemData& d) { UserData::Instance().SaveAltarData(d, m.ToAltarJson(), true); });
}
void BaseItemScript::SaveCanteenData() {
  SaveWith("CanteenData", CurCanteenData, itemData,
           [](CanteenData& m, const ItemData& d) { UserData::Instance().SaveCanteenData(d, m.ToCanteenJson(), true); });
}
void BaseItemScript::SaveBuildData() {
  SaveWith("BuildData", CurBuildData, itemData,
           [](BuildData& m, const ItemData& d) { UserData::Instance().SaveBuildData(d, m.ToBuildJson(), true); });
}

// ================= collecting =================

bool BaseItemScript::CollectFinish(bool useDiam) {
  // The sound plays before the outcome is known, so it is heard for a refused collection too.
  ModelServices::Sound(true, 100011);
  // A kind without a collect step counts as collected.
  return !kind_->collect || kind_->collect(*this, useDiam);
}

// Collects for a price, or for free when isExplore is set. False means the item is no resource,
// has no table row or could not be paid for; the item then stays on the map. After the payment
// come rewards, overflow boxes, freeing the cells, the successor and the removal, in that order.
bool BaseItemScript::OnResourceCollect(bool isExplore) {
  if (!isResource) return false;
  auto row = CSVResource_info::GetResource_info(itemId);
  if (!row) return false;
  UserData& store = UserData::Instance();
  const int map = store.CurMapId;
  auto cost = DataTools::GetResourceCost(map, itemId);
  // The free path never reaches SetCostValue, since the test stops at isExplore.
  if (!isExplore && !store.SetCostValue(cost)) {
    ModelServices::Tip(1007);
    return false;
  }
  // Achievements are notified only past the payment, so a refused collection does not count
  // towards them.
  Events().Notify(EventDefine::CheckAchieve, 1001);
  if (HasDataType(34)) Events().Notify(EventDefine::CheckAchieve, 1009);
  if (HasDataType(35)) Events().Notify(EventDefine::CheckAchieve, 1007);
  auto rewards = DataTools::GetResourceReward(map, itemId, 0, 0);
  // Boxes first, while the resource still holds its cells.
  CreateOverBox(SetCollectValue(rewards ? *rewards : IntDict{}));
  // The cells are given up before the successor is added, because it goes on the same cell and
  // would otherwise find it taken.
  if (GroundManager* grid = (GroundManager::HasInstance() ? GroundManager::Instance() : nullptr))
    grid->UpdateBaseItemNodes(*this, GroundGrid::Action::REMOVE, true, false);
  const Vec3i cell = CellPos;
  const auto& next = row->colnext_id;
  // An empty list, or one starting with 0, leaves the cell bare; {0, 12} therefore adds nothing.
  // One id is used as it stands, several are drawn from at random, and a drawn id of 0 or less is
  // skipped.
  if (!next.empty() && next[0] != 0) {
    int pick = next.size() == 1 ? next[0]
                                : next[static_cast<std::size_t>(ZVK::GameRandom::Range(0, static_cast<int>(next.size())))];
    if (pick > 0) Scene().addItem(pick, 1, 0, cell.x, cell.z, 10);
  }
  // Comes last, since the steps above still read this item's position, cells and types.
  Scene().removeItem(*this, false);
  return true;
}

void BaseItemScript::OnBoxCollect() {
  if (!isBox) return;
  SetCollectValue(itemId, num);
  Scene().removeItem(*this, false);
}

// True when there is nothing to refuse, as for an item that is no animal or has no model bound.
// Otherwise the action decides, and a refusal shows its tip only if it carries one.
bool BaseItemScript::OnAnimalCollect() {
  if (!animal || !CurAnimalData || !CurAnimalData->CSVAnimalInfo) return true;
  const actions::Quote q = actions::CollectAnimalAction(*CurAnimalData).Execute();
  if (!q && q.tip) ModelServices::Tip(q.tip);
  return static_cast<bool>(q);
}

// Splits each entry into what fits and what does not, hands out the first part and returns the
// second, which OnResourceCollect passes on to CreateOverBox.
IntDict BaseItemScript::SetCollectValue(const IntDict& collect) {
  UserData& store = UserData::Instance();
  IntDict reward, over;
  // Every entry is measured against the free space as it stands before the
  // call: entries handed out earlier in the same call do not count.
  const int curVolume = UserData::CurVolume, volumeMax = UserData::VolumeMax;
  for (const auto& [id, count] : collect) {
    if (store.CheckVolumeIsFull(id, count)) {
      // With 95 of 100 used and 8 to store, 5 fit and 3 go over. If the store already stands at
      // 103, the difference is negative and is raised to 0, so all 8 go over.
      int fits = std::max(0, volumeMax - curVolume);
      fits = std::min(fits, count);
      Put(reward, id, fits);
      // An exact fit that is still reported as full would leave 0 here; CreateOverBox skips counts
      // below 1.
      Put(over, id, count - fits);
    } else {
      Put(reward, id, count);
    }
  }
  // Handed out in a second loop, so the volume checks of the first one all see the same stock. An
  // entry of which nothing fitted is in the dictionary with 0 and is skipped here.
  for (const auto& [id, count] : reward)
    if (count > 0) store.SetRewardValue(id, count);
  // Flies from the item's own position, so callers collect first and remove the item afterwards.
  if (!reward.empty()) Scene().flyReward(GetTransform().position(), reward);
  return over;
}

IntDict BaseItemScript::SetCollectValue(int id, int count) {
  IntDict one;
  one.insert(id, count);
  return SetCollectValue(one);
}

// Puts each overflow entry on a cell near this item. True says that there was overflow, not that
// each entry got a box: one without a usable footprint or a free cell is passed over and the loop
// goes on.
bool BaseItemScript::CreateOverBox(const IntDict& over_items) {
  if (over_items.empty()) return false;
  GroundManager* grid = (GroundManager::HasInstance() ? GroundManager::Instance() : nullptr);
  for (const auto& [id, count] : over_items) {
    if (id < 1 || count < 1) continue;
    auto info = CSVData_info::GetData_info(id);
    if (!info || info->grid.empty() || !grid) continue;
    auto pairs = CSVManager::GetList(info->grid, 1);
    if (!pairs || pairs->empty()) continue;
    // The first pair is the footprint, rounded up to whole cells: 1.5 by 1 takes 2 by 1.
    Vec2i range{static_cast<int>(std::ceil(static_cast<double>((*pairs)[0].first))),
                     static_cast<int>(std::ceil(static_cast<double>((*pairs)[0].second)))};
    Vec3i cell;
    // The cell is used only when the search succeeds; otherwise it would still hold its initial
    // value.
    if (!GetOuterCells(*grid, range, cell, false, true, false, false, false, -1, false)) continue;
    // Boxes are added one at a time, so the search for the next entry runs with this one already
    // on the map.
    BaseItemScript* box = Scene().addItem(id, count, 0, cell.x, cell.z, 10);
    if (!box) continue;
    // The box stays hidden until its icon lands on its cell.
    box->HideUntilLanded(*this, id, {static_cast<float>(CellPos.x), 1, static_cast<float>(CellPos.z)});
    if (!box->SurplusItemGlowEffect) box->InitBox();
  }
  return true;
}

// Resources and animals ask their model; other kinds, and items whose model is not bound, have no
// price to meet and answer true.
bool BaseItemScript::CheckCost() const {
  if (isResource && CurResourceData) return CurResourceData->CheckCost();
  if (animal && CurAnimalData) return CurAnimalData->CheckCost();
  return true;
}

// Buildings, producers and canteens follow the rule of their model. The rest, including those
// whose model is not bound yet, compare the player's level with the table, and a missing row
// counts as locked.
bool BaseItemScript::CheckUnLock() const {
  if (isBuild && CurBuildData) return CurBuildData->CheckIsUnlock();
  if (isProductor && CurProducterData) return CurProducterData->CheckIsUnlock();
  if (isCanteen && CurCanteenData) return CurCanteenData->CheckIsUnlock();
  return CSVDataInfo && UserData::Level() >= CSVDataInfo->data_unlock_level;
}

// Altars, trades and boxes are ruled out by flag first. After that the first model present answers
// alone, and an item with none of the four has no products.
bool BaseItemScript::CheckProductExist(int product_id) const {
  if (isAltar || isTrade || isBox) return false;
  if (CurResourceData) return CurResourceData->CheckResExist(product_id);
  if (CurAnimalData) return CurAnimalData->CheckResExist(product_id);
  if (CurProducterData) return CurProducterData->CheckProductExist(product_id);
  if (CurFarmlandData) return CurFarmlandData->CheckProductExist(product_id);
  return false;
}

// Each condition applies only when asked for; with both flags false this equals the overload with
// one argument.
bool BaseItemScript::CheckProductExist(int product_id, bool consider_cost, bool consider_unlock) const {
  if (consider_cost && !CheckCost()) return false;
  if (consider_unlock && !CheckUnLock()) return false;
  return CheckProductExist(product_id);
}

// Without is_force the item must be listed by id or have one of the listed types; a missing global
// or item row then means no effect. With it the tables are not consulted at all.
void BaseItemScript::SpecialCollectEffect(bool is_force) {
  if (!is_force) {
    auto global = CSVEx_global::GetEx_global(0);
    if (!global || !CSVDataInfo) return;
    bool match = std::find(global->SpecialCollectEffectIds.begin(), global->SpecialCollectEffectIds.end(), itemId) !=
                 global->SpecialCollectEffectIds.end();
    for (int t : global->SpecialCollectEffectTypes) match = match || HasDataType(t);
    if (!match) return;
  }
  // An effect already held blocks a second one, so repeated calls do not stack them. KindsTearDown
  // returns it to the pool and empties the ref.
  if (!renderer || renderer->GetRenderQuads().empty() || SurplusItemCollectEffect) return;
  RenderQuadScript* quad = renderer->GetRenderQuads().front();
  SurplusItemCollectEffect = MapItemPool::Spawn(400010, &quad->GetTransform());
  if (!SurplusItemCollectEffect) return;
  SurplusItemCollectEffect->GetTransform().SetLocalPosition({0, 0, 0});
  SurplusItemCollectEffect->GetTransform().SetLocalRotation(engine::Quaternion::identity());
}
