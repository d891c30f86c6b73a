#pragma once
// The one component of every placed object of the map: it binds the saved
// record (ItemData) and the item's data_info row, decides the item's kind,
// places it on the grid and draws it through its renderer. Pooled: when the
// object goes back to the pool it tears everything down so that it can be
// bound again to any item. Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "tables/CSVManager.h"
#include "map/ground/WalkerScript.h"
#include "engine/core/Hook.h"
#include "engine/math/Vector2.h"
#include "engine/physics/Collider.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/EventManager.h"
#include "mapitems/builder/BuilderTables.h"
#include "mapitems/item/ItemKinds.h"
#include "mapitems/render/RenderedItem.h"
#include "playerdata/store/Common.h"
#include "playerdata/store/ItemData.h"
#include "tables/CSVData_info.h"

class BaseItemRendererScript;
class BaseItemModelScript;
class BaseItemEditorScript;
class RoleData;
class ProducterData;
class FarmlandData;
class TradeData;
class AltarData;
class CanteenData;
class BuildData;
class ResourceData;
class AnimalData;
class MapItemModelLink;
class BaseItemSpriteButton;
class CSVFunctionalityProp_info;
namespace TweenAni {
class TweenRotation;
class TweenPosition;
}  // namespace TweenAni

// The kind flags of characters and animals and the item id live in WalkerItem
// (role, animal, itemId) and read through isRole(), isAnimal() and id().
class BaseItemScript : public engine::Component, public WalkerItem, public RenderedItem {
 public:
  // What the item asks of the scene around it; installed by the city scene.
  struct SceneHooks {
    engine::Hook<void(BaseItemScript& item)> releaseCurSelectItem{
        engine::Need::required, "BaseItemScript::SceneHooks::releaseCurSelectItem"};
    // One step of the collect queue (a new character may take a queued job).
    engine::Hook<void()> refreshCollectQueue{engine::Need::required, "BaseItemScript::SceneHooks::refreshCollectQueue"};
    engine::Hook<BaseItemScript*(int itemId, int num, int layer, int x, int z, int progress)> addItem{
        engine::Need::required, "BaseItemScript::SceneHooks::addItem"};
    engine::Hook<void(BaseItemScript& item, bool clear_all)> removeItem{
        engine::Need::required, "BaseItemScript::SceneHooks::removeItem"};
    // Flies reward icons from a screen point; the values are already credited.
    engine::Hook<void(engine::Vector3 from, const IntDict& reward)> flyReward{
        engine::Need::required, "BaseItemScript::SceneHooks::flyReward"};
    // Opens a screen by UI id through the panel manager (none: not opened).
    engine::Hook<bool(int uiId)> openUI{engine::Need::required, "BaseItemScript::SceneHooks::openUI"};
    // Makes the item the scene's one selection (refused while a building is selected).
    engine::Hook<bool(BaseItemScript& item)> checkAndReplaceSelectItem{
        engine::Need::required, "BaseItemScript::SceneHooks::checkAndReplaceSelectItem"};
    // Hands a resource or box to the collect queue (a character goes for it).
    engine::Hook<bool(BaseItemScript& item)> queueCollect{
        engine::Need::required, "BaseItemScript::SceneHooks::queueCollect"};
    // The map item of an instance id on the current map (none: not there).
    engine::Hook<BaseItemScript*(int instanceId)> getItem{
        engine::Need::required, "BaseItemScript::SceneHooks::getItem"};
    // Closes a screen by UI id through the panel manager.
    engine::Hook<void(int uiId)> closeUI{engine::Need::required, "BaseItemScript::SceneHooks::closeUI"};
    // The rewarded advert of an explosive prop's notification; the callback pays the blast.
    engine::Hook<void(int advType, std::function<void()> reward)> showRewardedVideo{
        engine::Need::required, "BaseItemScript::SceneHooks::showRewardedVideo"};
  };
  static SceneHooks& Scene();
  // The item under a screen point on the item layer (none: nothing there).
  static BaseItemScript* AtScreenPoint(engine::Vector2 screenPos);
  // The item's tap entry: the city scene calls it for a tap released over the
  // item while nothing is being moved (mapitems/kinds/BaseItemTaps.cpp).
  void OnItemTapUp();
  // The tap-up bounce of the item's picture; the select bounce, then the
  // action (at once when not shown, without a picture or a running game).
  void PlayTapUp(bool soft = false);
  void PlayTapUpThen(bool isShowAnimation, std::function<void()> action);

