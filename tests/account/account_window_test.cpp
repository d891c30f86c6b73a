// A new player in the game window against a real game-server, as a person
// plays it: registers on the account screen, logs in, answers the real-name
// entry and reaches the town. The server's story is then put past the
// opening (whose tutorial holds the settings button for a new player), and
// the player comes back: logs in on the filled-in account (the agreement
// still ticked), switches the music off in the settings, logs out there and
// logs in again into the world. Waits on the screens' dumped states; the screenshots stay beside
// the run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/harness/TownRun.h"
#include "tests/server/ServerHarness.h"

namespace {

namespace fs = std::filesystem;

// A status of -1 means that no normal exit was seen, so it cannot be mistaken for success.
struct GameRun {
  int status = -1;
  std::string output;
};

// `extra`: more flags for the game, each with a leading space.
GameRun Play(const fs::path& dir, const harness::ServerProcess& server, const std::string& name,
             const std::string& steps, const std::string& extra = "") {
  // The temporary stream is closed at the end of this statement, so the script is fully on disk
  // before the game starts.
  std::ofstream(dir / (name + ".txt")) << steps;
  // The offscreen and dummy drivers spare the run a display and a sound device, and switching leak
  // detection off keeps a leak report from changing the exit code. The persistent folder depends
  // only on dir, so a second Play with the same dir finds what the first one saved. Error output
  // is merged into the .out file, where the tests search for log lines.
  const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " +
                          std::string(GAME_BINARY) + " --window --fast --size 1280x720 --server 127.0.0.1:" +
                          std::to_string(server.port()) + extra + " --persistent " + (dir / "p").string() + " --scenario " +
                          (dir / (name + ".txt")).string() + " > " + (dir / (name + ".out")).string() + " 2>&1";
  GameRun r;
  // Blocks until the game has ended, so each script needs a way to end it.
  const int raw = std::system(cmd.c_str());
  // The raw value is a wait status, not the exit code: on Linux an exit code of 1 arrives as 256
  // and has to be unpacked.
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream in(dir / (name + ".out"));
  r.output.assign(std::istreambuf_iterator<char>(in), {});
  return r;
}

// Registers, logs in and passes the real-name entry by tapping objects by their scene path. SHOTS
// is a placeholder that WithShots fills in. The result dialog lies over the other windows, so it
// is confirmed before the script goes on beneath it. The TLS test cuts this script just before the
// "wait 20" that precedes the 3-registered screenshot, so those two lines must stay together and
// unchanged.
const char* kSteps = R"(# a first start: the account screen
until state login /open true within 90s
wait 20
screenshot SHOTS/1-title.png
tap object UIRoot/Canvas_MainFront/Login/StartBtn
wait 30
tap object UIRoot/Canvas_MainFront/Login/LoginHolder/LoginPanel/LoginPanel_l/RegiterBtn
wait 40
tap object UIRoot/Canvas_MainFront/Login/LoginHolder/LoginPanel/LoginPanel_r/userName_r
wait 3
text newplayer1
wait 3
tap object UIRoot/Canvas_MainFront/Login/LoginHolder/LoginPanel/LoginPanel_r/password_r
wait 3
text abc123
wait 3
tap object UIRoot/Canvas_MainFront/Login/LoginHolder/LoginPanel/LoginPanel_r/rePassword_r
wait 3
text abc123
wait 3
tap object UIRoot/Canvas_MainFront/Login/LoginHolder/LoginPanel/LoginPanel_r/clientToggle_r
wait 5
screenshot SHOTS/2-register.png
tap object UIRoot/Canvas_MainFront/Login/LoginHolder/LoginPanel/LoginPanel_r/ConfirmBtn
until state login /tip 注册成功 within 30s
until state login /loginFace true within 10s
wait 20
screenshot SHOTS/3-registered.png
tap object UIRoot/Canvas_MainFront/UITipSimple/Tip/ConfirmBtn
wait 30
tap object UIRoot/Canvas_MainFront/Login/LoginHolder/LoginPanel/LoginPanel_l/userName_l
wait 3
text newplayer1
wait 3
tap object UIRoot/Canvas_MainFront/Login/LoginHolder/LoginPanel/LoginPanel_l/password_l
wait 3
text abc123
wait 3
tap object UIRoot/Canvas_MainFront/Login/LoginHolder/LoginPanel/LoginPanel_l/clientToggle_l
tap object UIRoot/Canvas_MainFront/Login/LoginHolder/LoginPanel/LoginPanel_l/LoginBtn
# the gate: a new account is a visitor on its first play
until state anti /firstPlay true within 60s
wait 20
# the login's result box stands over it until it is answered
screenshot SHOTS/4-logged-in.png
tap object UIRoot/Canvas_MainFront/UITipSimple/Tip/ConfirmBtn
wait 20
screenshot SHOTS/4-first-play.png
tap object UIRoot/Canvas_MainFront/UIAntiAddictionSystem/AntiFirstPlayWindow/Box/GoBtn
until state anti /entry true within 10s
tap object UIRoot/Canvas_MainFront/UIAntiAddictionSystem/AntiWriteInfoWindow/Box/NameInput
wait 3
text 李四
wait 3
tap object UIRoot/Canvas_MainFront/UIAntiAddictionSystem/AntiWriteInfoWindow/Box/IdInput
wait 3
text 110101199601151233
wait 5
screenshot SHOTS/5-entry.png
tap object UIRoot/Canvas_MainFront/UIAntiAddictionSystem/AntiWriteInfoWindow/Box/ConfirmInfoBtn
until state anti /tip 1 within 10s
wait 10
screenshot SHOTS/6-passed.png
tap object UIRoot/Canvas_MainFront/UIAntiAddictionSystem/AntiChildTipsWindow/Box/Confirm
until state anti /antiType 0 within 10s
until state anti /waiting false within 10s
wait 600
screenshot SHOTS/7-town.png
quit
)";

