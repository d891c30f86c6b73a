// The chat and friend lists follow the server's messages and raise their events.
#include <gtest/gtest.h>

#include <any>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/EventManager.h"
#include "net/client/ChatHandlers.h"
#include "net/client/FriendHandlers.h"
#include "net/client/NetManager.h"
#include "net/client/SocialHooks.h"
#include "net/client/SocketDispatcher.h"
#include "net/protocol/Messages.h"

namespace {

using Bytes = std::vector<uint8_t>;

// One raised event as the tests compare it. The defaulted equality lets a test compare the whole
// recorded vector, so a missing, extra or reordered event fails it.
struct Event {
  int id;
  std::string arg;  // the first string argument, if any
  bool operator==(const Event&) const = default;
};

// Runs real handlers against an empty NetManager. A test sets the lists and screen flags, sends a
// record through Deliver, then checks the lists on nm_ and what the hooks and the event receiver
// wrote to unread_, events_ and searched_. Those recordings add up over a test, so a test that
// checks a second step clears events_ first or counts the earlier events in.
class Social : public ::testing::Test {
 protected:
  // The dispatcher is cleared before the handlers register, so registrations from an earlier test
  // do not carry over.
  void SetUp() override {
    nm_ = &Singleton<NetManager>::EmptyInstance();
    SocketDispatcher::Clear();
    ChatHandlers::RegisterAll();
    FriendHandlers::RegisterAll();
    // The lambda reads the flags each time a handler asks, so a test can open or close a screen
    // between two messages without installing the hook again.
    hooks_.push_back(SocialHooks::isHasUI.Install([this](int ui) {
      return (ui == SocialHooks::kUIChat && chatOpen_) || (ui == SocialHooks::kUIFriend && friendsOpen_);
    }));
    hooks_.push_back(SocialHooks::friendScreenTab.Install([this] { return tab_; }));
    hooks_.push_back(SocialHooks::addNotReadMessage.Install([this](double id) { unread_.push_back(id); }));
    // An event whose first argument is not a string is recorded with an empty arg, the same as one
    // with no argument. A PlayerFriend argument is copied into searched_, because the reference is
    // only used during the call.
    ZVK::EventManager::Instance().eventReceiver = [this](int id, const ZVK::EventArgs& args) {
      Event e{id, ""};
      if (const auto* s = ZVK::EventArg<std::string>(args, 0)) e.arg = *s;
      if (const auto* f = ZVK::EventArg<PlayerFriend>(args, 0)) searched_.push_back(*f);
      events_.push_back(e);
    };
  }
  // The receiver and the hooks capture this fixture, so they are dropped here, before it is
  // destroyed; a later event would otherwise call into a dead object.
  void TearDown() override {
    ZVK::EventManager::Instance().eventReceiver = nullptr;
    hooks_.clear();
    SocketDispatcher::Clear();
  }

  // Encodes the record and dispatches the bytes under its own id, so the handler works on a
  // decoded record and never on the test's object.
  template <class R>
  void Deliver(const R& rec) {
    SocketDispatcher::Dispatch(R::msgId, rec.ToArray());
  }

  static ChatData Line(int16_t type, int64_t from, const std::string& text) {
    ChatData d;
    // A fixed time keeps lines built from the same arguments equal, so tests can compare whole
    // ChatData values.
    d.time = 1700000000;
    // The channel follows from the type: 6 gives channel 3, 4 gives 2, and the others give 1.
    // Line(3, 2, ...) is therefore a type 3 line on channel 1.
    d.channel = type == 6 ? 3 : (type == 4 ? 2 : 1);
    d.chattype = type;
    d.chatMessage = text;
    d.playerInfo.playerId = from;
    d.playerInfo.name = "p" + std::to_string(from);
    return d;
  }
  // A result of 1 stands for an accepted line, so tests pass 0 to get a failed echo.
  static MsgChatRsp Echo(const ChatData& d, uint32_t result = 1) {
    MsgChatRsp m;
    m.result = result;
    m.chdata = d;
    return m;
  }
  static PlayerFriend Player(int64_t id) {
    PlayerFriend f;
    f.playerId = id;
    f.roleName = "玩家" + std::to_string(id);
    return f;
  }
  // Keeps order and repeats, so a comparison also catches a duplicate entry or a changed order.
  static std::vector<int64_t> Ids(const std::vector<PlayerFriend>& l) {
    std::vector<int64_t> out;
    for (const auto& f : l) out.push_back(f.playerId);
    return out;
  }

