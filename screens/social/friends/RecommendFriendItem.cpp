/*
 * Fills one pooled friend row and turns its button taps into server requests. Awake finds the
 * widgets by name, Start attaches the taps once, and RefreshInfo stores the friend and lays the
 * row out for a mode. Each tap then acts on the friend stored last. As rows are reused,
 * RefreshInfo first resets the name layout and hides the state and last-line texts, then applies
 * the mode's own changes.
 */
#include "screens/social/friends/RecommendFriendItem.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/Selectable.h"
#include "framework/core/EventDefine.h"
#include "framework/core/EventManager.h"
#include "net/client/NetManager.h"
#include "screens/social/SocialRecords.h"
#include "screens/social/SocialServices.h"
#include "screens/social/SocialView.h"
#include "screens/social/chat/ChatText.h"
#include "screens/social/chat/UIChat.h"
#include "tables/CSVPlayerIcon_info.h"
#include "ui/manager/UIManager.h"

namespace {

// Gives an empty Ref when the child or its component is absent, so users of these fields test them
// before use.
template <class T>
engine::Ref<T> Part(engine::SceneObject& root, const char* name) {
  engine::SceneObject* o = root.Find(name);
  return engine::Ref<T>(o ? o->Locate<T>() : nullptr);
}

void Place(engine::Component* c, engine::Vector2 pos) {
  if (!c) return;
  if (engine::RectTransform* r = c->GetSceneObject().GetRectTransform()) r->SetAnchoredPosition(pos);
}

// Both anchors sit on the parent's left edge at mid height, so pos is the text's centre measured
// from there and size is its real size: x 259.2 with width 245.3 spans about 136.6 to 381.9.
void Layout(engine::Text* t, engine::Vector2 pos, engine::Vector2 size) {
  if (!t) return;
  engine::RectTransform* r = t->GetSceneObject().GetRectTransform();
  if (!r) return;
  r->SetAnchorMin({0, 0.5f});
  r->SetAnchorMax({0, 0.5f});
  r->SetPivot({0.5f, 0.5f});
  r->SetAnchoredPosition(pos);
  r->SetSizeDelta(size);
}

void Show(engine::Component* c, bool on) {
  if (c && c->GetSceneObject().ActiveSelf() != on) c->GetSceneObject().SetActive(on);
}

void Notify(int id, std::string arg) { ZVK::EventManager::Instance().Notify(id, std::move(arg)); }

}  // namespace

void RecommendFriendItem::Awake() {
  engine::SceneObject& self = GetSceneObject();
  Icon = Part<engine::Image>(self, "Icon");
  TeamIcon = Part<engine::Image>(self, "TeamIcon");
  Lv = Part<engine::Text>(self, "Lv");
  Name = Part<engine::Text>(self, "Name");
  TeamName = Part<engine::Text>(self, "TeamName");
  Time = Part<engine::Text>(self, "Time");
  LastMessage = Part<engine::Text>(self, "LastMessage");
  PlayerState = Part<engine::Text>(self, "PlayerState");
  AddFriendBtn = Part<engine::Button>(self, "AddFriendBtn");
  AcceptFriendBtn = Part<engine::Button>(self, "AcceptFriendBtn");
  RefuseFriendBtn = Part<engine::Button>(self, "RefuseFriendBtn");
  ChatBtn = Part<engine::Button>(self, "ChatBtn");
  DeleteBtn = Part<engine::Button>(self, "DeleteBtn");
  BlockBtn = Part<engine::Button>(self, "BlockBtn");
  RemoveBlockBtn = Part<engine::Button>(self, "RemoveBlockBtn");
  // ShowBtn only walks this list, so a button left out of it would keep its old visibility when
  // the row changes mode.
  btns.clear();
  for (auto* b : {&AddFriendBtn, &AcceptFriendBtn, &RefuseFriendBtn, &ChatBtn, &BlockBtn, &RemoveBlockBtn, &DeleteBtn})
    if (*b) btns.push_back(*b);
}

// The wired_ guard keeps a repeated Start from adding second listeners, which would send each
// request twice per tap.
void RecommendFriendItem::Start() {
  if (wired_) return;
  wired_ = true;
  engine::Ref<RecommendFriendItem> me(this);
  struct Wire {
    engine::Ref<engine::Button>* button;
    void (*op)(RecommendFriendItem&);
  };
  // These lambdas capture nothing and so convert to plain function pointers. The listener copies
  // op, so it needs nothing from this local table once Start returns.
  const Wire wires[] = {{&AddFriendBtn, [](RecommendFriendItem& r) { r.Add(); }},
                        {&AcceptFriendBtn, [](RecommendFriendItem& r) { r.Accept(); }},
                        {&RefuseFriendBtn, [](RecommendFriendItem& r) { r.Refuse(true); }},
                        {&ChatBtn, [](RecommendFriendItem& r) { r.Chat(); }},
                        {&DeleteBtn, [](RecommendFriendItem& r) { r.DeleteFriend(); }},
                        {&BlockBtn, [](RecommendFriendItem& r) { r.Block(); }},
                        {&RemoveBlockBtn, [](RecommendFriendItem& r) { r.RemoveBlock(); }}};
  for (const Wire& w : wires)
    if (*w.button)
      (*w.button)->onClick.AddListener([me, op = w.op] {
        if (me) op(*me);
      });
}

