/*
 * Runs the private chat with one partner: it shows the lines NetManager holds for that
 * conversation in pooled rows and sends text and energy gifts. DoStart binds the widgets, and
 * OnEventListen needs them bound before it can connect the buttons. InitDone asks the server for
 * chat data and subscribes to the refresh event, while Init sets the partner, without whom
 * InitMsgList adds nothing. Sending does not add a row itself; rows appear when RefreshChatData
 * fires. DoClose returns the rows and undoes the subscriptions.
 */
#include "screens/social/chat/UIChat.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/device/DeveloperGate.h"
#include "engine/device/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/ScrollRect.h"
#include "engine/widgets/Selectable.h"
#include "framework/core/EventDefine.h"
#include "framework/core/TimeUtil.h"
#include "net/client/NetManager.h"
#include "net/protocol/ChatMessages.h"
#include "playerdata/actions/SocialActions.h"
#include "playerdata/store/UserData.h"
#include "screens/social/SocialServices.h"
#include "screens/social/SocialView.h"
#include "screens/social/chat/ChatMsgItem.h"
#include "screens/social/chat/ChatText.h"
#include "tables/CSVPlayerIcon_info.h"
#include "tables/GlobalValues.h"
#include "ui/manager/UIBase.h"
#include "ui/manager/UIManager.h"

using social::ScaleTo;
using social::SetScale;

// DoStart looks the widgets up by these same strings, so a name has to be changed in both places.
// The table is static and is built on the first call.
const UIScreenWidgets& UIChat::Widgets() {
  using K = WidgetBindType;
  static const UIScreenWidgets table{kUIType,
                                     "UIChat",
                                     "UIChat",
                                     {{"ExitBtn", K::Button},
                                      {"ExitBGBtn", K::Button},
                                      {"MsgInputField", K::InputField},
                                      {"PlayerIcon", K::Image},
                                      {"PlayerName", K::Text},
                                      {"PlayerID", K::Text},
                                      {"PlayerLevel", K::Text},
                                      {"SendBtn", K::Button},
                                      {"SendBtn2", K::Button},
                                      {"MsgsRoot", K::Transform},
                                      {"MsgsRrecordMsgSVoot", K::ScrollRect},
                                      {"ScreenAdaptation", K::RectTransform},
                                      {"WorldChannelBtn", K::Button},
                                      {"TeamChannelBtn", K::Button},
                                      {"PrivateChannelBtn", K::Button},
                                      {"PowerTipMask", K::RectTransform},
                                      {"PowerTip", K::RectTransform},
                                      {"PTCancelBtn", K::Button},
                                      {"PTConfirmBtn", K::Button},
                                      {"SendPowerBtn", K::Button},
                                      {"SendPowerCount", K::Text}}};
  return table;
}

// The lists are cleared before the null test, so the screen starts without rows even when there is
// no view. In that case mono stays empty and OnEventListen returns early.
void UIChat::DoStart(UIWidgetBinds* view) {
  mono = engine::Ref<UIWidgetBinds>(view);
  MsgsList.clear();
  MsgsSenderAndTimeList.clear();
  if (!view) return;
  social::Binder b(*view);
  ExitBtn = b.Button("ExitBtn");
  ExitBGBtn = b.Button("ExitBGBtn");
  SendBtn = b.Button("SendBtn");
  SendBtn2 = b.Button("SendBtn2");
  WorldChannelBtn = b.Button("WorldChannelBtn");
  TeamChannelBtn = b.Button("TeamChannelBtn");
  PrivateChannelBtn = b.Button("PrivateChannelBtn");
  PTCancelBtn = b.Button("PTCancelBtn");
  PTConfirmBtn = b.Button("PTConfirmBtn");
  SendPowerBtn = b.Button("SendPowerBtn");
  MsgInputField = b.Input("MsgInputField");
  PlayerIcon = b.Image("PlayerIcon");
  PlayerName = b.Text("PlayerName");
  PlayerID = b.Text("PlayerID");
  PlayerLevel = b.Text("PlayerLevel");
  SendPowerCount = b.Text("SendPowerCount");
  MsgsRoot = b.Node("MsgsRoot");
  ScreenAdaptation = b.Node("ScreenAdaptation");
  PowerTipMask = b.Node("PowerTipMask");
  PowerTip = b.Node("PowerTip");
  MsgsRrecordMsgSVoot = b.Scroll("MsgsRrecordMsgSVoot");
  if (MsgInputField) MsgInputField->characterLimit = static_cast<int>(ChatText::kMaxLineChars);
  if (SendPowerBtn)
    if (auto* img = SendPowerBtn->GetSceneObject().Locate<engine::Image>()) {
      // A cached panel comes back grey from its last opening: its tint is already kept.
      if (img->material.empty()) giftLiveColor = img->color;
      // Kept from the first opening that finds it and read before the material is cleared below,
      // since RefreshSendPower needs it to grey the button again.
      if (GrayMat.empty()) GrayMat = img->material.empty() ? std::string("UI/Gray") : img->material;
      img->material.clear();
      img->color = giftLiveColor;
    }
  // The test invitation is a developer aid: a player's build shows no button for it.
  if (SendBtn2) SendBtn2->GetSceneObject().SetActive(engine::DeveloperGate::IsOn());
}

