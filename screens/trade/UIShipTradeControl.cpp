#include "screens/trade/UIShipTradeControl.h"

#include <nlohmann/json.hpp>

#include "engine/device/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/ScrollRect.h"
#include "engine/widgets/Selectable.h"
#include "framework/core/EventDefine.h"
#include "playerdata/actions/BoardActions.h"
#include "playerdata/models/TradeData.h"
#include "playerdata/store/UserData.h"
#include "screens/trade/BoardWidgets.h"
#include "screens/trade/BoardShared.h"
#include "screens/trade/CardParts.h"
#include "screens/trade/TradeItem.h"
#include "screens/trade/UIShipTrade.h"
#include "tables/CSVData_info.h"
#include "tables/CSVTrade_detail_info.h"
#include "ui/manager/UIManager.h"

namespace {
ZVK::EventManager& Bus() { return ZVK::EventManager::Instance(); }
int CubeNum(const TradeData& m) { return m.CSVTradeDetailInfo ? m.CSVTradeDetailInfo->cube_num : 0; }
}  // namespace

void UIShipTradeControl::Init(UIShipTrade* view) {
  ui = view;
  ProcessItemList.clear();
  UnkownOrderList.clear();
  cards.clear();
  lastOrderCount = 0;
  curOnClickOrderCardProp = 0;
  if (textTween) textTween->Kill();
  textTween = nullptr;
  life_.listens.Add(EventDefine::CurTradeUpdate, [this](const ZVK::EventArgs& a) { OnTradeUpdate(a); });
  life_.listens.Add(EventDefine::HideTrade, [this](const ZVK::EventArgs&) { ExitUI(); });
  tradeId = std::atoi(boards::GlobalValue(107, "0").c_str());
  // The top bar's shortcuts stay as they are.
  OpenBuildingScreen(false);
}

void UIShipTradeControl::OnTradeUpdate(const ZVK::EventArgs& args) {
  if (args.empty()) return;
  const int kind = ZVK::EventArgOr<int>(args, 0, -1);
  if (kind != 0 && kind != 2) return;
  if (kind == 0) {
    TradeData* const* model = ZVK::EventArg<TradeData*>(args, 1);
    curTradeData = model ? *model : nullptr;
  }
  if (ui && ui->Timer) ui->Timer->SetText("离港时间" + ZVK::EventArgOr<std::string>(args, 2, ""));
  if (kind == 0) Refresh();
}

float UIShipTradeControl::CounterFontSize() const {
  return ui && ui->LastOrder ? static_cast<float>(ui->LastOrder->style.fontSize) : 28.0f;
}

