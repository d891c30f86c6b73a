#pragma once
// The model of a plain building on the current map: its level and the
// upgrade to the next one (materials handed in, a wall-clock timer, what the
// end changes), the timed pick-up of property types 6, 8 and 9, the wear-down
// after a number of productions, and the checks the screens ask before an
// upgrade. The production building, the canteen and the altar derive from it.
//
// Timers compare wall-clock seconds, so work advances while the game is
// closed; bubbles refresh at most once per whole second.
#include <memory>
#include <optional>
#include <string>

#include "tables/CSVManager.h"
#include "framework/core/InsertionMap.h"
#include "playerdata/models/ModelItem.h"
#include "playerdata/records/BuildRecords.h"

class CSVBuild_info;
class CSVPickup_info;

class BuildData {
 public:
  virtual ~BuildData() = default;

  IModelItem* baseItem = nullptr;
  int id = 0;
  int lv = 0;
  int uplv = 0;
  double uplv_st = 0;
  InsertionMap<int, int> up_d;
  std::shared_ptr<const CSVBuild_info> CSVBuildInfo;
  int old_uplv_st = 0;
  std::shared_ptr<const CSVPickup_info> productInfo;
  double p_st = 0;
  float old_p_st = 0;
  int p_state = 0;
  int finshed_p_count = 0;
  int finshed_p_time = 0;

  void DoInit(int _id, const BuildJson& js, IModelItem* bis);
  virtual void DoUpdate(bool isForceUpDate);
  virtual void DoDestory() {}
  virtual void UpGrade();
  void StartUpGrade();

  float GetCurTimeLeast() const;
  std::string GetUpGradeLeastTime() const;
  void GetProduct();
  bool CheckAutoProducterTapUp();
  bool CheckIsCanShowUpdateUI();
  bool CheckIsUnlock() const;
  bool isUpgrading() const { return uplv == 1; }
  bool isAutoProductor() const;
  bool CheckIsMaxLevel() const;
  std::optional<IntDict> GetUpgradeDic() const;
  bool GetDoneById(int id) const;
  void CollectDoneById(int id);
  bool CheckCanUpGrade() const;
  int CheckCanUpGradeForStoreBox() const;
  static int GetBuildDataMinLevel(int _id) { return playerdata::GetBuildDataMinLevel(_id); }

  // The record the map item saves, from the fields.
  BuildJson ToBuildJson() const;
  // Asks the store to keep (and upload) this building's record.
  virtual void Save();

 protected:
  // The building half of the loaders of the derived models.
  void ReadFootprint();
  void InitUpgradeMaterials(const UpgradeMaterials& stored);
  void ResetUpgradeMaterials();
  // Altars upgrade at once when started.
  virtual bool UpgradesAtOnce() const { return false; }
  void Property(int state);
  void BuildingUpdate(bool isForceUpDate);
  void Produce(bool isForceUpDate, bool isShowAutopProductSprite);
  void ProduceFinish();
  void ForceFinish();
  void DownGradeBuilding();
  int PropertyType() const;
  int CurPropertyInt() const;
  bool HasCurProperty() const;
  UpgradeMaterials UpDText() const;
};
