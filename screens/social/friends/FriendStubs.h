#pragma once
// The friend message screen (UI 100051) and two friend components that
// nothing in the game opens or fills yet: kept so their names and wiring
// are in place for when the feature comes.
#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "framework/Singleton.h"
#include "net/protocol/FriendMessages.h"
#include "screens/ScreenDecls.h"

class UIFriendMsg;

class UIFriendMsgControl : public Singleton<UIFriendMsgControl> {
 public:
  static constexpr int kUIType = 100051;
  void Init(UIFriendMsg* view) { view_ = view; }
  void DestroyInstance() { view_ = nullptr; }
  void ExitUI();
  void RefreshUI() {}
  void RefreshCardList() {}

 private:
  UIFriendMsg* view_ = nullptr;
};

class UIFriendMsg : public Singleton<UIFriendMsg> {
 public:
  engine::Ref<engine::Button> ExitBtn, RefreshBtn;
  engine::Ref<engine::SceneObject> CardViewContent;
  void DoStart(UIWidgetBinds* view);
  void OnEventListen();
  void InitDone() { UIFriendMsgControl::Instance().Init(this); }
  void DoClose();

 private:
  engine::Ref<UIWidgetBinds> mono;
};

class UIFriendCard : public engine::Component {
 public:
  engine::Ref<engine::Text> Des, Name, Time;
};

class FriendInfoItem : public engine::Component {
 public:
  std::optional<PlayerFriend> friendInfo;
  engine::Ref<engine::Image> PlayerIcon;
  engine::Ref<engine::Text> PlayerName, PlayerState;
  engine::Ref<engine::Button> AddBlockBtn;
  void Start() override;
  void BlcokThisPlayer();
  void RefreshInfo(const PlayerFriend& f);
};
