/*
 * Runs one panel that can show a confirm/cancel box and a notice box, both kept at scale zero
 * until needed. DoStart finds the widgets, OnEventListen then ties the buttons to their handlers,
 * and DoClose lets go of the panel. ShowTip records the request in view, reveals the panel, copies
 * view to the widgets and grows the box; an answer shrinks it again and runs the stored action.
 * The boxes share the panel, so it goes out of sight only when a shrink ends with neither open.
 */
#include "ui/panels/UITipSimple.h"

#include "engine/widgets/Widgets.h"
#include "framework/core/EventManager.h"
#include "platform/audio/WAudioManager.h"
#include "ui/manager/EUIType.h"
#include "ui/manager/UIBase.h"

namespace {
using K = WidgetBindType;

engine::SceneObject* ObjectOf(engine::Component* c) { return c ? &c->GetSceneObject() : nullptr; }

void Kill(UISequenceRef& s) {
  if (s) s->Kill(false);
  s.reset();
}
}  // namespace

const UIScreenWidgets& UITipSimple::Widgets() {
  // Built once and kept for the program's life, because RegisterScreen hands out its address. The
  // names are the keys DoStart looks up, so the two lists change together.
  static const UIScreenWidgets table{
      EUIType::UITipSimple,
      "UITipSimple",
      "UITipSimple",
      {{"Tip", K::Transform, true},
       {"ConfirmBtn", K::Button},
       {"ConfirmBtnText", K::Text},
       {"CancelBtnText", K::Text},
       {"CancelBtn", K::Button},
       {"TipDes", K::Text},
       {"ExitBtn", K::Button},
       {"ShortTextSV", K::ScrollRect},
       {"LongTextSV", K::ScrollRect},
       {"NoticeTip", K::Transform, true},
       {"NoticeTipTitle", K::Text},
       {"NoticesContent", K::SceneObject},
       {"NoticesContent2", K::Text},
       {"NoticeTipBtn", K::Button}}};
  return table;
}

engine::HookToken UITipSimple::RegisterScreen() {
  UIScreenHooks hooks;
  hooks.DoStart = [](UIWidgetBinds* view) { Instance().DoStart(view); };
  hooks.OnEventListen = [] { Instance().OnEventListen(); };
  hooks.DoClose = [] { Instance().DoClose(); };
  hooks.widgets = &Widgets();
  return UIWidgetBinds::RegisterScreen(EUIType::UITipSimple, std::move(hooks));
}

void UITipSimple::DoStart(UIWidgetBinds* m) {
  isClosing = false;
  mono = engine::Ref<UIWidgetBinds>(m);
  // A sequence left from an earlier start would go on scaling while the boxes are set up anew.
  Kill(scaleTween);
  Kill(scaleTween_cancel);
  Kill(noticeTween);
  if (!m) return;
  auto node = [m](const char* name) -> engine::SceneObject* {
    engine::Transform* t = m->Widget<engine::Transform>(name);
    return t ? &t->GetSceneObject() : nullptr;
  };
  Tip = engine::Ref<engine::SceneObject>(node("Tip"));
  NoticeTip = engine::Ref<engine::SceneObject>(node("NoticeTip"));
  NoticesContent = engine::Ref<engine::SceneObject>(m->Widget<engine::SceneObject>("NoticesContent"));
  ConfirmBtn = engine::Ref<engine::Button>(m->Widget<engine::Button>("ConfirmBtn"));
  CancelBtn = engine::Ref<engine::Button>(m->Widget<engine::Button>("CancelBtn"));
  ExitBtn = engine::Ref<engine::Button>(m->Widget<engine::Button>("ExitBtn"));
  NoticeTipBtn = engine::Ref<engine::Button>(m->Widget<engine::Button>("NoticeTipBtn"));
  ConfirmBtnText = engine::Ref<engine::Text>(m->Widget<engine::Text>("ConfirmBtnText"));
  CancelBtnText = engine::Ref<engine::Text>(m->Widget<engine::Text>("CancelBtnText"));
  TipDes = engine::Ref<engine::Text>(m->Widget<engine::Text>("TipDes"));
  NoticeTipTitle = engine::Ref<engine::Text>(m->Widget<engine::Text>("NoticeTipTitle"));
  NoticesContent2 = engine::Ref<engine::Text>(m->Widget<engine::Text>("NoticesContent2"));
  ShortTextSV = engine::Ref<engine::ScrollRect>(m->Widget<engine::ScrollRect>("ShortTextSV"));
  LongTextSV = engine::Ref<engine::ScrollRect>(m->Widget<engine::ScrollRect>("LongTextSV"));
  if (Tip) Tip->GetTransform().SetLocalScale({0, 0, 0});
  if (NoticeTip) NoticeTip->GetTransform().SetLocalScale({0, 0, 0});
  view.open = false;
  view.noticeOpen = false;
}