// Walks from the back of the list, so the line stored last between the two players wins; with
// none, the placeholder text is returned.
std::string RecommendFriendItem::LastLineWith(int64_t friendId) {
  const NetManager& nm = NetManager::Instance();
  for (auto it = nm.TempPrivateChatList.rbegin(); it != nm.TempPrivateChatList.rend(); ++it)
    if (ChatText::BelongsTo(*it, friendId, nm.playerId)) return ChatText::Shown(it->chatMessage);
  return kLastMessageNone;
}

// With no info the row keeps its old look, but friendInfo is now empty and the handlers that send
// requests return at once.
void RecommendFriendItem::RefreshInfo(const std::optional<PlayerFriend>& info, int type) {
  friendInfo = info;
  if (!friendInfo) return;
  const PlayerFriend& f = *friendInfo;
  if (Lv) Lv->SetText(std::to_string(f.level));
  if (Name) Name->SetText(social::Outside(f.roleName));
  if (auto row = CSVPlayerIcon_info::GetPlayerIcon_info(f.headId); row && Icon) social::ShowPicture(Icon.Get(), row->icon);
  Show(TeamIcon.Get(), f.gangId > 0);
  Layout(Name.Get(), {259.2f, 17}, {245.3f, 76.8f});
  Show(LastMessage.Get(), false);
  Show(PlayerState.Get(), false);
  switch (type) {
    case 0:
      ShowBtn({"AddFriendBtn"});
      Layout(Name.Get(), {206.63f, 17}, {140.15f, 76.8f});
      break;
    case 1:
      ShowBtn({"AcceptFriendBtn", "RefuseFriendBtn"});
      Layout(Name.Get(), {211.73f, 25.02f}, {150.35f, 76.75f});
      // ShowBtn has just put both buttons on the same spot, so accept is moved 129.8 units to the
      // left of refuse; placing it earlier would be undone.
      Place(AcceptFriendBtn.Get(), {-228.1f, 41.3f});
      break;
    case 2: {
      // The button object is renamed per friend so that a notice can name this very row: player 42
      // gives "42_ChatBtn".
      const std::string chatName = std::to_string(f.playerId) + "_ChatBtn";
      if (ChatBtn) {
        ChatBtn->GetSceneObject().SetName(chatName);
        // A pooled row may carry the mark of the friend it showed before.
        if (engine::SceneObject* dot = ChatBtn->GetSceneObject().Find("RedPoint")) dot->SetActive(false);
      }
      if (PlayerState) {
        PlayerState->SetText(f.isOnline == 1 ? "<color=#2FC35D>在线</color>" : "<color=#323232>离线</color>");
        Show(PlayerState.Get(), true);
      }
      ShowBtn({"ChatBtn", "DeleteBtn"});
      if (LastMessage) {
        LastMessage->SetText(social::Outside(LastLineWith(f.playerId)));
        Show(LastMessage.Get(), true);
      }
      // After the rename ShowBtn no longer matches "ChatBtn" and hides the button, so it is placed
      // and shown here by hand, and only for a friend who is online.
      Place(ChatBtn.Get(), {-228.1f, 41.3f});
      Show(ChatBtn.Get(), f.isOnline == 1);
      // Uses the name set above and comes after the dot is cleared, so that reset cannot wipe a
      // fresh unread mark.
      if (!SocialRecords::IsRead(f.playerId)) Notify(EventDefine::ButtonTip, chatName);
      break;
    }
    case 3:
      ShowBtn({"RemoveBlockBtn"});
      break;
    default:
      break;
  }
}

// Matches on the scene object's current name, not on the field. Every button shown lands on one
// default spot, so a mode with two buttons has to move one afterwards.
void RecommendFriendItem::ShowBtn(const std::vector<std::string>& panelName) {
  for (auto& b : btns) {
    if (!b) continue;
    const std::string& n = b->GetSceneObject().Name();
    const bool on = std::find(panelName.begin(), panelName.end(), n) != panelName.end();
    if (on) Place(b.Get(), {-98.3f, 41.3f});
    Show(b.Get(), on);
  }
}

void RecommendFriendItem::Add() {
  if (!friendInfo) return;
  SocialServices::Tip(1071);
  NetManager::Instance().SendCGAddFriendReq(friendInfo->playerId);
}

void RecommendFriendItem::Accept() {
  if (!friendInfo) return;
  // The first argument is the answer: 1 accepts, 0 refuses.
  NetManager::Instance().SendCGFriendRequestEchoReq(1, {friendInfo->playerId});
  SocialServices::Tip(1072);
  Notify(EventDefine::ButtonTipReset, "all");
}

// manualOP is false when the whole request list is refused in one go; the caller then shows a
// single tip instead of one per row.
void RecommendFriendItem::Refuse(bool manualOP) {
  if (!friendInfo) return;
  NetManager::Instance().SendCGFriendRequestEchoReq(0, {friendInfo->playerId});
  if (manualOP) SocialServices::Tip(1073);
  Notify(EventDefine::ButtonTipReset, "all");
}

void RecommendFriendItem::Chat() {
  if (!friendInfo) return;
  // Copied before the chat screen opens, so the steps below do not depend on what this row holds
  // by then. The friend is marked read only once the screen is open and has been given the friend.
  const PlayerFriend f = *friendInfo;
  UIManager* ui = UIManager::Instance();
  if (!ui) return;
  if (!ui->IsHasUI(UIChat::kUIType) && !ui->OpenUI(UIChat::kUIType)) return;
  UIChat::Instance().Init(f);
  if (!SocialRecords::IsRead(f.playerId)) SocialRecords::MarkRead(f.playerId);
}

void RecommendFriendItem::DeleteFriend() {
  if (!friendInfo) return;
  NetManager::Instance().SendCGRemoveFriendReq(friendInfo->playerId);
}
