/*
 * Runs an order board from opening to closing for both the ship and the altar. Model events set
 * the shown model and trigger a refresh, FillCards turns its order list into card widgets, and a
 * card's button comes back through Trade or BuyAndTrade into Deliver, which runs the hand-in and
 * puts the next order on the same widget. A hand-in can close the board from inside the model, so
 * Deliver looks at the widget and the shown model again afterwards. StartBoard registers the
 * listeners and EndBoard must release them.
 */
#include "screens/trade/BoardControl.h"

#include <nlohmann/json.hpp>

#include "engine/device/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Graphic.h"
#include "framework/core/EventDefine.h"
#include "playerdata/actions/BoardActions.h"
#include "playerdata/store/UserData.h"
#include "screens/trade/AltarItem.h"
#include "screens/trade/BoardWidgets.h"
#include "screens/trade/TradeItem.h"
#include "screens/trade/UIAltarTradeControl.h"
#include "screens/trade/UIShipTradeControl.h"
#include "tables/CSVData_info.h"
#include "ui/manager/UIManager.h"

namespace {

// What tells the two boards' orders apart: how many goods an order wants,
// whether it is still offered (a ship's card on display, an altar's card not
// handed in), and the order a card widget shows.
int Need(const TradeCardData& c) { return c.finishedCount; }
// These overloads let the shared template code read either order type without knowing its field
// names; a further board type would need its own set.
int Need(const AltarCardData& c) { return c.max; }
bool Offered(const TradeCardData& c) { return c.cardState == 1; }
bool Offered(const AltarCardData& c) { return c.cardState != 2; }
const std::shared_ptr<TradeCardData>& OrderOf(const TradeItem& w) { return w.tradeData; }
const std::shared_ptr<AltarCardData>& OrderOf(const AltarItem& w) { return w.altarData; }

}  // namespace

template <class Control, class Model, class Widget, class View>
void BoardControl<Control, Model, Widget, View>::StartBoard(int updated,
                                                            std::function<void(const ZVK::EventArgs&)> onUpdate,
                                                            int closed) {
  // Only the references are dropped here; nothing goes back to the pool.
  ProcessItemList.clear();
  cards.clear();
  curOnClickOrderCardProp = 0;
  life_.listens.Add(updated, std::move(onUpdate));
  life_.listens.Add(closed, [this](const ZVK::EventArgs&) { ExitUI(); });
}

// An argument list whose first value is missing or not an int reads as -1 and is ignored. With
// label "T " and time "01:30" the timer shows "T 01:30".
template <class Control, class Model, class Widget, class View>
void BoardControl<Control, Model, Widget, View>::OnBoardUpdate(const ZVK::EventArgs& args, const std::string& timerLabel,
                                                               Model*& shown) {
  if (args.empty()) return;
  const int kind = ZVK::EventArgOr<int>(args, 0, -1);
  if (kind != 0 && kind != 2) return;
  if (kind == 0) {
    Model* const* model = ZVK::EventArg<Model*>(args, 1);
    // Set before Refresh runs, so the refresh sees the new model; an event without a model pointer
    // clears it.
    shown = model ? *model : nullptr;
  }
  if (ui && ui->Timer) ui->Timer->SetText(timerLabel + ZVK::EventArgOr<std::string>(args, 2, ""));
  if (kind == 0) Self().Refresh();
}

template <class Control, class Model, class Widget, class View>
void BoardControl<Control, Model, Widget, View>::FillCards() {
  Model* model = Self().ShownModel();
  if (!model || !ui) return;
  // A second fill replaces the first rather than doubling the cards.
  boards::RecycleAll(cards);
  engine::Transform* orders = ui->OrderContent ? &ui->OrderContent->GetTransform() : nullptr;
  for (int sortID : model->curOrderIDList) {
    // An order id that pd does not hold still gets a card, initialised with null, so the cards
    // keep the order of curOrderIDList.
    auto it = model->pd.find(sortID);
    auto go = boards::Spawn(Widget::kAsset, orders);
    auto* card = go ? go->template Locate<Widget>() : nullptr;
    // A template that is missing or has no card component is skipped, and the remaining orders are
    // still filled.
    if (!card) continue;
    cards.emplace_back(card);
    card->Init(it == model->pd.end() ? nullptr : it->second, sortID);
  }
}

template <class Control, class Model, class Widget, class View>
ProcessItem* BoardControl<Control, Model, Widget, View>::AddSlot(engine::Transform* slots, bool& slotTemplate) {
  auto go = boards::Spawn(ProcessItem::kAsset, slots);
  if (!go) return nullptr;
  // Once true this stays true for later slots, as it is only ever or-ed.
  slotTemplate = slotTemplate || go->GetRectTransform() != nullptr;
  auto* slot = go->Locate<ProcessItem>();
  if (!slot) {
    // An object without the slot component goes straight back rather than staying under the row.
    boards::Recycle(go);
    return nullptr;
  }
  ProcessItemList.emplace_back(slot);
  return slot;
}

