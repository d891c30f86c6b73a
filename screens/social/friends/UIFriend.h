#pragma once
// The friends screen (UI 100100): the friend list, recommendations, a search
// by name and the pending requests, in two left modes with two right-panel
// tabs each; a rename of the role. Every list is the login hub's: the screen
// sends a request and rebuilds the rows of the panel that shows when the
// hub's reply event comes. It hides the main screen's top bar while open.
//
// Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Hook.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "framework/Singleton.h"
#include "screens/ScreenDecls.h"
#include "screens/social/SocialView.h"
#include "ui/core/EventUtil.h"
#include "ui/manager/UIWidgetTable.h"

class FriendInfoItem;

class UIFriend : public Singleton<UIFriend> {
 public:
  static constexpr int kUIType = 100100;
  static constexpr float kLandscapeScale = 0.8f;
  // Tips of a friend request the server did not pass on.
  static constexpr int kTipInboxFull = 1080, kTipTooFast = 1081;

  engine::Ref<engine::Button> ExitButton, AddFriendBtn, FriendListBtn, BtnOne, BtnTwo, CopyidBtn, RefreshBtn,
      SearchBtn, DeleteAllBtn, SortFriendBtn, DeleteAllBlockBtn, ChangeNameBtn, ChangeNameExitBtn,
      ChangeNameCancelBtn, ChangeNameConfirmBtn;
  engine::Ref<engine::Text> title, BtnOneDes, BtnTwoDes, PlayerName, PlayerSlogan, PlayerTeamName, PalyerLv, PlayerID,
      ListTip, ConfirmBtnMoney;
  engine::Ref<engine::Image> PlayerTeamIcon, PalyerIcon;
  engine::Ref<engine::Toggle> AllToogle, OnlyToogle;
  engine::Ref<engine::InputField> AddFriendInput, ChangeNameInputField;
  engine::Ref<engine::SceneObject> LeftPanel, RightPanel, PlayerInfoPanel, PlayerLeaveWordPanel, LeaveWordListRoot,
      AddFriendPanel, RecommendFriendListRoot, ChecklFriendPanel, ChecklFriendListRoot, FriendListPanel,
      FriendListRoot, BlockFriendPanel, BlockFriendListRoot, BlackMask, ChangeNamePanel, ScreenAdaptation;

  int curType = -1;
  std::string curPanel;
  int RightPanelTopBtnOne = 0, RightPanelTopBtnTwo = 0;
  std::vector<engine::Ref<engine::SceneObject>> RightPanels;
  std::vector<engine::Ref<engine::SceneObject>> tempObjs;
  std::vector<engine::Ref<FriendInfoItem>> FriendInfoDict;

  static const UIScreenWidgets& Widgets();

  void DoStart(UIWidgetBinds* view);
  void OnEventListen();
  void InitDone();
  void DoUpdate(int ms);
  void DoClose();
  bool HasView() const { return static_cast<bool>(mono); }

  void Init();
  void ExitUI();
  void ChangeLeftPanel(int type);
  void ChangeRightDetailPanel(int code);
  void ShowPanel(const std::string& name);
  void RecycleObj();
  void RefreshFriendList();
  void RefreshRecommondFriendList();
  void RefreshWaitForCheckFriendList();
  void RefreshBlockFriendList() {}
  void RefreshSearchResult(const ZVK::EventArgs& args);
  void RefreshName();
  void RefreshTeamInfo() {}
  void ReactScreenRotate(const ZVK::EventArgs& args);
  void SearchFriend();
  void DeleteAllRequestion();
  void ChangeName();
  void CancelChangeName();
  void ConfirmChangeName();

  // The server refused the request to that player: a tip, and its row may ask again.
  void OnRequestRefused(int64_t playerId, bool inboxFull);

  static bool RequestsPending();
  // The four title characters of a left mode, one per line.
  static std::string TitleOf(int type);

 private:
  // Adds a row of the mode under root; false when none was delivered.
  bool AddRow(engine::SceneObject* root, const struct PlayerFriend& f, int mode);
  engine::Ref<UIWidgetBinds> mono;
  std::vector<UndoAction> listeners_;
  social::LandscapeScale landscapeScale_{kLandscapeScale};
  engine::HookToken refusedToken_;
};
