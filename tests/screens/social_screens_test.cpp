// The profile, friends, chat and mail screens on their shipped layouts: what
// each opening shows and asks the server, the friend rows in each mode, the
// actions' frames and tips, the red dots, the chat's lines and gifts, the
// icon picker's pool traffic and the rename through the screens.
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Selectable.h"
#include "net/protocol/AccountMessages.h"
#include "net/protocol/ChatMessages.h"
#include "net/protocol/FriendMessages.h"
#include "screens/social/SocialRecords.h"
#include "screens/social/account/IconItem.h"
#include "screens/social/account/RenameRequest.h"
#include "screens/social/account/UIPlayerInfo.h"
#include "screens/social/chat/ChatMsgItem.h"
#include "screens/social/chat/UIChat.h"
#include "screens/social/friends/RecommendFriendItem.h"
#include "screens/social/friends/UIFriend.h"
#include "screens/social/mail/UIMail.h"
#include "tests/screens/SocialFixture.h"
#include "ui/manager/LayoutValidator.h"

namespace {

using socialtest::Friend;
using socialtest::Line;
using socialtest::Shipped;

// Shared ground for the screen tests. A test opens a screen, fills the lists in net as a server
// reply would, and raises the matching event by hand; it then taps buttons and reads the widgets'
// text. Uploads() gives what was sent, Events() what the spied events carried, and tips the tip
// codes shown.
class Screens : public socialtest::Social {
 protected:
  // The base set-up comes first. The three screens and the rename request are singletons, so they
  // are emptied here; otherwise rows, a chosen tab or a request still out could carry over from an
  // earlier test.
  void SetUp() override {
    Social::SetUp();
    Singleton<UIFriend>::EmptyInstance();
    Singleton<UIChat>::EmptyInstance();
    Singleton<UIPlayerInfo>::EmptyInstance();
    Singleton<RenameRequest>::EmptyInstance();
    Spy({EventDefine::ButtonTip, EventDefine::ButtonTipReset, EventDefine::MenuHideTopUI});
    ConnectPeer();
  }
  UIFriend& friends() { return UIFriend::Instance(); }
  UIChat& chat() { return UIChat::Instance(); }
  // Collects the row components in list order, skipping empty entries. The pointers belong to the
  // screen's cells, so call this again after anything that redraws the list instead of keeping an
  // old result.
  std::vector<RecommendFriendItem*> Rows() {
    std::vector<RecommendFriendItem*> out;
    for (auto& r : friends().tempObjs)
      if (r) out.push_back(r->Locate<RecommendFriendItem>());
    return out;
  }
  // Reads the first argument of each ButtonTip event, in the order raised. The log is not cleared
  // here, so a later call returns the earlier dots as well as the new ones.
  std::vector<std::string> RedDots() const {
    std::vector<std::string> out;
    for (const auto& e : Events(EventDefine::ButtonTip))
      if (auto* s = ZVK::EventArg<std::string>(e.args, 0)) out.push_back(*s);
    return out;
  }
  static bool Shown(engine::Component* c) { return c && c->GetSceneObject().ActiveSelf(); }
  // Invokes the click event directly, with no pointer input. The assertion on a null button
  // returns from this helper only: the test is marked failed but carries on after the call.
  static void Tap(engine::Button* b) {
    ASSERT_NE(b, nullptr);
    b->onClick.Invoke();
  }
};

// Checks each screen's widget table against the prefab named by its layout, so a widget renamed or
// removed in the prefab fails here with the file and the list of problems.
TEST_F(Screens, ShippedLayoutsHaveEveryWidgetTheScreensBind) {
  for (const UIScreenWidgets* t : {&UIPlayerInfo::Widgets(), &UIFriend::Widgets(), &UIChat::Widgets(), &UIMail::Widgets()}) {
    const std::string file = "templates/ui/panels/" + t->layout + ".prefab";
    const auto problems = ValidateLayout(Shipped(file), *t, file);
    EXPECT_TRUE(problems.empty()) << file << ": " << ::testing::PrintToString(problems);
  }
}

TEST_F(Screens, FriendsOpenOnTheFriendListWithOnlyItsTab) {
  Open(UIFriend::kUIType);
  EXPECT_EQ(friends().curType, 2);
  EXPECT_EQ(friends().curPanel, "FriendListPanel");
  EXPECT_EQ(friends().BtnOneDes->text(), "我的好友");
  // The second button is hidden by a zero scale, not by deactivation, so the test has to read
  // localScale; an active check would say nothing about it.
  EXPECT_EQ(friends().BtnTwo->GetTransform().localScale().x, 0.0f);
  EXPECT_EQ(friends().title->text(), "好\n友\n列\n表");
  ASSERT_EQ(Events(EventDefine::MenuHideTopUI).size(), 1u);
  // The fallback is the opposite of the value wanted: false here, true for the closing event
  // below. An event raised without its argument therefore fails both checks.
  EXPECT_TRUE(ZVK::EventArgOr<bool>(Events(EventDefine::MenuHideTopUI)[0].args, 0, false));
  // The add mode asks once however often its button is pressed.
  Tap(friends().AddFriendBtn.Get());
  Tap(friends().AddFriendBtn.Get());
  EXPECT_EQ(friends().BtnTwoDes->text(), "验证列表");
  // A friend list reply while the add panel shows draws nothing.
  net->TempFriendList = {Friend(9, "阿福")};
  ZVK::EventManager::Instance().Notify(EventDefine::FriendRefreshList);
  EXPECT_TRUE(friends().tempObjs.empty());
  // Both counts come from one set of frames: the list request belongs to the opening, and the two
  // taps on the add button together account for a single recommendation request.
  const auto frames = Uploads();
  EXPECT_EQ(Only(frames, ProtoCodeDef::CGFriendListReq).size(), 1u);
  EXPECT_EQ(Only(frames, ProtoCodeDef::CGFriendRecommendReq).size(), 1u);
  ui()->CloseUI(UIFriend::kUIType);
  ASSERT_EQ(Events(EventDefine::MenuHideTopUI).size(), 2u);
  EXPECT_FALSE(ZVK::EventArgOr<bool>(Events(EventDefine::MenuHideTopUI)[1].args, 0, true));
}

TEST_F(Screens, EmptyListsSayWhy) {
  Open(UIFriend::kUIType);
  // The lists in net are left unfilled for these cases, so each event finds nothing to draw and
  // the screen must give its reason in ListTip. Left mode 2 is the friend list and 1 the add
  // panel; a tab of -1 keeps whichever tab the mode opened with.
  struct Case {
    const char* name;
    int leftMode, tab;  // tab: -1 none, else the right-panel code
    int event;
    const char* tip;
  } cases[] = {
      {"no friends", 2, -1, EventDefine::FriendRefreshList, "无好友"},
      {"no recommendations", 1, -1, EventDefine::FriendRecommondFriendsList, "没有在线的推荐好友"},
      {"no requests", 1, 3, EventDefine::FriendWaitForCheckFriendsList, "暂无好友申请"},
  };
  for (const Case& c : cases) {
    friends().ChangeLeftPanel(c.leftMode);
    if (c.tab >= 0) friends().ChangeRightDetailPanel(c.tab);
    ZVK::EventManager::Instance().Notify(c.event);
    EXPECT_EQ(friends().ListTip->text(), c.tip) << c.name;
  }
  net->TempRecommendList = {Friend(9, "阿福"), Friend(10, "小梅")};
  // The last case left the request tab showing, so the recommendation tab is chosen again before
  // its event; the two friends then give two rows.
  friends().ChangeRightDetailPanel(2);
  ZVK::EventManager::Instance().Notify(EventDefine::FriendRecommondFriendsList);
  EXPECT_EQ(Rows().size(), 2u);
  // A default-made friend is how a search without a match arrives. The screen answers with a
  // message and also clears the two recommendation rows drawn just before.
  PlayerFriend nobody;
  ZVK::EventManager::Instance().Notify(EventDefine::FriendSearchResult, nobody);
  EXPECT_EQ(friends().ListTip->text(), "无法找到该玩家");
  EXPECT_TRUE(Rows().empty()) << "the recommendations went back";
}

TEST_F(Screens, FriendRowsShowTheButtonsOfTheirMode) {
  Open(UIFriend::kUIType);
  // Mode 0 is a recommendation, 1 a request and 2 a friend. The chat button shows only for the
  // friend who is online, and its object name carries the friend's id, hence 9_ChatBtn. Of the
  // gang values used, 5 shows the team icon while 0 and -3 do not.
  struct Case {
    const char* name;
    int mode;
    uint16_t online;
    int64_t gang;
    std::vector<std::string> buttons;  // shown, by object name
    bool teamIcon;
    const char* state;
  } cases[] = {
      {"recommendation", 0, 1, 0, {"AddFriendBtn"}, false, nullptr},
      {"request", 1, 1, 5, {"AcceptFriendBtn", "RefuseFriendBtn"}, true, nullptr},
      {"online friend", 2, 1, 0, {"9_ChatBtn", "DeleteBtn"}, false, "<color=#2FC35D>在线</color>"},
      {"offline friend", 2, 0, -3, {"DeleteBtn"}, false, "<color=#323232>离线</color>"},
  };
  for (const Case& c : cases) {
    engine::SceneObject* obj = SocialServices::Take(RecommendFriendItem::kAssetId, nullptr);
    ASSERT_NE(obj, nullptr);
    Frames(1);
    auto* row = obj->Locate<RecommendFriendItem>();
    row->RefreshInfo(Friend(9, "<size=99>阿福", c.online, c.gang), c.mode);
    std::vector<std::string> shown;
    for (auto& b : row->btns)
      if (b && b->GetSceneObject().ActiveSelf()) shown.push_back(b->GetSceneObject().Name());
    EXPECT_EQ(shown, c.buttons) << c.name;
    EXPECT_EQ(Shown(row->TeamIcon.Get()), c.teamIcon) << c.name;
    // The name holds a size tag on purpose: the row must show it escaped, or a player could
    // restyle the list through a chosen name.
    EXPECT_EQ(row->Name->text(), engine::EscapeRichText("<size=99>阿福")) << c.name;
    EXPECT_EQ(Shown(row->PlayerState.Get()), c.state != nullptr) << c.name;
    if (c.state) EXPECT_EQ(row->PlayerState->text(), c.state) << c.name;
    EXPECT_EQ(row->DeleteBtn->GetSceneObject().GetRectTransform()->anchoredPosition(), (engine::Vector2{-98.3f, 41.3f}))
        << c.name;
    // The row goes back after each case, so a later case can be handed the same object. Buttons
    // left on by the earlier mode would then show up in its list.
    SocialServices::Give(obj);
  }
}

TEST_F(Screens, RowActionsSendTheirFramesAndTips) {
  Open(UIFriend::kUIType);
  friends().ChangeLeftPanel(1);
  friends().ChangeRightDetailPanel(3);
  net->TempApplyList = {Friend(21, "甲"), Friend(22, "乙"), Friend(23, "丙")};
  ZVK::EventManager::Instance().Notify(EventDefine::FriendWaitForCheckFriendsList);
  ASSERT_EQ(Rows().size(), 3u);
  Frames(1);
  // Accepting does not take the first request out of TempApplyList, so the refusal of all that
  // follows still covers all three players. That makes four echo frames: one agreeing, then three
  // refusing.
  Tap(Rows()[0]->AcceptFriendBtn.Get());
  EXPECT_EQ(tips, (std::vector<int>{1072}));
  tips.clear();
  Tap(friends().DeleteAllBtn.Get());
  EXPECT_EQ(tips, (std::vector<int>{1074})) << "one tip for all, none per row";
  const auto frames = Uploads();
  const auto echoes = Only(frames, ProtoCodeDef::CGFriendRequestEchoReq);
  ASSERT_EQ(echoes.size(), 4u);
  EXPECT_EQ(echoes[0].As<CGFriendRequestEchoReq>().agree, 1);
  // Each refusal travels in its own frame with a single id. With i from 1 to 3 the expected ids
  // are 21, 22 and 23, in the order of the list.
  for (int i = 1; i < 4; ++i) {
    const auto e = echoes[static_cast<size_t>(i)].As<CGFriendRequestEchoReq>();
    EXPECT_EQ(e.agree, 0);
    EXPECT_EQ(e.playerIdList, (std::vector<int64_t>{20 + i}));
  }
  EXPECT_EQ(Only(frames, ProtoCodeDef::CGFriendApplyListReq).size(), 2u) << "the request tab asks, and the refusal of all asks again";
  EXPECT_GE(Events(EventDefine::ButtonTipReset).size(), 1u);

  // Search: an empty field only tips; a name goes as typed.
  tips.clear();
  friends().ChangeLeftPanel(1);
  friends().ChangeRightDetailPanel(2);
  Tap(friends().SearchBtn.Get());
  EXPECT_EQ(tips, (std::vector<int>{1079}));
  friends().AddFriendInput->SetText("阿福", false);
  Tap(friends().SearchBtn.Get());
  const auto search = Only(Uploads(), ProtoCodeDef::CGSearchFriendReq);
  ASSERT_EQ(search.size(), 1u);
  EXPECT_EQ(search[0].As<CGSearchFriendReq>().playerName, "阿福");
}

TEST_F(Screens, UnreadLinesLightTheChatButtonAndTheMainButtonOnClose) {
  // The unread mark is set before the screen opens. Only friend 9 has one, so drawing both friends
  // lights a single dot; friend 10 must raise no event.
  SocialRecords::MarkUnread(9);
  net->TempFriendList = {Friend(9, "阿福"), Friend(10, "小梅")};
  Open(UIFriend::kUIType);
  ZVK::EventManager::Instance().Notify(EventDefine::FriendRefreshList);
  EXPECT_EQ(RedDots(), (std::vector<std::string>{"9_ChatBtn"}));
  ui()->CloseUI(UIFriend::kUIType);
  // The first entry is the dot from the drawing above, still in the log. Closing adds only
  // FriendBtn, because friend 9's lines were never read.
  EXPECT_EQ(RedDots(), (std::vector<std::string>{"9_ChatBtn", "FriendBtn"}));
}

class Chat : public Screens {
 protected:
  // Opens the chat first and then names the partner through Init. Lines are filtered by that
  // partner, so a refresh event should be raised only after both steps.
  void OpenWith(const PlayerFriend& f) {
    Open(UIChat::kUIType);
    chat().Init(f);
  }
  std::vector<ChatMsgItem*> Items() {
    std::vector<ChatMsgItem*> out;
    for (auto& r : chat().MsgsList)
      if (r) out.push_back(r->Locate<ChatMsgItem>());
    return out;
  }
};

TEST_F(Chat, ShowsTheConversationOncePerSenderAndTime) {
  OpenWith(Friend(9, "阿福"));
  // The player is 7 and the partner 9. The line to 11 belongs to another conversation and is
  // dropped. The last line has the same sender and time as the first, so its key 9_100 is already
  // known and it is dropped too, although its text differs.
  net->TempPrivateChatList = {Line(9, 7, 100, "你好"), Line(7, 9, 101, "嗨", "小麦"), Line(9, 11, 102, "别人的"),
                              Line(9, 7, 100, "同一时刻")};
  ZVK::EventManager::Instance().Notify(EventDefine::RefreshChatData);
  // The second refresh brings the same four lines again. Their keys are already in
  // MsgsSenderAndTimeList, so no cell is added and two remain.
  ZVK::EventManager::Instance().Notify(EventDefine::RefreshChatData);
  ASSERT_EQ(Items().size(), 2u);
  EXPECT_EQ(chat().MsgsSenderAndTimeList, (std::vector<std::string>{"9_100", "7_101"}));
  ChatMsgItem* theirs = Items()[0];
  ChatMsgItem* mine = Items()[1];
  Frames(1);
  // The side is read two parents above the icon: the partner's lines sit left of centre and the
  // player's own right of it. The arrows mirror each other at -262 and 262.
  EXPECT_LT(theirs->PlayerIcon->GetTransform().Parent()->Parent()->localPosition().x, 0);
  EXPECT_GT(mine->PlayerIcon->GetTransform().Parent()->Parent()->localPosition().x, 0);
  EXPECT_EQ(mine->Arrow->GetRectTransform()->anchoredPosition(), (engine::Vector2{262, 43.1f}));
  EXPECT_EQ(theirs->Arrow->GetRectTransform()->anchoredPosition(), (engine::Vector2{-262, 43.1f}));
  EXPECT_EQ(chat().PlayerID->text(), "Id:9");
  const auto asked = Only(Uploads(), ProtoCodeDef::MsgGetChatDataReq);
  EXPECT_EQ(asked.size(), 1u);
}

TEST_F(Chat, OtherPlayersTextIsShownEscaped) {
  OpenWith(Friend(9, "<color=red>阿福</color>"));
  net->TempPrivateChatList = {Line(9, 7, 100, "<size=999>大字", "<b>阿福")};
  ZVK::EventManager::Instance().Notify(EventDefine::RefreshChatData);
  ASSERT_EQ(Items().size(), 1u);
  // Stripping removes live tags but gives escaped ones back as typed. Had the text been set
  // unescaped, the size tag would vanish here and only the words after it would remain.
  EXPECT_EQ(engine::StripRichText(Items()[0]->MsgInfo->text()), "<size=999>大字");
  EXPECT_EQ(engine::StripRichText(Items()[0]->PlayerName->text()), "<b>阿福");
  EXPECT_EQ(engine::StripRichText(chat().PlayerName->text()), "<color=red>阿福</color>");
}

TEST_F(Chat, SendingAGiftCostsOneEnergyAndCountsTheDay) {
  OpenWith(Friend(9, "阿福"));
  // A gift takes one energy but needs ten in hand: 10 goes to 9, while 9 is refused and stays 9.
  // With five already sent that day, even 30 energy does not help.
  struct Case {
    const char* name;
    int energy, sentToday;
    int tip;  // 0: sent
    int energyAfter;
  } cases[] = {
      {"ten energy allow a gift", 10, 0, 0, 9},
      {"nine are too few", 9, 0, 1001, 9},
      {"the day's limit", 30, 5, 1077, 30},
  };
  for (const Case& c : cases) {
    tips.clear();
    store->SetValue(UserData::kPower, c.energy, false);
    store->CurSendPowerCount = c.sentToday;
    // The values above are written straight to the store, so the chat is told to read them again
    // before the tap.
    chat().RefreshSendPower();
    Tap(chat().SendPowerBtn.Get());
    // At the daily limit the first tap already ends in the tip, so there is no confirm to press.
    // The other two cases go through it.
    if (c.tip != 1077) Tap(chat().PTConfirmBtn.Get());
    EXPECT_EQ(tips, c.tip ? std::vector<int>{c.tip} : std::vector<int>{}) << c.name;
    EXPECT_EQ(UserData::Power(), c.energyAfter) << c.name;
  }
  EXPECT_EQ(chat().SendPowerCount->text(), "5/5");
  const auto lines = Only(Uploads(), ProtoCodeDef::MsgChatReq);
  // Only the first case sends anything. A gift is an ordinary chat line whose text is the marker
  // $power$, and the receiving side recognises it by that text.
  ASSERT_EQ(lines.size(), 1u);
  const auto req = lines[0].As<MsgChatReq>();
  EXPECT_EQ(req.chatMessage, "$power$");
  EXPECT_EQ(req.toPlayerId, 9);
  EXPECT_EQ(req.channel, 3);
  EXPECT_EQ(req.chattype, 6);
  EXPECT_EQ(store->CurSendPowerCount, 5);
}

TEST_F(Chat, AGiftIsClaimedOnceAndNeverByItsSender) {
  OpenWith(Friend(9, "阿福"));
  store->SetValue(UserData::kPower, 20, false);
  net->TempPrivateChatList = {Line(9, 7, 100, "$power$"), Line(7, 9, 101, "$power$", "小麦")};
  ZVK::EventManager::Instance().Notify(EventDefine::RefreshChatData);
  ASSERT_EQ(Items().size(), 2u);
  ChatMsgItem* theirs = Items()[0];
  ChatMsgItem* mine = Items()[1];
  EXPECT_EQ(theirs->MsgInfo->text(), "我来给你送体力啦!");
  EXPECT_FALSE(theirs->GiftGrey());
  EXPECT_TRUE(mine->GiftGrey());
  // The claim is recorded under the sender and time of the line: 0 once the gift has been shown, 1
  // once it is taken. The record is kept in the store, not in the cell, which is why reopening the
  // chat still finds it claimed.
  EXPECT_EQ(store->GetDetailJson("pw_9_100"), "0");
  theirs->GetPower();
  EXPECT_EQ(UserData::Power(), 30);
  EXPECT_EQ(store->GetDetailJson("pw_9_100"), "1");
  EXPECT_TRUE(theirs->GiftGrey());
  // The first claim raised the energy from 20 to 30. Claiming again gives tip 1078 and claiming
  // one's own gift gives 1076, and neither changes the energy.
  theirs->GetPower();
  mine->GetPower();
  EXPECT_EQ(tips, (std::vector<int>{1078, 1076}));
  EXPECT_EQ(UserData::Power(), 30);
  // Reopened, the claimed gift is grey at once.
  ui()->CloseUI(UIChat::kUIType);
  OpenWith(Friend(9, "阿福"));
  ZVK::EventManager::Instance().Notify(EventDefine::RefreshChatData);
  ASSERT_FALSE(Items().empty());
  EXPECT_TRUE(Items()[0]->GiftGrey());
}

TEST_F(Chat, ATextLineIsSentCappedAndBannedWordsStay) {
  // The word list is replaced by a single entry, and the loading call must come after this so that
  // it reads the replacement.
  auto words = CSVManager::loadTextResource.Install(
      [](const std::string&) -> std::optional<std::string> { return std::string("坏蛋"); });
  CSVManager::Instance().DoInitSensititeWord();
  OpenWith(Friend(9, "阿福"));
  chat().MsgInputField->SetText("你是坏蛋", false);
  Tap(chat().SendBtn.Get());
  EXPECT_EQ(tips, (std::vector<int>{1075}));
  // A refused line stays in the field for the player to correct; a sent one empties it, as the
  // second half shows.
  EXPECT_EQ(chat().MsgInputField->text(), "你是坏蛋");
  std::string longLine;
  for (int i = 0; i < 130; ++i) longLine += "a";
  chat().MsgInputField->SetText(longLine, false);
  Tap(chat().SendBtn.Get());
  EXPECT_EQ(chat().MsgInputField->text(), "");
  const auto lines = Only(Uploads(), ProtoCodeDef::MsgChatReq);
  ASSERT_EQ(lines.size(), 1u);
  // Of the 130 letters typed, the first 100 are sent. The single frame also proves that the
  // refused line above never went out.
  EXPECT_EQ(lines[0].As<MsgChatReq>().chatMessage, std::string(100, 'a'));
  EXPECT_FALSE(chat().SendBtn2->GetSceneObject().ActiveSelf()) << "the test invitation is a developer aid";
}

TEST_F(Screens, TheIconPickerOffersEveryRowAndGivesEachCellBackOnce) {
  Open(UIPlayerInfo::kUIType);
  UIPlayerInfo& p = UIPlayerInfo::Instance();
  EXPECT_EQ(p.PlayerName->text(), "小麦");
  // Two rounds of three cells make six takes, yet only three cells lie in the pool afterwards.
  // Giving a cell back twice would raise doubleReturns, and forgetting one would leave a child in
  // the scroll view.
  for (int round = 0; round < 2; ++round) {
    Tap(p.IconBtn.Get());
    Frames(1);
    EXPECT_EQ(p.tempIconObjs.size(), 3u);
    EXPECT_EQ(p.ChangeIconScrollView->GetTransform().ChildCount(), 3);
    Tap(p.ChangeIconExitBtn.Get());
    EXPECT_EQ(p.ChangeIconScrollView->GetTransform().ChildCount(), 0);
    EXPECT_EQ(doubleReturns, 0);
  }
  EXPECT_EQ(taken[IconItem::kAssetId], 6);
  EXPECT_EQ(pool[IconItem::kAssetId].size(), 3u) << "the second opening reused the first one's cells";
  // Saving without a choice must send nothing. The proof comes at the end, where only one head
  // request is found for two presses of the save button.
  Tap(p.ChangeIconSaveBtn.Get());  // nothing chosen
  Tap(p.IconBtn.Get());
  Frames(1);
  p.tempIconObjs[1]->Locate<IconItem>()->ChooseIcon();
  EXPECT_EQ(p.ChangeIconID, 2);
  // Choosing one icon must leave exactly one mark among all the cells, so the marks are counted
  // rather than only the chosen cell checked.
  int marks = 0;
  for (auto& c : p.tempIconObjs) marks += c->Locate<IconItem>()->selectTip->ActiveSelf() ? 1 : 0;
  EXPECT_EQ(marks, 1);
  Tap(p.ChangeIconSaveBtn.Get());
  const auto heads = Only(Uploads(), ProtoCodeDef::MsgChangeHeadIdReq);
  ASSERT_EQ(heads.size(), 1u);
  EXPECT_EQ(heads[0].As<MsgChangeHeadIdReq>().headId, 2);
}

TEST_F(Screens, TheProfileRenameWaitsForTheServerToCharge) {
  store->SetValue(UserData::kDiam, 25, false);
  Open(UIPlayerInfo::kUIType);
  UIPlayerInfo& p = UIPlayerInfo::Instance();
  Tap(p.NameBtn.Get());
  // The name ends in a four-byte UTF-8 character. Confirming drops it from the field, and the
  // request carries the shortened name.
  p.ChangeNameField->SetText("麦田\xF0\x9F\x8C\xBE", false);
  Tap(p.ConfirmChangeNameBtn.Get());
  EXPECT_EQ(p.ChangeNameField->text(), "麦田");
  EXPECT_EQ(UserData::Diam(), 25) << "nothing taken while the request is out";
  Frames(1);
  EXPECT_FALSE(p.ConfirmChangeNameBtn->interactable);
  // The answer is handed over directly in place of a server reply. Only now is the price of 20
  // taken, 25 to 5, and the confirm button can be pressed again a frame later.
  RenameRequest::Instance().OnAnswer(LoginResult::Success);
  Frames(1);
  EXPECT_EQ(UserData::Diam(), 5);
  EXPECT_TRUE(p.ConfirmChangeNameBtn->interactable);
  // The profile shows the name held by net, so that is changed first and the event then makes the
  // screen read it.
  net->roleName = "麦田";
  ZVK::EventManager::Instance().Notify(EventDefine::RefreshPlayerName);
  EXPECT_EQ(p.PlayerName->text(), "麦田");
  const auto names = Only(Uploads(), ProtoCodeDef::MsgChangeNameReq);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0].As<MsgChangeNameReq>().playerName, "麦田");
}

}  // namespace

