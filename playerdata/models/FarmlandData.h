#pragma once
// A farm field: plant one of its plants, it grows through picture stages on
// the wall clock, then a harvest drops the plant's pick-up into storage (the
// rest in boxes on the map) and empties the field. Growth can be finished at
// once for diamonds. Reports go out at most once per whole second. What a
// harvest gives and what a quick finish costs pass through the field's
// actions (playerdata/actions/FieldActions.h); the model only changes itself.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tables/CSVManager.h"
#include "playerdata/models/ModelItem.h"
#include "playerdata/records/BuildRecords.h"

class CSVFarm_info;
class CSVPlant_info;

class FarmlandData {
 public:
  IModelItem* baseItem = nullptr;
  int instanceId = 0;
  int id = 0;
  bool grow = false;
  int g_id = 0;
  double g_st = 0;
  std::shared_ptr<const CSVFarm_info> csv_Farmland;
  IntDict plants;  // plantable ids that have a plant_info row (value unused)
  std::shared_ptr<const CSVPlant_info> csv_plant;
  std::vector<std::pair<int, int>> product_state_sprite;  // threshold -> stage, text order
  double p_cost_time = 0;
  bool is_grow_finish = false;
  int cur_sprite_dir = 0;
  int old_sprite_dir = 0;
  int cur_diam = 0;
  double old_dua = 0;
  IntDict plantDic;

  void DoInit(int _id, const FarmlandJson& js, IModelItem* _baseitem);
  void DoUpdate(bool isforce);
  void Seed(int product_id);
  // Empties a grown field and answers its pick-up's roll, not credited yet.
  std::optional<IntDict> Crop();
  // Finishes the growth now; the price is the quick-finish action's.
  void ClickQuickFinish();
  // The price of finishing now, for what remains of the timer: 0 once it ran out.
  int QuickFinishPriceNow() const;
  // Finishes a growth whose time is up (without charging); true when nothing is growing any more.
  bool RipenIfDue();
  std::optional<std::string> GetProductName() const;
  std::optional<std::string> GetProductTime() const;
  int GetProductDiamCost() const { return grow ? cur_diam : 0; }
  bool CheckProductExist(int _id) const;
  std::optional<std::vector<int>> GetProductExist() const;

  FarmlandJson ToFarmlandJson() const;
  void Save();

 private:
  void ReadField();
  void RefreshGrowInfo();
  void RefreshSprite();
  void RefreshProductState(double least_time);
  void Finish();
  void Reset(int _id);
};