void UIShipTradeControl::Refresh() {
  TradeData* model = curTradeData;
  if (!model || !ui) return;
  // A second fill replaces the first rather than doubling the cards.
  for (auto& c : cards)
    if (c) boards::Recycle(engine::Ref<engine::SceneObject>(&c->GetSceneObject()));
  cards.clear();
  engine::Transform* orders = ui->OrderContent ? &ui->OrderContent->GetTransform() : nullptr;
  for (int sortID : model->curOrderIDList) {
    auto it = model->pd.find(sortID);
    auto go = boards::Spawn(TradeItem::kAsset, orders);
    if (!go) continue;
    auto* card = go->Locate<TradeItem>();
    if (!card) continue;
    cards.emplace_back(card);
    card->Init(it == model->pd.end() ? nullptr : it->second, sortID);
  }
  if (!model->RandomReward) model->InitRandomReward(true);

  const CSVTrade_detail_info* row = model->CSVTradeDetailInfo.get();
  const int cube = CubeNum(*model);
  engine::Transform* slots = ui->ProcessContent ? &ui->ProcessContent->GetTransform() : nullptr;
  bool slotTemplate = cube <= 1;
  for (int i = 1; i <= cube - 1; ++i) {
    auto go = boards::Spawn(ProcessItem::kAsset, slots);
    if (!go) continue;
    slotTemplate = slotTemplate || go->GetRectTransform() != nullptr;
    auto* slot = go->Locate<ProcessItem>();
    if (!slot) {
      boards::Recycle(go);
      continue;
    }
    ProcessItemList.emplace_back(slot);
    if (!row) continue;
    const int places[3] = {row->slot_place1, row->slot_place2, row->slot_place3};
    const RecordText* icons[3] = {&row->gifts1_icon, &row->gifts2_icon, &row->gifts3_icon};
    for (int k = 1; k <= 3; ++k) {
      if (places[k - 1] <= 0) continue;
      if (i == places[k - 1]) slot->Init(i - 1, k, *icons[k - 1]);
      else slot->Init(i - 1);
    }
  }
  if (ui->ProcessBG)
    if (engine::RectTransform* bg = ui->ProcessBG->GetRectTransform())
      bg->SetSizeDelta({cube * boards::kSlotPitch, bg->sizeDelta().y});
  if (!slotTemplate) return;

  const int count = static_cast<int>(ProcessItemList.size());
  for (int i : boards::DeletedSlots(count, cube, model->deleteOrderNum))
    if (ProcessItemList[static_cast<std::size_t>(i)]) ProcessItemList[static_cast<std::size_t>(i)]->ChangeState(ProcessItem::kDeleted);
  for (int i = 0; i < model->finishedOrderNum && i < count; ++i)
    if (ProcessItemList[static_cast<std::size_t>(i)]) ProcessItemList[static_cast<std::size_t>(i)]->ChangeState(ProcessItem::kFinished);

  lastOrderCount = 0;
  engine::Transform* waiting = ui->LastOrderContent ? &ui->LastOrderContent->GetTransform() : nullptr;
  for (const auto& [sortID, card] : model->pd) {
    if (!card || card->cardState != 0) continue;
    auto go = boards::Spawn(UnkonwItem::kAsset, waiting);
    if (auto* u = go ? go->Locate<UnkonwItem>() : nullptr) UnkownOrderList.emplace_back(u);
    ++lastOrderCount;
  }
  if (ui->LastOrder) {
    ui->LastOrder->color.a = 1.0f;
    ui->LastOrder->SetText(boards::OpeningCounter(CounterFontSize(), lastOrderCount));
  }
}

void UIShipTradeControl::MarkFinished() {
  TradeData* model = curTradeData;
  if (!model || ProcessItemList.empty() || model->finishedOrderNum < 1) return;
  const std::size_t at = static_cast<std::size_t>(model->finishedOrderNum - 1);
  if (at < ProcessItemList.size() && ProcessItemList[at]) ProcessItemList[at]->ChangeState(ProcessItem::kFinished);
  RefreshLastOrder();
}

bool UIShipTradeControl::Deliver(const std::shared_ptr<TradeCardData>& card, const engine::Ref<TradeItem>& widget, bool buy) {
  TradeData* model = curTradeData;
  if (!card || !model || !widget) return false;
  const int sortID = widget->PDSortID;
  const int diam = card->CSVDataInfo ? card->CSVDataInfo->diam : 0;
  const actions::Quote q = actions::DeliverOrderAction(card->id, card->finishedCount, buy, diam, [model, sortID] {
                             return model->FinishTrade(sortID, true);
                           }).Execute();
  if (!q) {
    if (q.tip) Tip(q.tip);
    return false;
  }
  // The last order of a set closes the board from inside the model (700005).
  auto next = model->RefreshOrderCard(card);
  if (TradeItem* w = widget.Get()) {
    if (!next || next->sortID == card->sortID) Show(&w->GetSceneObject(), false);
    else w->Init(next, next->sortID);
  }
  MarkFinished();
  boards::RaiseDelivery(tradeId);
  return true;
}

void UIShipTradeControl::Trade(const std::shared_ptr<TradeCardData>& cardIn, TradeItem& widget) {
  std::shared_ptr<TradeCardData> card = cardIn;  // the model may drop its own copy on the way
  if (!card || !curTradeData) return;
  if (!boards::Deliverable(UserData::Instance().GetValue(card->id), card->finishedCount)) {
    engine::Debug::Log("ship board: order " + std::to_string(card->sortID) + " needs goods before it is handed in");
    return;
  }
  Deliver(card, engine::Ref<TradeItem>(&widget));
}

