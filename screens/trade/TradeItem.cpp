/*
 * Shows one ship order on a card and passes its button taps to the ship board's control. Init
 * keeps the order, writes the texts and price, and ends in RefreshInfo, which picks the button to
 * show. The taps do nothing until an order is set, since the buttons may be wired at Awake, before
 * the first Init.
 */
#include "screens/trade/TradeItem.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "playerdata/models/TradeData.h"
#include "playerdata/store/UserData.h"
#include "screens/trade/BoardRules.h"
#include "screens/trade/CardParts.h"
#include "screens/buildings/BuildingScreenBase.h"
#include "screens/trade/UIShipTradeControl.h"
#include "tables/CSVData_info.h"

void TradeItem::Wire() {
  WireButtons({{"TradeBtn", &TradeItem::Trade},
               {"BuyBtn", &TradeItem::Buy},
               {"DeleteBtn", &TradeItem::Delete},
               {"QuickSkipBtn", &TradeItem::QuickGuide}});
}

void TradeItem::Init(std::shared_ptr<TradeCardData> card, int sortID) {
  tradeData = std::move(card);
  // Covers a card whose buttons were not there at Awake; once wired, the call returns at once.
  Wire();
  if (!tradeData) return;
  // Only an order in state 1 is shown, but the fields below are filled in any state.
  BuildingScreenBase::Show(&GetSceneObject(), tradeData->cardState == 1);
  PDSortID = sortID;
  boards::CardView view{&GetSceneObject()};
  const auto& data = tradeData->CSVDataInfo;
  const int owned = UserData::Instance().GetValue(tradeData->id);
  if (data) view.SetIcon(data->path);
  // Without a table row the item id serves as the name, and the diamond price per item counts as
  // 0.
  view.SetText("Name", data ? data->data_name : std::to_string(tradeData->id));
  view.SetText("Count", boards::CountText(owned, tradeData->finishedCount));
  const int diam = data ? data->diam : 0;
  // Both the count text and DiamondMoney must be set before RefreshInfo, which colours the one and
  // prints the other.
  DiamondMoney = boards::MissingPrice(diam, tradeData->finishedCount, owned);
  RefreshInfo(boards::Deliverable(owned, tradeData->finishedCount));
}

// The caller decides met, while buyable is worked out afresh from what the player owns now. The
// printed price stays the one from the last Init.
void TradeItem::RefreshInfo(bool met) {
  const int owned = tradeData ? UserData::Instance().GetValue(tradeData->id) : 0;
  const int diam = tradeData && tradeData->CSVDataInfo ? tradeData->CSVDataInfo->diam : 0;
  const bool buyable = tradeData && boards::Buyable(diam, tradeData->finishedCount, owned);
  boards::CardView{&GetSceneObject()}.ShowLine(met, buyable, DiamondMoney);
}

void TradeItem::Trade() {
  if (tradeData) UIShipTradeControl::Instance().Trade(tradeData, *this);
}

void TradeItem::Buy() {
  if (tradeData) UIShipTradeControl::Instance().BuyAndTrade(*this);
}

void TradeItem::Delete() {
  if (tradeData) UIShipTradeControl::Instance().Delete(tradeData, *this);
}

void TradeItem::QuickGuide() {
  if (!tradeData) return;
  UIShipTradeControl::Instance().ShowQuickSkipTip(tradeData->id, boards::GuideText(tradeData->CSVDataInfo.get()),
                                        GetSceneObject().GetTransform().position());
}