template <class Control, class Model, class Widget, class View>
void BoardControl<Control, Model, Widget, View>::MarkSlot(int index, int state) {
  // Out-of-range indexes are ignored, so callers may pass a computed index when fewer slots were
  // made than the model counts.
  if (index >= 0 && index < static_cast<int>(ProcessItemList.size()))
    if (ProcessItem* slot = ProcessItemList[static_cast<std::size_t>(index)].Get()) slot->ChangeState(state);
}

// Both the plain hand-in and the purchase end here. Returns false, with the card left as it was,
// when the action refuses; a nonzero tip in its result is shown first.
template <class Control, class Model, class Widget, class View>
bool BoardControl<Control, Model, Widget, View>::Deliver(const CardPtr& card, const engine::Ref<Widget>& widget, bool buy) {
  Model* model = Self().ShownModel();
  if (!card || !model || !widget) return false;
  // Copied out before the action runs, so the callback relies on the plain id and not on the
  // widget.
  const int sortID = widget->PDSortID;
  const int diam = card->CSVDataInfo ? card->CSVDataInfo->diam : 0;
  const actions::Quote q = actions::DeliverOrderAction(card->id, Need(*card), buy, diam, [model, sortID] {
                             return model->FinishTrade(sortID, true);
                           }).Execute();
  if (!q) {
    if (q.tip) this->Tip(q.tip);
    return false;
  }
  // The last order of a set closes the board from inside the model (its close event).
  auto next = model->RefreshOrderCard(card);
  // The Ref is tested again because the model calls above may have closed the board and released
  // its cards.
  if (Widget* w = widget.Get()) {
    // No next order, or the same one back, means there is no replacement, so the card is hidden;
    // otherwise the widget takes over the new order and its id.
    if (!next || next->sortID == card->sortID) this->Show(&w->GetSceneObject(), false);
    else w->Init(next, next->sortID);
  }
  // Slots are marked only if the same model is still shown. The count is one-based: after the
  // third hand-in finishedOrderNum is 3 and slot index 2 is marked.
  if (Self().ShownModel() == model && !ProcessItemList.empty() && model->finishedOrderNum >= 1) {
    MarkSlot(model->finishedOrderNum - 1, ProcessItem::kFinished);
    Delivered();
  }
  // Raised after every successful hand-in, even if the board has closed meanwhile.
  boards::RaiseDelivery(DeliveryTarget());
  return true;
}

template <class Control, class Model, class Widget, class View>
void BoardControl<Control, Model, Widget, View>::Trade(const CardPtr& cardIn, Widget& widget) {
  CardPtr card = cardIn;  // the model may drop its own copy on the way
  if (!card || !Self().ShownModel()) return;
  if (!boards::Deliverable(UserData::Instance().GetValue(card->id), Need(*card))) {
    engine::Debug::Log(std::string(Control::kBoardName) + ": order " + std::to_string(card->sortID) +
                       " needs goods before it is handed in");
    return;
  }
  Deliver(card, engine::Ref<Widget>(&widget));
}

// The checks run from cheapest to last resort: enough goods, a price, the price shown, the
// diamonds, the holding cap, and finally that the order is still listed. Each failure returns
// before Deliver, where the payment is made.
template <class Control, class Model, class Widget, class View>
void BoardControl<Control, Model, Widget, View>::BuyAndTrade(Widget& widgetIn) {
  engine::Ref<Widget> widget(&widgetIn);
  CardPtr card = OrderOf(widgetIn);
  Model* model = Self().ShownModel();
  if (!card || !model) return;
  const int owned = UserData::Instance().GetValue(card->id);
  const int need = Need(*card);
  // The goods may have arrived since the card was drawn; then the order is handed in without
  // paying.
  if (boards::Deliverable(owned, need)) return Trade(card, widgetIn);
  const auto& data = card->CSVDataInfo;
  const int diam = data ? data->diam : 0;
  if (!boards::Buyable(diam, need, owned)) {
    engine::Debug::Log(std::string(Control::kBoardName) + ": item " + std::to_string(card->id) +
                       " has no price and cannot be bought");
    return;
  }
  const int price = boards::MissingPrice(diam, need, owned);
  // If the card showed 20 and the missing goods now cost 30, Init redraws it with 30 and the
  // player has to press again. A price that fell goes through.
  if (price > widgetIn.DiamondMoney) {
    // The card showed less than it would cost now: show the price, take nothing.
    widgetIn.Init(card, widgetIn.PDSortID);
    return;
  }
  if (UserData::Diam() < price) {
    this->Tip(BuildingScreenBase::kNoDiamondTip);
    return;
  }
  if (!boards::CapTakes(data ? data->shop_itemMaxNum : 0, owned, boards::TopUp(need, owned))) {
    this->Tip(Control::kCapTip);
    return;
  }
  auto listed = model->pd.find(widgetIn.PDSortID);
  // Compares the order object itself, not just its id, so a different order now listed under the
  // same sort id is refused.
  if (listed == model->pd.end() || listed->second != card || !Offered(*card)) {
    engine::Debug::LogError(std::string(Control::kBoardName) + ": the bought order is no longer on the board; nothing paid");
    return;
  }
  Deliver(card, widget, true);
}

