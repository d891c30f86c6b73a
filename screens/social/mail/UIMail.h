/*
 * Declares a screen that owns the widget references, a control that acts on them, and a row
 * component for one mail. The screen and the control are singletons: the screen passes itself to
 * the control once set up, and button clicks go back through the control.
 */
#pragma once
// The mail screen (UI 100021): a shell with its list and exit button; no mail
// source fills it yet.
//
// Main thread only.
#include "engine/core/Hook.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "framework/Singleton.h"
#include "screens/ScreenDecls.h"
#include "ui/core/EventUtil.h"
#include "ui/manager/UIWidgetTable.h"

class UIMail;

class UIMailControl : public Singleton<UIMailControl> {
 public:
  void Init(UIMail* view);
  void DestoryInstance();
  void ExitUI();
  void RecoveryScrollView();
  bool Listening() const { return static_cast<bool>(stop_); }

 private:
  // Not owned; set by Init and null again after DestoryInstance, so users test it first.
  UIMail* view_ = nullptr;
  // Undoes the event registration; it is empty when nothing is listened to, which is what
  // Listening reports.
  UndoAction stop_;
};

class UIMail : public Singleton<UIMail> {
 public:
  static constexpr int kUIType = 100021;

  engine::Ref<engine::Button> ExitBtn;
  engine::Ref<engine::SceneObject> MailListRoot;
  engine::Ref<engine::ScrollRect> ScrollView;

  static const UIScreenWidgets& Widgets();
  void DoStart(UIWidgetBinds* view);
  void OnEventListen();
  void InitDone() { UIMailControl::Instance().Init(this); }
  void DoClose();

 private:
  engine::Ref<UIWidgetBinds> mono;
};

class MailItem : public engine::Component {
 public:
  engine::Ref<engine::Image> Icon;
  engine::Ref<engine::Text> Title, Des, GetRewardBtnDes;
  engine::Ref<engine::SceneObject> RewardRoot, rewardTemplate;
  engine::Ref<engine::Button> GetRewardBtn;
  void Start() override;
  void GetReward();
};
