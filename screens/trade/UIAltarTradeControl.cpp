/*
 * Shows the altar's orders and carries out the player's exchanges. The update event brings the
 * model, and Refresh builds the cards and progress slots from it. An exchange goes from
 * RefreshOrder through a confirm to ExchangeConfirmed, which redraws just the one card. Before the
 * model has arrived, and again after DestoryInstance, curAltarData is null and the methods that
 * need it return without acting.
 */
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

void UIAltarTradeControl::Init(UIAltarTrade& view) {
  // Set before StartBoard is given the listener, because Refresh does nothing without a view.
  ui = &view;
  StartBoard(EventDefine::CurAltarUpdate, [this](const ZVK::EventArgs& a) { OnAltarUpdate(a); }, EventDefine::HideAltar);
  altarId = std::atoi(boards::GlobalValue(108, "0").c_str());
  // No tutorial bans here, and the top bar's shortcuts stay as they are.
  OpenBuildingScreen(false, false);
}

void UIAltarTradeControl::OnAltarUpdate(const ZVK::EventArgs& args) { OnBoardUpdate(args, "剩余时间", curAltarData); }

void UIAltarTradeControl::Refresh() {
  AltarData* model = curAltarData;
  if (!model || !ui) return;
  FillCards();
  const CSVAltar_detail_info* row = model->CSVAltarDetailInfo.get();
  // No table row counts as no slots, so the loop below never runs with a null row.
  const int cube = row ? row->cube_num : 0;
  engine::Transform* slots = ui->ProcessContent ? &ui->ProcessContent->GetTransform() : nullptr;
  bool slotTemplate = cube < 1;
  for (int i = 1; i <= cube; ++i) {
    ProcessItem* slot = AddSlot(slots, slotTemplate);
    if (!slot) continue;
    if (i == row->slot_place) slot->Init(i - 1, 1, row->gift_path);
    else slot->Init(i - 1);
  }
  // One slot pitch more than there are slots: 5 slots give a bar 6 pitches wide.
  if (ui->ProcessBG)
    if (engine::RectTransform* bg = ui->ProcessBG->GetRectTransform())
      bg->SetSizeDelta({(cube + 1) * boards::kSlotPitch, bg->sizeDelta().y});
  if (!slotTemplate) return;
  // Finished slots fill from the first: with 3 finished, indexes 0 to 2 are marked, and never more
  // than there are slots.
  for (int i = 0; i < model->finishedOrderNum && i < static_cast<int>(ProcessItemList.size()); ++i)
    MarkSlot(i, ProcessItem::kFinished);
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
  // Kept by value: the card may be gone once the action has run, and the order is then looked up
  // again under this number.
  const int sortID = card->PDSortID;
  // The exchange itself runs inside the action; false from it means no other order was found, and
  // then nothing is paid.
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
  // The fixed gifts and, when the model has one under key 1, the random bonus are added up for one
  // tip.
  std::vector<std::string> texts{row.gifts};
  auto bonus = model->RandomReward.find(1);
  if (bonus != model->RandomReward.end()) texts.push_back(bonus->second);
  boards::ShowTreasureTip({ui->TreasureTip.Get(), ui->TreasureTipRoot.Get(), ui->TreasureTipTitle.Get()},
                          &row.gift_name, boards::SumGifts(texts), position, UserData::isHorizontal, life_.tipPop);
}

void UIAltarTradeControl::DestoryInstance() {
  // The model pointer is cleared last, so ShownModel still returns it while EndBoard runs.
  EndBoard();
  curAltarData = nullptr;
}

std::string UIAltarTradeControl::StateJson() const {
  nlohmann::json j = BoardJson();
  nlohmann::json marks = nlohmann::json::array();
  for (const auto& s : ProcessItemList) marks.push_back(s && Shown(s->Finished()) ? "finished" : "");
  j["slots"] = marks;
  return j.dump();
}
