#pragma once
// An animal on the map: ready (0) -> fed -> producing (1) for t_sec seconds
// of wall-clock time -> ready. What feeding and finishing at once take and
// give are actions (playerdata/actions/AnimalActions.h), which the map item
// runs on a tap; the model keeps the state, its timer and its prices. The
// state is kept as "<state>~<start>" under the animal's instance id.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tables/CSVManager.h"
#include "framework/core/EventManager.h"
#include "playerdata/models/ModelItem.h"
#include "playerdata/models/RoleData.h"

class CSVAnimal_info;
class CSVData_info;

class AnimalData {
 public:
  IModelItem* baseItem = nullptr;
  int instanceId = 0;
  int id = 0;
  IntDict output_collect;
  IntDict cost;
  std::shared_ptr<const CSVAnimal_info> CSVAnimalInfo;
  std::shared_ptr<const CSVData_info> CSVData_info;
  bool is_animal = false;
  double a_ct = 0;
  int animator_state = -1;
  int animal_state = 0;
  int cur_animal_diam = 0;
  double old_dua = -1;
  double least_time = 0;

  void DoInit(int _id, int _instanceId, IModelItem* item);
  void SetAnimalState(int state);
  void DoUpdate(bool isforce);
  // Returns the portrait copy to the pool.
  void DoDestory();
  bool CheckUnLock() const;
  bool CheckCost() const;
  std::shared_ptr<const ::CSVData_info> GetCostItemCSV(int& num) const;
  bool CheckResExist(int itemId) const { return output_collect.contains(itemId); }
  std::optional<std::vector<int>> GetResExist() const;
  // Below the data row's unlock level: a tap shows tip 1012 and nothing is paid.
  bool Locked() const;
  // The feed has a data row and the player owns less than one: feeding buys
  // it for FeedPrice() diamonds (one unit at its `diam`).
  bool FeedMissing() const;
  int FeedPrice() const;
  // What finishing the production now costs, from the timer as it stands
  // (cur_animal_diam is the price of the last whole second); 0 when ready.
  int QuickFinishPriceNow() const;
  // Rescue of a stuck animal and the move-out from under a dragged item; they
  // need the walker side of the map item (none: nothing happens).
  bool CheckBlockAndRescue();
  void CheckOutOfRange(const IModelItem& other);
  // Runs the rescue and move-out timelines for `seconds` of game time.
  void Advance(float seconds);
  TimelinePtr rescue_seq, outof_seq;

  // Event 1400003: true when the args name this animal (the portrait is then hidden).
  bool ReleaseUIRole(const ZVK::EventArgs& args) const;

  // The portrait copy for the dialog screen (playerdata/models/AnimalDataModel.cpp):
  // one per item id, made by the first animal of that id on the map.
  void InitRoleModel();
  const engine::RenderTexture* GetUIRoleRenderTexture(bool camIsRelativeToLeft);
  engine::Vector3 GetIdleRotation() const;
  IRoleModelHost* ModelHost() const { return dynamic_cast<IRoleModelHost*>(baseItem); }

  std::string StateText() const;

 private:
  double TimeLeft(double elapsed) const;
  IRoleItem* walker() const { return dynamic_cast<IRoleItem*>(baseItem); }
};
