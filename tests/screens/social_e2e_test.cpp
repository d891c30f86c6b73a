// Two players on one game-server, each in its own game binary in an offscreen
// window, playing scenarios as people would: B opens the friends screen and
// waits; A finds B by name and asks; B accepts from the request list; A opens
// the chat from the friend row, sends a line and an energy gift; B opens the
// chat, sees both lines and claims the gift; then A picks a head icon and
// renames. A first run of each logs in and saves the town, and the server's
// story is then put past the opening, so the first tutorial does not hold the
// main screen's buttons. Each run waits on the other
// through the "social" state it dumps, bounded on the real clock. The games
// run at the real pace (no --fast): their pings go by the game clock and
// their pong deadline by the real one, so slow sanitized frames on a fast
// clock would read as a lost server.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "tests/harness/TownRun.h"
#include "tests/server/ServerHarness.h"

namespace fs = std::filesystem;

namespace {

// The screens' widgets, tapped by name; a row of a list by what it shows
// ("*": the row of whatever name whose button is shown), a friend's chat
// button by the friend's player id.
const std::string kFront = "UIRoot/Canvas_MainFront/";
const std::string kFriends = kFront + "UIFriend/ScreenAdaptation/";
const std::string kRight = kFriends + "RightPanel/";
const std::string kAddPanel = kFriends + "LeftPanel/AddFriendBtn";
const std::string kFriendList = kFriends + "LeftPanel/FriendListBtn";
const std::string kRequests = kRight + "BtnTwo";
const std::string kSearchField = kRight + "AddFriendPanel/AddFriendInput";
const std::string kSearch = kRight + "AddFriendPanel/SearchBtn";
const std::string kFoundRow = kRight + "AddFriendPanel/RecommendFriendListRootSV/Viewport/RecommendFriendListRoot/*/";
const std::string kRequestRow = kRight + "ChecklFriendPanel/ChecklFriendListRootSV/Viewport/ChecklFriendListRoot/*/";
const std::string kFriendRow = kRight + "FriendListPanel/FriendListRootSV/Viewport/FriendListRoot/*/";
const std::string kChat = kFront + "UIChat/";
const std::string kChatField = kChat + "ScreenAdaptation/Bottom/MsgInputField";
const std::string kGiftClaim = kChat + "ScreenAdaptation/MsgsRrecordMsgSVoot/Viewport/MsgsRoot/*/MsgType/Bubble/GetPowerBtn";
const std::string kProfile = kFront + "PlayerInfo/";
std::string Tap(const std::string& path) { return "tap object " + path + "\n"; }
// The chat button of the friend with that player id (its row names it so).
std::string ChatWith(int playerId) { return kFriendRow + std::to_string(playerId) + "_ChatBtn"; }

constexpr const char* kInWorld = "until state game /state STATE_WORLD within 120s\nuntil state city /map 30001 within 60s\n";
// The main screen's buttons answer once the story list has started where the seed put it.
constexpr const char* kPastOpening = "until state tasks /chains/0/index 15 within 30s\n";
constexpr const char* kPassword = "cityfarm-e2e-2026";

// A player seeded past the opening logs in to a town whose main screen
// answers at once: the world, then the friends screen.
std::string ToFriends(const fs::path& dir, const std::string& who) {
  std::string s = std::string(kInWorld) + kPastOpening + "until still within 30s\n";
  s += "screenshot " + (dir / (who + "-world.png")).string() + "\n";
  s += Tap(kFront + "Menu/FriendBtn") + "until state social /friends/open true within 10s\nuntil still within 30s\n";
  return s;
}

std::string Read(const fs::path& p) {
  std::ifstream in(p);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Player {
  Player(std::string n, fs::path d) : name(std::move(n)), dir(std::move(d)) {}
  std::string name;
  fs::path dir;
  int status = -1;
  std::string output;
  // The account file and the steps of the next run.
  void Write(const std::string& steps, const std::string& account) {
    fs::create_directories(dir / "p");
    std::ofstream(dir / "steps.txt") << steps;
    std::ofstream(dir / "account.json") << R"({"account": ")" << account << R"(", "password": ")" << kPassword
                                         << R"(", "realName": "测试员", "idNumber": "110105200001011238"})";
  }
  // A first run logs the account in (registering it) and saves its town;
  // then the server's story is put past the opening, as for a player who
  // has played it, so no tutorial holds the main screen's buttons.
  // False when there is no offscreen window here.
  bool FirstVisit(const harness::ServerProcess& server, const std::string& account) {
    Write(std::string(kInWorld) + "wait 3s\nquit\n", account);
    Run(server.port());
    if (output.find("no window") != std::string::npos) return false;
    EXPECT_EQ(status, 0) << output.substr(output.size() > 6000 ? output.size() - 6000 : 0);
    harness::SeedPastOpening(server.port(), account, kPassword);
    return true;
  }
  std::string Tail() const { return output.substr(output.size() > 6000 ? output.size() - 6000 : 0); }
  void Run(int port) {
    const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " +
                            std::string(GAME_BINARY) + " --window --size 1280x720 --frames 400000 --server 127.0.0.1:" +
                            std::to_string(port) + " --persistent " + (dir / "p").string() + " --developer --account-file " +
                            (dir / "account.json").string() + " --scenario " + (dir / "steps.txt").string() + " > " +
                            (dir / "out.txt").string() + " 2>&1";
    status = std::system(cmd.c_str());
    output = Read(dir / "out.txt");
  }
  nlohmann::json Dump(const std::string& file) const {
    auto j = nlohmann::json::parse(Read(dir / file), nullptr, false);
    return j;
  }
};

