// A new player's first chain in the offscreen window, against a real server:
// the opening dialog 2000001 runs by itself and is read with three taps, then
// the task entry counts the sapling, the tutorial blocks the rest of the game
// and the finger stands over the first tree, on screen. A tap on that tree
// fells it, completes the task with its
// reward and brings up the chain's next task.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/server/ServerHarness.h"

namespace {

namespace fs = std::filesystem;

constexpr int kW = 1280, kH = 720;

struct GameRun {
  int status = 0;
  std::string output;
};

class FirstChainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("first-chain-window-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    shots = std::getenv("UI_TEST_SHOTS") ? fs::path(std::getenv("UI_TEST_SHOTS")) : dir;
  }
  void TearDown() override { fs::remove_all(dir); }

  // A fresh account and server for the run, so it starts from the first login.
  GameRun Play(const std::string& name, const std::string& steps) {
    const fs::path runDir = dir / name;
    fs::create_directories(runDir);
    harness::ServerProcess server((runDir / "server.db").string());
    const fs::path file = runDir / "steps.txt";
    std::ofstream(file) << steps;
    const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " +
                            std::string(GAME_BINARY) + " --window --fast --size " + std::to_string(kW) + "x" +
                            std::to_string(kH) + " --developer --account-file " +
                            (fs::path(GAME_BINARY).parent_path() / "dev-account.json").string() +
                            " --server 127.0.0.1:" + std::to_string(server.port()) +
                            " --persistent " + (runDir / "p").string() + " --scenario " +
                            file.string() + " > " + (runDir / "out.txt").string() + " 2>&1";
    GameRun r;
    r.status = std::system(cmd.c_str());
    std::ifstream out(runDir / "out.txt");
    r.output.assign(std::istreambuf_iterator<char>(out), {});
    return r;
  }
  static nlohmann::json Load(const fs::path& file) {
    std::ifstream in(file);
    if (!in) return nullptr;
    return nlohmann::json::parse(in, nullptr, false);
  }
  // A dump read by a run under load may lack a part: a missing one is no entry,
  // so the test fails with the dump instead of aborting on the missing key.
  static const nlohmann::json* Entry(const nlohmann::json& tasks, int chain) {
    if (!tasks.is_object() || !tasks.contains("entries") || !tasks["entries"].is_array()) return nullptr;
    for (const auto& e : tasks["entries"])
      if (e.is_object() && e.value("chain", -1) == chain) return &e;
    return nullptr;
  }
  std::string Dump(const std::string& what, const std::string& file) const {
    return "dump state " + what + " " + (dir / file).string() + "\n";
  }
  std::string Shot(const std::string& file) const { return "screenshot " + (shots / file).string() + "\n"; }

  // Up to the finger over the sapling: the dialog read, the view at rest.
  // The login takes what the server takes: the run waits for the dialog on
  // the real clock, then goes on by the simulated one.
  std::string Opening() const {
    std::string s = "until state tasks /dialog/showing true within 120s\nwait 0.5s\n";
    s += Dump("tasks", "dialog.json") + Shot("first-chain-dialog.png");
    for (int i = 0; i < 3; ++i)
      s += "until object UIRoot/Canvas_MainFront/UIDialog/Root/DialogBG/ContinueTip active within 30s\n"
           "tap object UIRoot/Canvas_MainFront/UIDialog/ContinueBtn\nwait 0.5s\n";
    s += "until state tasks /chains/0/subTask 1000001 within 30s\nuntil still within 30s\n";
    s += Dump("tasks", "task.json") + Dump("guide", "guide.json") + Shot("first-chain-finger.png");
    return s;
  }

  // From the finger on: the tree tapped where the finger points, then a look
  // every 0.8 s (the lead walks to the tree from wherever it strolled, so the
  // felling comes sooner or later), and the chain's next task listed.
  static constexpr int kLooks = 14;
  std::string Felling() const {
    std::string s = Opening();
    s += "tap item 100010\nwait 0.4s\n" + Shot("first-chain-chop.png");
    for (int i = 0; i < kLooks; ++i)
      s += "wait 0.8s\n" + Dump("tasks", "look-" + std::to_string(i) + ".json") + "screenshot " +
           (dir / ("look-" + std::to_string(i) + ".png")).string() + "\n";
    s += "wait 1.5s\n" + Dump("tasks", "next.json") + Shot("first-chain-next.png");
    return s;
  }

  fs::path dir, shots;
};