void UITipSimple::DoClose() {
  // Closed with a box still up: nothing is left to answer it, so its dimming goes too.
  if (view.open || view.noticeOpen) ZVK::EventManager::Instance().Notify(EventDefine::BlurVFX, false);
  view.open = view.noticeOpen = false;
  Kill(scaleTween);
  Kill(scaleTween_cancel);
  Kill(noticeTween);
  // The actions are dropped without being run, which also frees whatever they captured.
  TipCallBack = nullptr;
  cancelTipCallBack = nullptr;
  mono = {};
}

void UITipSimple::OnEventListen() {
  // Needs DoStart first, which finds the buttons; one the layout lacks is passed over.
  if (!mono) return;
  auto wire = [this](engine::Ref<engine::Button>& b, void (UITipSimple::*fn)()) {
    if (engine::Button* button = b.Get()) mono->ListenWidgetEvent(button->onClick, [this, fn] { (this->*fn)(); });
  };
  wire(ConfirmBtn, &UITipSimple::TipConfirm);
  wire(CancelBtn, &UITipSimple::TipCancel);
  wire(ExitBtn, &UITipSimple::ExitUI);
  wire(NoticeTipBtn, &UITipSimple::ExitNoice);
}

// Replaces whatever runs in slot with a scale to the same value on all three axes, followed by
// done. With no box the slot stays empty and done is not called.
void UITipSimple::ScaleBox(engine::SceneObject* box, float to, float seconds, UISequenceRef& slot,
                           std::function<void()> done) {
  Kill(slot);
  if (!box) return;
  slot = UISequence::Create();
  // The callback lives inside the sequence, so a strong pointer there would keep the sequence
  // alive through itself. done may also empty the slot, in which case weak may find nothing left
  // to kill.
  std::weak_ptr<UISequence> weak = slot;
  slot->Append(seconds, UISequence::ScaleTo(engine::Ref<engine::SceneObject>(box), {to, to, to}));
  slot->AppendCallback([weak, done] {
    if (done) done();
    if (auto s = weak.lock()) s->Kill(false);
  });
}

void UITipSimple::ShowTip(bool can_exit, const std::string& des, const std::string& confirm_btn_des,
                          const std::string& cancel_btn_des, bool use_empty_exit, std::function<void()> fun,
                          std::function<void()> cancelFun) {
  // Lets Finish accept an answer again, even when the last box is still shrinking.
  isClosing = false;
  view.cancelActive = can_exit && !cancel_btn_des.empty();
  view.exitActive = can_exit && use_empty_exit;
  view.confirmShown = !confirm_btn_des.empty();
  if (view.confirmShown) {
    view.confirmCaption = confirm_btn_des;
    // With both captions the buttons sit at -133 and 133; a lone button takes the middle at 0.
    view.confirmX = cancel_btn_des.empty() ? 0.0f : -133.0f;
  }
  view.cancelShown = !cancel_btn_des.empty();
  if (view.cancelShown) {
    view.cancelCaption = cancel_btn_des;
    view.cancelX = confirm_btn_des.empty() ? 0.0f : 133.0f;
  }
  view.text = des;
  Reveal();
  ZVK::EventManager::Instance().Notify(EventDefine::BlurVFX, true);
  TipCallBack = std::move(fun);
  cancelTipCallBack = std::move(cancelFun);
  view.open = true;
  ApplyToWidgets();
  // The shrink has its own slot, so ScaleBox does not stop it; left running, it would pull the box
  // back to 0 against the new grow.
  Kill(scaleTween_cancel);
  ScaleBox(Tip.Get(), 1, 0.2f, scaleTween, [this] { scaleTween.reset(); });
}

void UITipSimple::TipConfirm() { Finish(true); }
void UITipSimple::TipCancel() { Finish(false); }

void UITipSimple::ExitUI() {
  WAudioManager::Instance().PostEvent(true, 100002, false);
  TipCancel();
}

// isClosing lets one answer through per ShowTip: a second tap during the 0.1 second shrink returns
// at once.
void UITipSimple::Finish(bool confirm) {
  if (isClosing) return;
  isClosing = true;
  WAudioManager::Instance().PostEvent(true, 100002, false);
  ZVK::EventManager::Instance().Notify(EventDefine::BlurVFX, false);
  view.open = false;
  Kill(scaleTween);
  ScaleBox(Tip.Get(), 0, 0.1f, scaleTween_cancel, [this] {
    scaleTween_cancel.reset();
    CloseWhenEmpty();
  });
  // The action may show a new prompt at once; the stored actions stay.
  auto action = confirm ? TipCallBack : cancelTipCallBack;
  // action is a copy, because a ShowTip called from inside it overwrites the member it came from.
  // It runs last, so that such a call finds the shrink already started and can stop it.
  if (action) action();
}

