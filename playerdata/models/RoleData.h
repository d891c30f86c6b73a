#pragma once
// A character on the map: takes collect tasks from the city's collect queue
// (walking or running near, vanishing and reappearing next to a far target),
// goes to meals at the canteen, moves on ground taps, is rescued when it
// stands where the map's start point cannot be reached, and is moved out
// from under an item dragged onto it. It keeps no record of its own.
//
// Its timelines (collect, teleport, meal, rescue, move-out) run on the time
// Advance is given; the map item calls it every frame with the frame's
// seconds. What it needs of the walker and the ground grid it asks of the
// map item through IRoleItem.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Hook.h"
#include "framework/core/EventManager.h"
#include "playerdata/models/CanteenData.h"
#include "playerdata/models/RandomSpawns.h"
#include "playerdata/models/RoleModel.h"

class CSVRole_info;

// The map item of a character (or animal) with its walker.
class IRoleItem : public IModelItem {
 public:
  using Path = std::vector<SpawnCell>;
  virtual bool HasWalker() const { return true; }
  virtual bool IsWalking() const { return false; }
  // Squared distance from this item to another item or to a cell.
  virtual float SqrDistance(const IModelItem& other) const = 0;
  virtual float SqrDistance(SpawnCell cell) const = 0;
  // A free neighbour cell of the target can be reached.
  virtual bool CheckPathable(const IModelItem& target) const = 0;
  virtual Path GetPath(const IModelItem& target) const = 0;
  virtual Path GetPath(SpawnCell cell) const = 0;
  virtual void Walk(const Path& path, std::function<void()> onArrive, bool run) = 0;
  virtual bool WalkToPosition(SpawnCell cell, bool run) = 0;
  virtual void CancelWalk(bool stopAnimation) = 0;
  virtual bool CheckReachMapStartPoint() const = 0;
  // The far-move checks: the cell is active for this item, and a path avoiding items exists.
  virtual bool CheckFarCell(SpawnCell cell) const = 0;
  // A random free cell around `around` (this item when null) that reaches the start point.
  virtual std::optional<SpawnCell> RandomOuterCell(const IModelItem* around) const = 0;
  virtual void PlaceAt(SpawnCell cell) = 0;
  // Opacity tween to `alpha` (1 opaque, 0 gone) over `seconds` (<0: the renderer's default).
  virtual void Fade(float alpha, float seconds) = 0;
  virtual void StartRandomWalk() {}
  virtual void StopRandomWalk() {}
  // An effect by asset id at the target's container.
  virtual void PlayEffectAt(const IModelItem& /*target*/, int /*assetId*/) {}
};

// A list of actions at time marks, run as time advances.
class ModelTimeline {
 public:
  void At(float seconds, std::function<void()> action) { steps_.push_back({seconds, std::move(action), false}); }
  // Runs every step whose mark has been reached. False once all have run.
  bool Advance(float seconds);
  float Elapsed() const { return elapsed_; }

 private:
  struct Step {
    float at;
    std::function<void()> action;
    bool done;
  };
  std::vector<Step> steps_;
  float elapsed_ = 0;
};
using TimelinePtr = std::shared_ptr<ModelTimeline>;

class RoleData : public ICanteenEater {
 public:
  // The collect queue is told when a task ends (the target becomes tappable again).
  static inline engine::Hook<void(IModelItem* target)> collectQueueEndTask{
      engine::Need::required, "RoleData::collectQueueEndTask"};

  std::shared_ptr<const CSVRole_info> CSVRoleInfo;
  int id = 0;
  IRoleItem* baseItem = nullptr;
  bool isBusy = false;
  bool isEating = false;
  IRoleItem::Path curPath;
  TimelinePtr eat_seq, teleport_seq, collect_seq, rescue_seq, outof_seq;
  // The collect's delayed bounce of its target; a new collect replaces it, the task's end drops it.
  TimelinePtr delay_seq;
  IModelItem* collect_baseItem = nullptr;
  IModelItem* eat_baseItem = nullptr;
  std::function<void()> OnEatFinishCallbBack;
  int animator_state = -1;

  void DoInit(int _id, IRoleItem* item);
  void DoDestory();
  // Runs the timelines and timers for `seconds` of game time.
  void Advance(float seconds);

  bool StartTask(IModelItem* target);
  bool Collect();
  void EndTask(bool isDisable) override;
  bool StartEat(IModelItem* canteen, std::function<void()> onFinish) override;
  void PlayEat();
  void EndEat(bool isDisable);
  bool CheckBlockAndRescue();
  bool Move(SpawnCell cell);
  void CheckOutOfRange(const IModelItem& other);
  void Teleport(const IRoleItem::Path& path);
  void Teleport(SpawnCell cell);

  void PlayIdle();
  void PlayWalk();
  void PlayRun();
  void PlayCollect();
  void PlayShow();
  void OnTapUp();
  bool ReleaseUIRole(const ZVK::EventArgs& args) const;

  // The models (playerdata/models/RoleDataModel.cpp): the portrait copy, the
  // idle turn, the portrait texture the dialog screen shows.
  void InitRoleModel();
  engine::Vector3 GetIdleRotation() const;
  bool CheckIdleRotation() const;
  const engine::RenderTexture* GetUIRoleRenderTexture(bool camIsRelativeToLeft);
  IRoleModelHost* ModelHost() const;
  IRoleModel* role_model() const;
  IRoleModel* uiRole_model() const;

  // ICanteenEater
  int RoleId() const override { return id; }
  bool IsEating() const override { return isEating; }

 private:
  static void Kill(TimelinePtr& seq) { seq.reset(); }
  TimelinePtr Start(TimelinePtr& slot);
  bool RunFlag() const;
  int ChopEffect(int targetItem) const;
  float idleSettle_ = -1;  // pending settle: runs on the next Advance
  float runTimer_ = -1;    // seconds left of the ground-tap run window
  float showTimer_ = -1;   // seconds left of the tap show
  void SettleIdle();
  void FaceTarget(const IModelItem* target);
};
