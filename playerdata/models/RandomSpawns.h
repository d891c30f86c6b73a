#pragma once
// Random resource spawns: one timer per random_resource row whose area is
// unlocked on the current map and whose level condition is met. A spawn puts
// gen_num..gen_numMax-1 copies on free cells of the area; every gen_time
// seconds the copies still standing are removed and a fresh set placed. Each
// timer's text is a detail flag, so spawns survive restarts.
//
// TimerManager is plain: the world scene's component owns one, calls Start,
// Tick every frame and drops it with the scene. The scene side is reached
// through the hooks below.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Hook.h"
#include "framework/core/EventManager.h"

class CSVRandom_resource;

struct SpawnCell {
  int x = 0, z = 0;
  friend bool operator==(const SpawnCell&, const SpawnCell&) = default;
};

class RandResData {
 public:
  int AreaID = 0;
  int ItemID = 0;
  double Start_time = 0;
  std::vector<int> InsID;
  std::shared_ptr<const CSVRandom_resource> resInfo;

  explicit RandResData(const std::string& _data);
  void StringToData(const std::string& _data);
  std::string DataToString() const;
  std::string DataId() const;

  void InitRandomResItem();
  void RefreshTimer();
  void TimersOverResetResItem();
};

class TimerManager {
 public:
  // The ground grid's free cells of an area, recomputed; none when it has no list.
  static inline engine::Hook<std::optional<std::vector<SpawnCell>>(int area_id)> refreshAreaFreeNodes{
      engine::Need::required, "TimerManager::refreshAreaFreeNodes"};
  // Places a copy on the current map (count 1, layer 0, placed); answers its
  // instance id and footprint cells, none when nothing was created.
  static inline engine::Hook<std::optional<std::pair<int, std::vector<SpawnCell>>>(int item_id, SpawnCell cell)>
      addItem{engine::Need::required, "TimerManager::addItem"};
  // Removes a placed copy by instance id when the current map has it.
  static inline engine::Hook<void(int instance_id)> removeItem{engine::Need::required, "TimerManager::removeItem"};

  static TimerManager* Instance;

  std::map<std::string, std::shared_ptr<RandResData>> AllTimerDict;
  std::map<int, std::vector<std::shared_ptr<RandResData>>> SortedAreaItemDict;
  int oldTime = -1;
  double ts = 0;

  TimerManager();
  ~TimerManager();
  TimerManager(const TimerManager&) = delete;
  TimerManager& operator=(const TimerManager&) = delete;

  // Starts listening to the level-up and the once-per-second clock.
  void Start();
  // Every frame: ticks the current map's timers once per whole second.
  void Update();
  void InitTimerManager(const ZVK::EventArgs& args = {});

 private:
  void UpdateTimer();
  bool listening_ = false;
};
