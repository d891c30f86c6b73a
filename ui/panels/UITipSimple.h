#pragma once
// The simple dialog of the start-up and login phase (panel 100032): a prompt
// with free confirm and cancel captions. Callers open the panel first.
#include <functional>
#include <string>

#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "framework/Singleton.h"

class UIWidgetBinds;

class UITipSimple : public Singleton<UITipSimple> {
 public:
  void ShowTip(bool can_exit, const std::string& des, const std::string& confirm_btn_des,
               const std::string& cancel_btn_des, bool use_empty_exit, std::function<void()> fun,
               std::function<void()> cancelFun);

  // Button handlers ("ConfirmBtn", "CancelBtn", "ExitBtn").
  void TipConfirm();
  void TipCancel();
  void ExitUI();

  // Panel hooks.
  void DoStart(UIWidgetBinds* view);
  void OnEventListen() {}
  static void RegisterScreen();

  // What the box shows. The widgets mirror these when the panel has them.
  struct View {
    bool open = false;          // growing or shown (false once it starts shrinking)
    bool confirmShown = false;  // scale 1
    bool cancelActive = false;
    bool cancelShown = false;
    bool exitActive = false;
    float confirmX = 0;
    float cancelX = 0;
    std::string text;
    std::string confirmCaption;
    std::string cancelCaption;
  };
  const View& GetView() const { return view; }
  bool IsClosing() const { return isClosing; }

 private:
  void Finish(bool confirm);
  void ApplyToWidgets();

  View view;
  std::function<void()> TipCallBack;
  std::function<void()> cancelTipCallBack;
  bool isClosing = false;
  engine::Ref<engine::SceneObject> Tip, ConfirmBtn, CancelBtn, ExitBtn;
  bool hasView = false;
};