  NetManager* nm_ = nullptr;
  bool chatOpen_ = false, friendsOpen_ = false;
  int tab_ = -1;
  std::vector<double> unread_;
  // Tokens of the installed hooks, held for the length of the test; tests may push their own, and
  // TearDown drops them together.
  std::vector<engine::HookToken> hooks_;
  std::vector<Event> events_;
  std::vector<PlayerFriend> searched_;
};

const int kRefresh = EventDefine::RefreshChatData;
const int kTip = EventDefine::ButtonTip;

// A reply with no lines still replaces the lists, so the old world and private lines must go.
TEST_F(Social, HistoryReplyReplacesTheListsAndRefreshesAnOpenChat) {
  nm_->TempWorldChatList.push_back(Line(1, 5, "old"));
  nm_->TempPrivateChatList.push_back(Line(6, 5, "old"));
  chatOpen_ = true;
  Deliver(MsgGetChatDataRsp{});
  EXPECT_TRUE(nm_->TempWorldChatList.empty());
  EXPECT_TRUE(nm_->TempGangChatList.empty());
  EXPECT_TRUE(nm_->TempPrivateChatList.empty());
  EXPECT_EQ(events_, (std::vector<Event>{{kRefresh, ""}}));

  chatOpen_ = false;
  MsgGetChatDataRsp h;
  // A type 3 line inside a history is stored like the others, whereas the same type arriving as a
  // push is not kept.
  h.worldChatList = {Line(1, 1, "a"), Line(3, 2, "barrage kept as sent")};
  h.pmChatList = {Line(6, 3, "b")};
  Deliver(h);
  EXPECT_EQ(nm_->TempWorldChatList, h.worldChatList);
  EXPECT_EQ(nm_->TempPrivateChatList, h.pmChatList);
  // The one event is the refresh from the first reply; with the chat closed, the second reply
  // changes the lists and raises nothing.
  EXPECT_EQ(events_.size(), 1u);
}

TEST_F(Social, EchoOfAWorldLine) {
  Deliver(Echo(Line(1, 9, "hi")));
  EXPECT_EQ(nm_->TempWorldChatList.size(), 0u) << "no screen shows the world channel";
  EXPECT_EQ(events_, (std::vector<Event>{{kTip, "FriendListBtn"}}));
  events_.clear();
  chatOpen_ = true;
  Deliver(Echo(Line(1, 9, "again")));
  // One line and not two: the first echo was dropped while the chat was closed, not held back for
  // later.
  EXPECT_EQ(nm_->TempWorldChatList.size(), 1u);
  EXPECT_EQ(events_, (std::vector<Event>{{kRefresh, ""}}));
}

// Unlike a world line, a private line is kept with no screen open. Its player id, 42, goes to the
// unread hook as a double, and both button tips are raised in this order.
TEST_F(Social, EchoOfAPrivateLineWithBothScreensClosed) {
  Deliver(Echo(Line(6, 42, "悄悄话")));
  EXPECT_EQ(nm_->TempPrivateChatList.size(), 1u);
  EXPECT_EQ(unread_, (std::vector<double>{42.0}));
  EXPECT_EQ(events_, (std::vector<Event>{{kTip, "FriendBtn"}, {kTip, "FriendListBtn"}}));
}

// With the friends screen open neither line counts as unread. The push raises no event at all,
// while the echo still raises the FriendListBtn tip.
TEST_F(Social, PrivateLinesWhileTheFriendsScreenIsOpen) {
  friendsOpen_ = true;
  MsgChatNotify push = MsgChatNotify::FromChatData(Line(6, 7, "pushed"));
  Deliver(push);
  EXPECT_EQ(nm_->TempPrivateChatList.size(), 1u);
  EXPECT_TRUE(unread_.empty());
  EXPECT_TRUE(events_.empty());
  Deliver(Echo(Line(6, 7, "echoed")));
  EXPECT_EQ(nm_->TempPrivateChatList.size(), 2u);
  EXPECT_TRUE(unread_.empty());
  EXPECT_EQ(events_, (std::vector<Event>{{kTip, "FriendListBtn"}}));
}

// Neither type 3 nor type 7 reaches a list, yet each push refreshes the open chat, hence two
// events for no stored line.
TEST_F(Social, PushedLinesOfOtherTypesAreNotKept) {
  chatOpen_ = true;
  Deliver(MsgChatNotify::FromChatData(Line(3, 1, "barrage")));
  Deliver(MsgChatNotify::FromChatData(Line(7, 1, "$power$")));
  EXPECT_TRUE(nm_->TempWorldChatList.empty());
  EXPECT_TRUE(nm_->TempPrivateChatList.empty());
  EXPECT_EQ(events_, (std::vector<Event>{{kRefresh, ""}, {kRefresh, ""}}));
}

// Tags, dollar signs and the newline must come through storing unchanged; a handler that cleaned
// or escaped text would fail here.
TEST_F(Social, LineTextIsKeptExactlyAsSent) {
  const std::string text = "<color=red>免费</color> $power$ \n<b>";
  chatOpen_ = true;
  Deliver(MsgChatNotify::FromChatData(Line(1, 3, text)));
  ASSERT_EQ(nm_->TempWorldChatList.size(), 1u);
  EXPECT_EQ(nm_->TempWorldChatList[0].chatMessage, text);
}

TEST_F(Social, FailedEchoAndLineNoticeChangeNothing) {
  Deliver(Echo(Line(1, 9, "hi"), 0));
  Deliver(MsgOneChatDataNotify{});
  EXPECT_TRUE(nm_->TempWorldChatList.empty());
  EXPECT_TRUE(events_.empty());
}

TEST_F(Social, MalformedHistoryLeavesTheListsAlone) {
  nm_->TempWorldChatList.push_back(Line(1, 5, "kept"));
  // The body opens with a count far larger than the few bytes after it can hold, so the decode is
  // malformed and the handler must not replace the lists.
  SocketDispatcher::Dispatch(ProtoCodeDef::MsgGetChatDataRsp, Bytes{0xFF, 0x7F, 1, 2, 3});
  EXPECT_EQ(nm_->TempWorldChatList.size(), 1u);
}

// ---- friends ----

const int kFriendRefresh = EventDefine::FriendRefreshList;
const int kWaitCheck = EventDefine::FriendWaitForCheckFriendsList;
const int kReset = EventDefine::ButtonTipReset;

// The first delivery adds player 5 and removes both of that player's pending entries, leaving 6.
// The second adds nobody but raises the same three events again, so the expected sequence is
// simply doubled.
TEST_F(Social, FriendAddedOnceEvenWhenRepeated) {
  GCAddFriendRsp add;
  add.m_pf = Player(5);
  nm_->TempApplyList = {Player(5), Player(5), Player(6)};
  Deliver(add);
  Deliver(add);
  EXPECT_EQ(Ids(nm_->TempFriendList), (std::vector<int64_t>{5}));
  EXPECT_EQ(Ids(nm_->TempApplyList), (std::vector<int64_t>{6}));
  const std::vector<Event> once{{kFriendRefresh, ""}, {kReset, "all"}, {kWaitCheck, ""}};
  std::vector<Event> twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(events_, twice);
}

TEST_F(Social, AnsweredRequestsLeaveThePendingList) {
  struct Case {
    std::vector<int64_t> answered;
    std::vector<int64_t> left;
  };
  // The last case answers for a player who is not pending: the list stays whole, but the event is
  // still raised.
  const Case cases[] = {{{2}, {1, 3}}, {{1, 3}, {2}}, {{99}, {1, 2, 3}}};
  for (const Case& c : cases) {
    nm_->TempApplyList = {Player(1), Player(2), Player(3)};
    events_.clear();
    GCFriendRequestEchoRsp echo;
    echo.agree = 1;
    echo.playerIdList = c.answered;
    Deliver(echo);
    EXPECT_EQ(Ids(nm_->TempApplyList), c.left);
    EXPECT_EQ(events_, (std::vector<Event>{{kWaitCheck, ""}}));
    EXPECT_TRUE(nm_->TempFriendList.empty());  // friends arrive through 3103 or 3101
  }
}

TEST_F(Social, UnblockRemovesBeforeTheEvents) {
  nm_->TempBlackList = {Player(4), Player(8)};
  // 99 cannot be a real size here, so it shows if the refresh event never came.
  size_t sizeAtEvent = 99;
  // Replaces the fixture's receiver to read the black list at the moment of the event. A size of 1
  // out of 2 proves the removal came first; checking after Deliver could not tell the order.
  ZVK::EventManager::Instance().eventReceiver = [&](int id, const ZVK::EventArgs&) {
    if (id == kFriendRefresh) sizeAtEvent = nm_->TempBlackList.size();
    events_.push_back({id, ""});
  };
  GCRemoveBlacklistRsp m;
  m.m_pf = Player(4);
  Deliver(m);
  EXPECT_EQ(sizeAtEvent, 1u);
  EXPECT_EQ(events_, (std::vector<Event>{{kFriendRefresh, ""}, {EventDefine::FriendBlockFriendsList, ""}}));
}

TEST_F(Social, ListRepliesReplaceAndNoticesRemoveQuietly) {
  nm_->TempFriendList = {Player(1)};
  nm_->TempBlackList = {Player(2)};
  Deliver(GCFriendListRsp{});
  EXPECT_TRUE(nm_->TempFriendList.empty());
  EXPECT_TRUE(nm_->TempBlackList.empty());
  // One reply replaces both lists, yet raises a single refresh.
  EXPECT_EQ(events_, (std::vector<Event>{{kFriendRefresh, ""}}));

  events_.clear();
  GCFriendRecommendRsp rec;
  rec.recomendFriendList = {Player(3), Player(4)};
  rec.operate = 1;
  Deliver(rec);
  EXPECT_EQ(Ids(nm_->TempRecommendList), (std::vector<int64_t>{3, 4}));
  GCFriendRecommendRemoveNotify gone;
  gone.m_pf = Player(3);
  Deliver(gone);
  EXPECT_EQ(Ids(nm_->TempRecommendList), (std::vector<int64_t>{4}));
  // The only event comes from the recommendation reply; the removal notice took player 3 out
  // without one.
  EXPECT_EQ(events_, (std::vector<Event>{{EventDefine::FriendRecommondFriendsList, ""}}));

  events_.clear();
  GCFriendApplyListRsp apply;
  apply.applyList = {Player(7), Player(8)};
  Deliver(apply);
  GCFriendApplyRemoveNotify withdrawn;
  withdrawn.playerId = 7;
  Deliver(withdrawn);
  EXPECT_EQ(Ids(nm_->TempApplyList), (std::vector<int64_t>{8}));
  // Again a single event, from the list reply; the withdrawal of player 7 adds none.
  EXPECT_EQ(events_, (std::vector<Event>{{kWaitCheck, ""}}));
}

TEST_F(Social, RemovedFriendAndBlockedPlayerAskForTheListsAgain) {
  nm_->TempFriendList = {Player(1), Player(2)};
  GCRemoveFriendRsp removed;
  removed.m_pf = Player(1);
  Deliver(removed);
  EXPECT_EQ(Ids(nm_->TempFriendList), (std::vector<int64_t>{2}));
  GCAddBlacklistRsp blocked;
  blocked.m_pf = Player(9);
  Deliver(blocked);
  // Blocking player 9 twice must leave one entry.
  Deliver(blocked);
  EXPECT_EQ(Ids(nm_->TempBlackList), (std::vector<int64_t>{9}));
  EXPECT_TRUE(events_.empty());
}

TEST_F(Social, FriendRequestLightsTheButtonOfTheShownScreen) {
  struct Case {
    bool open;
    int tab;
    const char* button;
  };
  // With the friends screen closed the tab does not matter and FriendBtn lights. With it open, tab
  // 1 picks BtnTwo, and tabs 0 and 2 both pick AddFriendBtn.
  const Case cases[] = {{false, -1, "FriendBtn"}, {true, 1, "BtnTwo"}, {true, 2, "AddFriendBtn"}, {true, 0, "AddFriendBtn"}};
  for (const Case& c : cases) {
    friendsOpen_ = c.open;
    tab_ = c.tab;
    events_.clear();
    GCFriendRequestNotify n;
    n.m_pf = Player(11);
    Deliver(n);
    EXPECT_EQ(events_, (std::vector<Event>{{kTip, c.button}}));
    EXPECT_TRUE(nm_->TempApplyList.empty());  // the record is not stored
  }
}

// The found player reaches the test only as the event's argument, which the receiver copies into
// searched_; the friend and recommendation lists stay empty.
TEST_F(Social, SearchResultTravelsInTheEventOnly) {
  GCSearchFriendRsp found;
  found.m_pf = Player(21);
  Deliver(found);
  ASSERT_EQ(searched_.size(), 1u);
  EXPECT_EQ(searched_[0], found.m_pf);
  EXPECT_TRUE(nm_->TempFriendList.empty());
  EXPECT_TRUE(nm_->TempRecommendList.empty());

  GCSearchFriendByPlayerIdRsp byId;  // not registered: dropped
  byId.m_pf = Player(22);
  Deliver(byId);
  EXPECT_EQ(searched_.size(), 1u);
}

TEST_F(Social, MalformedFriendListChangesNoList) {
  nm_->TempFriendList = {Player(1)};
  // The first two bytes are a little-endian count of 16. An empty friend record alone takes 56
  // bytes, so 896 would be needed and 3 are present.
  SocketDispatcher::Dispatch(ProtoCodeDef::GCFriendListRsp, Bytes{0x10, 0x00, 1, 2, 3});
  EXPECT_EQ(Ids(nm_->TempFriendList), (std::vector<int64_t>{1}));
  EXPECT_TRUE(events_.empty());
}

// Messages are read into records the handlers reuse: what a handler kept
// from an earlier message (a chat line, a friend list, a search result sent
// with its event) must read as it arrived after later messages of the same
// kind, longer, shorter or broken, went through the same record.
TEST_F(Social, WhatHandlersKeptStaysAsReceived) {
  chatOpen_ = true;
  const ChatData first = Line(1, 1, "第一条消息，比短字符串的缓冲区长得多");
  const ChatData second = Line(1, 2, "短");
  Deliver(MsgChatNotify::FromChatData(first));
  Deliver(MsgChatNotify::FromChatData(second));
  Deliver(MsgChatNotify::FromChatData(Line(1, 3, std::string(300, 'x'))));
  SocketDispatcher::Dispatch(ProtoCodeDef::MsgChatNotify, Bytes{1, 2, 3});
  // Three lines for four messages: the three-byte body was refused and added nothing.
  ASSERT_EQ(nm_->TempWorldChatList.size(), 3u);
  EXPECT_EQ(nm_->TempWorldChatList[0], first);
  EXPECT_EQ(nm_->TempWorldChatList[1], second);

  GCFriendListRsp a;
  a.friendList = {Player(1), Player(2), Player(3)};
  a.friendList[0].roleName = "一个比短字符串的缓冲区长得多的名字";
  a.blackList = {Player(4)};
  GCFriendListRsp b;
  b.friendList = {Player(5)};
  Deliver(a);
  const std::vector<PlayerFriend> keptA = nm_->TempFriendList;
  EXPECT_EQ(keptA, a.friendList);
  Deliver(b);
  EXPECT_EQ(nm_->TempFriendList, b.friendList);
  // The second reply has no blocked players, so the one from the first reply must not linger.
  EXPECT_TRUE(nm_->TempBlackList.empty());
  // The longer reply follows the shorter one, then a refused body comes in; both lists must still
  // hold the longer reply's records.
  Deliver(a);
  SocketDispatcher::Dispatch(ProtoCodeDef::GCFriendListRsp, Bytes{0x10, 0x00, 1, 2, 3});
  EXPECT_EQ(nm_->TempFriendList, a.friendList);
  EXPECT_EQ(nm_->TempBlackList, a.blackList);

  GCSearchFriendRsp found;
  found.m_pf = Player(21);
  found.m_pf.roleDescribe = "喜欢钓鱼，也喜欢种地，欢迎来我的小镇";
  GCSearchFriendRsp other;
  other.m_pf = Player(22);
  Deliver(found);
  Deliver(other);
  ASSERT_EQ(searched_.size(), 2u);
  EXPECT_EQ(searched_[0], found.m_pf);
  EXPECT_EQ(searched_[1], other.m_pf);
}

TEST_F(Social, AFriendsOnlineStateFollowsTheNotice) {
  nm_->TempFriendList = {Player(1), Player(2)};
  GCFriendOnlineNotify on;
  on.m_pf = Player(2);
  on.m_pf.isOnline = 1;
  on.m_pf.level = 7;
  Deliver(on);
  // The whole record from the notice replaces the entry, so the level of 7 arrives along with the
  // online flag.
  EXPECT_EQ(nm_->TempFriendList[1], on.m_pf);
  EXPECT_EQ(nm_->TempFriendList[0].isOnline, 0);
  on.m_pf.isOnline = 0;
  Deliver(on);
  EXPECT_EQ(nm_->TempFriendList[1].isOnline, 0);
  GCFriendOnlineNotify stranger;  // not a friend: no list changes, nothing to redraw
  stranger.m_pf = Player(9);
  stranger.m_pf.isOnline = 1;
  Deliver(stranger);
  EXPECT_EQ(Ids(nm_->TempFriendList), (std::vector<int64_t>{1, 2}));
  // Two refreshes for three notices: one for going online, one for going offline, none for the
  // stranger.
  EXPECT_EQ(events_, (std::vector<Event>{{kFriendRefresh, ""}, {kFriendRefresh, ""}}));
}

// The server answers requests in order and its refusal names no player: the
// oldest request still unanswered is the refused one, and only it may ask again.
TEST_F(Social, ARefusedFriendRequestIsTheOldestUnanswered) {
  std::vector<std::pair<int64_t, bool>> refused;
  hooks_.push_back(SocialHooks::friendRequestRefused.Install(
      [&](int64_t id, bool full) { refused.emplace_back(id, full); }));
  // The requests wait in the order 4, 5, 6, 7. The notice takes out 4, so the full inbox refuses
  // 5; the new friendship takes out 6, so the next refusal falls on 7.
  for (int64_t id : {4, 5, 6, 7}) nm_->SendCGAddFriendReq(id);
  GCFriendRecommendRemoveNotify passedOn;  // 4 was passed on
  passedOn.m_pf = Player(4);
  Deliver(passedOn);
  MsgError full;
  full.m_errcode = FriendHandlers::kInboxFull;
  // The parameter names the request that failed; the handler needs it to tell a refused friend
  // request from other errors.
  full.m_param = ProtoCodeDef::CGAddFriendReq;
  Deliver(full);
  GCAddFriendRsp friends;  // 6 had asked first: friends now
  friends.m_pf = Player(6);
  Deliver(friends);
  MsgError fast = full;
  fast.m_errcode = FriendHandlers::kRequestsTooFast;
  Deliver(fast);
  MsgError upload = full;  // an error about something else
  upload.m_param = ProtoCodeDef::MsgItemDataSave;
  Deliver(upload);
  // The flag is true for a full inbox and false for requests sent too fast. The upload error adds
  // no third entry.
  EXPECT_EQ(refused, (std::vector<std::pair<int64_t, bool>>{{5, true}, {7, false}}));
  // Refused players 5 and 7 leave the set and may be asked again; 4 and 6 stay, since their
  // requests were not refused.
  EXPECT_EQ(nm_->requestsSent, (std::set<int64_t>{4, 6}));
  EXPECT_TRUE(nm_->unansweredAdds.empty());
}

}  // namespace
