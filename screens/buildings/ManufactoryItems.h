#pragma once
// The manufactory screen's entries, each a component on a pooled template
// with its widgets found by name: a product entry with its material cells, a
// making slot of the queue, and an accelerate option of the quick-make tip.
//
// Main thread only.
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "framework/core/EventManager.h"
#include "screens/ScreenDecls.h"

class CSVProduct_info;
class CSVData_info;
class CSVProduct_accelateInfo;
class ProducterData;
class ProductData;

// A product the building can make: picture, making time, owned count, the
// materials as owned / needed, and the make button.
class ProductItem : public engine::Component {
 public:
  static constexpr int kAsset = 300011;

  std::shared_ptr<const CSVProduct_info> productInfo;
  std::shared_ptr<const CSVData_info> dataInfo;
  float produceSpeed = 1;
  // Every material owned in the needed count.
  bool isCollectOver = true;
  // Diamonds that buy the missing materials; 0 when none is missing.
  int buyDiamond = 0;
  // A missing material has no diamond price: it cannot be bought.
  bool cannotBuy = false;
  int itemID = 0;

  void Init(const ProducterData& producer, std::shared_ptr<const CSVProduct_info> row, float speed);
  // The make button.
  void MakeProduct();
  // The buy-missing confirm's answer.
  void ConfirmBuy();
  bool Locked() const;

 private:
  void Wire();
  bool wired_ = false;
};

// One material of a product entry.
class ProductItemStuff : public engine::Component {
 public:
  static constexpr int kAsset = 300015;
  int stuffID = 0;
  // Fills the cell; true when owned >= needed.
  bool Init(int id, int owned, int needed);
  static std::string CountText(int owned, int needed);

 private:
  bool wired_ = false;
};

// One craft slot of the queue: a running, waiting or finished product, or empty.
class ProductMakingItem : public engine::Component {
 public:
  static constexpr int kAsset = 300012;
  std::shared_ptr<const CSVProduct_info> productInfo;
  int SortId = -1;

  void Init(const ProductData& entry, int index, bool running, float speed, const std::string* timeText);
  void Reset();
  void Progress(float progress, const std::string& timeText);
  // Which of its parts show, for tests and dumps.
  bool Shows(const std::string& part) const;

 private:
  void Wire();
  bool wired_ = false;
};

// An accelerate option of the quick-make tip: free or priced finish, advert, minutes off.
class ProductTipItem : public engine::Component {
 public:
  static constexpr int kAsset = 300029;
  std::shared_ptr<const CSVProduct_accelateInfo> acInfo;
  int productorID = 0;
  int diam = 0;

  void Init(int type, int producerId);
  void Press();
  void OnDestroy() override;
  // "免费" below 1, else the price.
  static std::string PriceText(int price);

 private:
  void OnProducterUpdate(const ZVK::EventArgs& args);
  bool listening_ = false;
};