// The scroll view is off while the box grows and comes back on when the grow ends. That callback
// holds the widget's ref by value and tests it, as the widget may be gone by then.
void UITipSimple::ShowNoticeTip(const std::string& title) {
  view.noticeOpen = true;
  Reveal();
  view.noticeLong = true;
  view.noticeTitle = title;
  if (ShortTextSV) ShortTextSV->GetSceneObject().SetActive(false);
  if (LongTextSV) {
    LongTextSV->GetSceneObject().SetActive(true);
    LongTextSV->SetEnabled(false);
  }
  if (NoticesContent) {
    auto& t = NoticesContent->GetTransform();
    // Keeps x and puts y back to 0, so that scrolling from an earlier showing is undone.
    t.SetLocalPosition({t.localPosition().x, 0, 0});
  }
  if (NoticeTipTitle) NoticeTipTitle->SetText(title);
  engine::Ref<engine::ScrollRect> sv = LongTextSV;
  ScaleBox(NoticeTip.Get(), 1, 0.2f, noticeTween, [sv] {
    if (sv) sv->SetEnabled(true);
  });
}

void UITipSimple::ShowNoticeTip(const std::string& title, const std::string& des) {
  view.noticeOpen = true;
  Reveal();
  view.noticeLong = false;
  view.noticeTitle = title;
  view.noticeText = des;
  if (ShortTextSV) {
    ShortTextSV->GetSceneObject().SetActive(true);
    ShortTextSV->SetEnabled(false);
  }
  if (LongTextSV) LongTextSV->GetSceneObject().SetActive(false);
  if (NoticesContent2) {
    auto& t = NoticesContent2->GetTransform();
    t.SetLocalPosition({t.localPosition().x, 0, 0});
    NoticesContent2->SetText(des);
  }
  if (NoticeTipTitle) NoticeTipTitle->SetText(title);
  engine::Ref<engine::ScrollRect> sv = ShortTextSV;
  ScaleBox(NoticeTip.Get(), 1, 0.2f, noticeTween, [sv] {
    if (sv) sv->SetEnabled(true);
  });
}

// Uses the same slot as the grow, so closing early replaces the grow, and its scroll view stays
// off until the next notice of that kind.
void UITipSimple::ExitNoice() {
  view.noticeOpen = false;
  ScaleBox(NoticeTip.Get(), 0, 0.1f, noticeTween, [this] { CloseWhenEmpty(); });
}

// The panel's mask dims the screen and takes every touch for as long as the
// panel shows, and the panel stays open between boxes (a first login never
// reaches the login step that closes it, so it lives on into the world). With
// neither box up the panel is put out of sight, mask and all, until the next box.
void UITipSimple::CloseWhenEmpty() {
  // Both flags count: a notice closed while a tip is open leaves the panel up, and the tip's own
  // shrink hides it later.
  if (view.open || view.noticeOpen || !mono) return;
  if (mono->IsActive()) mono->SetActive(false);
}

// Runs before a box grows. With no panel it does nothing, and the request still stands in view.
void UITipSimple::Reveal() {
  if (!mono) return;
  if (!mono->IsActive()) mono->SetActive(true);
  // The panel stays open between dialogs, so a full-screen panel opened
  // meanwhile (the account screen, the loading screen after a restart) has
  // switched its canvas off: a box the player must answer would be neither
  // drawn nor tappable.
  if (engine::Canvas* c = mono->canvas(); c && !c->Enabled()) c->SetEnabled(true);
  if (auto* rc = mono->Locate<engine::GraphicRaycaster>(); rc && !rc->Enabled()) rc->SetEnabled(true);
}

void UITipSimple::ApplyToWidgets() {
  if (engine::SceneObject* c = ObjectOf(CancelBtn.Get())) c->SetActive(view.cancelActive);
  if (engine::SceneObject* e = ObjectOf(ExitBtn.Get())) e->SetActive(view.exitActive);
  // A button not shown is scaled to zero and keeps its old position; a shown one gets the new x,
  // keeps its y and has z set to 0.
  auto place = [](engine::SceneObject* btn, bool shown, float x) {
    if (!btn) return;
    auto& t = btn->GetTransform();
    t.SetLocalScale(shown ? engine::Vector3{1, 1, 1} : engine::Vector3{0, 0, 0});
    if (shown) t.SetLocalPosition({x, t.localPosition().y, 0});
  };
  place(ObjectOf(ConfirmBtn.Get()), view.confirmShown, view.confirmX);
  place(ObjectOf(CancelBtn.Get()), view.cancelShown, view.cancelX);
  if (view.confirmShown && ConfirmBtnText) ConfirmBtnText->SetText(view.confirmCaption);
  if (view.cancelShown && CancelBtnText) CancelBtnText->SetText(view.cancelCaption);
  if (TipDes) TipDes->SetText(view.text);
}
