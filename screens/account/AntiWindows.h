#pragma once
// The three windows inside the anti-addiction screen (UI 100033): the
// first-play notice, the real-name entry and the tips window. Each is a
// component of the panel's template whose widget references are fields of
// the layout; each sits over a blocking image so nothing below takes input.
//
// Main thread only.
#include <functional>
#include <string>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "platform/antiaddiction/AntiAddictionSystemManager.h"
#include "screens/ScreenDecls.h"

class UIAntiAddictionSystem;

class AntiAddictionBaseUI : public engine::Component {
 public:
  enum class e_AnimationEventState { None = 0, Showing = 1, Show = 2, Hiding = 3 };
  static constexpr const char* kAnimationEvent = "OnAnimationCallBack";

  virtual void OnInit();
  virtual void flashUI() {}
  virtual void OnShowCallFront() {}
  virtual void OnShowCallBack() {}
  virtual void OnHideCallFront() {}
  virtual void OnHideCallBack() {}
  virtual void Show();
  virtual void ShowDelay(float seconds);
  virtual void Hide();
  virtual void Play(const std::string&) {}
  void OnAnimationCallBack(const std::string& name);
  bool IsShown() const;

 protected:
  bool transition = false;
  std::string pendingAnimation;
  std::function<void()> pendingAction;
};

// What the windows share: the screen, the blocking image and the two buttons
// that turn interactable once the window is shown.
class AntiWindowBase : public AntiAddictionBaseUI {
 public:
  UIAntiAddictionSystem* SystemRootUI = nullptr;
  engine::Ref<engine::Image> block_bg;

  void Show() override;
  void Hide() override;
  void OnShowCallFront() override;
  void OnShowCallBack() override;
  void OnHideCallFront() override;
  void ReadFields(const engine::FieldReader& fields) override;

 protected:
  virtual engine::Button* First() const = 0;
  virtual engine::Button* Second() const = 0;
  void SetButtons(bool interactable);
  // Every listener of the button goes, then the handler becomes its only one.
  static void Wire(engine::Button* button, std::function<void()> handler);
};

class AntiFirstPlayWindow final : public AntiWindowBase {
 public:
  engine::Ref<engine::Button> IgnoreBtn, GoBtn;
  engine::Ref<engine::Text> Content;
  void OnInit() override;
  void ReadFields(const engine::FieldReader& fields) override;

 protected:
  engine::Button* First() const override { return IgnoreBtn.Get(); }
  engine::Button* Second() const override { return GoBtn.Get(); }
};

class AntiWriteInfoWindow final : public AntiWindowBase {
 public:
  static constexpr const char* kPrivacyText =
      "个人隐私保护：您的身份信息仅用于游戏实名认证，我们不会将此信息用于其他任何途径。";
  engine::Ref<engine::Button> ConfirmInfoBtn, CloseBtn;
  engine::Ref<engine::InputField> NameInput, IdInput;
  engine::Ref<engine::Text> Content;
  void OnInit() override;
  void VerifyInfo();
  void ReadFields(const engine::FieldReader& fields) override;

 protected:
  engine::Button* First() const override { return CloseBtn.Get(); }
  engine::Button* Second() const override { return ConfirmInfoBtn.Get(); }
};

class AntiChildTipsWindow final : public AntiWindowBase {
 public:
  engine::Ref<engine::Button> Confirm, WriteInfoBtn;
  engine::Ref<engine::Text> Content;
  std::function<void()> BtnAction;
  engine::Vector3 Center{-6, -189, 0}, left{-136, -189, 0}, right{130, -189, 0};

  // What a tip kind shows: its text, the confirm caption and place, and
  // whether its confirm ends the game.
  struct TipContent {
    std::string text;
    std::string caption;
    engine::Vector3 position;
    bool quits = false;
    bool known = true;
  };
  // weekend: today's limit for minors is the weekend one (3 h, not 1.5 h).
  TipContent ContentFor(TipsEventType kind, bool weekend) const;

  void OnInit() override;
  void ShowContent(TipsEventType kind);
  void OnHideCallFront() override;
  void ReadFields(const engine::FieldReader& fields) override;
  // The tip last shown, -1 before any.
  int shownKind = -1;

 protected:
  engine::Button* First() const override { return Confirm.Get(); }
  engine::Button* Second() const override { return WriteInfoBtn.Get(); }
};

void RegisterAntiWindowComponents();
