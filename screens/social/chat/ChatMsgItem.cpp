/*
 * Fills one pooled chat row and answers its buttons. Awake looks up the child widgets by path,
 * Start connects the clicks, and RefreshMsgInfo stores a line in chatInfo and lays the row out for
 * it. GetPower and IsOwn read chatInfo afterwards, so a row acts on the line it was last given.
 * Whether a gift was claimed is kept in SocialRecords under sender id and time, not in the row, so
 * a reused row can show it correctly.
 */
#include "screens/social/chat/ChatMsgItem.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/Selectable.h"
#include "framework/core/EventDefine.h"
#include "framework/core/TimeUtil.h"
#include "net/client/NetManager.h"
#include "playerdata/actions/SocialActions.h"
#include "playerdata/store/UserData.h"
#include "screens/social/SocialRecords.h"
#include "screens/social/SocialServices.h"
#include "screens/social/SocialView.h"
#include "screens/social/chat/ChatText.h"
#include "tables/CSVPlayerIcon_info.h"
#include "ui/feedback/UIRewardTool.h"
#include "ui/manager/UIManager.h"

namespace {

constexpr int kTeamUI = 100036;
const engine::Color kGrey{0.6f, 0.6f, 0.6f, 1};

// Gives an empty reference when the path or the component is missing, which is why the code below
// tests a widget before using it.
template <class T>
engine::Ref<T> Part(engine::SceneObject& root, const char* path) {
  engine::SceneObject* o = root.Find(path);
  return engine::Ref<T>(o ? o->Locate<T>() : nullptr);
}

// Both overloads take null, so a missing widget can be passed straight to Anchor.
engine::RectTransform* RectOf(engine::SceneObject* o) { return o ? o->GetRectTransform() : nullptr; }
engine::RectTransform* RectOf(engine::Component* c) { return c ? c->GetSceneObject().GetRectTransform() : nullptr; }

// Compares with the current state first, so refreshing a row that already looks right does not
// toggle the object again.
void Show(engine::SceneObject* o, bool on) {
  if (o && o->ActiveSelf() != on) o->SetActive(on);
}

// Local x made at least 0 (atLeast) or at most 0.
void SignX(engine::SceneObject* o, bool atLeast) {
  if (!o) return;
  engine::Transform& t = o->GetTransform();
  engine::Vector3 p = t.localPosition();
  // Mirrors instead of toggling, so a second call changes nothing: with atLeast, -120 becomes 120
  // and then stays 120.
  if ((atLeast && p.x < 0) || (!atLeast && p.x > 0)) p.x = -p.x;
  t.SetLocalPosition(p);
}

void SetX(engine::SceneObject* o, float x) {
  if (!o) return;
  engine::Transform& t = o->GetTransform();
  engine::Vector3 p = t.localPosition();
  p.x = x;
  t.SetLocalPosition(p);
}

// Setting both anchors to one point makes pos an offset from that point of the parent to the
// centre of the rect: anchor {1, 0.5} with x 262 lies 262 to the right of the parent's right edge.
void Anchor(engine::RectTransform* r, engine::Vector2 pos, engine::Vector2 anchor) {
  if (!r) return;
  r->SetAnchorMin(anchor);
  r->SetAnchorMax(anchor);
  r->SetPivot({0.5f, 0.5f});
  r->SetAnchoredPosition(pos);
}

}  // namespace

// The paths are relative to the row's root and must match the template; a renamed child leaves its
// widget empty and that part of the row is skipped.
void ChatMsgItem::Awake() {
  engine::SceneObject& self = GetSceneObject();
  PlayerIcon = Part<engine::Image>(self, "IconBlock/Frame/PlayerIcon");
  PlayerLv = Part<engine::Text>(self, "IconBlock/PlayerLv");
  PlayerName = Part<engine::Text>(self, "PlayerName");
  MsgType = engine::Ref<engine::SceneObject>(self.Find("MsgType"));
  Time = Part<engine::Text>(self, "MsgType/Time");
  MsgInfo = Part<engine::Text>(self, "MsgType/Bubble/MsgInfo");
  Arrow = engine::Ref<engine::SceneObject>(self.Find("MsgType/Arrow"));
  GetPowerBtn = Part<engine::Button>(self, "MsgType/Bubble/GetPowerBtn");
  InviteType = engine::Ref<engine::SceneObject>(self.Find("InviteType"));
  Title_I = Part<engine::Text>(self, "InviteType/Title_I");
  TeamName_I = Part<engine::Text>(self, "InviteType/TeamName_I");
  TeamRank_I = Part<engine::Text>(self, "InviteType/TeamRank_I");
  TeammateCount_I = Part<engine::Text>(self, "InviteType/TeammateCount_I");
  TeamIcon_I = Part<engine::Image>(self, "InviteType/TeamIcon_I");
  JoinBtn_I = Part<engine::Button>(self, "InviteType/JoinBtn_I");
  TeamInfoType = engine::Ref<engine::SceneObject>(self.Find("TeamInfoType"));
  TeamName_T = Part<engine::Text>(self, "TeamInfoType/TeamName_T");
  TeamIcon_T = Part<engine::Image>(self, "TeamInfoType/TeamIcon_T");
  // The template's grey material is kept for the claimed look; live buttons carry none.
  if (GetPowerBtn)
    if (auto* img = GetPowerBtn->GetSceneObject().Locate<engine::Image>()) {
      // The material name has to be read before it is cleared. Clearing matters because GiftGrey
      // takes a non-empty material to mean grey.
      GrayMat = img->material.empty() ? std::string("UI/Gray") : img->material;
      img->material.clear();
      liveColor = img->color;
    }
}

