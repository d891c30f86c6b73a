/*
 * Shows the ship's orders, its progress slots and the orders still waiting. The update event
 * brings the model and Refresh builds the board from it; after that a hand-in or Delete takes one
 * waiting order off through RefreshLastOrder instead of rebuilding everything. UnkownOrderList and
 * lastOrderCount carry the waiting orders between these calls: Init resets them and Refresh fills
 * them. The counter's fade in textTween is stopped both at opening and at teardown.
 */
#include "screens/trade/UIShipTradeControl.h"

#include <nlohmann/json.hpp>

#include "engine/device/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/ScrollRect.h"
#include "engine/widgets/Selectable.h"
#include "framework/core/EventDefine.h"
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
int CubeNum(const TradeData& m) { return m.CSVTradeDetailInfo ? m.CSVTradeDetailInfo->cube_num : 0; }
}  // namespace

void UIShipTradeControl::Init(UIShipTrade& view) {
  ui = &view;
  UnkownOrderList.clear();
  lastOrderCount = 0;
  // A fade left from an earlier opening could go on changing the counter's alpha.
  if (textTween) textTween->Kill();
  textTween = nullptr;
  StartBoard(EventDefine::CurTradeUpdate, [this](const ZVK::EventArgs& a) { OnTradeUpdate(a); }, EventDefine::HideTrade);
  tradeId = std::atoi(boards::GlobalValue(107, "0").c_str());
  // The top bar's shortcuts stay as they are.
  OpenBuildingScreen(false);
}

void UIShipTradeControl::OnTradeUpdate(const ZVK::EventArgs& args) { OnBoardUpdate(args, "离港时间", curTradeData); }

float UIShipTradeControl::CounterFontSize() const {
  return ui && ui->LastOrder ? static_cast<float>(ui->LastOrder->style.fontSize) : 28.0f;
}

void UIShipTradeControl::Refresh() {
  TradeData* model = curTradeData;
  if (!model || !ui) return;
  FillCards();
  // ShowTreasureTip passes this reward on, so it is set up here if the model has none.
  if (!model->RandomReward) model->InitRandomReward(true);

  const CSVTrade_detail_info* row = model->CSVTradeDetailInfo.get();
  const int cube = CubeNum(*model);
  engine::Transform* slots = ui->ProcessContent ? &ui->ProcessContent->GetTransform() : nullptr;
  // There is one slot fewer than cubes: 6 cubes give 5 slots on a bar 6 pitches wide. With 1 cube
  // or none there is nothing to make, and the flag starts true so that the waiting orders below
  // are still shown.
  bool slotTemplate = cube <= 1;
  for (int i = 1; i <= cube - 1; ++i) {
    ProcessItem* slot = AddSlot(slots, slotTemplate);
    if (!slot || !row) continue;
    const int places[3] = {row->slot_place1, row->slot_place2, row->slot_place3};
    const RecordText* icons[3] = {&row->gifts1_icon, &row->gifts2_icon, &row->gifts3_icon};
    for (int k = 1; k <= 3; ++k) {
      // A place of 0 or less means this gift has no slot.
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
  for (int i : boards::DeletedSlots(count, cube, model->deleteOrderNum)) MarkSlot(i, ProcessItem::kDeleted);
  for (int i = 0; i < model->finishedOrderNum && i < count; ++i) MarkSlot(i, ProcessItem::kFinished);

  lastOrderCount = 0;
  engine::Transform* waiting = ui->LastOrderContent ? &ui->LastOrderContent->GetTransform() : nullptr;
  for (const auto& [sortID, card] : model->pd) {
    if (!card || card->cardState != 0) continue;
    auto go = boards::Spawn(UnkonwItem::kAsset, waiting);
    if (auto* u = go ? go->Locate<UnkonwItem>() : nullptr) UnkownOrderList.emplace_back(u);
    // Counted even when no placeholder could be made, so the number follows the model and can
    // exceed the list's length.
    ++lastOrderCount;
  }
  if (ui->LastOrder) {
    // RefreshLastOrder may have faded the counter to 0.
    ui->LastOrder->color.a = 1.0f;
    ui->LastOrder->SetText(boards::OpeningCounter(CounterFontSize(), lastOrderCount));
  }
}

void UIShipTradeControl::Delete(const std::shared_ptr<TradeCardData>& cardIn, TradeItem& widgetIn) {
  // An own copy, because the reference may belong to the widget, and Init below hands that widget
  // the next order.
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
  // A slot is marked only when the model's count of deletions rose and the board still shows that
  // model.
  if (curTradeData != model || model->deleteOrderNum <= before || ProcessItemList.empty()) return;
  MarkSlot(boards::DeletedSlotIndex(cube, model->deleteOrderNum), ProcessItem::kDeleted);
}

void UIShipTradeControl::RefreshLastOrder() {
  engine::Text* counter = ui ? ui->LastOrder.Get() : nullptr;
  // This runs before the count drops, so 1 means the last waiting order is being taken: the
  // counter goes to 0 and fades out over half a second. An invisible counter starts no new fade.
  if (lastOrderCount <= 1 && counter && counter->color.a > 0) {
    if (textTween) textTween->Kill();
    // The tween can outlive the text, so it holds a reference that it checks at each step.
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
  // Gifts count from 1, so 2 picks gifts2_name; an index outside 1 to 3 gets no title.
  const RecordText* title = giftIndex >= 1 && giftIndex <= 3 ? titles[giftIndex - 1] : nullptr;
  boards::ShowTreasureTip({ui->TreasureTip.Get(), ui->TreasureTipRoot.Get(), ui->TreasureTipTitle.Get()}, title,
                          boards::ShipGiftLines(giftIndex, gifts, model->RandomReward), position,
                          UserData::isHorizontal, life_.tipPop);
}

void UIShipTradeControl::ExitUI(bool isforce) {
  // Done before the base closes the board, since the placeholders were spawned under its
  // LastOrderContent.
  boards::RecycleAll(UnkownOrderList);
  BoardControl::ExitUI(isforce);
}

void UIShipTradeControl::DestoryInstance() {
  if (textTween) textTween->Kill();
  textTween = nullptr;
  EndBoard();
  curTradeData = nullptr;
}

std::string UIShipTradeControl::StateJson() const {
  nlohmann::json j = BoardJson();
  j["lastOrderCount"] = lastOrderCount;
  j["counter"] = ui && ui->LastOrder ? ui->LastOrder->text() : "";
  TradeData* model = curTradeData;
  j["deleteOrderNum"] = model ? model->deleteOrderNum : 0;
  nlohmann::json marks = nlohmann::json::array();
  // Finished wins over deleted, and a missing slot still gives an empty entry, so positions match
  // the slot indexes.
  for (const auto& s : ProcessItemList)
    marks.push_back(!s ? "" : Shown(s->Finished()) ? "finished" : Shown(s->Delete()) ? "deleted" : "");
  j["slots"] = marks;
  nlohmann::json stock = nlohmann::json::object();
  // Keyed by card id: two orders with the same id share one entry.
  if (model)
    for (const auto& [sort, card] : model->pd)
      if (card) stock[std::to_string(card->id)] = UserData::Instance().GetValue(card->id);
  j["stock"] = stock;
  return j.dump();
}