void UIChat::OnEventListen() {
  if (!mono) return;
  struct Wire {
    engine::Ref<engine::Button>* button;
    void (UIChat::*op)();
  };
  // Pairs each button with its handler, so a new button needs one entry here. The pointers to
  // members are copied into the lambdas because this array ends with the function.
  const Wire wires[] = {{&ExitBtn, &UIChat::Exit},           {&ExitBGBtn, &UIChat::Exit},
                        {&SendBtn, &UIChat::SendMessage},    {&SendBtn2, &UIChat::SendMessage2},
                        {&SendPowerBtn, &UIChat::SendPowerUI}, {&PTCancelBtn, &UIChat::CancelSendPowerUI},
                        {&PTConfirmBtn, &UIChat::SendMessage3}};
  for (const Wire& w : wires)
    if (*w.button) mono->ListenWidgetEvent((*w.button)->onClick, [this, op = w.op] { (this->*op)(); });
}

void UIChat::InitDone() {
  NetManager::Instance().SendGetChatDataReq();
  // Undoing old subscriptions first keeps a second InitDone without a DoClose between from
  // handling each event twice.
  for (auto& undo : listeners_)
    if (undo) undo();
  listeners_.clear();
  listeners_.push_back(
      EventUtil::ListenMessageArgs(EventDefine::ScreenRotate, [this](const ZVK::EventArgs& a) { ReactScreenRotate(a); }));
  listeners_.push_back(
      EventUtil::ListenMessageArgs(EventDefine::RefreshChatData, [this](const ZVK::EventArgs&) { InitMsgList(); }));
  // 2 is the private conversation in SendMessage's switch.
  panelType = 2;
  landscapeScale_.Apply(ScreenAdaptation.Get(), UserData::isHorizontal);
  // DoStart has put the gift button back to its live look; this greys it again if the limit is
  // already reached.
  RefreshSendPower();
}

// Keeps a copy of the partner. Its playerId picks the lines in InitMsgList and addresses the
// private messages and gifts, so the header and the conversation stay in step.
void UIChat::Init(const PlayerFriend& f) {
  friendInfo = f;
  if (PlayerName) PlayerName->SetText(social::Outside(f.roleName));
  if (PlayerID) PlayerID->SetText("Id:" + std::to_string(f.playerId));
  if (PlayerLevel) PlayerLevel->SetText(std::to_string(f.level));
  engine::Debug::LogError(" friendInfo.headId:  " + std::to_string(f.headId));
  // The header shows the partner's head icon too (the picture stays when the row is missing).
  if (auto row = CSVPlayerIcon_info::GetPlayerIcon_info(f.headId); row && PlayerIcon)
    social::ShowPicture(PlayerIcon.Get(), row->icon);
}

void UIChat::DoUpdate(int) {
  // Developer aid: K starts the day's gifts over.
  if (engine::DeveloperGate::IsOn() && engine::Input::KeyPressed(engine::Key::K)) {
    UserData::Instance().SetDetailJson("sendPower", "0~" + playerdata::DoubleText(ZVK::TimeUtil::timestemp()), true);
    // The count in memory is reset along with the stored record, and before the refresh, which
    // reads only the count.
    UserData::Instance().CurSendPowerCount = 0;
    RefreshSendPower();
  }
}

void UIChat::DoClose() {
  // Without a partner InitMsgList returns at once, so no row can be added while the screen is
  // being taken down.
  friendInfo.reset();
  for (auto& undo : listeners_)
    if (undo) undo();
  listeners_.clear();
  // The rows come from SocialServices::Take and go back through Give; this has to happen before
  // the list that holds them is cleared.
  for (auto& item : MsgsList) SocialServices::Give(item.Get());
  MsgsList.clear();
  MsgsSenderAndTimeList.clear();
  landscapeScale_.Stop();
  // A running scroll animation is stopped so it does not go on moving the list after closing.
  if (scrollTween_) scrollTween_->Kill();
  scrollTween_ = nullptr;
  mono = {};
}