template <class Control, class Model, class Widget, class View>
void BoardControl<Control, Model, Widget, View>::ShowQuickSkipTip(int itemId, const std::string& text,
                                                                  engine::Vector3 position) {
  if (!ui) return;
  // Remembered for ConfirmQuickSkip; 0 stands for no item chosen.
  curOnClickOrderCardProp = itemId;
  boards::ShowBubble(boards::GuideOf(ui), text, position, life_.bubbleTween);
}

template <class Control, class Model, class Widget, class View>
void BoardControl<Control, Model, Widget, View>::ConfirmQuickSkip() {
  if (curOnClickOrderCardProp == 0) {
    engine::Debug::LogError("curOnClickOrderCardProp error");
    return;
  }
  this->Click();
  if (Control::kTutorialBans && this->ban_function) {
    this->Tip(BuildingScreenBase::kBannedTip);
    return;
  }
  // Copied before closing, because EndBoard resets the field to 0 and the event below still needs
  // the item.
  const int item = curOnClickOrderCardProp;
  engine::Debug::Log(" <color=#f59831> 缺少 " + std::to_string(item) + "</color>");
  ExitUI(false);
  ZVK::EventManager::Instance().Notify(EventDefine::MoveToTargetItem, true, item, 1);
}

template <class Control, class Model, class Widget, class View>
void BoardControl<Control, Model, Widget, View>::CancelQuickSkip() {
  this->Click();
  if (Control::kTutorialBans && this->ban_function) {
    this->Tip(BuildingScreenBase::kBannedTip);
    return;
  }
  // Cleared before the view test, so the choice is forgotten even when no view is left to animate.
  curOnClickOrderCardProp = 0;
  if (!ui) return;
  boards::HideBubble(boards::GuideOf(ui), life_.bubbleTween);
}

template <class Control, class Model, class Widget, class View>
void BoardControl<Control, Model, Widget, View>::ExitUI() {
  if (Control::kTutorialBans && this->ban_exit) {
    this->Click();
    this->Tip(BuildingScreenBase::kBannedTip);
    return;
  }
  // A close event arriving after the board has closed stops here, so the task check is not raised
  // a second time.
  if (!this->IsOpen()) return;
  ZVK::EventManager::Instance().Notify(EventDefine::CheckTask, BuildingScreenBase::kCloseScreenAction);
  ExitUI(false);
}

// The flag is not read: both values run the same steps, with no ban check and no task event, which
// is why ConfirmQuickSkip calls this overload directly.
template <class Control, class Model, class Widget, class View>
void BoardControl<Control, Model, Widget, View>::ExitUI(bool) {
  this->Click();
  boards::RecycleAll(ProcessItemList);
  if (UIManager* m = UIManager::Find()) m->CloseUI(this->UIId());
}

template <class Control, class Model, class Widget, class View>
void BoardControl<Control, Model, Widget, View>::EndBoard() {
  // Listeners and tweens go first, so none of them runs against the view pointer cleared below.
  life_.End();
  this->CloseBuildingScreen();
  ui = nullptr;
  curOnClickOrderCardProp = 0;
  cards.clear();
}

template <class Control, class Model, class Widget, class View>
nlohmann::json BoardControl<Control, Model, Widget, View>::BoardJson() const {
  nlohmann::json j;
  j["open"] = this->IsOpen();
  j["diamonds"] = UserData::Diam();
  const Model* model = Self().ShownModel();
  j["finishedOrderNum"] = model ? model->finishedOrderNum : 0;
  nlohmann::json list = nlohmann::json::array();
  for (const auto& c : cards) {
    // Cards without an order are left out, so the list can be shorter than the cards on the board.
    if (!c || !OrderOf(*c)) continue;
    const Card& order = *OrderOf(*c);
    list.push_back(boards::CardJson(c->PDSortID, order.id, Need(order), &c->GetSceneObject(), c->Part("TradeBtn"),
                                    c->Part("BuyBtn")));
  }
  j["cards"] = list;
  return j;
}

template <class Control, class Model, class Widget, class View>
void BoardControl<Control, Model, Widget, View>::RecoveryScrollView() {
  boards::EnableScroll(ui ? ui->TradeCardSV.Get() : nullptr);
}

// The member definitions live in this source file, so these two instantiations are what other
// sources link against; another board needs its own line here.
template class BoardControl<UIShipTradeControl, TradeData, TradeItem, UIShipTrade>;
template class BoardControl<UIAltarTradeControl, AltarData, AltarItem, UIAltarTrade>;
