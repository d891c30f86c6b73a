/*
 * Drives one panel that shows three kinds of message: short tips that float up and vanish, a
 * purchase confirmation, and a notice with one button. DoStart stores the panel and its widgets,
 * OnEventListen wires the buttons and so needs DoStart first, and DoClose lets the panel go again.
 * Both boxes open and close through Scale, each with its own tween slot. The callbacks wait in
 * members until a button or a close takes them out, so an action given once doesn't run twice.
 */
#include "ui/feedback/UITipSystem.h"

#include "engine/device/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/Selectable.h"
#include "framework/core/EventDefine.h"
#include "framework/core/EventManager.h"
#include "platform/audio/WAudioManager.h"
#include "ui/guide/UIGuide.h"
#include "ui/manager/EUIType.h"
#include "ui/manager/UIBase.h"
#include "ui/manager/UIManager.h"

namespace {
constexpr int kClickSound = 100002;
constexpr int kTipSound = 100029;
// The floating tip rises this far while it fades, then goes.
constexpr float kTipRise = 160;
constexpr float kTipSeconds = 1.6f;

void Sound(int id) { WAudioManager::Instance().PostEvent(true, id, false); }
}  // namespace

// Built on the first call and kept, since RegisterScreen hands out its address. The names and
// types must match what DoStart asks for by string.
const UIScreenWidgets& UITipSystem::Widgets() {
  using K = WidgetBindType;
  static const UIScreenWidgets table{EUIType::UITip,
                                     "UITipSystem",
                                     "UITip",
                                     {{"BuyTip", K::SceneObject},
                                      {"BuyTipConfirmBtn", K::Button},
                                      {"BuyTipConfirmBtnMoney", K::Text},
                                      {"BuyTipCancelBtn", K::Button},
                                      {"BuyTipDes", K::Text},
                                      {"ExitBtn", K::Button},
                                      {"NoticeTip", K::SceneObject},
                                      {"NoticeTipConfrimBtn", K::Button},
                                      {"Notice", K::Text}}};
  return table;
}

engine::HookToken UITipSystem::RegisterScreen() {
  UIScreenHooks h;
  h.DoStart = [](UIWidgetBinds* v) { Instance().DoStart(v); };
  h.OnEventListen = [] { Instance().OnEventListen(); };
  h.DoClose = [] { Instance().DoClose(); };
  h.widgets = &Widgets();
  return UIWidgetBinds::RegisterScreen(EUIType::UITip, std::move(h));
}

void UITipSystem::DoStart(UIWidgetBinds* view) {
  mono = engine::Ref<UIWidgetBinds>(view);
  if (!view) return;
  // The guide arrow and its click area are drawn on this panel.
  UIGuide::Instance().AttachView(&view->GetSceneObject().GetTransform());
  BuyTip = engine::Ref<engine::SceneObject>(view->Widget<engine::SceneObject>("BuyTip"));
  NoticeTip = engine::Ref<engine::SceneObject>(view->Widget<engine::SceneObject>("NoticeTip"));
  BuyTipConfirmBtn = engine::Ref<engine::Button>(view->Widget<engine::Button>("BuyTipConfirmBtn"));
  BuyTipCancelBtn = engine::Ref<engine::Button>(view->Widget<engine::Button>("BuyTipCancelBtn"));
  ExitBtn = engine::Ref<engine::Button>(view->Widget<engine::Button>("ExitBtn"));
  NoticeTipConfrimBtn = engine::Ref<engine::Button>(view->Widget<engine::Button>("NoticeTipConfrimBtn"));
  BuyTipConfirmBtnMoney = engine::Ref<engine::Text>(view->Widget<engine::Text>("BuyTipConfirmBtnMoney"));
  BuyTipDes = engine::Ref<engine::Text>(view->Widget<engine::Text>("BuyTipDes"));
  Notice = engine::Ref<engine::Text>(view->Widget<engine::Text>("Notice"));
  // Both boxes start shrunk and switched off, the state in which a closing Scale leaves them.
  for (engine::SceneObject* box : {BuyTip.Get(), NoticeTip.Get()})
    if (box) {
      box->GetTransform().SetLocalScale({0, 0, 0});
      box->SetActive(false);
    }
  buyOpen_ = false;
}

void UITipSystem::OnEventListen() {
  if (!mono) return;
  auto wire = [this](engine::Ref<engine::Button>& b, void (UITipSystem::*fn)()) {
    if (engine::Button* button = b.Get()) mono->ListenWidgetEvent(button->onClick, [this, fn] { (this->*fn)(); });
  };
  wire(ExitBtn, &UITipSystem::ExitUI);
  wire(BuyTipConfirmBtn, &UITipSystem::BuyTipConfirm);
  wire(BuyTipCancelBtn, &UITipSystem::BuyTipCancel);
  wire(NoticeTipConfrimBtn, &UITipSystem::ConfirmNotice);
}

// CloseBuyTip runs a waiting cancel action, so a caller whose question is cut off by the panel
// closing still gets an answer. mono is emptied last; from then on the fronts only log.
void UITipSystem::DoClose() {
  UIGuide::Instance().DetachView();
  if (mono) CloseBuyTip(true);
  if (auto t = std::move(noticeTween_)) t->Kill(true);
  mono.Reset();
}

