#pragma once
// The world scene's manager of the current map: it prepares the ground grid
// and the camera for a map, turns the player's saved items of that map into
// map items, keeps the registries of those items and the one selection, and
// switches maps behind the transition screen. Set up by the world state
// (DoInit), ticked by it every frame, torn down on logout (DoDisable).
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "map/ground/GroundTypes.h"
#include "engine/core/Hook.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/EventManager.h"
#include "mapitems/item/BaseItemScript.h"
#include "playerdata/store/ItemData.h"

class TimerManager;

class CitySceneManager : public engine::Component {
 public:
  using ItemRef = engine::Ref<BaseItemScript>;

  // Set only while the world scene's manager exists.
  static inline CitySceneManager* Instance = nullptr;
  // Empties the collect queue (it lives beside the scene, above it): at each
  // map load and when the scene is torn down, so no task points at a gone item.
  static inline engine::Hook<void()> clearCollectQueue{engine::Need::required, "CitySceneManager::clearCollectQueue"};

  void Awake() override;
  void OnDestroy() override;
  void ReadFields(const engine::FieldReader& fields) override;

  void DoInit(bool isTestLoad);
  void DoUpdate();
  void DoLateUpdate();
  void DoDisable();
  void SetMap(int mapid, bool isInit);
  void LoadScene(int curMapId);
  void ClearItem();
  void ChangeMap(int id);
  void MapUIClick(const ZVK::EventArgs& args);
  Vec3i GetMapStartPoint() const;
  Vec3i GetMapStartPointInt() const { return GetMapStartPoint(); }

  // ---- registries
  // The new item, or none when the record cannot be bound (nothing is registered then).
  BaseItemScript* AddItem(const ItemDataPtr& data, bool load_scene);
  BaseItemScript* AddItem(int itemId, int num, int layer, int posX, int posZ, int progress);
  void RemoveItem(BaseItemScript* item, bool clear_all);
  BaseItemScript* GetItem(int instanceId) const;
  BaseItemScript* GetTarItemByInstanceId(int instanceId) const { return GetItem(instanceId); }
  BaseItemScript* GetTarItemById(int id) const;
  BaseItemScript* TryGetRole(int instance_id) const;
  BaseItemScript* TryGetAnimal(int instance_id) const;
  BaseItemScript* GetStoreHouseItem(int id) const;
  std::vector<BaseItemScript*> GetAllItems() const;
  // The player's own characters (owned ones only; a character placed on the map but not owned does no work).
  std::vector<BaseItemScript*> GetAllRoles() const;
  const std::vector<ItemRef>& GetItemInstancesList() const { return _itemList; }
  int ItemCountOf(int itd) const;
  bool CheckAndReplaceSelectItem(BaseItemScript* item, bool is_force);
  void ReleaseCurSelectItem(BaseItemScript* item);
  // ---- the camera's touches (CitySceneInput.cpp)
  bool OnItemLongTapStart(BaseItemScript* item, bool isForceDrag);
  void OnItemDragStart(engine::Vector3 position);
  void OnItemDrag(engine::Vector3 offset);
  void OnItemDragStop();
  void OnItemTapUp(BaseItemScript* item);
  bool OnTapUpGround(engine::Vector3 position, bool isTapItem, bool isLongTap);
  // While a tutorial step blocks the map: its target when the ground point is
  // on the ring drawn at the target's foot (screen pixels from its centre).
  static constexpr float kTutorialRingRadius = 36.0f;
  BaseItemScript* TutorialTargetUnder(engine::Vector3 groundPoint) const;
  bool OnTapSprite(engine::SceneObject* button, bool isLongTap);
  // Sends the nearest idle character to the tapped cell.
  void MoveRolePos(engine::Vector3 position);
  // The owned character nearest `position`, skipping busy or eating ones, task-locked ones
  // (toolmen) and meal-locked ones as asked; ties go to the later one.
  BaseItemScript* GetRoleByMinDistance(engine::Vector3 position, bool check_busying, bool consider_toolman,
                                       bool consider_eat_lock) const;
  void EndDrag();
  // Event 500002 [item id, progress]: a shop item placed at the screen centre and lifted.
  void BaseItemUIClick(const ZVK::EventArgs& args);
  // A confirm (0), cancel (1) or remove (3) button of the dragged item's selection.
  bool OnDragButton(int type, bool ban_true, bool ban_false, bool ban_function);
  // Event 4002 [bool]: a tutorial block coming on puts the dragged item back.
  void BlockBroadcast(const ZVK::EventArgs& args);

  // ---- items placed on the game's behalf (CitySceneSpawn.cpp)
  // Puts back the player's lead characters missing from the map, near the main character.
  void RefreshCreateRole();
  // A quest or dialog gives the player a character: moved from its home map to the main character.
  void CreateRole(int itd);
  // An animal at its table cell (map 30001 only); true when one was placed.
  bool GenerateAnimal(int itd);
  // How far this map's count of `itd` (resources that divide into it counted
  // in) is from its first layout's: what a collect task counts as cleared.
  int GetItemNumOffsetCompareToOrigalData(int itd) const;
  // After a confirmed placement: the next item of the same id from the shop or storage, lifted.
  void CheckandPostNextShopItem(BaseItemScript* last_item, int last_progress);
  // Developer actions: the ship back in port, and a re-projection of the layout.
  void CallBackShip();
  // False (nothing changed) when `angle` is a multiple of 180: the shear divides by its tangent.
  bool Test();
  float rota_y = 0, center_x = 0, center_z = 0, op_dis = 0, angle = 90, x_plus = 0, z_plus = 0;

  // JSON of the registries (scenario dumps and tests).
  std::string DumpRegistries() const;

  bool isTestLoad = false;
  bool initialized = false;
  bool isInit = false;  // kept for the world state's older check
  int updates = 0;
  engine::Ref<engine::SceneObject> ItemsContainer;
  engine::RoutineHandle transitionCor, beforeTransitionCor, nextShopItemCor;
  BaseItemScript* curSelectItem = nullptr;
  BaseItemScript* draggedItem = nullptr;
  BaseItemScript* last_draggedItem_id = nullptr;

 private:
  void ClearRegistries();
  void AddListener();
  void HookCamera();
  void PlaceGroundCollider();
  engine::Ref<engine::SceneObject> groundCollider_;
  void RemoveListener();
  void StopTransition(engine::RoutineHandle& handle);
  static bool IsStoreHouse(const BaseItemScript& item);
  // The first x_z pair of a grid column; 1 by 1 when empty or unreadable.
  static std::pair<int, int> FirstFootprint(const std::string& grid);
  // A walkable cell near the main character for a character's footprint, then the character.
  void PlaceRoleNear(BaseItemScript& main, int itd);
  // The ground-tap marker at a cell, returning to its pool by itself; false when none can be had.
  bool ShowTapMarker(Vec3i cell);

  std::map<int, ItemRef> _itemInstances;
  std::vector<ItemRef> _itemList;
  std::map<int, int> _itemitdNum;
  std::map<int, ItemRef> _itemitd;
  std::map<int, ItemRef> _roleDic;
  std::map<int, ItemRef> _animalDic;
  std::map<int, ItemRef> _storehouseDic;
  std::vector<ItemDataPtr> setAside_;
  bool listening_ = false;
  std::vector<engine::HookToken> tokens_;
  // The random spawns of the maps, alive while the scene is set up.
  std::shared_ptr<TimerManager> spawnTimers_;
  void StartSpawnTimers();
};