void UIChat::Exit() {
  if (UIManager* ui = UIManager::Instance()) ui->CloseUI(kUIType);
}

// Each refresh walks the whole private list and adds only lines not shown yet, at the end and in
// list order. A line from sender 7 with time 1000 has the key "7_1000"; when the next event brings
// it again, the key is found and the line is skipped. Existing rows are not refilled.
void UIChat::InitMsgList() {
  if (!friendInfo) return;
  const NetManager& nm = NetManager::Instance();
  const int64_t partner = friendInfo->playerId;
  for (const ChatData& line : nm.TempPrivateChatList) {
    if (!ChatText::BelongsTo(line, partner, nm.playerId)) continue;
    const std::string key = ChatText::Key(line);
    if (std::find(MsgsSenderAndTimeList.begin(), MsgsSenderAndTimeList.end(), key) != MsgsSenderAndTimeList.end())
      continue;
    engine::SceneObject* obj =
        SocialServices::Take(ChatMsgItem::kAssetId, MsgsRoot ? &MsgsRoot->GetTransform() : nullptr);
    if (!obj) continue;
    if (auto* item = obj->Locate<ChatMsgItem>()) {
      // The key is noted only once a row exists, so a line for which no row could be taken is
      // tried again on the next refresh.
      MsgsSenderAndTimeList.push_back(key);
      MsgsList.emplace_back(obj);
      item->RefreshMsgInfo(line);
    }
  }
  if (MsgsRrecordMsgSVoot) {
    engine::ScrollRect* sv = MsgsRrecordMsgSVoot.Get();
    // The old position is read before the jump to 0, since the animation starts from it.
    const float from = sv->verticalNormalizedPosition();
    sv->SetVerticalNormalizedPosition(0);
    // Two animations would write the same scroll position, so the earlier one is stopped before a
    // new one starts.
    if (scrollTween_) scrollTween_->Kill();
    // The animation holds its own reference and tests it at each step, so it does nothing once the
    // scroll view is gone.
    engine::Ref<engine::ScrollRect> ref = MsgsRrecordMsgSVoot;
    scrollTween_ = engine::Tweens::Value(from, 0, 0.1f, [ref](float v) {
      if (ref) ref->SetVerticalNormalizedPosition(v);
    });
    if (scrollTween_) scrollTween_->SetEase(engine::Ease::Linear);
  }
}

// The text is repaired and capped before the word check, so what is checked is exactly what is
// sent. The cap repeats the input field's own limit and also holds if the field let more through.
void UIChat::SendMessage() {
  const std::string text = MsgInputField ? ChatText::Cap(MsgInputField->text()) : std::string();
  // Refused text stays in the field, so the player can edit it instead of typing it again.
  if (UserData::HaveBanChar(text)) {
    SocialServices::Tip(1075);
    return;
  }
  NetManager& nm = NetManager::Instance();
  // Only the private case names a receiver and needs a partner; the world and gang cases pass 0 as
  // the receiver.
  switch (panelType) {
    case 2:
      if (friendInfo)
        nm.SendChatReq(text, friendInfo->playerId, ChatChannel::eChatChannelPM, ChatType::eChatChannelPMNormal, 0, 0);
      break;
    case 0:
      nm.SendChatReq(text, 0, ChatChannel::eChatChannelWorld, ChatType::eChatChannelWorldNormal, 0, 0);
      break;
    case 1:
      nm.SendChatReq(text, 0, ChatChannel::eChatChannelGang, ChatType::eChatChannelGangNormal, 0, 0);
      break;
    default:
      break;
  }
  if (MsgInputField) MsgInputField->SetText("", false);
}

void UIChat::SendMessage2() {
  // The gate is tested here as well as in DoStart, which only hides the button, so a call from
  // elsewhere sends nothing either.
  if (!engine::DeveloperGate::IsOn()) return;
  NetManager::Instance().SendChatReq(kTestInvite, 0, ChatChannel::eChatChannelWorld, ChatType::eChatChannelWorldInvite,
                                     0, 0);
  SocialServices::Tip(1073);
}