// Grows or shrinks a box and keeps the tween in the caller's slot. A tween still in that slot is
// killed first, as a box reopened during its closing shrink would otherwise be pulled both ways.
void UITipSystem::Scale(engine::SceneObject* box, float to, float seconds, engine::TweenRef& slot) {
  if (auto t = std::move(slot)) t->Kill(false);
  if (!box) return;
  // A box shrunk to nothing is also switched off, so none of its text or buttons linger.
  if (to > 0) box->SetActive(true);
  // The completion holds a Ref, not the raw pointer, because the box can be destroyed before the
  // shrink ends.
  engine::Ref<engine::SceneObject> ref(box);
  slot = engine::Tweens::Scale(ref, to, seconds);
  if (to <= 0)
    slot->OnComplete([ref] {
      if (engine::SceneObject* o = ref.Get()) o->SetActive(false);
    });
}

void UITipSystem::ShowTip(const std::string& msg) {
  if (!mono) {
    engine::Debug::LogWarning("tip panel closed; tip not shown: " + msg);
    return;
  }
  Sound(kTipSound);
  if (!UIManager::hooks.loadTemplate.IsSet()) return;
  engine::ObjectTemplate tmpl = UIManager::hooks.loadTemplate(kFloatingTipAsset);
  engine::Ref<engine::SceneObject> tip = engine::Instantiate(tmpl, &mono->GetTransform());
  if (!tip) return;
  tip->GetTransform().SetLocalPosition({0, 0, 0});
  if (auto* label = tip->LocateInTree<engine::Text>(true)) label->SetText(msg);
  // The tip's own motion: rise and fade, then go.
  engine::CanvasGroup* group = tip->Locate<engine::CanvasGroup>();
  if (!group) group = tip->AddComponent<engine::CanvasGroup>();
  auto seq = engine::Tweens::NewSequence();
  seq->Append(engine::Tweens::LocalMoveAxis(tip, 1, kTipRise, kTipSeconds));
  // With 1.6 seconds in all, the fade starts at 0.96 and takes 0.64, so it ends together with the
  // rise.
  seq->Insert(kTipSeconds * 0.6f, engine::Tweens::Fade(engine::Ref<engine::CanvasGroup>(group), 0, kTipSeconds * 0.4f));
  seq->OnComplete([tip] {
    if (engine::SceneObject* o = tip.Get()) engine::Destroy(o);
  });
}

void UITipSystem::ShowBuyTip(const std::string& des, int money, std::function<void()> fun,
                             std::function<void()> cancelFun) {
  if (!mono) {
    engine::Debug::LogWarning("tip panel closed; buy confirm not shown: " + des);
    return;
  }
  // Nothing to pay means nothing to ask: the action runs at once without the box, and cancelFun is
  // dropped. The closed-panel check comes first, so even a free action doesn't run then.
  if (money <= 0) {
    if (fun) fun();
    return;
  }
  if (BuyTipConfirmBtnMoney) BuyTipConfirmBtnMoney->SetText(std::to_string(money));
  if (BuyTipDes) BuyTipDes->SetText(des);
  ZVK::EventManager::Instance().Notify(EventDefine::BlurShowTip, true);
  // Always replaced: a confirm kept from an earlier box would buy the wrong thing.
  buyTipCallBack = std::move(fun);
  cancelBuyTipCallBack = std::move(cancelFun);
  buyOpen_ = true;
  Scale(BuyTip.Get(), 1, 0.2f, buyTween_);
}

void UITipSystem::BuyTipConfirm() {
  Sound(kClickSound);
  auto confirm = std::move(buyTipCallBack);
  buyTipCallBack = nullptr;
  // Confirmed, not cancelled: the cancel action must not run as well.
  cancelBuyTipCallBack = nullptr;
  if (confirm) confirm();
  CloseBuyTip(true);
}

void UITipSystem::BuyTipCancel() { CloseBuyTip(true); }

void UITipSystem::ExitUI() {
  Sound(kClickSound);
  CloseBuyTip(true);
}

// Shared end of confirm, cancel, exit and panel close. The cancel action is moved out and both
// members are cleared before it runs, so it sees BuyTipOpen() as false and a second close can't
// run it again.
void UITipSystem::CloseBuyTip(bool clickSound) {
  if (clickSound) Sound(kClickSound);
  if (UIManager* ui = UIManager::Find()) ui->CheckCloseBlur();
  ZVK::EventManager::Instance().Notify(EventDefine::CurSelectUI);
  auto cancel = std::move(cancelBuyTipCallBack);
  cancelBuyTipCallBack = nullptr;
  buyTipCallBack = nullptr;
  buyOpen_ = false;
  if (cancel) cancel();
  Scale(BuyTip.Get(), 0, 0.1f, buyTween_);
}

void UITipSystem::ShowNotice(const std::string& notice, std::function<void()> fun) {
  if (!mono) {
    engine::Debug::LogWarning("tip panel closed; notice not shown");
    return;
  }
  Scale(NoticeTip.Get(), 1, 0.2f, noticeTween_);
  if (fun) ShowNoticeCallBack = std::move(fun);
  if (Notice) Notice->SetText(notice);
}

// The shrink starts before the callback runs, so a callback that shows another notice replaces the
// shrink with its own growth instead of being closed by it.
void UITipSystem::ConfirmNotice() {
  Scale(NoticeTip.Get(), 0, 0.1f, noticeTween_);
  auto fn = std::move(ShowNoticeCallBack);
  ShowNoticeCallBack = nullptr;
  if (fn) fn();
}
