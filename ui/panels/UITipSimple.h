#pragma once
// The simple dialog of the start-up and login phase (panel 100032): a
// confirm/cancel box with free captions, and a notice box (the long notice
// text is part of the layout; the short one is given). Callers open the panel
// first.
#include <functional>
#include <string>

#include "engine/core/Hook.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "framework/Singleton.h"
#include "ui/core/UISequence.h"
#include "ui/manager/UIWidgetTable.h"

class UIWidgetBinds;
namespace engine {
class Button;
class Text;
class ScrollRect;
}  // namespace engine

class UITipSimple : public Singleton<UITipSimple> {
 public:
  void ShowTip(bool can_exit, const std::string& des, const std::string& confirm_btn_des,
               const std::string& cancel_btn_des, bool use_empty_exit, std::function<void()> fun,
               std::function<void()> cancelFun);
  // Long notice with the layout's text; short notice with des.
  void ShowNoticeTip(const std::string& title);
  void ShowNoticeTip(const std::string& title, const std::string& des);

  // Button handlers ("ConfirmBtn", "CancelBtn", "ExitBtn", "NoticeTipBtn").
  void TipConfirm();
  void TipCancel();
  void ExitUI();
  void ExitNoice();

  // Panel hooks.
  void DoStart(UIWidgetBinds* view);
  void OnEventListen();
  void DoClose();
  [[nodiscard]] static engine::HookToken RegisterScreen();
  static const UIScreenWidgets& Widgets();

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
    bool noticeOpen = false;
    bool noticeLong = false;
    std::string noticeTitle;
    std::string noticeText;
  };
  const View& GetView() const { return view; }
  bool IsClosing() const { return isClosing; }

 private:
  void Finish(bool confirm);
  void CloseWhenEmpty();
  void Reveal();
  void ApplyToWidgets();
  void ScaleBox(engine::SceneObject* box, float to, float seconds, UISequenceRef& slot, std::function<void()> done);

  View view;
  std::function<void()> TipCallBack;
  std::function<void()> cancelTipCallBack;
  bool isClosing = false;
  engine::Ref<UIWidgetBinds> mono;  // reads as absent once the panel is gone
  engine::Ref<engine::SceneObject> Tip, NoticeTip, NoticesContent;
  engine::Ref<engine::Button> ConfirmBtn, CancelBtn, ExitBtn, NoticeTipBtn;
  engine::Ref<engine::Text> ConfirmBtnText, CancelBtnText, TipDes, NoticeTipTitle, NoticesContent2;
  engine::Ref<engine::ScrollRect> ShortTextSV, LongTextSV;
  UISequenceRef scaleTween, scaleTween_cancel, noticeTween;
};