  bool isActive = false;
  engine::Ref<engine::SceneObject> Container, RendererContainer, ModelContainer, UIRoot, ParticlesRoot;
  engine::BoxCollider* boxCollider = nullptr;
  BaseItemRendererScript* renderer = nullptr;
  BaseItemEditorScript* Editor = nullptr;
  WalkerScript* Walker = nullptr;

  int state = 0;
  Common::Direction direction = Common::Direction::BOTTOM;
  bool isSelecting = false;
  bool isBox = false, isResource = false, isBuild = false, isProductor = false, isFarmland = false,
       isCanteen = false, isTrade = false, isAltar = false, isFog = false, isExplosion = false;
  int index = 1;
  int area_type = -1;
  ItemDataPtr itemData;
  std::shared_ptr<const ItemsCollection::ItemData> item_collection;
  std::shared_ptr<const CSVData_info> CSVDataInfo;
  int CurSpriteType = 0;
  engine::Vector3 oriScale{1, 1, 1};
  bool InVP = false;
  // The character's or animal's map model (stand-in for the kind model's own).
  engine::Ref<engine::SceneObject> modelObject;

  // ---- the kind's gameplay model (mapitems/kinds); at most one is set
  std::shared_ptr<RoleData> CurRoleData;
  std::shared_ptr<ProducterData> CurProducterData;
  std::shared_ptr<FarmlandData> CurFarmlandData;
  std::shared_ptr<TradeData> CurTradeData;
  std::shared_ptr<AltarData> CurAltarData;
  std::shared_ptr<CanteenData> CurCanteenData;
  std::shared_ptr<BuildData> CurBuildData;
  std::shared_ptr<ResourceData> CurResourceData;
  std::shared_ptr<AnimalData> CurAnimalData;
  // What the models see of this item (IModelItem / IRoleItem).
  std::shared_ptr<MapItemModelLink> modelLink;
  engine::Ref<engine::SceneObject> SurplusItemGlowEffect, SurplusItemCollectEffect;
  // The sparkle over a ripe field, kept until it is harvested.
  engine::Ref<engine::SceneObject> FarmMatureEffect;
  // Overhead widgets due (the widgets themselves come with the overhead holder).
  bool animalNotificationShown = false, productBubbleShown = false;

  // The item's kind and its procedures, taken when the item is bound.
  const ItemKindProcs& Kind() const { return *kind_; }
  void InitBox();
  void CreateModel();
  void LoadRoleData();
  void LoadProducterData();
  void LoadFarmlandData();
  void LoadTradeData();
  void LoadAltarData();
  void LoadCanteenData();
  void LoadBuildData();
  void LoadResourceData();
  void LoadAnimalData();
  void KindsUpdate();
  void KindsReset();
  void KindsTearDown();
  void ResetKindModels();
  void OnAnimalCheckLevelUp(const ZVK::EventArgs& args);
  void OnTradeSpriteInit(const ZVK::EventArgs& args);
  // The ship rocks on its first sprite quad and rides its wave effect while it lies at the map.
  void InitTradeSway();
  void SetTradeSway(bool on);
  engine::Ref<TweenAni::TweenRotation> swayRot;
  engine::Ref<TweenAni::TweenPosition> swayPos;
  engine::Ref<engine::SceneObject> SurplusWaveEffect;
  bool isStoreHouse() const;

  // ---- taps per kind (mapitems/kinds/BaseItemTaps.cpp)
  bool OnSelectTapUp(bool isShowAnimation, bool ignoreDoubleClick, bool is_move_to_auto_click);
  bool CheckBlock() const;
  // Tip 1518 naming the level that unlocks `name`.
  static void LockedTip(int level, const std::string& name);
  bool OnAnimalTapUp(bool isDoubleClick);
  bool OnResourceTapUp(bool isDoubleClick, bool is_move_to_auto_click);
  bool OnBoxTapUp(bool isDoubleClick);
  bool OnRoleTapUp();
  bool OnTradeTapUp(bool isShowAnimation);
  bool OnAltarTapUp(bool isShowAnimation);
  bool OnCanteenTapUp(bool isShowAnimation);
  bool OnFarmlandTapUp(bool isShowAnimation, bool isDoubleClick);
  bool OnProductorTapUp(bool isShowAnimation);
  bool OnBuildTapUp(bool isShowAnimation, bool isDoubleClick);
  void OnSelectUI(const ZVK::EventArgs& args);

