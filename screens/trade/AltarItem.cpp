/*
 * Fills one altar order card from its data and the player's stock, and passes its button presses
 * to UIAltarTradeControl. Init may run again on the same widget when a new order takes the card's
 * place, so it rewrites the icon, texts, price and visibility from scratch.
 */
#include "screens/trade/AltarItem.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "playerdata/models/AltarData.h"
#include "playerdata/store/UserData.h"
#include "screens/trade/BoardRules.h"
#include "screens/trade/CardParts.h"
#include "screens/buildings/BuildingScreenBase.h"
#include "screens/trade/UIAltarTradeControl.h"
#include "tables/CSVData_info.h"

void AltarItem::Wire() {
  WireButtons({{"TradeBtn", &AltarItem::Trade},
               {"BuyBtn", &AltarItem::Buy},
               {"RefreshBtn", &AltarItem::Refresh},
               {"QuickSkipBtn", &AltarItem::QuickGuide}});
}

void AltarItem::Init(std::shared_ptr<AltarCardData> card, int sortID) {
  altarData = std::move(card);
  // Wired before the null test, so even a card without an order gets its buttons; the handlers
  // that need the order test altarData themselves.
  Wire();
  if (!altarData) return;
  PDSortID = sortID;
  boards::CardView view{&GetSceneObject()};
  const auto& data = altarData->CSVDataInfo;
  const int owned = UserData::Instance().GetValue(altarData->id);
  if (data) view.SetIcon(data->path);
  view.SetText("Name", data ? data->data_name : std::to_string(altarData->id));
  view.SetText("Count", boards::CountText(owned, altarData->max));
  const int diam = data ? data->diam : 0;
  // Kept as the price the player has seen; BuyAndTrade compares it with the current one before
  // paying. With need 5, owned 2 and diam 10 it is 30.
  DiamondMoney = boards::MissingPrice(diam, altarData->max, owned);
  // State 2 hides the card, the same test by which the board counts an order as no longer offered.
  BuildingScreenBase::Show(&GetSceneObject(), altarData->cardState != 2);
  view.ShowLine(boards::Deliverable(owned, altarData->max), boards::Buyable(diam, altarData->max, owned), DiamondMoney);
}

void AltarItem::Trade() {
  if (altarData) UIAltarTradeControl::Instance().Trade(altarData, *this);
}

void AltarItem::Buy() {
  if (altarData) UIAltarTradeControl::Instance().BuyAndTrade(*this);
}

void AltarItem::Refresh() { UIAltarTradeControl::Instance().RefreshOrder(*this); }

void AltarItem::QuickGuide() {
  if (!altarData) return;
  UIAltarTradeControl::Instance().ShowQuickSkipTip(altarData->id, boards::GuideText(altarData->CSVDataInfo.get()),
                                        GetSceneObject().GetTransform().position());
}
