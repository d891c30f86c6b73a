#pragma once
// A production building: a queue of products made one after another on the
// wall clock. The entry being made is first, then the finished ones, then the
// waiting ones. While the game is closed at most the product being made
// completes: the next one starts when an update finishes the previous one.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "playerdata/models/BuildData.h"

class CSVProduct_info;
class CSVProductor_info;

class ProductData {
 public:
  int id = 0;
  bool isDone = false;
  std::shared_ptr<const CSVProduct_info> CSVProductInfo;

  ProductData() = default;
  ProductData(int id, bool done);
  // "<id>|<0 or 1>"; an empty text gives id 0.
  explicit ProductData(const std::string& text);
  std::string ToJson() const;
};
using ProductDataPtr = std::shared_ptr<ProductData>;

class ProducterData : public BuildData {
 public:
  bool is_p = false;
  double pd_st = 0;
  std::vector<ProductDataPtr> pd;
  ProductDataPtr cur_pd;
  std::shared_ptr<const CSVProductor_info> CSVProducter;
  double old_pd_st = 0;
  std::vector<int> produteList;
  float produceSpeed = 1;

  void DoInit(int _id, const ProductorJson& js, IModelItem* bis);
  void DoUpdate(bool isForceUpDate) override;
  void DoDestory() override { BuildData::DoDestory(); }
  void UpGrade() override;

  ProductDataPtr GetCurProduct() const { return is_p ? cur_pd : nullptr; }
  ProductDataPtr GetProductById(int sort_id) const;
  std::vector<std::pair<int, ProductDataPtr>> GetFinishProducts(bool includeCurPd) const;
  bool CheckProductorEnable() const;
  bool CheckProduceListIsFull() const;
  int GetUpGradeUnlockLevel() const;
  const std::vector<int>& GetProductList() const { return produteList; }
  bool CheckProductExist(int _id) const;
  std::optional<std::vector<int>> GetProductExist() const;
  std::optional<std::string> GetCurMakingProductSurplusTime() const;
  int GetProductDiamCost() const;
  void ClickUpGrade();

  // exCallBack(index, product id) frees a finished slot of a full queue.
  bool ClickAddValue(int _id, const std::function<bool(int, int)>& exCallBack = {});
  // Room for one more entry (a full queue with a finished one has room); tip 1010 when asked.
  bool CanQueue(bool tip) const;
  // Queues a product whose cost is already paid (the production actions pay it).
  bool Queue(int _id, const std::function<bool(int, int)>& exCallBack = {});
  bool ClickValueCancel(int sort_id);
  // Whether the entry at sort_id may be cancelled (queued, not started, not done).
  bool CanCancel(int sort_id) const;
  bool ClickFinishValue(int sort_id);
  std::optional<IntDict> Reward(int sort_id, int item_lucky, int num_lucky);
  bool ClickQuickFinish(bool considerCost);
  bool AccelateProduce(int min);
  void FinishedAllProducingProduct();
  void UpdateForce();
  bool Contains(int _id) const;
  bool CheckCanRemove(int index) const;

  // T: seconds the entry being made takes (single precision).
  float MakingTime() const;
  ProductorJson ToProductorJson() const;
  void Save() override;

 private:
  bool FreeSlot(const std::function<bool(int, int)>& exCallBack);
  void Push(int _id);
  void InitProductDic();
  void ReadSpeed();
  int SlotLimit() const;
  void RefreshNext();
  void ProductFinish();
  void Sort();
  void Report();
};