TEST_F(FirstChainWindow, DialogThenTheFingerOverTheFirstTree) {
  GameRun first = Play("look", Opening());
  if (first.output.find("no window") != std::string::npos) GTEST_SKIP() << first.output;
  ASSERT_EQ(first.status, 0) << first.output;

  const nlohmann::json dialog = Load(dir / "dialog.json");
  ASSERT_TRUE(dialog.is_object()) << first.output;
  ASSERT_TRUE(dialog.contains("dialog")) << dialog.dump();
  EXPECT_EQ(dialog["dialog"].value("showing", false), true) << "the opening dialog runs by itself";
  EXPECT_EQ(dialog["dialog"].value("chain", 0), 1);
  const nlohmann::json* listed = Entry(dialog, 1);
  ASSERT_NE(listed, nullptr) << dialog.dump();
  EXPECT_EQ((*listed)["subTask"], 2000001);

  const nlohmann::json task = Load(dir / "task.json");
  const nlohmann::json* entry = Entry(task, 1);
  ASSERT_NE(entry, nullptr) << task.dump();
  ASSERT_EQ((*entry)["subTask"], 1000001) << "the dialog handed the chain to the sapling";
  EXPECT_EQ((*entry)["progress"], "0/1");
  ASSERT_TRUE((*entry)["screen"].is_object()) << "the entry is on screen";
  EXPECT_EQ(task["block"], 1) << "the tutorial blocks everything but the sapling";

  const nlohmann::json guide = Load(dir / "guide.json");
  ASSERT_TRUE(guide.is_object() && guide.contains("tutorialTips")) << guide.dump();
  ASSERT_EQ(guide["tutorialTips"].size(), 1u) << guide.dump();
  const nlohmann::json& finger = guide["tutorialTips"][0];
  EXPECT_EQ(finger["instance"], 100010) << "over the first tree";
  ASSERT_TRUE(finger["screen"].is_object()) << "the finger is on screen";
  const double fx = finger["screen"]["x"].get<double>() + finger["screen"]["w"].get<double>() / 2;
  const double fy = finger["screen"]["y"].get<double>() + finger["screen"]["h"].get<double>() / 2;
  ASSERT_GT(fx, 0);
  ASSERT_LT(fx, kW);
  ASSERT_GT(fy, 0);
  ASSERT_LT(fy, kH);
}

TEST_F(FirstChainWindow, TheTappedTreeFallsAndTheNextTaskFollows) {
  GameRun run = Play("fell", Felling());
  if (run.output.find("no window") != std::string::npos) GTEST_SKIP() << run.output;
  ASSERT_EQ(run.status, 0) << run.output;

  // The tap went to the tree, and at the first look after the felling the
  // chain has moved on.
  int first = -1;
  nlohmann::json felled;
  for (int i = 0; i < kLooks && first < 0; ++i) {
    felled = Load(dir / ("look-" + std::to_string(i) + ".json"));
    if (felled.is_object() && felled.contains("chains") && felled["chains"].is_array() && !felled["chains"].empty() &&
        felled["chains"][0].value("subTask", 0) == 1000002)
      first = i;
  }
  ASSERT_GE(first, 0) << "the sapling task is never done: " << felled.dump() << run.output;
  // The reward flies from this moment on: keep the picture under its own name.
  fs::copy_file(dir / ("look-" + std::to_string(first) + ".png"), shots / "first-chain-reward.png",
                fs::copy_options::overwrite_existing);
  EXPECT_GE(felled.value("exp", 0), 5) << "its reward 101_5 is credited";
  const nlohmann::json* done = Entry(felled, 1);
  ASSERT_NE(done, nullptr) << felled.dump();
  if (done->value("subTask", 0) == 1000001) {
    EXPECT_EQ(done->value("success", false), true) << "the entry shows the task done while the reward flies";
    EXPECT_EQ(done->value("text", std::string()).find("0</color>/1"), std::string::npos) << done->dump();
  }

  const nlohmann::json next = Load(dir / "next.json");
  const nlohmann::json* entry = Entry(next, 1);
  ASSERT_NE(entry, nullptr) << next.dump();
  EXPECT_EQ(entry->value("subTask", 0), 1000002) << "the next task takes the entry";
  EXPECT_EQ(entry->value("progress", std::string()), "0/1");
  EXPECT_EQ(entry->value("success", true), false);
  ASSERT_TRUE(entry->contains("screen") && (*entry)["screen"].is_object()) << "the entry is on screen";
  EXPECT_EQ(next.value("exp", -1), felled.value("exp", -2)) << "the reward is credited once";
}

}  // namespace
