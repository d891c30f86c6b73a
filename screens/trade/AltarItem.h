#pragma once
// One order card of the altar board (template 300028): as the ship's card,
// with an exchange button in place of delete.
//
// Main thread only.
#include <memory>

#include "screens/trade/CardParts.h"
#include "screens/ScreenDecls.h"

class AltarCardData;

class AltarItem final : public boards::OrderCard<AltarItem> {
 public:
  static constexpr int kAsset = 300028;

  void Init(std::shared_ptr<AltarCardData> card, int sortID);

  void Trade();
  void Buy();
  void Refresh();
  void QuickGuide();

  std::shared_ptr<AltarCardData> altarData;

 private:
  friend class boards::OrderCard<AltarItem>;
  void Wire();
};
