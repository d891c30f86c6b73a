#pragma once
// Achievements: lasting counters of game actions, one per achieve_info row,
// counted on event 1500000 [id], paid once when claimed. Records live in the
// player data store's AchieveJsonDic as JSON text under the row id.
//
// Main thread only.
#include <memory>
#include <optional>
#include <string>

#include "tables/CSVManager.h"
#include "framework/Singleton.h"
#include "framework/core/EventManager.h"
#include "framework/core/InsertionMap.h"

class CSVAchieve_info;

struct AchieveData {
  int index = 0;
  std::shared_ptr<const CSVAchieve_info> csv;
  int value = 0;
  double o_st = 0;
  int state = 0;  // 0 open, 1 complete, 2 claimed
  IntDict reward;

  AchieveData(int id, const std::string& json);
  void Refresh();
  void CheckChangeState();
  // Grants the award and marks it claimed.
  void ChangeFreezeState();
  bool LoadAchieveJson(const std::string& json);
  std::optional<std::string> SetAchieveJson() const;
  void SaveAchieveJson();
  int Target() const;
  // Progress as a fraction of the target, 0 to 1; a target of 0 or less reads full.
  float Fraction() const;
  // The row's description with each "#num#" showing the target, red while
  // the count is below it, green once reached.
  std::string Description() const;
};

class UIAchieveControl : public Singleton<UIAchieveControl> {
 public:
  InsertionMap<int, std::shared_ptr<AchieveData>> AchieveDic;

  void Init();
  void DestoryInstance();
  // Rebuilds from the records; rows without a record get a default one,
  // records whose row is gone are left out.
  void RefreshAchieve();
  void RefreshAchieve(const ZVK::EventArgs& args);
};