void ChatMsgItem::Start() {
  // Keeps a repeated Start from adding the listeners twice, which would run one click two times.
  if (wired_) return;
  wired_ = true;
  // The handlers hold a reference and test it on each call, since a click or event may come after
  // the row is gone.
  engine::Ref<ChatMsgItem> me(this);
  if (JoinBtn_I)
    JoinBtn_I->onClick.AddListener([me] {
      if (me) me->JoinTeam();
    });
  if (GetPowerBtn)
    GetPowerBtn->onClick.AddListener([me] {
      if (me) me->GetPower();
    });
  stopListening_ = EventUtil::ListenMessageArgs(EventDefine::RefreshTeamData, [me](const ZVK::EventArgs& a) {
    if (me) me->ReceviceTeamInfo(a);
  });
}

// Ends the team event subscription made in Start and drops the undo action, so it runs once.
void ChatMsgItem::OnDestroy() {
  if (stopListening_) stopListening_();
  stopListening_ = nullptr;
}

std::string ChatMsgItem::TimeSpanToDateTime(int64_t seconds) {
  return ChatText::TimeText(seconds, static_cast<int64_t>(ZVK::TimeUtil::timestemp()));
}

// False while the row holds no line.
bool ChatMsgItem::IsOwn() const { return chatInfo && chatInfo->playerInfo.playerId == NetManager::Instance().playerId; }

// Material and tint change together; GiftGrey reads the state back from the material alone.
void ChatMsgItem::SetGiftGrey(bool grey) {
  if (!GetPowerBtn) return;
  if (auto* img = GetPowerBtn->GetSceneObject().Locate<engine::Image>()) {
    img->material = grey ? GrayMat : std::string();
    img->color = grey ? kGrey : liveColor;
  }
}

bool ChatMsgItem::GiftGrey() const {
  if (!GetPowerBtn) return false;
  auto* img = GetPowerBtn->GetSceneObject().Locate<engine::Image>();
  return img && !img->material.empty();
}

