#pragma once
// What the ship's and the altar's board controls do alike, over the board's
// model (TradeData, AltarData: it keeps every order), its order card widget
// (TradeItem, AltarItem) and its view: the cards filled from the model, the
// progress slots, an order handed in from storage or with its missing goods
// bought in diamonds (through the hand-in's action), the quick-guide bubble,
// closing, and the shown building.
//
// `Control` is the board's own control: it names its model in ShownModel(),
// the target of its delivery task in DeliveryTarget(), its log lines' board
// in kBoardName, its holding-cap tip in kCapTip, and in kTutorialBans whether
// the exit and quick-guide buttons honour the tutorial's bans (the altar's
// never do). Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/Math.h"
#include "engine/scene/Ref.h"
#include "framework/core/EventManager.h"
#include "screens/buildings/BuildingScreenBase.h"
#include "screens/trade/BoardShared.h"

class ProcessItem;

template <class Control, class Model, class Widget, class View>
class BoardControl : public ShownModelScreen<Control, true> {
 public:
  using Card = typename decltype(Model::pd)::mapped_type::element_type;
  using CardPtr = std::shared_ptr<Card>;
  using ShownModelScreen<Control, true>::ShownModelScreen;

  View* ui = nullptr;
  std::vector<engine::Ref<ProcessItem>> ProcessItemList;
  std::vector<engine::Ref<Widget>> cards;
  int curOnClickOrderCardProp = 0;

  // Hands the card in when the goods are there.
  void Trade(const CardPtr& card, Widget& widget);
  // Pays the missing part and hands in; everything that could stop the
  // hand-in is checked before the diamonds go.
  void BuyAndTrade(Widget& widget);
  void ShowQuickSkipTip(int itemId, const std::string& text, engine::Vector3 position);
  void ConfirmQuickSkip();
  void CancelQuickSkip();
  // The exit button and the model's close event: under the exit ban the click
  // and tip 1510; otherwise, while open, 1200001 [13] and the close steps.
  // The quick guide's two buttons stop likewise under the function ban.
  void ExitUI();
  // The close steps: the click, the slots back to the pool, the panel closed.
  void ExitUI(bool isforce) override;

 protected:
  // Init's first steps: empty lists, no bubble, the model's data event
  // `updated` listened with `onUpdate` and its close event `closed` with ExitUI.
  void StartBoard(int updated, std::function<void(const ZVK::EventArgs&)> onUpdate, int closed);
  // The data event: [2, instance id, time] the timer; [0, model, time] the
  // model becomes `shown` and the board is refreshed. The timer reads
  // `timerLabel` and the time.
  void OnBoardUpdate(const ZVK::EventArgs& args, const std::string& timerLabel, Model*& shown);
  // The order cards of the shown model, in place of those shown.
  void FillCards();
  // A progress slot from the pool under `slots`, kept in ProcessItemList;
  // `slotTemplate` notes that the template is a layout widget.
  ProcessItem* AddSlot(engine::Transform* slots, bool& slotTemplate);
  void MarkSlot(int index, int state);
  // DestoryInstance's shared steps; the control then lets its model go.
  void EndBoard();
  // The state dump's part both boards share.
  nlohmann::json BoardJson() const;
  void RecoveryScrollView() override;
  // After a delivery marked its slot.
  virtual void Delivered() {}
  virtual int DeliveryTarget() const = 0;
  boards::BoardLife life_;

 private:
  // Hands the order in through its action; `buy` pays the missing goods in diamonds.
  bool Deliver(const CardPtr& card, const engine::Ref<Widget>& widget, bool buy = false);
  Control& Self() { return static_cast<Control&>(*this); }
  const Control& Self() const { return static_cast<const Control&>(*this); }
};