// With a limit of 0 a count of 0 already reaches it, so the gift button is grey and SendPowerUI
// shows its tip instead of the panel.
int UIChat::GiftLimit() { return Tables::GlobalInt(kGiftLimitGlobalRow, 0); }

// Shows gifts sent against the limit and sets the button's look. With a limit of 5, a count of 3
// reads "3/5" and stays live, and 5 reads "5/5" and turns grey. Call it after each change of
// CurSendPowerCount, as nothing here watches that value.
void UIChat::RefreshSendPower() {
  const int count = UserData::Instance().CurSendPowerCount;
  if (SendPowerCount) SendPowerCount->SetText(std::to_string(count) + "/" + Tables::GlobalText(kGiftLimitGlobalRow));
  if (SendPowerBtn)
    if (auto* img = SendPowerBtn->GetSceneObject().Locate<engine::Image>()) {
      const bool grey = count >= GiftLimit();
      img->material = grey ? GrayMat : std::string();
      img->color = grey ? engine::Color{0.6f, 0.6f, 0.6f, 1} : giftLiveColor;
    }
}

void UIChat::SendPowerUI() {
  // The button stays clickable when grey, so the limit is tested on the press and answered with a
  // tip.
  if (UserData::Instance().CurSendPowerCount >= GiftLimit()) {
    SocialServices::Tip(1077);
    return;
  }
  // The panel is shown and hidden by scale, not by activating it: the mask appears at once and the
  // tip grows to 1.5.
  SetScale(PowerTipMask.Get(), 1);
  ScaleTo(PowerTip, 1.5f, 0.2f, true);
}

// Serves both the cancel button and SendMessage3, so the panel closes whether or not a gift is
// sent.
void UIChat::CancelSendPowerUI() {
  SetScale(PowerTipMask.Get(), 0);
  ScaleTo(PowerTip, 0, 0.1f, false);
}

// Closes the panel, asks whether the gift is allowed, carries it out and only then sends the line.
// Query comes first because its quote carries the tip that explains a refusal.
void UIChat::SendMessage3() {
  CancelSendPowerUI();
  actions::SendEnergyGiftAction gift(kGiftNeedsEnergy, kGiftCostEnergy, GiftLimit());
  if (const actions::Quote q = gift.Query(); !q) {
    if (q.tip) SocialServices::Tip(q.tip);
    return;
  }
  // The partner is tested before Execute, so the action does not run when there is nobody to send
  // the gift to. If Execute fails, no line is sent.
  if (!friendInfo || !gift.Execute()) return;
  // The marker goes out as an ordinary private message; ChatMsgItem recognises it, shows the fixed
  // words and offers the claim button.
  NetManager::Instance().SendChatReq(ChatText::kPowerLine, friendInfo->playerId, ChatChannel::eChatChannelPM,
                                     ChatType::eChatChannelPMNormal, 0, 0);
  RefreshSendPower();
}

void UIChat::ReactScreenRotate(const ZVK::EventArgs& args) { landscapeScale_.Rotated(args, ScreenAdaptation); }

// Gives the screen's state as JSON without changing anything; with no partner the id is 0 and the
// name empty.
std::string UIChat::DumpState() const {
  nlohmann::json j;
  j["open"] = static_cast<bool>(mono);
  j["partner"] = friendInfo ? friendInfo->playerId : 0;
  j["partnerName"] = friendInfo ? friendInfo->roleName : std::string();
  j["lines"] = static_cast<int>(MsgsList.size());
  j["input"] = MsgInputField ? MsgInputField->text() : std::string();
  nlohmann::json texts = nlohmann::json::array();
  int gifts = 0, giftsGrey = 0;
  for (const auto& ref : MsgsList) {
    auto* item = ref ? ref->Locate<ChatMsgItem>() : nullptr;
    // Rows without a stored line are left out of the texts and gift counts but still count in
    // "lines".
    if (!item || !item->chatInfo) continue;
    // These are the raw messages, so a gift appears as its marker and not as the words on screen.
    texts.push_back(item->chatInfo->chatMessage);
    if (item->chatInfo->chatMessage == ChatText::kPowerLine) {
      ++gifts;
      // Grey covers both claimed gifts and the player's own, so this is not a count of claims.
      if (item->GiftGrey()) ++giftsGrey;
    }
  }
  j["texts"] = texts;
  j["gifts"] = gifts;
  j["giftsGrey"] = giftsGrey;
  j["sentToday"] = UserData::Instance().CurSendPowerCount;
  j["energy"] = UserData::Power();
  return j.dump();
}
