#pragma once
// The chat screen (UI 100101): the private conversation with one friend,
// opened by a friend row that hands it the friend. Shows the lines exchanged
// with that friend (each sender and time stamp once), sends text lines
// (banned words refused, capped at ChatText::kMaxLineChars) and energy gifts
// (one energy each, a daily count against global row 119).
//
// Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Hook.h"
#include "engine/math/Math.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "framework/Singleton.h"
#include "net/protocol/FriendMessages.h"
#include "screens/ScreenDecls.h"
#include "screens/social/SocialView.h"
#include "ui/core/EventUtil.h"
#include "ui/manager/UIWidgetTable.h"

class ChatMsgItem;

class UIChat : public Singleton<UIChat> {
 public:
  static constexpr int kUIType = 100101;
  static constexpr float kLandscapeScale = 0.84f;
  static constexpr int kGiftLimitGlobalRow = 119;
  static constexpr int kGiftCostEnergy = 1, kGiftNeedsEnergy = 10;
  static constexpr const char* kTestInvite = "来我的房间一起玩吧!";

  engine::Ref<engine::Button> ExitBtn, ExitBGBtn, SendBtn, SendBtn2, WorldChannelBtn, TeamChannelBtn,
      PrivateChannelBtn, PTCancelBtn, PTConfirmBtn, SendPowerBtn;
  engine::Ref<engine::InputField> MsgInputField;
  engine::Ref<engine::Image> PlayerIcon;
  engine::Ref<engine::Text> PlayerName, PlayerID, PlayerLevel, SendPowerCount;
  engine::Ref<engine::SceneObject> MsgsRoot, ScreenAdaptation, PowerTipMask, PowerTip;
  engine::Ref<engine::ScrollRect> MsgsRrecordMsgSVoot;
  std::string GrayMat;
  engine::Color giftLiveColor = engine::Color::white();  // the gift button's own tint

  std::optional<PlayerFriend> friendInfo;
  int panelType = 2;
  std::vector<engine::Ref<engine::SceneObject>> MsgsList;
  std::vector<std::string> MsgsSenderAndTimeList;

  static const UIScreenWidgets& Widgets();

  void DoStart(UIWidgetBinds* view);
  void OnEventListen();
  void InitDone();
  void DoUpdate(int ms);
  void DoClose();
  bool HasView() const { return static_cast<bool>(mono); }

  void Init(const PlayerFriend& friendInfo);
  void Exit();
  void InitMsgList();
  void SendMessage();
  void SendMessage2();
  void SendPowerUI();
  void CancelSendPowerUI();
  void SendMessage3();
  void RefreshSendPower();
  void ReactScreenRotate(const ZVK::EventArgs& args);

  static int GiftLimit();
  // A JSON summary for scenario waits: the partner, the lines shown, the gift count.
  std::string DumpState() const;

 private:
  engine::Ref<UIWidgetBinds> mono;
  std::vector<UndoAction> listeners_;
  engine::TweenRef scrollTween_;
  social::LandscapeScale landscapeScale_{kLandscapeScale};
};
