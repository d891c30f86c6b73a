#pragma once
// The merchant ship's order board: away for outside_time, then trading for
// trade_time with a deck of order cards, four on display. Deliveries move the
// progress on; deleted and delivered cards together close the deck at
// cube_num - 1; the gift tiers reached are paid when the phase ends.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tables/CSVManager.h"
#include "framework/core/EventManager.h"
#include "playerdata/models/ModelItem.h"
#include "playerdata/records/BuildRecords.h"

class CSVData_info;
class CSVTrade_info;
class CSVTrade_detail_info;
class TradeData;

class TradeCardData {
 public:
  int sortID = 0;
  int id = 0;
  int finishedCount = 0;
  int cardState = 0;  // 0 waiting, 1 on display, 2 delivered, 3 deleted
  int refreshCount = 0;
  std::shared_ptr<const CSVData_info> CSVDataInfo;
  TradeData* tradeData = nullptr;

  TradeCardData(int sortID, int id, int finishedCount, int refreshCount, TradeData* board);
  // Nullptr for a malformed card string (logged).
  static std::shared_ptr<TradeCardData> FromString(const std::string& text, TradeData* board);
  bool isDone() const;
  std::string ToJson() const;
};
using TradeCardPtr = std::shared_ptr<TradeCardData>;

class TradeData {
 public:
  IModelItem* baseItem = nullptr;
  int id = 0;
  int state = -1;
  double o_st = 0;
  double t_st = 0;
  int curTradeLv = 0;
  std::map<int, TradeCardPtr> pd;
  std::vector<int> curOrderIDList;
  std::optional<std::map<int, std::string>> RandomReward;
  std::shared_ptr<const CSVTrade_info> CSVTradeInfo;
  std::shared_ptr<const CSVTrade_detail_info> CSVTradeDetailInfo;
  int deleteOrderNum = 0;
  int finishedOrderNum = 0;
  int freeRefreshCount = 0;
  double old_w_st = 0;

  void DoInit(int _id, const TradeJson& js, IModelItem* bis);
  void DoUpdate();
  void SetState(int s);
  void ShowTrade(const ZVK::EventArgs& args = {});
  void RamdomInitAllOrder();
  IntDict InitOrder(int randomCount);
  void InitRandomReward(bool updateData);
  IntDict InitDifferentRandomReward(int randomCount);
  // `goodsTaken`: the hand-in's action has already taken the order's goods.
  bool FinishTrade(int sortID, bool goodsTaken = false);
  // By value: the closing rule may clear the deck that holds the card.
  TradeCardPtr RefreshOrderCard(TradeCardPtr data);
  TradeCardPtr DeleteOrderCard(TradeCardPtr data);
  bool CheckDeleteOrFinishAllOrder();
  void RewardCalculate();
  std::string GetLeastTime() const;
  bool CheckSpriteColor() const;
  void RefreshSpriteState();

  TradeJson ToTradeJson() const;
  void Save();

 private:
  TradeCardPtr SwapInWaiting(const TradeCardPtr& data, int place);
};
