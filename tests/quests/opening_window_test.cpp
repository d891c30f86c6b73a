// The playable opening as a new player meets it, in the offscreen window
// through the game binary against its own server, every wait on a state:
// the world comes up with 阿福's dialog, read line by line; the login box is
// answered; a tap on the tutorial ring under the first sapling queues it; a
// character takes it while it still stands; it falls only when the chop is
// done, with its reward, and the chain moves on to the wheat field, whose ring
// lies where a big tree is drawn in front: a tap there selects the field.
// Screenshots of each moment go to UI_TEST_SHOTS when set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/server/ServerHarness.h"

namespace {

namespace fs = std::filesystem;

class Opening : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("opening-window-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    shots = std::getenv("UI_TEST_SHOTS") ? fs::path(std::getenv("UI_TEST_SHOTS")) : dir;
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir);
  }
  int Play(const std::string& steps) {
    harness::ServerProcess server((dir / "server.db").string());
    std::ofstream(dir / "steps.txt") << steps;
    const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " +
                            std::string(GAME_BINARY) + " --window --fast --size 1280x720 --frames 400000 --account-file " +
                            (fs::path(GAME_BINARY).parent_path() / "dev-account.json").string() + " --server 127.0.0.1:" +
                            std::to_string(server.port()) + " --persistent " + (dir / "p").string() + " --scenario " +
                            (dir / "steps.txt").string() + " > " + (dir / "out.txt").string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    std::ifstream out(dir / "out.txt");
    output.assign(std::istreambuf_iterator<char>(out), {});
    return status;
  }
  nlohmann::json Load(const std::string& name) const {
    std::ifstream in(dir / name);
    if (!in) return nullptr;
    return nlohmann::json::parse(in, nullptr, false);
  }
  std::string Dump(const std::string& what, const std::string& file) const {
    return "dump state " + what + " " + (dir / file).string() + "\n";
  }
  std::string Shot(const std::string& file) const { return "screenshot " + (shots / file).string() + "\n"; }
  static bool Inside(const nlohmann::json& rect, double x, double y) {
    if (!rect.is_object()) return false;
    const double rx = rect["x"].get<double>(), ry = rect["y"].get<double>();
    return x >= rx && x <= rx + rect["w"].get<double>() && y >= ry && y <= ry + rect["h"].get<double>();
  }

  fs::path dir, shots;
  std::string output;
};

// Where the rings stand at a first login (the camera's opening frame and its
// move to the field are the same every time); the test checks them.
constexpr int kSaplingRingX = 640, kSaplingRingY = 271;
constexpr int kFieldRingX = 640, kFieldRingY = 259;

TEST_F(Opening, TheFirstTasksAsANewPlayerPlaysThem) {
  std::string s;
  s += "until state tasks /dialog/showing true within 180s\n";
  for (int line = 0; line < 3; ++line) {
    s += "until state tasks /dialog/order " + std::to_string(line) + " within 30s\n";
    s += "wait 1s\n";  // the line types itself out; the first tap only completes it
    if (line == 0) s += Shot("opening-1-dialog.png");
    s += "click 640 300\n";
  }
  s += "until state tasks /chains/0/subTask 1000001 within 30s\n";
  s += "until object \"UIRoot/Canvas_MainFront/UITipSimple\" active within 30s\n";
  s += Shot("opening-2-login-box.png");
  s += "click 550 260\n";
  s += "until state guide /tutorialTips/0/instance 100010 within 30s\n";
  s += "wait 0.5s\nuntil state play /cameraMoving false within 30s\n";  // the camera brings the sapling in
  s += Dump("guide", "sapling-guide.json") + Shot("opening-3-finger.png");
  s += "click " + std::to_string(kSaplingRingX) + " " + std::to_string(kSaplingRingY) + "\n";
  s += "until state play /items/100010/taken true within 10s\n";
  s += Dump("play", "queued.json") + Shot("opening-4-queued.png");
  s += "until state play /collectors 1 within 30s\n";
  s += "wait 0.5s\n" + Dump("play", "chopping.json") + Shot("opening-5-chopping.png");
  s += "until state tasks /chains/0/subTask 1000002 within 60s\n";
  s += Dump("play", "felled.json") + Shot("opening-6-reward.png");
  s += "until state guide /tutorialTips/0/instance 100008 within 30s\n";
  s += "wait 0.5s\nuntil state play /cameraMoving false within 30s\n" + Dump("guide", "field-guide.json") + Shot("opening-7-field-finger.png");
  s += "click " + std::to_string(kFieldRingX) + " " + std::to_string(kFieldRingY) + "\n";
  s += "until state play /selected 100008 within 10s\n";
  s += Dump("play", "field.json") + Shot("opening-8-field.png");
  s += "quit\n";
  const int status = Play(s);
  if (output.find("no window") != std::string::npos) GTEST_SKIP() << output;
  ASSERT_EQ(status, 0) << output;

  const nlohmann::json sapling = Load("sapling-guide.json");
  ASSERT_TRUE(sapling.is_object());
  EXPECT_TRUE(Inside(sapling["tutorialTips"][0]["screen"], kSaplingRingX, kSaplingRingY)) << sapling.dump();

  const nlohmann::json queued = Load("queued.json");
  ASSERT_TRUE(queued.is_object());
  EXPECT_EQ(queued["items"]["100010"]["taken"], true) << "the ring's tap reached the sapling";

  const nlohmann::json chopping = Load("chopping.json");
  ASSERT_TRUE(chopping.is_object());
  EXPECT_TRUE(chopping["items"].contains("100010")) << "the sapling stands while the character works";
  EXPECT_EQ(chopping["exp"], 0) << "no reward before the chop ends";
  EXPECT_EQ(chopping["roles"].value("100032", nlohmann::json::object()).value("busy", false), false)
      << "小梅 is not the player's yet and does not work";

  const nlohmann::json felled = Load("felled.json");
  ASSERT_TRUE(felled.is_object());
  EXPECT_FALSE(felled["items"].contains("100010")) << "felled once the chop ended";
  EXPECT_GE(felled["exp"].get<int>(), 5) << "the task's reward";

  const nlohmann::json field = Load("field-guide.json");
  ASSERT_TRUE(field.is_object());
  EXPECT_TRUE(Inside(field["tutorialTips"][0]["screen"], kFieldRingX, kFieldRingY)) << field.dump();
  EXPECT_EQ(Load("field.json")["selected"], 100008) << "the field, not the tree drawn in front of it";
}

}  // namespace
