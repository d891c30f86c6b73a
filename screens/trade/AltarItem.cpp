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

engine::SceneObject* AltarItem::Part(const char* path) const { return GetSceneObject().Find(path); }

void AltarItem::Awake() { Wire(); }

// At creation, and again at the first fill when the buttons were not there yet.
void AltarItem::Wire() {
  if (wired_ || !Part("TradeBtn")) return;
  wired_ = true;
  boards::CardView card{&GetSceneObject()};
  engine::Ref<AltarItem> self(this);
  auto wire = [&card, self](const char* button, void (AltarItem::*action)()) {
    card.Wire(button, [self, action] {
      if (AltarItem* t = self.Get()) {
        BuildingScreenBase::Click();
        (t->*action)();
      }
    });
  };
  wire("TradeBtn", &AltarItem::Trade);
  wire("BuyBtn", &AltarItem::Buy);
  wire("RefreshBtn", &AltarItem::Refresh);
  wire("QuickSkipBtn", &AltarItem::QuickGuide);
}

void AltarItem::Init(std::shared_ptr<AltarCardData> card, int sortID) {
  altarData = std::move(card);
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
  DiamondMoney = boards::MissingPrice(diam, altarData->max, owned);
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
  std::string text = altarData->CSVDataInfo ? altarData->CSVDataInfo->FindedDescribe : std::string();
  // Rows without a description still say what the bubble leads to.
  if (text.empty() && altarData->CSVDataInfo) text = "去找" + altarData->CSVDataInfo->data_name;
  UIAltarTradeControl::Instance().ShowQuickSkipTip(altarData->id, text, GetSceneObject().GetTransform().position());
}
