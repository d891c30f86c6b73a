#pragma once
// The altar: a building (upgraded like one) that also runs an order board,
// the twin of the ship's. Every card is on display; one card can be replaced
// by a new order; the board closes when every card is delivered, or early
// from the screen; one gift place with one bonus reward.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/EventManager.h"
#include "playerdata/models/BuildData.h"

class CSVAltar_info;
class CSVAltar_detail_info;
class CSVData_info;
class AltarData;

class AltarCardData {
 public:
  int sortID = 0;
  int id = 0;
  int max = 0;
  int cardState = 1;  // 1 on display, 2 delivered
  std::shared_ptr<const CSVData_info> CSVDataInfo;
  AltarData* altarData = nullptr;

  AltarCardData(int sortID, int id, int quantity, AltarData* board);
  static std::shared_ptr<AltarCardData> FromString(const std::string& text, AltarData* board);
  bool isDone() const;
  std::string ToJson() const;
};
using AltarCardPtr = std::shared_ptr<AltarCardData>;

class AltarData : public BuildData {
 public:
  int state = -1;
  double o_st = 0;
  double t_st = 0;
  int curAltarLv = 0;
  std::map<int, AltarCardPtr> pd;
  std::vector<int> curOrderIDList;
  std::vector<int> curOrderList;
  std::map<int, std::string> RandomReward;
  std::shared_ptr<const CSVAltar_info> CSVAltarInfo;
  std::shared_ptr<const CSVAltar_detail_info> CSVAltarDetailInfo;
  int finishedOrderNum = 0;
  double old_w_st = 0;

  void DoInit(int _id, const AltarJson& js, IModelItem* bis);
  using BuildData::DoUpdate;
  void DoUpdate();
  void SetState(int s);
  void ShowAlter(const ZVK::EventArgs& args = {});
  void RamdomInitAllOrder();
  IntDict InitOrder(int randomCount);
  void InitRandomReward(bool updateData);
  IntDict InitDifferentRandomReward(int randomCount);
  // `goodsTaken`: the hand-in's action has already taken the order's goods.
  bool FinishTrade(int sortID, bool goodsTaken = false);
  // By value: the closing rule may clear the board that holds the card.
  AltarCardPtr RefreshOrderCard(AltarCardPtr data);
  bool CheckDeleteOrFinishAllOrder();
  void RewardCalculate();
  std::string GetLeastTime() const;
  bool RamdomInitSingleOrder(int pdSortID);
  void ForceRefresh();
  void UpGrade() override;
  bool CheckAlterEnable() const { return lv > 9; }
  bool CheckSpriteColor() const;

  AltarJson ToAltarJson() const;
  void Save() override;

 protected:
  bool UpgradesAtOnce() const override { return true; }

 private:
  void ClearBoard();
};