// On the profile from the main screen: the head icon opens the picker, the
// second icon is saved (the server stores it), then a rename to "麦田" is asked.
std::string Profile(const fs::path& dir) {
  std::string s = std::string(kInWorld) + kPastOpening + "until still within 30s\n";
  s += Tap(kFront + "UIMenuTop/PlayerInfoBtn") + "until state social /profile/open true within 10s\nuntil still within 30s\n";
  s += Tap(kProfile + "Root/IconBtn") + "until still within 30s\n";  // the head icon opens the picker
  s += Tap(kProfile + "ChangeIconPanel/ChangeIconScrollView/IconItem[1]/ClickBtn") +
       "until state social /profile/chosen 2 within 5s\n";  // the second icon
  s += "screenshot " + (dir / "picker.png").string() + "\n";
  s += Tap(kProfile + "ChangeIconPanel/ChangeIconSaveBtn") + "until state social /profile/headId 2 within 20s\n"
       "until still within 30s\n";
  s += "dump state social " + (dir / "icon.json").string() + "\n";
  s += Tap(kProfile + "Root/NameBtn") + "until still within 30s\n";  // rename
  // Twice, as in the chat: the field takes the text once it has the focus.
  s += Tap(kProfile + "ChangeNamePanel/ChangeNameField") + Tap(kProfile + "ChangeNamePanel/ChangeNameField") + "text 麦田\n";
  s += "until state social /profile/nameInput 麦田 within 5s\n";
  s += "screenshot " + (dir / "rename.png").string() + "\n";
  s += Tap(kProfile + "ChangeNamePanel/ConfirmChangeNameBtn");
  return s;
}