  // ---- screens' actions and the switches to the upgrade screen (mapitems/kinds/BaseItemActions.cpp)
  int _FarmState = 0;  // 0 idle, 1 seeding, 2 harvesting
  int _CurSeedingProductId = 0;
  void OnProductorUIAction(const ZVK::EventArgs&) {}
  void OnBuildUIAction(const ZVK::EventArgs&) {}
  void OnCanteenUIAction(const ZVK::EventArgs&) {}
  void OnTradeUIAction(const ZVK::EventArgs&) {}
  void OnAltarUIAction(const ZVK::EventArgs&) {}
  void OnFarmlandUIAction(const ZVK::EventArgs& args);
  void OnFarmItemDrag(engine::Vector2 screenPos);
  bool ClickProductorUpGrade();
  bool ClickCanteenUpGrade();
  // Listens to the closing of an item screen (OnSelectUI), and to the action
  // event of the kind's own screen with the kind's handler.
  void ListenSelectUI();
  void ListenKindAction();
  void UnlistenUIAction(int eventId);

  // ---- fog, explosion, emoji and area (mapitems/kinds/BaseItemFog.cpp, BaseItemExplosion.cpp)
  engine::RoutineHandle fogCor;
  std::vector<Vec3i> FogCoverVectorList;
  void InitFog();
  void AddFogData();
  void FogRefresh(const ZVK::EventArgs& args);
  void FogDestory();
  void DestoryFog();
  void FogCoverDestory();
  void RemoveFogData() { FogCoverVectorList.clear(); }
  std::shared_ptr<const CSVFunctionalityProp_info> explosionInfo;
  // Resources highlighted as inside the blast; none until the prop is set up.
  std::optional<std::vector<engine::Ref<BaseItemScript>>> explosion_range_baseitems;
  engine::RoutineHandle ExplosionCor;
  void InitExplosion();
  void RefreshExplosionRangeItem();
  void ClearExplosionRangeItem();
  void ShowExplosion();
  bool OnExplosionTapUp(bool isDoubleClick);
  bool OnExplosionSpriteTap();
  void OnExplosionCollect();
  IntDict GetExplosionResCost() const;
  void DestoryExplosion();
  // The countdown, blast and clearing; runs on this item.
  engine::Routine ExplosionCountdown();
  void DoAreaInit();
  void DoAreaDestory();
  void RefreshArea();
  void AreaUnLockCallBack(const ZVK::EventArgs& args);

  // ---- random walk of characters and animals (mapitems/kinds/BaseItemWalk.cpp)
  float wait_time = 0, wait_time_range = 0, target_time = 0;
  bool is_walk_pause = true;
  void DoWalkInit();
  void DoWalkDestory();
  void StopWalkRandomLoop() { walkWaiting_ = false; }
  void WalkRandomLoop();
  bool WalkRandom();
  // Writes the item's record with the cell a stroll starts from.
  void SaveWalkCell(Vec3i cell);
  // Counts the wait down; the walk starts on the frame the wait ends.
  void WalkRandomTick(float deltaTime);
  bool IsWaitingToWalk() const { return walkWaiting_; }

  // ---- saving the kind's record
  void Save();
  void SaveProducterData();
  void SaveFarmlandData();
  void SaveTradeData();
  void SaveAltarData();
  void SaveCanteenData();
  void SaveBuildData();
  void SaveResourceData() {}
  void SaveAnimalData() {}

  // ---- collecting
  // False when an animal's cost could not be paid.
  bool CollectFinish(bool useDiam);
  bool OnResourceCollect(bool isExplore);
  void OnBoxCollect();
  // A character's collect from the animal's bubble: its drop for its cost.
  bool OnAnimalCollect();
  IntDict SetCollectValue(const IntDict& collect);
  IntDict SetCollectValue(int id, int num);
  bool CreateOverBox(const IntDict& over_items);
  // The highlight while a character collects the item.
  void SpecialCollectEffect(bool is_force);
  bool CheckCost() const;
  bool CheckUnLock() const;
  bool CheckProductExist(int product_id) const;
  bool CheckProductExist(int product_id, bool consider_cost, bool consider_unlock) const;