void UIShipTradeControl::BuyAndTrade(TradeItem& widgetIn) {
  engine::Ref<TradeItem> widget(&widgetIn);
  std::shared_ptr<TradeCardData> card = widgetIn.tradeData;
  TradeData* model = curTradeData;
  if (!card || !model) return;
  UserData& store = UserData::Instance();
  const int owned = store.GetValue(card->id);
  const int need = card->finishedCount;
  if (boards::Deliverable(owned, need)) return Trade(card, widgetIn);
  const auto& data = card->CSVDataInfo;
  const int diam = data ? data->diam : 0;
  if (!boards::Buyable(diam, need, owned)) {
    engine::Debug::Log("ship board: item " + std::to_string(card->id) + " has no price and cannot be bought");
    return;
  }
  const int price = boards::MissingPrice(diam, need, owned);
  if (price > widgetIn.DiamondMoney) {
    // The card showed less than it would cost now: show the price, take nothing.
    widgetIn.Init(card, widgetIn.PDSortID);
    return;
  }
  if (UserData::Diam() < price) {
    Tip(kNoDiamondTip);
    return;
  }
  // Everything that could stop the hand-in is checked before the diamonds go.
  const int topUp = boards::TopUp(need, owned);
  if (!boards::CapTakes(data ? data->shop_itemMaxNum : 0, owned, topUp)) {
    Tip(kCapTip);
    return;
  }
  auto listed = model->pd.find(widgetIn.PDSortID);
  if (listed == model->pd.end() || listed->second != card || card->cardState != 1) {
    engine::Debug::LogError("ship board: the bought order is no longer on the board; nothing paid");
    return;
  }
  Deliver(card, widget, true);
}

void UIShipTradeControl::Delete(const std::shared_ptr<TradeCardData>& cardIn, TradeItem& widgetIn) {
  std::shared_ptr<TradeCardData> card = cardIn;
  engine::Ref<TradeItem> widget(&widgetIn);
  TradeData* model = curTradeData;
  if (!card || !model) return;
  RefreshLastOrder();
  const int before = model->deleteOrderNum;
  const int cube = CubeNum(*model);
  auto next = model->DeleteOrderCard(card);
  if (!next) return;
  if (TradeItem* w = widget.Get()) w->Init(next, next->sortID);
  if (curTradeData != model || model->deleteOrderNum <= before || ProcessItemList.empty()) return;
  const int at = boards::DeletedSlotIndex(cube, model->deleteOrderNum);
  if (at >= 0 && at < static_cast<int>(ProcessItemList.size()) && ProcessItemList[static_cast<std::size_t>(at)])
    ProcessItemList[static_cast<std::size_t>(at)]->ChangeState(ProcessItem::kDeleted);
}

void UIShipTradeControl::RefreshLastOrder() {
  engine::Text* counter = ui ? ui->LastOrder.Get() : nullptr;
  if (lastOrderCount <= 1 && counter && counter->color.a > 0) {
    if (textTween) textTween->Kill();
    engine::Ref<engine::Text> text(counter);
    textTween = engine::Tweens::Value(1.0f, 0.0f, 0.5f, [text](float a) {
      if (engine::Text* t = text.Get()) t->color.a = a;
    });
  }
  if (lastOrderCount < 1) return;
  if (!UnkownOrderList.empty()) {
    if (UnkonwItem* last = UnkownOrderList.back().Get()) last->Hide();
    UnkownOrderList.pop_back();
  }
  --lastOrderCount;
  if (counter) counter->SetText(boards::RemainingCounter(CounterFontSize(), lastOrderCount));
}

void UIShipTradeControl::ShowTreasureTip(engine::Vector3 position, int giftIndex) {
  TradeData* model = curTradeData;
  if (!ui || !model || !model->CSVTradeDetailInfo) return;
  const CSVTrade_detail_info& row = *model->CSVTradeDetailInfo;
  const RecordText* titles[3] = {&row.gifts1_name, &row.gifts2_name, &row.gifts3_name};
  const std::string gifts[3] = {row.gifts1, row.gifts2, row.gifts3};
  const RecordText* title = giftIndex >= 1 && giftIndex <= 3 ? titles[giftIndex - 1] : nullptr;
  boards::ShowTreasureTip({ui->TreasureTip.Get(), ui->TreasureTipRoot.Get(), ui->TreasureTipTitle.Get()}, title,
                          boards::ShipGiftLines(giftIndex, gifts, model->RandomReward), position,
                          UserData::isHorizontal, life_.tipPop);
}

