#pragma once
// Daily delivery missions: six records, each wanting two or three kinds of
// map resources and paying two or three kinds of items; collecting counts
// towards every mission that wants the kind; a mission drawn on an earlier
// day is drawn anew when it is next built.
//
// Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tables/CSVManager.h"
#include "framework/Singleton.h"
#include "framework/core/EventManager.h"
#include "framework/core/InsertionMap.h"

struct MissionData {
  int index = 0;
  std::vector<int> item_itds, item_nums, item_process_nums;
  std::vector<int> reward_itds, reward_nums;
  double o_st = 0;
  int state = 0;  // 0 open, 1 complete, 2 claimed (until the next draw)

  MissionData(int index, const std::string& json);
  void Refresh();
  // Wanted resources in draw order: id -> count.
  IntDict InitResourceOrder();
  IntDict InitDifferentRandomReward();
  static int GetNumByPowerCost(int cost);
  void CheckChangeState();
  void ChangeFreezeState();
  bool LoadMissionJson(const std::string& json);
  std::optional<std::string> SetMissionJson() const;
  void SaveMissionJson();

  // Uniform integer in [lo, hi]; tests fix it.
  static inline std::function<int(int lo, int hi)> random;
  static int Random(int lo, int hi);
};

class UIMissionControl : public Singleton<UIMissionControl> {
 public:
  InsertionMap<int, std::shared_ptr<MissionData>> MissionDic;

  void Init();
  void DestoryInstance();
  void RefreshMission();
  // Event 1200001: [3, map item id] and [3, item id, change] count.
  void RefreshProcessTask(const ZVK::EventArgs& args);
};
