#include "screens/trade/UIAltarTradeControl.h"

#include <nlohmann/json.hpp>

#include "engine/device/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/ScrollRect.h"
#include "engine/widgets/Selectable.h"
#include "framework/core/EventDefine.h"
#include "playerdata/actions/BoardActions.h"
#include "playerdata/models/AltarData.h"
#include "playerdata/store/UserData.h"
#include "screens/trade/AltarItem.h"
#include "screens/trade/BoardWidgets.h"
#include "screens/trade/BoardShared.h"
#include "screens/trade/CardParts.h"
#include "screens/trade/UIAltarTrade.h"
#include "tables/CSVAltar_detail_info.h"
#include "tables/CSVData_info.h"
#include "ui/manager/UIManager.h"

namespace {
ZVK::EventManager& Bus() { return ZVK::EventManager::Instance(); }
}  // namespace

void UIAltarTradeControl::Init(UIAltarTrade* view) {
  ui = view;
  ProcessItemList.clear();
  cards.clear();
  curOnClickOrderCardProp = 0;
  life_.listens.Add(EventDefine::CurAltarUpdate, [this](const ZVK::EventArgs& a) { OnAltarUpdate(a); });
  life_.listens.Add(EventDefine::HideAltar, [this](const ZVK::EventArgs&) { ExitUI(); });
  altarId = std::atoi(boards::GlobalValue(108, "0").c_str());
  // No tutorial bans here, and the top bar's shortcuts stay as they are.
  OpenBuildingScreen(false, false);
}

void UIAltarTradeControl::OnAltarUpdate(const ZVK::EventArgs& args) {
  if (args.empty()) return;
  const int kind = ZVK::EventArgOr<int>(args, 0, -1);
  if (kind != 0 && kind != 2) return;
  if (kind == 0) {
    AltarData* const* model = ZVK::EventArg<AltarData*>(args, 1);
    curAltarData = model ? *model : nullptr;
  }
  if (ui && ui->Timer) ui->Timer->SetText("剩余时间" + ZVK::EventArgOr<std::string>(args, 2, ""));
  if (kind == 0) Refresh();
}

void UIAltarTradeControl::Refresh() {
  AltarData* model = curAltarData;
  if (!model || !ui) return;
  for (auto& c : cards)
    if (c) boards::Recycle(engine::Ref<engine::SceneObject>(&c->GetSceneObject()));
  cards.clear();
  engine::Transform* orders = ui->OrderContent ? &ui->OrderContent->GetTransform() : nullptr;
  for (int sortID : model->curOrderIDList) {
    auto it = model->pd.find(sortID);
    auto go = boards::Spawn(AltarItem::kAsset, orders);
    auto* card = go ? go->Locate<AltarItem>() : nullptr;
    if (!card) continue;
    cards.emplace_back(card);
    card->Init(it == model->pd.end() ? nullptr : it->second, sortID);
  }
  const CSVAltar_detail_info* row = model->CSVAltarDetailInfo.get();
  const int cube = row ? row->cube_num : 0;
  engine::Transform* slots = ui->ProcessContent ? &ui->ProcessContent->GetTransform() : nullptr;
  bool slotTemplate = cube < 1;
  for (int i = 1; i <= cube; ++i) {
    auto go = boards::Spawn(ProcessItem::kAsset, slots);
    if (!go) continue;
    slotTemplate = slotTemplate || go->GetRectTransform() != nullptr;
    auto* slot = go->Locate<ProcessItem>();
    if (!slot) {
      boards::Recycle(go);
      continue;
    }
    ProcessItemList.emplace_back(slot);
    if (i == row->slot_place) slot->Init(i - 1, 1, row->gift_path);
    else slot->Init(i - 1);
  }
  if (ui->ProcessBG)
    if (engine::RectTransform* bg = ui->ProcessBG->GetRectTransform())
      bg->SetSizeDelta({(cube + 1) * boards::kSlotPitch, bg->sizeDelta().y});
  if (!slotTemplate) return;
  for (int i = 0; i < model->finishedOrderNum && i < static_cast<int>(ProcessItemList.size()); ++i)
    if (ProcessItemList[static_cast<std::size_t>(i)])
      ProcessItemList[static_cast<std::size_t>(i)]->ChangeState(ProcessItem::kFinished);
}

