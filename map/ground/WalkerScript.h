#pragma once
// Moves one character or animal cell by cell along a path on the ground
// grid: releases its cells when a walk begins, reserves the goal footprint
// for the whole walk and registers the item again where it stops; turns its
// model towards the direction of travel and plays walk, run and idle.
// Each walker owns a path finder of the whole grid, made when its data is set.
// Main thread only; the per-frame step runs in Update.
#include <functional>
#include <memory>
#include <optional>

#include "map/ground/GroundGrid.h"
#include "map/ground/GroundItem.h"
#include "engine/core/Hook.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

// What a walker needs of the map item it moves, beyond the grid's view of it.
// The map item overrides these from its rows and objects; the defaults serve
// items without a scene (tests, tools): position in the item container's
// space, which stands at the world origin.
class WalkerItem : public GroundItem {
 public:
  int modelTemplateId = 0;  // data_info prefab_id
  float speed = 0;          // data_info speed
  bool role = false;
  bool animal = false;
  int itemId = 0;
  int num = 1;
  int progress = 10;

  virtual int GetModelTemplateId() const { return modelTemplateId; }
  virtual float GetSpeed() const { return speed; }
  virtual bool isRole() const { return role; }
  virtual bool isAnimal() const { return animal; }
  virtual int id() const { return itemId; }
  virtual int GetNum() const { return num; }
  virtual int GetProgress() const { return progress; }
  virtual engine::Vector3 GetWorldPosition() const { return localPosition; }
  // The child whose forward direction is the model's facing; null without a model.
  virtual engine::Transform* GetModelContainer() { return nullptr; }
  // Run or walk for a role, walk for an animal; idle for both.
  virtual void PlayMoveAnimation(bool run) {}
  virtual void PlayIdleAnimation() {}
  virtual void RefreshQuadOrderByPosZ() {}
};

class WalkerScript : public engine::Component {
 public:
  // What the walker asks of the player data store; installed by app/ or tests.
  struct Hooks {
    // Records the item at the cell where a direct walk starts; `upload` queues
    // the map's scene data. Unset, the player data store's AddOrUpdateItemData.
    engine::Hook<void(WalkerItem& item, int x, int z, bool upload)> saveItemRecord;
  };
  static Hooks& GetHooks();

  WalkerItem* _baseItem = nullptr;
  GroundGrid* ground = nullptr;
  float _speed = 5;
  float rotate_speed = 8;
  bool _useRun = false;
  bool isWalking = false;
  Vec3i _targetPosition;
  engine::Vector3 _targetDirection;
  engine::Vector3 _curDirection;
  GroundGrid::Path _path;
  int _currentNodeIndex = 0;
  std::unique_ptr<PathFinder> pathFinder;
  std::unique_ptr<SearchParameters> searchParameter;
  std::function<void()> OnFinishWalk;
  std::function<void()> OnRandomFinishWalk;
  std::function<void()> OnCloseEndPointOccpuy;
  engine::Color color = engine::Color::green();

  // Global 62 (run factor) and 79 (chance that a direct walk's start is
  // uploaded), read by SetData.
  float runFactor = 1;
  float saveChance = 0;

  // Binds the walker to its item and grid (the world scene's ground manager
  // when none is given).
  void SetData(WalkerItem* baseItem, GroundGrid* grid = nullptr);
  void DoDestory();
  void CancelWalk(bool stop_anim);
  std::optional<GroundGrid::Path> GetPath(GroundItem& target_item);
  GroundGrid::Path GetPath(Vec3i target);
  // The same into a path the walker keeps (valid until its next search), so
  // starting a stroll allocates nothing.
  const GroundGrid::Path& FindPathTo(Vec3i target);
  bool WalkThePath(const GroundGrid::Path& path, std::function<void()> callback, bool is_run);
  bool WalkToPosition(Vec3i position, bool is_run);
  void WalkToPositionWithoutCheck(Vec3i position, bool is_run);

  void MoveToPosition(Vec3i _pos, bool is_run, bool is_first);
  void _WalkNextNode();
  void FinishWalk();
  void SetPathEndNodeOccupy();
  void WalkUpdate(float deltaTime);

  void Update() override;

 private:
  engine::Vector3 ContainerForward();
  void PlaceOn(engine::Vector3 position);
  unsigned walkSerial = 0;  // counts started walks, so a finish callback that starts one is noticed
  GroundGrid::Path foundPath_;  // FindPathTo's result
  Vec3i occupiedEnd_;      // the path end a walk holds until OnCloseEndPointOccpuy
};