// The player comes back: the account screen offers the account, the login
// goes through; in the town the settings switch the music off and log out;
// the account screen again, and a second login reaches the world.
const char* kReturnSteps = R"(# a returning player: the account is filled in
until state login /open true within 90s
tap object UIRoot/Canvas_MainFront/Login/StartBtn
until state login /loginFace true within 10s
until state login /account newplayer1 within 10s
until state login /passwordFilled true within 5s
until still within 30s
screenshot SHOTS/8-returning.png
# the agreement given at the first login is still ticked
until state login /agreed true within 5s
tap object UIRoot/Canvas_MainFront/Login/LoginHolder/LoginPanel/LoginPanel_l/LoginBtn
until state login /open false within 60s
until state anti /waiting false within 30s
until state city /map 30001 within 60s
until state tasks /chains/0/index 15 within 30s
until still within 30s
screenshot SHOTS/9-town.png
tap object UIRoot/Canvas_MainFront/Menu/SettingBtn
until state setting /open true within 10s
until still within 30s
screenshot SHOTS/10-settings.png
tap object UIRoot/Canvas_MainFront/UISetting/Box/MusicBtn
until state setting /Music 1 within 5s
until state setting /musicOn false within 5s
until still within 30s
screenshot SHOTS/11-music-off.png
tap object UIRoot/Canvas_MainFront/UISetting/Box/ExitLoginBtn
until state login /open true within 30s
until state login /account newplayer1 within 10s
until still within 30s
screenshot SHOTS/12-logged-out.png
tap object UIRoot/Canvas_MainFront/Login/StartBtn
until state login /loginFace true within 10s
until state login /passwordFilled true within 5s
until still within 30s
# the agreement given at the first login is still ticked
until state login /agreed true within 5s
tap object UIRoot/Canvas_MainFront/Login/LoginHolder/LoginPanel/LoginPanel_l/LoginBtn
until state login /open false within 60s
until state anti /waiting false within 30s
until state city /map 30001 within 60s
until state tasks /chains/0/index 15 within 30s
until still within 30s
screenshot SHOTS/13-world-again.png
dump state setting SHOTS/setting.json
quit
)";

// Turns "SHOTS/1-title.png" into the same name under the given folder. Each search starts again
// from the front, so the folder's own path must not contain the upper-case word, or the loop would
// never finish.
std::string WithShots(std::string steps, const fs::path& shots) {
  for (std::size_t at; (at = steps.find("SHOTS")) != std::string::npos;) steps.replace(at, 5, shots.string());
  return steps;
}

