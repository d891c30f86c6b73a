#include "ui/panels/UITipSimple.h"

#include "framework/core/EventManager.h"
#include "platform/audio/WAudioManager.h"
#include "ui/manager/EUIType.h"
#include "ui/manager/UIBase.h"

void UITipSimple::RegisterScreen() {
  UIScreenHooks hooks;
  hooks.DoStart = [](UIWidgetBinds* view) { Instance().DoStart(view); };
  hooks.OnEventListen = [] { Instance().OnEventListen(); };
  UIWidgetBinds::RegisterScreen(EUIType::UITipSimple, std::move(hooks));
}

void UITipSimple::DoStart(UIWidgetBinds* mono) {
  isClosing = false;
  hasView = mono != nullptr;
  if (!mono) return;
  Tip = mono->Widget<engine::SceneObject>("Tip");
  ConfirmBtn = mono->Widget<engine::SceneObject>("ConfirmBtn");
  CancelBtn = mono->Widget<engine::SceneObject>("CancelBtn");
  ExitBtn = mono->Widget<engine::SceneObject>("ExitBtn");
  if (Tip) Tip->GetTransform().SetLocalScale({0, 0, 0});
}

void UITipSimple::ShowTip(bool can_exit, const std::string& des, const std::string& confirm_btn_des,
                          const std::string& cancel_btn_des, bool use_empty_exit, std::function<void()> fun,
                          std::function<void()> cancelFun) {
  isClosing = false;
  view.cancelActive = can_exit && !cancel_btn_des.empty();
  view.exitActive = can_exit && use_empty_exit;
  view.confirmShown = !confirm_btn_des.empty();
  if (view.confirmShown) {
    view.confirmCaption = confirm_btn_des;
    view.confirmX = cancel_btn_des.empty() ? 0.0f : -133.0f;
  }
  view.cancelShown = !cancel_btn_des.empty();
  if (view.cancelShown) {
    view.cancelCaption = cancel_btn_des;
    view.cancelX = confirm_btn_des.empty() ? 0.0f : 133.0f;
  }
  view.text = des;
  ZVK::EventManager::Instance().Notify(EventDefine::BlurVFX, true);
  TipCallBack = std::move(fun);
  cancelTipCallBack = std::move(cancelFun);
  view.open = true;
  ApplyToWidgets();
}

void UITipSimple::TipConfirm() { Finish(true); }
void UITipSimple::TipCancel() { Finish(false); }

void UITipSimple::ExitUI() {
  WAudioManager::Instance().PostEvent(true, 100002, false);
  TipCancel();
}

void UITipSimple::Finish(bool confirm) {
  if (isClosing) return;
  isClosing = true;
  WAudioManager::Instance().PostEvent(true, 100002, false);
  ZVK::EventManager::Instance().Notify(EventDefine::BlurVFX, false);
  view.open = false;
  ApplyToWidgets();
  // The action may show a new prompt at once; the stored actions stay.
  auto action = confirm ? TipCallBack : cancelTipCallBack;
  if (action) action();
}

void UITipSimple::ApplyToWidgets() {
  if (!hasView) return;
  if (CancelBtn) CancelBtn->SetActive(view.cancelActive);
  if (ExitBtn) ExitBtn->SetActive(view.exitActive);
  auto place = [](engine::SceneObject* btn, bool shown, float x) {
    if (!btn) return;
    auto& t = btn->GetTransform();
    t.SetLocalScale(shown ? engine::Vector3{1, 1, 1} : engine::Vector3{0, 0, 0});
    if (shown) {
      auto p = t.localPosition();
      t.SetLocalPosition({x, p.y, 0});
    }
  };
  place(ConfirmBtn.Get(), view.confirmShown, view.confirmX);
  place(CancelBtn.Get(), view.cancelShown, view.cancelX);
  if (Tip) Tip->GetTransform().SetLocalScale(view.open ? engine::Vector3{1, 1, 1} : engine::Vector3{0, 0, 0});
}
