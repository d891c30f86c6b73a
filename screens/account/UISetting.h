#pragma once
// The settings screen (UI 100022): music and effect switches, the rotation
// and hand-layout switches, the server notice again and the log-out. The view
// binds and wires; its control holds the handlers. The switches' state lives
// in the preferences ("Music", "SFX": below 1 on, 1 off; "Rotate") and the
// application's statics, never in the screen.
//
// Main thread only.
#include <string>

#include "engine/core/Hook.h"
#include "engine/scene/Ref.h"
#include "framework/Singleton.h"
#include "screens/ScreenDecls.h"
#include "ui/manager/UIWidgetTable.h"

class UISetting : public Singleton<UISetting> {
 public:
  static constexpr int kUIType = 100022;
  static const UIScreenWidgets& Widgets();

  engine::Ref<engine::Button> ExitBtn, ExitBtnBG, MusicBtn, MusicEffectBtn, RotateBtn, HandLayoutBtn, NoticeBtn,
      ExitLoginBtn;
  engine::Ref<engine::Text> Name;

  void DoStart(UIWidgetBinds* view);
  void OnEventListen();
  void InitDone();
  void DoClose();
  bool HasView() const { return static_cast<bool>(mono); }

 private:
  engine::Ref<UIWidgetBinds> mono;
};

class UISettingControl : public Singleton<UISettingControl> {
 public:
  static constexpr int kClickSound = 100002;
  // The application's rotation (0) and hand-layout (1) settings, which start
  // at 0 in each run; and the screen lock that applies the rotation.
  struct Hooks {
    engine::Hook<int*(int which)> appSetting{engine::Need::required, "UISettingControl::Hooks::appSetting"};
    engine::Hook<void()> lockScreen{engine::Need::required, "UISettingControl::Hooks::lockScreen"};
    engine::Hook<void()> disconnect{
        engine::Need::required, "UISettingControl::Hooks::disconnect"};  // the login hub's log-out
    engine::Hook<std::string()> roleName{engine::Need::required, "UISettingControl::Hooks::roleName"};
  };
  static Hooks hooks;  // defined after the class, once the slots' initialisers are parsed

  UISetting* ui = nullptr;

  void Init(UISetting* view);
  void ForceInitSetting(engine::Button* btn);
  void ExitUI();
  void MusicSetting();
  void MusicEffectSetting();
  void RotateSetting();
  void LayoutSetting();
  void SetData(int type, int value);
  void OpenNotice();
  void ExitLogin();
  void DestoryInstance() { ui = nullptr; }

  std::string DumpShown() const;

 private:
  static void Click();
  // Flips a sound switch: the stored preference and the audio parameter.
  static void FlipSound(const char* key, const char* parameter);
  static int Flip(int which, const char* preference);
};
inline UISettingControl::Hooks UISettingControl::hooks;