  // ---- the widgets over the item and the taps on them (mapitems/overhead)
  void ShowTimerSprite(const std::string& time, int money);
  void HideTimerSprite();
  void ShowAutoProductSprite(const std::string& leastTime);
  void RefreshAutoProductSprite(const std::string& leastTime);
  void HideAutoProductSprite();
  // The production model's bubble (shown while it holds products, hidden while it upgrades).
  void ShowProductSprite();
  void HideProductSprite();
  // The collect notification; the callback runs when it fades out. False when none was shown.
  bool ShowNotificationSprite(std::function<void()> callback);
  bool HideNotificationSprite();
  void ShowPointTipSprite();
  // A dropped box stays hidden (no picture, no pick) until the icon flying from `from` lands on it.
  void HideUntilLanded(BaseItemScript& from, int id, engine::Vector3 oriPos);
  void OnSelectItemSpriteClick(BaseItemSpriteButton& btn);
  bool OnTapUpCheckBuildingIsUpdating() const;
  void OnBuildingSpriteTapUp();
  void OnAutoProductSpriteTap();
  void OnAltarSpriteTap();
  void OnTradeSpriteTap();
  bool OnResourceSpriteTap();
  bool OnAnimalSpriteTap();
  // A tap on the animal or its bubble: tip 1012 below its level; ready, fed
  // (its feed bought with diamonds, behind tip 1505, when there is none);
  // producing, finished at once for diamonds behind tip 1507.
  void AnimalClick();
  bool OnBoxSpriteTap();
  void OnFarmSpriteTap();
  void OnProductSpriteTap(BaseItemSpriteButton& btn);

  void Awake() override;
  void OnDisable() override;
  void Update() override;

  void Init();
  // False when the record could not be bound (no data_info row): the item is not usable.
  bool SetItemData(const ItemDataPtr& data, int index);
  void InitSelect();
  void SetPosition(engine::Vector3 position) override;
  void SetState(int state);
  void SetDirection(Common::Direction direction);
  void SetProgress(int p) { progress = p; }
  void ProgressDoInit() { progress = -1; }
  void SetActive(bool active) { isActive = active; }
  void Select() { isSelecting = true; }
  void ResetSelect(bool reset_tween);
  void UpdateConnectedItems();
  void RemoveItemData(bool is_clear_all);
  bool IsBound() const { return static_cast<bool>(CSVDataInfo); }

  // ---- geometry (BaseItemGeometry.cpp)
  void SetSize();
  void SetSize(int x, int z);
  void SetAngle(float angle);
  engine::Vector3 GetCenterPosition(bool is_fix_sprite_offset) const;
  bool CheckBaseItemInViewPort();
  int GetLayer() const override { return itemData ? itemData->l : layer; }
  int GetInstanceId() const override { return instanceId; }
  bool GetOnlyPerform() const override;
  bool GetWalkable() const override;
  bool GetDragable() const override;
  bool CheckBlockReachStartPoint() const override;
  bool HasDataType(int type) const override;

  // ---- what the drawing side reads
  const ItemsCollection::ItemData* BuilderItem() const override { return item_collection.get(); }
  const CSVData_info* DataRow() const override { return CSVDataInfo.get(); }
  int SpriteState() const override { return state; }
  const CSVBuild_info* BuildRow() const override;
  int RoleAnimatorState() const override;
  Common::Direction Facing() const override { return direction; }
  int id() const override { return itemId; }
  int ItemIndex() const override { return index; }
  bool isRole() const override { return role; }
  bool isAnimal() const override { return animal; }
  bool IsTradeItem() const override { return isTrade; }
  int GridLayer() const override { return GetLayer(); }
  Vec3i FootprintCells() const override { return GetSizeInt(); }
  engine::BoxCollider* PickBox() const override { return boxCollider; }
  engine::Ref<engine::SceneObject> ItemContainer() const override { return Container; }
  engine::Ref<engine::SceneObject> RenderContainer() const override { return RendererContainer; }
  engine::Ref<engine::SceneObject> ModelStage() const override { return ModelContainer; }
  BaseItemRendererScript* ItemRenderer() const override { return renderer; }

  // ---- what the walker asks
  int GetModelTemplateId() const override { return CSVDataInfo ? CSVDataInfo->prefab_id : 0; }
  float GetSpeed() const override { return CSVDataInfo ? CSVDataInfo->speed : 0.0f; }
  engine::Vector3 GetWorldPosition() const override;
  engine::Transform* GetModelContainer() override;
  void RefreshQuadOrderByPosZ() override;
  // Facing table of angles (degrees) in lookup order.
  static const std::vector<std::pair<float, Common::Direction>>& AngleToDirection();

 private:
  // A span, so a table's own list is read in place rather than copied.
  bool InGroup(std::span<const int> group) const;
  const ItemKindProcs* kind_ = &itemkinds::Of(ItemKind::Decoration);
  bool walkWaiting_ = false;
  float walkLeft_ = 0;
  void ReleaseModel();
};