TEST(AccountWindow, NewPlayerRegistersPassesTheGateThenLogsOutAndInAgain) {
  // The process id keeps test processes that run side by side out of each other's folders; the
  // removal below clears what an earlier process with the same id left behind.
  const fs::path dir = fs::temp_directory_path() / ("account-window-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "shots");
  // Lives until the end of the test, so both game runs meet the same server and the account
  // registered in the first exists in the second.
  harness::ServerProcess server((dir / "server.db").string());
  const GameRun r = Play(dir, server, "first", WithShots(kSteps, dir / "shots"));
  // Checked before the exit status, so a machine that cannot open an offscreen window skips the
  // test instead of failing it.
  if (r.output.find("no window") != std::string::npos) GTEST_SKIP() << "no offscreen window here";
  // Shows only the last 4000 characters of a long log: with 10000, the text from 6000 on.
  ASSERT_EQ(r.status, 0) << r.output.substr(r.output.size() > 4000 ? r.output.size() - 4000 : 0);
  EXPECT_NE(r.output.find("no development account"), std::string::npos);
  // The script ends with a plain wait and a screenshot, so this log line is what proves that the
  // world was reached.
  EXPECT_NE(r.output.find("state STATE_WORLD"), std::string::npos);
  for (const char* shot : {"1-title", "2-register", "4-first-play", "5-entry", "7-town"})
    EXPECT_TRUE(fs::exists(dir / "shots" / (std::string(shot) + ".png"))) << shot;
  std::ifstream settings(dir / "p" / "GameSetting.json");
  const std::string text((std::istreambuf_iterator<char>(settings)), {});
  // Also guards the next check: a missing settings file reads as empty text, in which the password
  // would be absent for the wrong reason.
  EXPECT_NE(text.find("newplayer1"), std::string::npos) << "the account name is kept";
  EXPECT_EQ(text.find("abc123"), std::string::npos) << "the password is not";

  // Runs between the two games, while the server is up and the first game has quit. The return
  // script waits for task index 15 on map 30001, which a player still in the opening would not
  // show.
  harness::SeedPastOpening(server.port(), "newplayer1", "abc123");
  // The same folder is used again because the script expects the account, the password and the
  // ticked agreement to be filled in from the first run.
  const GameRun back = Play(dir, server, "back", WithShots(kReturnSteps, dir / "shots"));
  ASSERT_EQ(back.status, 0) << back.output.substr(back.output.size() > 4000 ? back.output.size() - 4000 : 0);
  for (const char* shot : {"8-returning", "10-settings", "11-music-off", "12-logged-out", "13-world-again"})
    EXPECT_TRUE(fs::exists(dir / "shots" / (std::string(shot) + ".png"))) << shot;
  std::ifstream dumped(dir / "shots" / "setting.json");
  const std::string setting((std::istreambuf_iterator<char>(dumped)), {});
  // The state is dumped after the second login, so the value has outlived the log-out. Music 1
  // means off, as the script's wait for musicOn false beside it shows.
  EXPECT_NE(setting.find("\"Music\":1"), std::string::npos) << "the music stays off across the log-out: " << setting;
  // The folder stays for inspection after a failure or when the variable is set. A failed ASSERT
  // returns earlier and keeps it too.
  if (!::testing::Test::HasFailure() && !std::getenv("ACCOUNT_WINDOW_KEEP")) fs::remove_all(dir);
}

// A minor plays through the development driver until the day's limit: the
// lock-out comes over the town and its opening dialog and holds the screen.
// Taps everywhere but on 退出游戏 pass nothing; the next login of the same day
// is held at the gate (the driver does not walk past it); only 退出游戏 leaves.
const char* kMinorPlays = R"(# a minor's first login, inside the allowed hours
until state game /state STATE_WORLD within 180s
until state anti /badge 防沉迷模式: within 30s
command clock CLOCK_LATER
until state anti /tip 4 within 30s
wait 30
command anti.tap outside
wait 60
command anti.tap outside
wait 30
until state anti /tip 4 within 5s
screenshot SHOTS/lock-in-town.png
quit
)";

// Has no quit at its end on purpose of the check: the confirm tap itself must close the game, and
// the last wait gives it time to do so. The outside tap before it must leave the lock-out tip
// standing.
const char* kMinorComesBack = R"(# the same day again: held at the gate
until state anti /tip 4 within 180s
wait 60
command anti.tap outside
wait 60
until state anti /waiting true within 5s
until state anti /tip 4 within 5s
screenshot SHOTS/lock-at-gate.png
command anti.tap confirm
wait 600
)";

