// The playable opening as a new player meets it, in the offscreen window
// through the game binary against its own server, every wait on a state:
// the world comes up with 阿福's dialog, read line by line (the player's own
// line shows the player's face); a tap on the tutorial ring under the first
// sapling queues it; a character walks there while it still stands and
// chops; it falls only when the chop is done, then the task's reward lands
// and the chain moves on to the wheat field, whose ring lies where a big tree
// is drawn in front: a tap there opens the field's seeds, the wheat seed
// dragged onto it sows it, and once ripe the sickle dragged across it
// harvests it, and the chain's next dialog comes up.
// Screenshots of each moment go to UI_TEST_SHOTS when set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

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
                            std::string(GAME_BINARY) + " --window --fast --frame-ms 50 --size 1280x720 --frames 400000 --developer --account-file " +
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
// move to the field are the same every time); the test checks them, and taps
// the items by name. Points are from the bottom left of the 1280 x 720 window.
constexpr int kSaplingRingX = 640, kSaplingRingY = 324;
constexpr int kFieldRingX = 640, kFieldRingY = 323;
// The farm panel's first seed (wheat) and its sickle.
const std::string kWheatSeed = "UIRoot/Canvas_MainFront/UIFarm/StaticRoot/PlantPanel/ScrollView/Viewport/ScrollViewContainer/FarmItem";
const std::string kSickle = "UIRoot/Canvas_MainFront/UIFarm/StaticRoot/CollectPanel/CollectRoot/FarmItem";
const std::string kContinue = "until object UIRoot/Canvas_MainFront/UIDialog/Root/DialogBG/ContinueTip active within 30s\n";

