/*
 * Keeps the boards' small pooled pieces reusable: a progress slot and a placeholder stop their
 * tweens and return to their rest look when disabled. A slot has to be filled by Init after it is
 * enabled, because enabling clears the gift index and hides the gift button; ChangeState then pops
 * a mark on it. A tap on the gift button goes through ShowRewardInfo, which passes the slot's gift
 * index to the control of the open board.
 */
#include "screens/trade/BoardWidgets.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/Selectable.h"
#include "screens/trade/AltarItem.h"
#include "screens/trade/TradeItem.h"
#include "screens/buildings/BuildingScreenBase.h"
#include "screens/trade/UIAltarTradeControl.h"
#include "screens/trade/UIShipTradeControl.h"
#include "tables/CSVData_info.h"
#include "ui/manager/UIManager.h"

namespace {
// Passes null through, so a part the template lacks can be looked up and tested in one step.
template <class T>
T* On(engine::SceneObject* o) {
  return o ? o->Locate<T>() : nullptr;
}
}  // namespace

// ---- progress slot

engine::SceneObject* ProcessItem::Part(const char* path) { return GetSceneObject().Find(path); }

void ProcessItem::Awake() { ResetMarks(); }
void ProcessItem::OnEnable() {
  rewardSortID = 0;
  ResetMarks();
}
// The pop is stopped before the marks are reset; left running, it would go on scaling a mark after
// the reset.
void ProcessItem::OnDisable() {
  StopPop();
  ResetMarks();
}

void ProcessItem::ResetMarks() {
  for (engine::SceneObject* o : {Finished(), Delete(), RewardBtn()}) BuildingScreenBase::Show(o, false);
  if (engine::SceneObject* fx = FinishedEffect()) fx->SetActive(false);
}

void ProcessItem::StopPop() {
  if (pop_) pop_->Kill();
  pop_ = nullptr;
}

void ProcessItem::Init(int index) {
  // Indexes count from 0 and the labels from 1, so index 0 shows "1".
  if (auto* t = On<engine::Text>(No())) t->SetText(std::to_string(index + 1));
}

void ProcessItem::Init(int index, int giftIndex, const std::string& iconPath) {
  rewardSortID = giftIndex;
  Init(index);
  // A pooled slot can go through Init many times, so wired_ keeps the button to one listener; a
  // second would answer the same tap twice. The listener reads rewardSortID at the tap, so a new
  // gift index needs no new wiring.
  if (auto* b = On<engine::Button>(RewardBtn()); b && !wired_) {
    wired_ = true;
    engine::Ref<ProcessItem> self(this);
    b->onClick.AddListener([self] {
      if (ProcessItem* p = self.Get()) p->ShowRewardInfo();
    });
  }
  BuildingScreenBase::Show(RewardBtn(), true);
  if (auto* img = On<engine::Image>(RewardBtnIcon())) img->sprite = iconPath;
}

void ProcessItem::ChangeState(int state) {
  engine::SceneObject* mark = nullptr;
  if (state == kDeleted) {
    mark = Delete();
  } else if (state == kFinished) {
    mark = Finished();
    if (engine::SceneObject* fx = FinishedEffect()) {
      // Off and on again, because SetActive(true) alone would not restart an effect that is
      // already active.
      fx->SetActive(false);
      fx->SetActive(true);
    }
  }
  if (!mark) return;
  BuildingScreenBase::Show(mark, true);
  // An earlier pop must not scale a mark alongside the new one. The new sequence lasts 0.5 s: 0.2
  // s up to 1.2, a 0.2 s hold, and 0.1 s back to 1.0.
  StopPop();
  engine::Ref<engine::SceneObject> m(mark);
  pop_ = engine::Tweens::NewSequence();
  pop_->Append(engine::Tweens::Scale(m, 1.2f, 0.2f));
  pop_->AppendInterval(0.2f);
  pop_->Append(engine::Tweens::Scale(m, 1.0f, 0.1f));
}

void ProcessItem::ShowRewardInfo() {
  BuildingScreenBase::Click();
  UIManager* ui = UIManager::Find();
  if (!ui) return;
  // The tip is placed at the gift button, or at the slot itself when the template has no such
  // button.
  const engine::Vector3 at = RewardBtn() ? RewardBtn()->GetTransform().position() : GetSceneObject().GetTransform().position();
  if (ui->IsHasUI(UIShipTradeControl::kUIType))
    UIShipTradeControl::Instance().ShowTreasureTip(at, rewardSortID);
  else if (ui->IsHasUI(UIAltarTradeControl::kUIType))
    UIAltarTradeControl::Instance().ShowTreasureTip(at, rewardSortID);
}

// ---- placeholder

engine::Image* UnkonwItem::img() const { return GetSceneObject().Locate<engine::Image>(); }

engine::Text* UnkonwItem::interogation() const {
  engine::SceneObject* t = GetSceneObject().Find("Text");
  return t ? t->Locate<engine::Text>() : nullptr;
}

void UnkonwItem::SetAlpha(float a) {
  if (engine::Image* i = img()) i->color = engine::Color{1, 1, 1, a};
  if (engine::Text* t = interogation()) t->color = engine::Color{163 / 255.0f, 100 / 255.0f, 63 / 255.0f, a};
}

float UnkonwItem::Alpha() const { return img() ? img()->color.a : 1.0f; }

void UnkonwItem::Hide() {
  // A fade still running is dropped, and the new one starts from opaque again.
  if (imgTween) imgTween->Kill();
  engine::Ref<UnkonwItem> self(this);
  imgTween = engine::Tweens::Value(1.0f, 0.0f, 0.5f, [self](float a) {
    if (UnkonwItem* u = self.Get()) u->SetAlpha(a);
  });
}

// The fade is killed before the alpha is restored; otherwise a placeholder taken from the pool
// again could still be clear.
void UnkonwItem::OnDisable() {
  if (imgTween) imgTween->Kill();
  imgTween = nullptr;
  SetAlpha(1.0f);
}

// ---- gift tip line

void RewardItem::Init(int item, int n) {
  itemId = item;
  count = n;
  auto data = CSVData_info::GetData_info(item);
  if (engine::SceneObject* icon = GetSceneObject().Find("Icon"))
    if (auto* img = icon->Locate<engine::Image>(); img && data) img->sprite = data->path;
  if (engine::SceneObject* c = GetSceneObject().Find("Count"))
    if (auto* t = c->Locate<engine::Text>()) t->SetText("×" + std::to_string(n));
}

void RegisterBoardComponents() {
  using engine::ComponentRegistry;
  // The first name stands for all five, which are registered together, so a repeated call ends
  // here.
  if (ComponentRegistry::IsRegistered("ProcessItem")) return;
  ComponentRegistry::Register<ProcessItem>("ProcessItem");
  ComponentRegistry::Register<UnkonwItem>("UnkonwItem");
  ComponentRegistry::Register<RewardItem>("RewardItem");
  ComponentRegistry::Register<TradeItem>("TradeItem");
  ComponentRegistry::Register<AltarItem>("AltarItem");
}