bool UIAltarTradeControl::Deliver(const std::shared_ptr<AltarCardData>& card, const engine::Ref<AltarItem>& widget, bool buy) {
  AltarData* model = curAltarData;
  if (!card || !model || !widget) return false;
  const int sortID = widget->PDSortID;
  const int diam = card->CSVDataInfo ? card->CSVDataInfo->diam : 0;
  const actions::Quote q = actions::DeliverOrderAction(card->id, card->max, buy, diam, [model, sortID] {
                             return model->FinishTrade(sortID, true);
                           }).Execute();
  if (!q) {
    if (q.tip) Tip(q.tip);
    return false;
  }
  // The last order of the set closes the board from inside the model (700006).
  auto next = model->RefreshOrderCard(card);
  if (AltarItem* w = widget.Get()) {
    if (!next || next->sortID == card->sortID) Show(&w->GetSceneObject(), false);
    else w->Init(next, next->sortID);
  }
  if (curAltarData == model && !ProcessItemList.empty() && model->finishedOrderNum >= 1) {
    const std::size_t at = static_cast<std::size_t>(model->finishedOrderNum - 1);
    if (at < ProcessItemList.size() && ProcessItemList[at]) ProcessItemList[at]->ChangeState(ProcessItem::kFinished);
  }
  boards::RaiseDelivery(altarId);
  return true;
}

void UIAltarTradeControl::Trade(const std::shared_ptr<AltarCardData>& cardIn, AltarItem& widget) {
  std::shared_ptr<AltarCardData> card = cardIn;
  if (!card || !curAltarData) return;
  if (!boards::Deliverable(UserData::Instance().GetValue(card->id), card->max)) {
    engine::Debug::Log("altar board: order " + std::to_string(card->sortID) + " needs goods before it is handed in");
    return;
  }
  Deliver(card, engine::Ref<AltarItem>(&widget));
}

void UIAltarTradeControl::BuyAndTrade(AltarItem& widgetIn) {
  engine::Ref<AltarItem> widget(&widgetIn);
  std::shared_ptr<AltarCardData> card = widgetIn.altarData;
  AltarData* model = curAltarData;
  if (!card || !model) return;
  UserData& store = UserData::Instance();
  const int owned = store.GetValue(card->id);
  const int need = card->max;
  if (boards::Deliverable(owned, need)) return Trade(card, widgetIn);
  const auto& data = card->CSVDataInfo;
  const int diam = data ? data->diam : 0;
  if (!boards::Buyable(diam, need, owned)) {
    engine::Debug::Log("altar board: item " + std::to_string(card->id) + " has no price and cannot be bought");
    return;
  }
  const int price = boards::MissingPrice(diam, need, owned);
  if (price > widgetIn.DiamondMoney) {
    widgetIn.Init(card, widgetIn.PDSortID);
    return;
  }
  if (UserData::Diam() < price) {
    Tip(kNoDiamondTip);
    return;
  }
  const int topUp = boards::TopUp(need, owned);
  if (!boards::CapTakes(data ? data->shop_itemMaxNum : 0, owned, topUp)) {
    Tip(kCapTip);
    return;
  }
  auto listed = model->pd.find(widgetIn.PDSortID);
  if (listed == model->pd.end() || listed->second != card || card->cardState == 2) {
    engine::Debug::LogError("altar board: the bought order is no longer on the board; nothing paid");
    return;
  }
  Deliver(card, widget, true);
}

void UIAltarTradeControl::RefreshOrder(AltarItem& widget) {
  if (!curAltarData) return;
  engine::Ref<AltarItem> ref(&widget);
  ModelServices::BuyTips(kExchangeTip, kExchangePrice, [this, ref] { ExchangeConfirmed(ref); });
}

void UIAltarTradeControl::ExchangeConfirmed(const engine::Ref<AltarItem>& widget) {
  AltarData* model = curAltarData;
  AltarItem* card = widget.Get();
  if (!model || !card) return;
  const int sortID = card->PDSortID;
  const actions::Quote q = actions::ExchangeOrderAction(kExchangePrice, [model, sortID] {
                             if (model->RamdomInitSingleOrder(sortID)) return true;
                             engine::Debug::Log("altar board: no other order to exchange for; nothing paid");
                             return false;
                           }).Execute();
  if (!q) {
    if (q.tip) Tip(q.tip);
    return;
  }
  auto it = model->pd.find(sortID);
  if (AltarItem* w = widget.Get(); w && it != model->pd.end()) w->Init(it->second, sortID);
}

