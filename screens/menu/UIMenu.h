#pragma once
// The main screen (UI 100012): the HUD over the city for the whole world
// state. The column of screen buttons, the storage load tip, the trophy
// badge, the task list roots the task list draws its entries into, the
// function panel and the advert root. The work is its control's
// (UIMenuControl); this view binds, wires and fades.
//
// Main thread only.
#include "engine/core/Hook.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "framework/Singleton.h"
#include "screens/ScreenDecls.h"
#include "ui/manager/UIWidgetTable.h"

class UIMenu : public Singleton<UIMenu> {
 public:
  static constexpr int kUIType = 100012;

  engine::Ref<engine::Button> MissionBtn, StoreBoxBtn, ShopBtn, BuildBtn, AllianceBtn, BookBtn, TreeBtn, BagBtn,
      MapBtn, SettingPanelBtn, SettingBtn, DiscountBtn, CloseSettingPanelBtn, MailBtn, FriendBtn, TrophyAwardBtn,
      MoreBtn;
  engine::Ref<engine::SceneObject> TrophyAwardTip;
  engine::Ref<engine::Text> TrophyAwardTipDes, StoreBoxVolumeTip, TaskTipTitle;
  engine::Ref<engine::Image> TrophyAwardTipIcon;
  engine::Ref<engine::SceneObject> StoreBoxTip, FunctionPanel, AdvRoot;
  // The task list's parts.
  engine::Ref<engine::SceneObject> TaskRoot, TaskScrollViewTop, TaskScrollViewBottom, TaskInfoTipRoot,
      TaskInfoTipHideRoot;
  engine::Ref<engine::Animator> TaskTip;
  engine::Ref<engine::ScrollRect> TaskScrollView;
  engine::Ref<engine::CanvasGroup> DefaultCG;
  engine::Ref<engine::Animator> StoreBoxBtnAni;
  engine::TweenRef t1;

  static const UIScreenWidgets& Widgets();

  void DoStart(UIWidgetBinds* view);
  void OnEventListen();
  void InitDone();
  void DoUpdate(int ms);
  void DoLateUpdate() {}
  void DoClose();
  bool HasView() const;
  UIWidgetBinds* Panel() const;

  // Fades the whole screen out (hide) or in over 0.3 s.
  void HideUI(bool hide);
  void PlayStoreBoxBtnAni();
  // Local position of the advert root for the orientation.
  static void PlaceAdvRoot(engine::SceneObject* root, bool horizontal, int side);
  // The hand layout: left-handed (the stored setting 1) mirrors the screen's
  // parts across its middle, the button column to the left edge and the task
  // list to the right; right-handed is the layout as drawn.
  void ApplyHand(bool leftHanded);
  bool leftHanded() const { return leftHanded_; }
  // The stored hand setting says left-handed.
  static bool StoredLeftHanded();

 private:
  engine::Ref<UIWidgetBinds> mono;
  bool leftHanded_ = false;
};