namespace {

// Adds nothing to the chat fixture; it gives the pointer and keyboard test a suite name of its
// own.
class Typing : public Chat {};

// A tap on the chat's field and typed text land in it, as a player types a line.
TEST_F(Typing, ATapOnTheFieldThenTypedTextFillsIt) {
  engine::Screen::SetSize(1280, 720);
  UserData::isHorizontal = true;
  // Press and release are queued in separate frames, so the widgets see the button held for one
  // frame before it comes up. The move beforehand puts the pointer over the target.
  auto tap = [this](float x, float y) {
    engine::Input::Queue({engine::InputEvent::Kind::MouseMove, {x, y}, 0, {}});
    engine::Input::Queue({engine::InputEvent::Kind::MouseDown, {x, y}, 0, {}});
    Frames(1);
    engine::Input::Queue({engine::InputEvent::Kind::MouseUp, {x, y}, 0, {}});
    Frames(1);
  };
  // First the friends screen's search field, as the player found the friend.
  Open(UIFriend::kUIType);
  friends().ChangeLeftPanel(1);
  Frames(2);
  // The point is the screen's centre plus the field's offset in the layout, scaled to this window:
  // about 587 across and 504 in y. Moving the field in the prefab means changing these numbers.
  tap(640 - 100 * 0.5333f, 360 + 270 * 0.5333f);
  engine::Input::Queue({engine::InputEvent::Kind::Text, {}, 0, "阿福"});
  Frames(2);
  EXPECT_EQ(friends().AddFriendInput->text(), "阿福");
  OpenWith(Friend(9, "阿福"));
  Frames(3);
  tap(640 - 220 * 0.56f, 360 - 415 * 0.56f);
  engine::Input::Queue({engine::InputEvent::Kind::Text, {}, 0, "你好"});
  Frames(2);
  EXPECT_EQ(chat().MsgInputField->text(), "你好");
  // The orientation is static and outlives the test, so it is set back for those that follow.
  UserData::isHorizontal = false;
}

}  // namespace