TEST(SocialEndToEnd, TwoPlayersBefriendChatAndGiftEnergy) {
  const fs::path root = fs::temp_directory_path() / ("social-e2e-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  harness::ServerProcess server((root / "server.db").string());

  Player b{"b", root / "b"}, a{"a", root / "a"};
  // B registers first, so B is the server's first role: "玩家1".
  if (!b.FirstVisit(server, "e2e_b")) GTEST_SKIP() << b.output;
  ASSERT_TRUE(a.FirstVisit(server, "e2e_a"));
  ASSERT_FALSE(::testing::Test::HasFailure());
  // A has played to level 7: B's row of A shows it.
  {
    harness::Client c(server.port());
    ASSERT_EQ(c.Login("e2e_a", kPassword).result, 1);
    c.Send(net::TableRecord<MsgBaseDataSave>(IntIntTable{{100, 7}}));
    c.Send(MsgBaseDataReq{});
    c.Expect<MsgBaseDataRsp>(5000);
  }
  std::string bs = ToFriends(b.dir, "b");
  bs += "until state social /friends/requestCount 1 within 120s\n";
  bs += Tap(kAddPanel) + "until state social /friends/curPanel AddFriendPanel within 10s\n";
  bs += Tap(kRequests) + "until state social /friends/curPanel ChecklFriendPanel within 10s\n";
  bs += "until state social /friends/rowCount 1 within 10s\nuntil still within 30s\n";
  bs += "screenshot " + (b.dir / "requests.png").string() + "\n";
  bs += Tap(kRequestRow + "AcceptFriendBtn");
  bs += "until state social /friends/friendCount 1 within 20s\n";
  bs += Tap(kFriendList) + "until state social /friends/rowCount 1 within 10s\n";
  bs += "until state social /friends/privateLines 2 within 120s\nuntil still within 30s\n";
  bs += Tap(ChatWith(2));  // A registered second: player 2
  bs += "until state social /chat/gifts 1 within 20s\nuntil still within 30s\n";
  bs += "dump state social " + (b.dir / "before.json").string() + "\n";
  bs += "screenshot " + (b.dir / "chat.png").string() + "\n";
  // The gift is the second line: its claim button in the bubble.
  bs += Tap(kGiftClaim);
  bs += "until state social /chat/giftsGrey 1 within 10s\nuntil still within 30s\n";
  bs += "dump state social " + (b.dir / "after.json").string() + "\n";
  bs += "screenshot " + (b.dir / "claimed.png").string() + "\n";
  // A quits: B's row of A says so at once, and keeps its chat button.
  bs += "until state social /friends/shown/0/online false within 120s\nuntil still within 30s\n";
  bs += "dump state social " + (b.dir / "offline.json").string() + "\nquit\n";
  b.Write(bs, "e2e_b");

  std::string as = ToFriends(a.dir, "a");
  as += Tap(kAddPanel) + "until state social /friends/curPanel AddFriendPanel within 10s\nuntil still within 30s\n";
  as += Tap(kSearchField) + "text 玩家1\n";
  as += Tap(kSearch) + "until state social /friends/rowCount 1 within 20s\nuntil still within 30s\n";
  as += "screenshot " + (a.dir / "found.png").string() + "\n";
  as += Tap(kFoundRow + "AddFriendBtn");
  as += "until state social /friends/shown/0/add 已申请 within 10s\n";
  as += "dump state social " + (a.dir / "sent.json").string() + "\n";
  as += "screenshot " + (a.dir / "sent.png").string() + "\n";
  as += "until state social /friends/friendCount 1 within 120s\n";
  as += Tap(kFriendList) + "until state social /friends/rowCount 1 within 10s\nuntil still within 30s\n";
  as += "screenshot " + (a.dir / "friends.png").string() + "\n";
  as += Tap(ChatWith(1));  // B registered first: player 1
  as += "until state social /chat/open true within 10s\nuntil still within 30s\n";
  // Twice: a second tap on a focused field only moves its caret.
  as += Tap(kChatField) + Tap(kChatField) + "text 你好<size=80>朋友\n";
  as += "until state social /chat/input 你好<size=80>朋友 within 5s\n";
  as += Tap(kChat + "ScreenAdaptation/Bottom/SendBtn") + "until state social /chat/lines 1 within 20s\n";
  as += Tap(kChat + "ScreenAdaptation/Bottom/SendPowerBtn") + "until still within 30s\n";
  as += Tap(kChat + "PowerTip/PTConfirmBtn");  // the confirmation's give button
  as += "until state social /chat/gifts 1 within 20s\nuntil still within 30s\n";
  as += "dump state social " + (a.dir / "end.json").string() + "\n";
  as += "screenshot " + (a.dir / "chat.png").string() + "\n";
  // Both lines are in A's record of the chat; A leaves (B answers an offline friend).
  as += "until state social /friends/privateLines 2 within 5s\nquit\n";
  a.Write(as, "e2e_a");

  std::thread tb([&] { b.Run(server.port()); });
  std::thread ta([&] { a.Run(server.port()); });
  ta.join();
  tb.join();
  if (a.output.find("no window") != std::string::npos) GTEST_SKIP() << a.output;
  ASSERT_EQ(a.status, 0) << a.output.substr(a.output.size() > 6000 ? a.output.size() - 6000 : 0);
  ASSERT_EQ(b.status, 0) << b.output.substr(b.output.size() > 6000 ? b.output.size() - 6000 : 0);

  const auto end = a.Dump("end.json");
  ASSERT_FALSE(end.is_discarded());
  EXPECT_EQ(end["chat"]["partnerName"], "玩家1");
  EXPECT_EQ(end["chat"]["texts"], (nlohmann::json{"你好<size=80>朋友", "$power$"}));
  EXPECT_EQ(end["chat"]["sentToday"], 1);
  EXPECT_EQ(end["friends"]["friendCount"], 1);

  const auto before = b.Dump("before.json"), after = b.Dump("after.json");
  ASSERT_FALSE(before.is_discarded());
  ASSERT_FALSE(after.is_discarded());
  EXPECT_EQ(before["chat"]["texts"], (nlohmann::json{"你好<size=80>朋友", "$power$"}));
  EXPECT_EQ(before["chat"]["giftsGrey"], 0);
  EXPECT_EQ(after["chat"]["giftsGrey"], 1);
  EXPECT_EQ(after["chat"]["energy"].get<int>(), before["chat"]["energy"].get<int>() + 10);
  EXPECT_EQ(after["friends"]["friendCount"], 1);

  const auto sent = a.Dump("sent.json"), offline = b.Dump("offline.json");
  ASSERT_FALSE(sent.is_discarded());
  ASSERT_FALSE(offline.is_discarded());
  EXPECT_EQ(sent["friends"]["shown"][0]["add"], "已申请");
  EXPECT_EQ(sent["friends"]["shown"][0]["addTakesTaps"], false) << "a sent request takes no second tap";
  EXPECT_EQ(offline["friends"]["shown"][0]["lv"], "7");
  EXPECT_EQ(offline["friends"]["shown"][0]["state"], "<color=#323232>离线</color>");
  EXPECT_EQ(offline["friends"]["shown"][0]["chat"], true) << "an offline friend can still be answered";

  // A, with diamonds enough, picks a head icon and renames: the server says
  // yes, and only then are the diamonds taken.
  {
    harness::Client c(server.port());
    ASSERT_EQ(c.Login("e2e_a", kPassword).result, 1);
    c.Send(net::TableRecord<MsgBaseDataSave>(IntIntTable{{103, 45}}));
    c.Send(MsgBaseDataReq{});
    c.Expect<MsgBaseDataRsp>(5000);
  }
  a.Write(Profile(a.dir) + "until state social /profile/roleName 麦田 within 20s\nuntil still within 30s\ndump state social " +
              (a.dir / "renamed.json").string() + "\nscreenshot " + (a.dir / "renamed.png").string() + "\nquit\n",
          "e2e_a");
  a.Run(server.port());
  ASSERT_EQ(a.status, 0) << a.Tail();
  const auto icon = a.Dump("icon.json"), renamed = a.Dump("renamed.json");
  ASSERT_FALSE(icon.is_discarded());
  ASSERT_FALSE(renamed.is_discarded());
  EXPECT_EQ(icon["profile"]["diamonds"], 45);
  EXPECT_EQ(renamed["profile"]["headId"], 2);
  EXPECT_EQ(renamed["profile"]["roleName"], "麦田");
  EXPECT_EQ(renamed["profile"]["diamonds"], 45 - 20) << "the rename's price, once, on the server's yes";
  // A failing run keeps its folder: the frames and logs are there to look at.
  if (!::testing::Test::HasFailure() && !std::getenv("SOCIAL_E2E_KEEP")) fs::remove_all(root);
}

// One player on the profile: picks a head icon (the server stores it and the
// screen shows it), then asks for a rename it cannot pay for: refused before
// anything is sent, the name and the diamonds stay.
TEST(SocialEndToEnd, APlayerPicksAHeadIconAndARenameItCannotPayIsRefused) {
  const fs::path root = fs::temp_directory_path() / ("social-profile-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  harness::ServerProcess server((root / "server.db").string());
  Player p("p", root / "p");
  if (!p.FirstVisit(server, "e2e_p")) GTEST_SKIP() << p.output;
  ASSERT_FALSE(::testing::Test::HasFailure());
  std::string s = Profile(p.dir) + "until still within 30s\n";
  s += "dump state social " + (p.dir / "end.json").string() + "\n";
  s += "screenshot " + (p.dir / "refused.png").string() + "\nquit\n";
  p.Write(s, "e2e_p");
  p.Run(server.port());
  ASSERT_EQ(p.status, 0) << p.output.substr(p.output.size() > 6000 ? p.output.size() - 6000 : 0);
  const auto end = p.Dump("end.json");
  ASSERT_FALSE(end.is_discarded());
  EXPECT_EQ(end["profile"]["headId"], 2);
  EXPECT_EQ(end["profile"]["roleName"], "玩家1") << "a rename it cannot pay never leaves";
  EXPECT_LT(end["profile"]["diamonds"].get<int>(), 20);
  EXPECT_EQ(p.output.find("MsgChangeNameRsp"), std::string::npos);
  if (!::testing::Test::HasFailure() && !std::getenv("SOCIAL_E2E_KEEP")) fs::remove_all(root);
}

}  // namespace
