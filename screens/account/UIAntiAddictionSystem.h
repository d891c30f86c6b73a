#pragma once
// The anti-addiction screen (UI 100033), the face of the gate: the gate opens
// it at login for everyone who is not an adult. Its windows take turns until
// the gate lets the player through; then it stays open into the world, where
// its badge shows the mode and the counted play time and where it locks the
// player out with a quit-only tip at the limit or in the night curfew.
//
// Every decision fails closed: a check that throws or a tip kind nobody
// knows keeps the player at the entry window. Main thread only.
#include <functional>
#include <string>

#include "engine/core/Hook.h"
#include "engine/scene/Ref.h"
#include "framework/Singleton.h"
#include "platform/antiaddiction/AntiAddictionSystemManager.h"
#include "screens/ScreenDecls.h"
#include "ui/manager/UIWidgetTable.h"

class AntiFirstPlayWindow;
class AntiWriteInfoWindow;
class AntiChildTipsWindow;

class UIAntiAddictionSystem : public Singleton<UIAntiAddictionSystem> {
 public:
  static constexpr int kUIType = 100033;
  static constexpr int kClickSound = 100002;
  // Whether the application has reached the world state (the badge and the
  // limit test run only there).
  static inline engine::Hook<bool()> inWorld{engine::Need::required, "UIAntiAddictionSystem::inWorld"};

  static const UIScreenWidgets& Widgets();

  engine::Ref<engine::Button> CloseBtn, FillInPageBtn;
  engine::Ref<engine::Text> FillInPageBtnText, TimeText;
  engine::Ref<AntiFirstPlayWindow> FirstWindow;
  engine::Ref<AntiWriteInfoWindow> WriteInfoWindow;
  engine::Ref<AntiChildTipsWindow> TipWindow;
  bool is_Showing_Window = false;
  std::function<void()> HideAllAction;

  void DoStart(UIWidgetBinds* view);
  void DoUpdate(int ms);
  void DoClose();
  bool HasView() const { return static_cast<bool>(mono); }

  void SetAntiEnable();
  bool AntiPopupWindow();
  // The limit test of the running game: locks and shows tip 5 (visitor) or
  // 4 (minor) when the counted time reaches the limit; true when it did.
  bool CheckAnti();
  // The curfew of the running game: a minor still playing at 22:00 gets the
  // quit-only tip 6; true when it showed it.
  bool CheckCurfew();
  void ActiveAntiGameType(int type);
  // While a rules or lock-out tip (3 to 6) is up, or the gate's lock holds,
  // the panel holds the screen: drawn over every other panel, taking every
  // tap, whatever opens after it.
  bool HoldsTheGame() const;
  void RefreshHold();
  void ShowALL();
  void HideAll();
  // Quits the application (tips 4, 5 and 6).
  static void QuitGame();

  // The badge's time text for a counted span: "hh:mm:ss" (the first eight
  // characters of the span's standard form).
  static std::string TimeTextFor(TimeSpanTicks span, bool locked);

  static AntiAddictionSystemManager* Gate();
  static void Click();
  std::string DumpShown() const;

 private:
  engine::Ref<UIWidgetBinds> mono;
  bool curfewShown = false;
};