void UIAltarTradeControl::RefreshAllOrder() {
  Click();
  if (AltarData* model = curAltarData) model->ForceRefresh();
}

void UIAltarTradeControl::ShowTreasureTip(engine::Vector3 position, int) {
  AltarData* model = curAltarData;
  if (!ui || !model || !model->CSVAltarDetailInfo) return;
  const CSVAltar_detail_info& row = *model->CSVAltarDetailInfo;
  std::vector<std::string> texts{row.gifts};
  auto bonus = model->RandomReward.find(1);
  if (bonus != model->RandomReward.end()) texts.push_back(bonus->second);
  boards::ShowTreasureTip({ui->TreasureTip.Get(), ui->TreasureTipRoot.Get(), ui->TreasureTipTitle.Get()},
                          &row.gift_name, boards::SumGifts(texts), position, UserData::isHorizontal, life_.tipPop);
}

void UIAltarTradeControl::ShowQuickSkipTip(int itemId, const std::string& text, engine::Vector3 position) {
  if (!ui) return;
  curOnClickOrderCardProp = itemId;
  boards::ShowBubble(boards::GuideOf(ui), text, position, life_.bubbleTween);
}

void UIAltarTradeControl::ConfirmQuickSkip() {
  if (curOnClickOrderCardProp == 0) {
    engine::Debug::LogError("curOnClickOrderCardProp error");
    return;
  }
  Click();
  const int item = curOnClickOrderCardProp;
  engine::Debug::Log(" <color=#f59831> 缺少 " + std::to_string(item) + "</color>");
  ExitUI(false);
  Bus().Notify(EventDefine::MoveToTargetItem, true, item, 1);
}

void UIAltarTradeControl::CancelQuickSkip() {
  Click();
  curOnClickOrderCardProp = 0;
  if (!ui) return;
  boards::HideBubble(boards::GuideOf(ui), life_.bubbleTween);
}

void UIAltarTradeControl::ExitUI() {
  if (!IsOpen()) return;
  ZVK::EventManager::Instance().Notify(EventDefine::CheckTask, kCloseScreenAction);
  ExitUI(false);
}

void UIAltarTradeControl::ExitUI(bool) {
  Click();
  boards::RecycleAll(ProcessItemList);
  if (UIManager* m = UIManager::Find()) m->CloseUI(kUIType);
}

void UIAltarTradeControl::DestoryInstance() {
  life_.End();
  CloseBuildingScreen();
  ui = nullptr;
  curAltarData = nullptr;
  curOnClickOrderCardProp = 0;
  cards.clear();
}

int UIAltarTradeControl::ShownBuildingId() const { return curAltarData ? curAltarData->id : 0; }

IModelItem* UIAltarTradeControl::ShownMapItem() const { return curAltarData ? curAltarData->baseItem : nullptr; }

void UIAltarTradeControl::ReactScreenRotate(bool isHorizontal) {
  if (ui) ui->ReactScreenRotate(isHorizontal);
}

void UIAltarTradeControl::RecoveryScrollView() {
  boards::EnableScroll(ui ? ui->TradeCardSV.Get() : nullptr);
}

std::string UIAltarTradeControl::StateJson() const {
  nlohmann::json j;
  j["open"] = IsOpen();
  j["diamonds"] = UserData::Diam();
  AltarData* model = curAltarData;
  j["finishedOrderNum"] = model ? model->finishedOrderNum : 0;
  nlohmann::json list = nlohmann::json::array();
  for (const auto& c : cards) {
    if (!c || !c->altarData) continue;
    list.push_back(boards::CardJson(c->PDSortID, c->altarData->id, c->altarData->max, &c->GetSceneObject(), c->Part("TradeBtn"),
                                    c->Part("BuyBtn")));
  }
  j["cards"] = list;
  nlohmann::json marks = nlohmann::json::array();
  for (const auto& s : ProcessItemList) marks.push_back(s && Shown(s->Finished()) ? "finished" : "");
  j["slots"] = marks;
  return j.dump();
}