TEST_F(Opening, TheFirstTasksAsANewPlayerPlaysThem) {
  std::string s;
  s += "until state tasks /dialog/showing true within 180s\n";
  for (int line = 0; line < 3; ++line) {
    s += "until state tasks /dialog/order " + std::to_string(line) + " within 30s\n" + kContinue;
    if (line == 0) s += Shot("opening-1-dialog.png");
    if (line == 1) s += Dump("tasks", "player-line.json") + Shot("opening-1-player-line.png");
    s += "tap object UIRoot/Canvas_MainFront/UIDialog/ContinueBtn\n";
  }
  // Task 1: the sapling, where the finger points.
  s += "until state tasks /chains/0/subTask 1000001 within 30s\n";
  s += "until state guide /tutorialTips/0/instance 100010 within 30s\n";
  // The camera brings the sapling in, after the task's tip when that comes
  // first: the tap waits for the sapling where the camera's move leaves it.
  s += "until still within 30s\n";
  s += Dump("guide", "sapling-guide.json") + Shot("opening-2-finger.png");
  s += "tap item 100010\n";
  s += "until state play /items/100010/taken true within 10s\n";
  s += Dump("play", "queued.json") + Shot("opening-3-walking.png");
  s += "until state play /choppers 1 within 30s\n";
  s += Dump("play", "chopping.json") + Shot("opening-4-chopping.png");
  s += "until state tasks /rewarded 1000001 within 60s\n";
  s += Dump("play", "felled.json") + Dump("tasks", "felled-tasks.json") + Shot("opening-5-reward.png");
  // Task 2: the field behind the big tree, its seeds, the wheat dragged onto it.
  s += "until state guide /tutorialTips/0/instance 100008 within 30s\n";
  s += "wait 0.5s\nuntil state play /cameraMoving false within 30s\n" + Dump("guide", "field-guide.json") +
       Shot("opening-6-field-finger.png");
  s += "tap item 100008\n";
  s += "until state play /selected 100008 within 10s\nuntil state farm /open true within 10s\n";
  s += Dump("play", "field.json") + Dump("farm", "seeds.json") + Shot("opening-7-seeds.png");
  s += "until still within 30s\ndrag object " + kWheatSeed + " to item 100008\n";
  s += "until state farm /open false within 5s\nuntil state play /items/100008/grows 4001 within 5s\n";
  s += "until state tasks /rewarded 1000002 within 60s\n";
  s += Dump("play", "sown.json") + Dump("tasks", "sown-tasks.json") + Shot("opening-8-sown.png");
  // Task 3: the wheat grows on the game's clock; ripe, the sickle across it.
  s += "until state play /items/100008/ripe true within 240s\n";
  s += "until state tasks /chains/0/subTask 1000003 within 10s\n" + Shot("opening-9-ripe.png");
  s += "tap item 100008\n";
  s += "until state farm /open true within 10s\n" + Shot("opening-10-sickle.png");
  s += "until still within 30s\ndrag object " + kSickle + " to item 100008\n";
  s += "until state farm /open false within 5s\nuntil state play /items/100008/grows 0 within 5s\n";
  s += "until state tasks /rewarded 1000003 within 60s\n";
  s += Dump("play", "harvested.json") + Shot("opening-11-harvested.png");
  // What follows: the chain's next dialog.
  s += "until state tasks /dialog/showing true within 30s\n" + kContinue;
  s += Dump("tasks", "next.json") + Shot("opening-12-next-dialog.png");
  s += "quit\n";
  const int status = Play(s);
  if (output.find("no window") != std::string::npos) GTEST_SKIP() << output;
  ASSERT_EQ(status, 0) << output.substr(output.size() > 4000 ? output.size() - 4000 : 0);

  const nlohmann::json player = Load("player-line.json");
  ASSERT_TRUE(player.is_object());
  // The live portrait of the player's character, or its still picture.
  const std::string face = player["dialog"].value("face", std::string());
  EXPECT_TRUE(face == "live:10001" || face == "Model/Role_10001/portrait") << "the player's line shows the player: " << face;

  const nlohmann::json sapling = Load("sapling-guide.json");
  ASSERT_TRUE(sapling.is_object());
  EXPECT_TRUE(Inside(sapling["tutorialTips"][0]["screen"], kSaplingRingX, kSaplingRingY)) << sapling.dump();

  const nlohmann::json queued = Load("queued.json");
  ASSERT_TRUE(queued.is_object());
  EXPECT_EQ(queued["items"]["100010"]["taken"], true) << "the ring's tap reached the sapling";
  EXPECT_EQ(queued["collectors"], 1) << "one character took it";

  const nlohmann::json chopping = Load("chopping.json");
  ASSERT_TRUE(chopping.is_object());
  EXPECT_TRUE(chopping["items"].contains("100010")) << "the sapling stands while the character chops";
  EXPECT_EQ(chopping["exp"], 0) << "no reward before the chop ends";
  EXPECT_EQ(chopping["roles"].value("100032", nlohmann::json::object()).value("busy", false), false)
      << "小梅 is not the player's yet and does not work";

  const nlohmann::json felled = Load("felled.json");
  ASSERT_TRUE(felled.is_object());
  EXPECT_FALSE(felled["items"].contains("100010")) << "felled once the chop ended";
  EXPECT_GE(felled["exp"].get<int>(), 5) << "the task's reward";
  EXPECT_EQ(Load("felled-tasks.json")["chains"][0]["subTask"], 1000002) << "and the next task";

  const nlohmann::json field = Load("field-guide.json");
  ASSERT_TRUE(field.is_object());
  EXPECT_TRUE(Inside(field["tutorialTips"][0]["screen"], kFieldRingX, kFieldRingY)) << field.dump();
  EXPECT_EQ(Load("field.json")["selected"], 100008) << "the field, not the tree drawn in front of it";
  EXPECT_EQ(Load("seeds.json")["cells"][0], 4001) << "wheat comes first";

  const nlohmann::json sown = Load("sown.json");
  ASSERT_TRUE(sown.is_object());
  EXPECT_EQ(sown["items"]["100008"]["grows"], 4001);
  EXPECT_GT(sown["exp"].get<int>(), felled["exp"].get<int>()) << "the sowing's reward";
  EXPECT_EQ(Load("sown-tasks.json")["chains"][0]["subTask"], 1000003);

  const nlohmann::json harvested = Load("harvested.json");
  ASSERT_TRUE(harvested.is_object());
  EXPECT_EQ(harvested["items"]["100008"]["grows"], 0) << "the field is bare again";

  const nlohmann::json next = Load("next.json");
  ASSERT_TRUE(next.is_object());
  EXPECT_EQ(next["dialog"]["chain"], 1);
  EXPECT_EQ(next["chains"][0]["subTask"], 2000002) << "the chain's next dialog";
}

}  // namespace
