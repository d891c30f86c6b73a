#pragma once
// A chat line (template 300056, pooled): a text line or an energy gift in a
// bubble on the sender's side, or a team invitation. Names and lines come
// from other players and are shown markup-escaped. A gift line of another
// player can be claimed once for 10 energy.
#include <optional>
#include <string>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "net/protocol/ChatMessages.h"
#include "screens/ScreenDecls.h"
#include "ui/core/EventUtil.h"

class ChatMsgItem : public engine::Component {
 public:
  static constexpr int kAssetId = 300056;
  static constexpr int kGiftEnergy = 10;

  engine::Ref<engine::Image> PlayerIcon, TeamIcon_I, TeamIcon_T;
  engine::Ref<engine::Text> PlayerLv, PlayerName, Time, MsgInfo, Title_I, TeamName_I, TeamRank_I, TeammateCount_I,
      TeamName_T;
  engine::Ref<engine::SceneObject> MsgType, InviteType, TeamInfoType, Arrow;
  engine::Ref<engine::Button> GetPowerBtn, JoinBtn_I;
  std::string GrayMat;
  engine::Color liveColor = engine::Color::white();  // the gift button's own tint
  std::optional<ChatData> chatInfo;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void RefreshMsgInfo(const std::optional<ChatData>& line);
  void GetPower();
  void JoinTeam();
  void ReceviceTeamInfo(const ZVK::EventArgs&) {}
  static std::string TimeSpanToDateTime(int64_t seconds);

  bool IsOwn() const;
  // The gift button's look: grey (claimed, or the player's own) or live.
  void SetGiftGrey(bool grey);
  bool GiftGrey() const;

 private:
  void PlaceBySender(bool own);
  UndoAction stopListening_;
  bool wired_ = false;
};