void UIShipTradeControl::ShowQuickSkipTip(int itemId, const std::string& text, engine::Vector3 position) {
  if (!ui) return;
  curOnClickOrderCardProp = itemId;
  boards::ShowBubble(boards::GuideOf(ui), text, position, life_.bubbleTween);
}

void UIShipTradeControl::ConfirmQuickSkip() {
  if (curOnClickOrderCardProp == 0) {
    engine::Debug::LogError("curOnClickOrderCardProp error");
    return;
  }
  Click();
  if (ban_function) {
    Tip(kBannedTip);
    return;
  }
  const int item = curOnClickOrderCardProp;
  engine::Debug::Log(" <color=#f59831> 缺少 " + std::to_string(item) + "</color>");
  ExitUI(false);
  Bus().Notify(EventDefine::MoveToTargetItem, true, item, 1);
}

void UIShipTradeControl::CancelQuickSkip() {
  Click();
  if (ban_function) {
    Tip(kBannedTip);
    return;
  }
  curOnClickOrderCardProp = 0;
  if (!ui) return;
  boards::HideBubble(boards::GuideOf(ui), life_.bubbleTween);
}

void UIShipTradeControl::ExitUI() {
  if (ban_exit) {
    Click();
    Tip(kBannedTip);
    return;
  }
  if (!IsOpen()) return;
  ZVK::EventManager::Instance().Notify(EventDefine::CheckTask, kCloseScreenAction);
  ExitUI(false);
}

void UIShipTradeControl::ExitUI(bool) {
  Click();
  boards::RecycleAll(UnkownOrderList);
  boards::RecycleAll(ProcessItemList);
  if (UIManager* m = UIManager::Find()) m->CloseUI(kUIType);
}

void UIShipTradeControl::DestoryInstance() {
  if (textTween) textTween->Kill();
  textTween = nullptr;
  life_.End();
  CloseBuildingScreen();
  ui = nullptr;
  curTradeData = nullptr;
  curOnClickOrderCardProp = 0;
  cards.clear();
}

int UIShipTradeControl::ShownBuildingId() const { return curTradeData ? curTradeData->id : 0; }

IModelItem* UIShipTradeControl::ShownMapItem() const { return curTradeData ? curTradeData->baseItem : nullptr; }

void UIShipTradeControl::ReactScreenRotate(bool isHorizontal) {
  if (ui) ui->ReactScreenRotate(isHorizontal);
}

void UIShipTradeControl::RecoveryScrollView() {
  boards::EnableScroll(ui ? ui->TradeCardSV.Get() : nullptr);
}

std::string UIShipTradeControl::StateJson() const {
  nlohmann::json j;
  j["open"] = IsOpen();
  j["diamonds"] = UserData::Diam();
  j["lastOrderCount"] = lastOrderCount;
  j["counter"] = ui && ui->LastOrder ? ui->LastOrder->text() : "";
  TradeData* model = curTradeData;
  j["finishedOrderNum"] = model ? model->finishedOrderNum : 0;
  j["deleteOrderNum"] = model ? model->deleteOrderNum : 0;
  nlohmann::json list = nlohmann::json::array();
  for (const auto& c : cards) {
    if (!c || !c->tradeData) continue;
    list.push_back(boards::CardJson(c->PDSortID, c->tradeData->id, c->tradeData->finishedCount, &c->GetSceneObject(), c->Part("TradeBtn"),
                                    c->Part("BuyBtn")));
  }
  j["cards"] = list;
  nlohmann::json marks = nlohmann::json::array();
  for (const auto& s : ProcessItemList)
    marks.push_back(!s ? "" : Shown(s->Finished()) ? "finished" : Shown(s->Delete()) ? "deleted" : "");
  j["slots"] = marks;
  nlohmann::json stock = nlohmann::json::object();
  if (model)
    for (const auto& [sort, card] : model->pd)
      if (card) stock[std::to_string(card->id)] = UserData::Instance().GetValue(card->id);
  j["stock"] = stock;
  return j.dump();
}
