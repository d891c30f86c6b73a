#pragma once
// A row of the friends screen (template 300055, pooled), in one of four modes:
// 0 a recommended or found player (add), 1 a friend request (accept, refuse),
// 2 a friend (chat, delete; online state, last line, unread mark), 3 a blocked
// player. Names come from other players and are shown markup-escaped.
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "net/protocol/FriendMessages.h"
#include "screens/ScreenDecls.h"

class RecommendFriendItem : public engine::Component {
 public:
  static constexpr int kAssetId = 300055;
  static constexpr const char* kLastMessageNone = "暂无消息";
  // The add button's caption, before and after the request is sent.
  static constexpr const char* kAdd = "添加";
  static constexpr const char* kSent = "已申请";

  engine::Ref<engine::Image> Icon, TeamIcon;
  engine::Ref<engine::Text> Lv, Name, TeamName, Time, LastMessage, PlayerState;
  engine::Ref<engine::Button> AddFriendBtn, AcceptFriendBtn, RefuseFriendBtn, ChatBtn, DeleteBtn, BlockBtn,
      RemoveBlockBtn;
  std::optional<PlayerFriend> friendInfo;
  std::vector<engine::Ref<engine::Button>> btns;

  void Awake() override;
  void Start() override;

  void RefreshInfo(const std::optional<PlayerFriend>& info, int type);
  void ShowBtn(const std::vector<std::string>& panelName);
  void Add();
  // The add button as sent (greyed, "已申请", taking no tap) or as new.
  void ShowSent(bool sent);
  void Accept();
  void Refuse(bool manualOP);
  void Chat();
  void DeleteFriend();
  void Block() {}
  void RemoveBlock() {}

  // The newest private line between the player and that friend, as shown.
  static std::string LastLineWith(int64_t friendId);

 private:
  bool wired_ = false;
  engine::Ref<engine::Text> addLabel_;
  engine::Color addColour_ = engine::Color::white();
};
