#pragma once
// The main screen's control: opens the top bar and the service panels, routes
// the event bus to the HUD, keeps every HUD button's lock state (changed by
// the tutorial blocks), opens screens from the buttons, runs the energy
// regeneration tick and starts the task list after the server notice.
// It outlives the views: the lock states survive a closed HUD.
//
// Main thread only.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Hook.h"
#include "engine/math/Color.h"
#include "engine/scene/Ref.h"
#include "engine/widgets/Graphic.h"
#include "engine/tween/Tween.h"
#include "framework/Singleton.h"
#include "framework/core/EventManager.h"

class UIMenu;
class UIMenuTop;

class UIMenuControl : public Singleton<UIMenuControl> {
 public:
  static constexpr int kClickSound = 100002;
  static constexpr int kLockedTip = 1510;
  static constexpr int kEnergyTab = 2006;
  static constexpr int kDiamondTab = 2007;
  // The ten lock keys, in the order they are added.
  static const std::vector<std::string>& LockKeys();

  // What the control asks of screens that live above it or do not exist yet.
  struct Hooks {
    // A UI sound by sound table id. Unset: the audio front's UI object.
    engine::Hook<void(int id)> playSound;
    // The catalogue's card list and tab buttons switched to a category.
    engine::Hook<void(int tab)> changeShopTab;
    // The developer panel behind the top bar's GM button.
    engine::Hook<void()> showGMPanel;
  };
  static inline Hooks hooks;

  UIMenu* ui = nullptr;
  UIMenuTop* uiTop = nullptr;
  std::map<std::string, bool> BtnState;
  bool is_block_btn = false;
  static inline int shopType = 1;
  bool isPlayingUpgradeAni = false;
  float SettingPanelTimer = 0;
  bool StartSettingPanelTimer = false;
  engine::SequenceRef se1, se2;

  void Init(UIMenu& view);
  void DestroyInstance();
  // Per frame, seconds of the frame.
  void UpdateInstance(float seconds);
  bool Listening() const { return listening_; }

  // Buttons.
  bool OpenShop();
  void OpenBuild();
  void OpenStoreBox();
  void OpenMap();
  void OpenMission();
  void OpenTrophy();
  void OpenFriend();
  void OpenSetting();
  void OpenMail();
  void OpenEnergy();
  void OpenDiamond();
  void OpenPlayerInfo();
  void OpenAlliance() { Click(); }
  void OpenBook() { Click(); }
  void OpenTree() { Click(); }
  void OpenBag() { Click(); }
  void OpenDiscount() {}
  void OpenSettingPanel();
  void CloseSettingPanel();
  void ShowGMPanel();

  // Used by other screens.
  void ShowRewardTip();
  float GetTaskListTopY() const;
  float GetTaskListBottomY() const;
  void ShowButton(int n);

  // Event handlers (argument arrays as the bus delivers them).
  void DoSliderEffect(const ZVK::EventArgs& args);
  void HideUI(const ZVK::EventArgs& args);
  void HideTopUI(const ZVK::EventArgs& args);
  void DoIconShakeEffect(const ZVK::EventArgs& args);
  void GetEffectTargetTransform(const ZVK::EventArgs& args);
  void RefreshPlayerInfo(const ZVK::EventArgs& args);
  void ShowStoreBoxFullTip(const ZVK::EventArgs& args = {});
  void ListenLvUpdate(const ZVK::EventArgs& args);
  void SetTopUIState(const ZVK::EventArgs& args);
  void InvokeTaskSystem(const ZVK::EventArgs& args);
  void BanMenuAllButton(const ZVK::EventArgs& args);
  void BlockBroadcast(const ZVK::EventArgs& args);

  // The energy regeneration tick (every frame while the HUD is open).
  void EnergyCountDownRefresh();
  // "Shop" or "StoreBox" when a catalogue or storage category holds one of the types.
  static std::optional<std::string> CheckTaskInStuff(const std::vector<int>& types);
  // Seconds per energy point from the economy table; none without a usable row.
  static std::optional<double> EnergyInterval();

 private:
  void Click();
  // Steps 1 to 3 of a locked button: true when the button may act.
  bool Pass(const std::string& key);
  void Open(int uiId);
  // A gated button opening `uiId`: sets shopType to `shop` unless it is negative, hides the arrow tip. False when locked.
  bool OpenGated(const std::string& key, int uiId, int shop = -1);
  // A top bar button opening the shop on `tab`.
  void OpenShopTab(const std::string& key, int tab);
  void NoticeShow();
  void StartTaskList();
  void CheckriendApplyListReq();
  void ListenSettingPanelTimer(float seconds);
  void Listen(bool on);
  void SetAll(bool value);
  // Locked buttons are drawn greyed (they still answer a tap, with the tip).
  void RefreshLockLook();

  struct Tint {
    engine::Ref<engine::Graphic> graphic;
    engine::Color normal;
  };
  std::vector<Tint> greyed_;

  bool listening_ = false;
  engine::TweenRef friendCheck_;
};