// Plays twice against one server and one persistent folder. Both runs start their clock at the
// same 10:00, so the second is held by what the first left behind and not by a later hour.
TEST(AccountWindow, ALockedMinorCannotWalkPastTheLockOut) {
  const fs::path dir = fs::temp_directory_path() / ("account-lock-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "shots");
  std::ofstream(dir / "minor.json") << R"({"account":"minor01","password":"abc123","realName":"李四","idNumber":"110101201001011237"})";
  // A Wednesday, 10:00 here: the weekday limit of 90 minutes counts.
  std::tm start{};
  // The year counts from 1900 and the month from 0, so month 2 is March.
  start.tm_year = 2026 - 1900;
  start.tm_mon = 2;
  start.tm_mday = 4;
  start.tm_hour = 10;
  // Lets mktime work out whether daylight saving applies in the local time zone.
  start.tm_isdst = -1;
  const long long at = static_cast<long long>(std::mktime(&start));
  std::string steps = WithShots(kMinorPlays, dir / "shots");
  // The placeholder is 11 characters long and must be present, since replace throws when find
  // returns npos. The new time is 6000 seconds after the start, 11:40, which is ten minutes past
  // the 90-minute limit.
  steps.replace(steps.find("CLOCK_LATER"), 11, std::to_string(at + 100 * 60));
  harness::ServerProcess server((dir / "server.db").string());
  const std::string extra = " --developer --account-file " + (dir / "minor.json").string() + " --clock-start " + std::to_string(at);
  const GameRun first = Play(dir, server, "minor", steps, extra + " --frames 200000");
  if (first.output.find("no window") != std::string::npos) GTEST_SKIP() << "no offscreen window here";
  ASSERT_EQ(first.status, 0) << first.output.substr(first.output.size() > 4000 ? first.output.size() - 4000 : 0);
  // The first script taps only outside the button, so its label must not turn up in the log.
  EXPECT_EQ(first.output.find("退出游戏"), std::string::npos) << "no tap reached the quit button";
  EXPECT_TRUE(fs::exists(dir / "shots" / "lock-in-town.png"));

  const GameRun back = Play(dir, server, "again", WithShots(kMinorComesBack, dir / "shots"), extra + " --frames 200000");
  // The second run must show the refusal in the log and no entry into the world; a screenshot
  // alone would not tell whether the world had been entered behind the lock-out.
  EXPECT_NE(back.output.find("is locked out"), std::string::npos) << "the driver held back";
  EXPECT_EQ(back.output.find("state STATE_WORLD"), std::string::npos) << "the world is never entered";
  // The label that had to be absent from the first log must appear here, which also shows that a
  // tap on the button does get logged.
  EXPECT_NE(back.output.find("退出游戏"), std::string::npos) << "退出游戏 ends the game";
  // The exit code must be 0 although the script never quits, so leaving by the button has to be an
  // orderly end.
  EXPECT_EQ(back.status, 0) << back.output.substr(back.output.size() > 4000 ? back.output.size() - 4000 : 0);
  EXPECT_TRUE(fs::exists(dir / "shots" / "lock-at-gate.png"));
  if (!::testing::Test::HasFailure() && !std::getenv("ACCOUNT_WINDOW_KEEP")) fs::remove_all(dir);
}

TEST(AccountWindow, NewPlayerRegistersOverTls) {
  // The game started with --tls-ca against a server that speaks only TLS:
  // the registration typed on the account screen goes through.
  const fs::path dir = fs::temp_directory_path() / ("account-tls-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "shots");
  const std::string cert = (dir / "cert.pem").string(), key = (dir / "key.pem").string();
  // Makes a self-signed certificate valid for one day, with a key that needs no passphrase. Being
  // its own issuer, the certificate can serve both the server and the game's --tls-ca. Where the
  // openssl command is missing, the test fails here and does not skip.
  ASSERT_EQ(std::system(("openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost -keyout " + key +
                         " -out " + cert + " >/dev/null 2>&1").c_str()),
            0);
  harness::ServerProcess server((dir / "server.db").string(), {"--tls-cert", cert, "--tls-key", key});
  std::string steps = kSteps;
  // Keeps the script up to the waits for the success tip and the login face, so the registration
  // still has to succeed before the game quits. The cut comes before WithShots because the
  // searched text contains SHOTS. If that text no longer matched, find would return npos and the
  // whole script would run.
  steps = steps.substr(0, steps.find("wait 20\nscreenshot SHOTS/3-registered.png")) + "quit\n";
  const GameRun r = Play(dir, server, "tls", WithShots(steps, dir / "shots"), " --tls-ca " + cert);
  if (r.output.find("no window") != std::string::npos) GTEST_SKIP() << "no offscreen window here";
  ASSERT_EQ(r.status, 0) << r.output.substr(r.output.size() > 4000 ? r.output.size() - 4000 : 0);
  // Proves that the connection really was encrypted, which a successful registration alone would
  // not show.
  EXPECT_NE(r.output.find("over TLS"), std::string::npos);
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

}  // namespace