// An empty line clears chatInfo and leaves the widgets as they were; GetPower then returns at
// once. The line is stored before IsOwn is called, because IsOwn reads the stored copy, and d
// refers to that copy as well.
void ChatMsgItem::RefreshMsgInfo(const std::optional<ChatData>& line) {
  chatInfo = line;
  if (!chatInfo) return;
  const ChatData& d = *chatInfo;
  const bool own = IsOwn();
  switch (d.chattype) {
    case ChatType::eChatChannelWorldNormal:
    case ChatType::eChatChannelPMNormal: {
      Show(MsgType.Get(), true);
      Show(InviteType.Get(), false);
      if (PlayerName) PlayerName->SetText(social::Outside(d.playerInfo.name));
      if (MsgInfo) MsgInfo->SetText(social::Outside(d.chatMessage));
      if (auto row = CSVPlayerIcon_info::GetPlayerIcon_info(d.playerInfo.headId); row && PlayerIcon)
        social::ShowPicture(PlayerIcon.Get(), row->icon);
      if (PlayerLv) PlayerLv->SetText(std::to_string(d.playerInfo.level));
      if (Time) Time->SetText(TimeSpanToDateTime(d.time));
      // The test uses the raw message, not the words shown. A gift line has its marker replaced by
      // the fixed text here, after the general SetText above.
      if (d.chatMessage == ChatText::kPowerLine) {
        if (MsgInfo) MsgInfo->SetText(ChatText::kPowerShown);
        if (GetPowerBtn) Show(&GetPowerBtn->GetSceneObject(), true);
        // Only an unclaimed gift from another player is noted and shown live. The player's own
        // gift, or one already claimed, turns grey, also when the row is filled again later.
        if (!own && !SocialRecords::GiftClaimed(d.playerInfo.playerId, d.time)) {
          SocialRecords::NoteGift(d.playerInfo.playerId, d.time);
          SetGiftGrey(false);
        } else {
          SetGiftGrey(true);
        }
      } else if (GetPowerBtn) {
        // The row may have shown a gift before it was reused, so the button must be hidden again
        // for plain text.
        Show(&GetPowerBtn->GetSceneObject(), false);
      }
      // The player's own bubble gets an x of 0 or less and others 0 or more, opposite to the
      // sender's icon, which PlaceBySender puts at 306 or -306.
      SignX(MsgType.Get(), !own);
      // Both branches set the same properties, because a reused row may still carry the layout of
      // the other side. A property added to one branch needs its counterpart in the other.
      if (own) {
        Anchor(RectOf(Arrow.Get()), {262, 43.1f}, {1, 0.5f});
        if (Arrow) Arrow->GetTransform().SetLocalEulerAngles({0, 180, 0});
        Anchor(RectOf(Time.Get()), {148, -33.9f}, {0, 1});
        if (Time) Time->alignment = engine::TextAnchor::LowerLeft;
        if (PlayerName) PlayerName->alignment = engine::TextAnchor::MiddleRight;
      } else {
        Anchor(RectOf(Arrow.Get()), {-262, 43.1f}, {0, 0.5f});
        if (Arrow) Arrow->GetTransform().SetLocalEulerAngles({0, 0, 0});
        Anchor(RectOf(Time.Get()), {-148, 92}, {1, 0.5f});
        if (Time) Time->alignment = engine::TextAnchor::LowerRight;
        if (PlayerName) PlayerName->alignment = engine::TextAnchor::MiddleLeft;
      }
      break;
    }
    case ChatType::eChatChannelWorldInvite: {
      Show(MsgType.Get(), false);
      Show(InviteType.Get(), true);
      if (Title_I) Title_I->SetText(social::Outside(d.chatMessage));
      if (MsgInfo) MsgInfo->SetText(social::Outside(d.chatMessage));
      if (PlayerName) PlayerName->SetText(social::Outside(d.playerInfo.name));
      if (InviteType) {
        const float x = InviteType->GetTransform().localPosition().x;
        // The two panels flip together, and only when InviteType is on the wrong side. An own
        // invitation at x 150 moves to -150; the next refresh finds it there and leaves both
        // alone.
        if ((own && x > 0) || (!own && x < 0)) {
          SetX(InviteType.Get(), -x);
          if (TeamInfoType) SetX(TeamInfoType.Get(), -TeamInfoType->GetTransform().localPosition().x);
        }
      }
      break;
    }
    default:
      break;
  }
  PlaceBySender(own);
}

// The icon block is reached as the grandparent of PlayerIcon (IconBlock/Frame/PlayerIcon), so
// another level in the template would move the wrong object. The block gets a fixed x, while the
// name is only mirrored and keeps its distance from the middle.
void ChatMsgItem::PlaceBySender(bool own) {
  engine::SceneObject* iconBlock = nullptr;
  if (PlayerIcon) {
    engine::Transform* p = PlayerIcon->GetTransform().Parent();
    engine::Transform* pp = p ? p->Parent() : nullptr;
    iconBlock = pp ? &pp->GetSceneObject() : nullptr;
  }
  SignX(PlayerName ? &PlayerName->GetSceneObject() : nullptr, own);
  SetX(iconBlock, own ? 306.0f : -306.0f);
}

void ChatMsgItem::GetPower() {
  if (!chatInfo) return;
  if (IsOwn()) {
    SocialServices::Tip(1076);
    return;
  }
  const ChatData& d = *chatInfo;
  // Sender and time are copied so that the callbacks carry their own values and do not depend on
  // chatInfo, which a refresh can replace.
  const int64_t sender = d.playerInfo.playerId;
  const auto time = d.time;
  actions::ClaimEnergyGiftAction claim(kGiftEnergy, [sender, time] { return SocialRecords::GiftClaimed(sender, time); },
                                       [sender, time] { SocialRecords::ClaimGift(sender, time); });
  // The reward icons start at the sender's picture, or at the row itself when there is none.
  const engine::Vector3 from = PlayerIcon ? PlayerIcon->GetTransform().position() : GetTransform().position();
  const actions::Quote q = claim.Execute([from](IntDict& gains) {
    UIRewardTool* tool = UIRewardTool::Instance();
    // Reports to the action that the gains were not handed over when there is no reward tool.
    if (!tool) return false;
    tool->FlyRewardIcon(true, from, &gains);
    return true;
  });
  // A refused claim leaves the button as it was; a tip of 0 means there is nothing to tell the
  // player.
  if (!q) {
    if (q.tip) SocialServices::Tip(q.tip);
    return;
  }
  // Greys the button at once, without waiting for the next RefreshMsgInfo.
  SetGiftGrey(true);
}

void ChatMsgItem::JoinTeam() {
  if (!IsOwn()) return;
  if (UIManager* ui = UIManager::Instance()) ui->OpenUI(kTeamUI);
}
