// The account road as a new player walks it, headless against a real
// game-server: register on the account screen, log in, pass the real-name
// entry, reach the world; log out in the settings and log in again with the
// account the screen kept. Then the same login over TLS, and a clear login
// refused for a server that is not on loopback.
#include <gtest/gtest.h>
#include <ifaddrs.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/widgets/Widgets.h"
#include "net/client/NetManager.h"
#include "login/Login.h"
#include "screens/account/AntiWindows.h"
#include "screens/account/UIAntiAddictionSystem.h"
#include "screens/account/UILogin.h"
#include "screens/account/UISetting.h"
#include "tests/login/GameHarness.h"
#include "tests/login/LoginTestSupport.h"
#include "tests/server/ServerHarness.h"
#include "ui/manager/UIManager.h"
#include "ui/panels/UITipSimple.h"

namespace {

using namespace logintest;
using harness::ServerProcess;
using harness::TempDir;

constexpr const char* kAdultId = "110101199601151233";

UILogin& L() { return UILogin::Instance(); }
UIAntiAddictionSystem& A() { return UIAntiAddictionSystem::Instance(); }

void Press(engine::Button* b) {
  ASSERT_NE(b, nullptr);
  b->Press();
}

// Logs in on the account screen that is open; registers first when asked.
void LogIn(GameHarness& game, const std::string& account, const std::string& password, bool registerFirst) {
  ASSERT_TRUE(game.Pump([] { return L().HasView(); })) << "the account screen opens";
  Press(L().StartBtn.Get());
  if (registerFirst) {
    Press(L().RegiterBtn.Get());
    L().userName_r->SetText(account);
    L().password_r->SetText(password);
    L().rePassword_r->SetText(password);
    L().clientToggle_r->SetIsOn(true);
    Press(L().ConfirmBtn.Get());
    ASSERT_TRUE(game.Pump([] { return UITipSimple::Instance().GetView().text == "注册成功"; }))
        << "last dialog: " << UITipSimple::Instance().GetView().text;
    EXPECT_TRUE(L().LoginPanel_l->ActiveSelf()) << "the card is back on the login face";
    UITipSimple::Instance().TipConfirm();
  }
  L().userName_l->SetText(account);
  L().password_l->SetText(password);
  L().clientToggle_l->SetIsOn(true);
  Press(L().LoginBtn.Get());
}

TEST(AccountRoad, RegisterLogInLogOutAndInAgain) {
  TempDir dir;
  ServerProcess server((dir / "server.db").string());
  const fs::path persistent = FreshDir("account");
  GameHarness game(server.port(), dir / "no-account.json", persistent);
  ASSERT_EQ(game.player, nullptr);
  // The stand-in without an account only confirms the first run's restart.
  game.player = std::make_unique<HeadlessPlayer>(std::nullopt);
  game.Boot();
  LogIn(game, "newplayer1", "abc123", true);

  // A new account is a visitor on its first play: the notice, then the entry.
  ASSERT_TRUE(game.Pump([] { return A().FirstWindow && A().FirstWindow->IsShown(); }));
  Press(A().FirstWindow->GoBtn.Get());
  ASSERT_TRUE(A().WriteInfoWindow->IsShown());
  A().WriteInfoWindow->NameInput->SetText("李四");
  A().WriteInfoWindow->IdInput->SetText(kAdultId);
  Press(A().WriteInfoWindow->ConfirmInfoBtn.Get());
  ASSERT_EQ(A().TipWindow->shownKind, 1);
  Press(A().TipWindow->Confirm.Get());
  ASSERT_TRUE(game.PumpToWorld()) << "the world after the gate";
  EXPECT_EQ(*UserData::Data->UserName, "newplayer1") << "the account name is kept";

  // Log out in the settings: back to the account screen, account filled in.
  UIManager::Instance()->OpenUI(UISetting::kUIType);
  ASSERT_TRUE(game.Pump([] { return UISetting::Instance().HasView(); }));
  int frames = 0;
  game.Pump([&] { return ++frames > 40; });  // the pop-in motion ends
  const int teardowns = Login::teardownCount;
  engine::Button* exitLogin = UISetting::Instance().ExitLoginBtn.Get();
  ASSERT_NE(exitLogin, nullptr);
  EXPECT_TRUE(exitLogin->IsActiveAndEnabled());
  EXPECT_TRUE(exitLogin->IsInteractable());
  EXPECT_TRUE(UISettingControl::hooks.disconnect.IsSet());
  EXPECT_TRUE(NetManager::Instance().isLogined);
  Press(exitLogin);
  ASSERT_TRUE(game.Pump([&] { return Login::teardownCount > teardowns && L().HasView(); }));
  ASSERT_TRUE(game.Pump([] { return L().userName_l && !L().userName_l->text().empty(); }));
  EXPECT_EQ(L().userName_l->text(), "newplayer1");
  std::ifstream settings(persistent / "GameSetting.json");
  const std::string text((std::istreambuf_iterator<char>(settings)), {});
  EXPECT_EQ(text.find("abc123"), std::string::npos) << "the password never goes into the settings file";

  LogIn(game, "newplayer1", "abc123", false);
  ASSERT_TRUE(game.PumpToWorld()) << "an adult passes the gate at once the second time";
}

// A self-signed certificate for "localhost", made for the test.
bool MakeCertificate(const fs::path& dir) {
  const std::string cmd = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost -keyout " +
                          (dir / "key.pem").string() + " -out " + (dir / "cert.pem").string() + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

TEST(AccountRoad, LoginOverTls) {
  TempDir dir;
  ASSERT_TRUE(MakeCertificate(dir / ""));
  ServerProcess server((dir / "server.db").string(),
                       {"--tls-cert", (dir / "cert.pem").string(), "--tls-key", (dir / "key.pem").string()});
  GameHarness game(server.port(), dir / "no-account.json", FreshDir("tls"));
  game.player = std::make_unique<HeadlessPlayer>(std::nullopt);
  GameServerEndpoint e{"127.0.0.1", server.port()};
  e.tls = true;
  e.caFile = (dir / "cert.pem").string();
  e.serverName = "localhost";
  GameServerEndpoint::SetOverride(e);
  game.Boot();
  LogIn(game, "tlsplayer1", "abc123", true);
  EXPECT_TRUE(NetManager::Instance().IsTls());
  ASSERT_TRUE(game.Pump([] { return A().FirstWindow && A().FirstWindow->IsShown(); })) << "logged in over TLS";
}

TEST(AccountRoad, TlsClientRefusesAnUntrustedServer) {
  TempDir dir;
  ASSERT_TRUE(MakeCertificate(dir / ""));
  fs::create_directories(dir / "other");
  ASSERT_TRUE(MakeCertificate(dir / "other"));
  ServerProcess server((dir / "server.db").string(),
                       {"--tls-cert", (dir / "cert.pem").string(), "--tls-key", (dir / "key.pem").string()});
  NetManager& net = NetManager::Instance();
  net.SetTls(NetManager::TlsSettings{(dir / "other" / "cert.pem").string(), "localhost"});
  bool failed = false;
  net.Connect("127.0.0.1", server.port(), [&] { failed = true; });
  EXPECT_TRUE(failed);
  EXPECT_FALSE(net.IsConnected());
  net.SetTls(std::nullopt);
  net.Shutdown();
}

TEST(AccountRoad, ClearInitRequestOnlyToLoopback) {
  // Which peers may see a password: TLS anywhere, clear only on loopback.
  TempDir dir;
  ServerProcess server((dir / "server.db").string());
  NetManager& net = NetManager::Instance();
  net.SetTls(std::nullopt);
  net.Connect("127.0.0.1", server.port());
  ASSERT_TRUE(net.IsConnected());
  EXPECT_TRUE(net.CanSendSecret());
  EXPECT_FALSE(net.IsTls());
  net.Close();
  net.Shutdown();
  EXPECT_FALSE(net.CanSendSecret()) << "no connection, no secret";
}

// An IPv4 address of this machine that is not loopback (host order), or 0.
uint32_t OutwardAddress() {
  ifaddrs* all = nullptr;
  if (::getifaddrs(&all) != 0) return 0;
  uint32_t found = 0;
  for (ifaddrs* i = all; i && !found; i = i->ifa_next) {
    if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
    const uint32_t a = ntohl(reinterpret_cast<sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr);
    if ((a >> 24) != 127) found = a;
  }
  ::freeifaddrs(all);
  return found;
}

TEST(AccountRoad, ClearLoginToANetworkAddressIsRefusedOnScreen) {
  // The server reached through this machine's network address, in clear: the
  // player fills in the registration as usual, the screen says why nothing
  // goes out, and no init request with the password crosses the wire.
  const uint32_t outward = OutwardAddress();
  if (!outward) GTEST_SKIP() << "no network address here";
  TempDir dir;
  ServerProcess server((dir / "server.db").string());
  Relay relay(server.port(), outward);
  ASSERT_NE(relay.port(), 0);
  GameHarness game(server.port(), dir / "no-account.json", FreshDir("outward"));
  game.player = std::make_unique<HeadlessPlayer>(std::nullopt);
  in_addr a{htonl(outward)};
  GameServerEndpoint::SetOverride(GameServerEndpoint{::inet_ntoa(a), relay.port()});
  game.Boot();
  ASSERT_TRUE(game.Pump([] { return L().HasView(); })) << "the account screen opens";
  ASSERT_TRUE(game.Pump([] { return NetManager::Instance().IsConnected(); })) << "connected to " << ::inet_ntoa(a);
  EXPECT_FALSE(NetManager::Instance().CanSendSecret());
  const int sentBefore = L().framesSent;
  Press(L().StartBtn.Get());
  Press(L().RegiterBtn.Get());
  L().userName_r->SetText("farplayer1");
  L().password_r->SetText("abc123");
  L().rePassword_r->SetText("abc123");
  L().clientToggle_r->SetIsOn(true);
  Press(L().ConfirmBtn.Get());
  ASSERT_TRUE(game.Pump([] { return UITipSimple::Instance().GetView().open; }));
  EXPECT_EQ(UITipSimple::Instance().GetView().text, "连接未加密，无法发送密码。请在设置文件中开启加密连接。");
  int frames = 0;
  game.Pump([&] { return ++frames > 30; });
  EXPECT_EQ(relay.Count(ProtoCodeDef::MsgInitReq), 0u) << "the password never left";
  EXPECT_EQ(L().framesSent, sentBefore);
  harness::Client check(server.port());
  EXPECT_EQ(check.Login("farplayer1", "abc123").result, LoginResult::AccountNotFound) << "nothing was registered";
}

}  // namespace
