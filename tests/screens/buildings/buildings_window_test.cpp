// A new player's farm and kitchen by hand in the offscreen window, against a
// real server: after the opening dialog and the first tree, a tap on the
// field opens the farm panel and the wheat seed dragged out of it and across
// the fields plants the field; once ripe, the sickle dragged across it
// harvests; a tap on
// the kitchen opens the manufactory, the bread is made, finished at once
// with the advert option and collected, and storage holds the bread.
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

// Screen points (from the bottom left of the 1280 x 720 window) of what the
// scenario touches: the camera centres the task's target, the panels are
// where their layouts put them (canvas units x 2/3).
constexpr const char* kCentre = "640 340";
constexpr const char* kFirstSeed = "450 147";
// The tutorial frames the first field; the second, up and to the right, has
// nothing standing in front of it. A tap centres the field tapped.
constexpr const char* kSecondFieldFirst = "830 425";
constexpr const char* kFirstField = "450 245";
constexpr const char* kSickle = "640 110";
constexpr const char* kMakeBread = "1064 611";
constexpr const char* kSlotButton = "221 547";
constexpr const char* kAdvertOption = "627 193";

class BuildingsWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("buildings-window-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    shots = std::getenv("UI_TEST_SHOTS") ? fs::path(std::getenv("UI_TEST_SHOTS")) : dir;
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir);
  }
  std::string Shot(const std::string& name) const { return "screenshot " + (shots / name).string() + "\n"; }
  std::string Dump(const std::string& what, const std::string& file) const {
    return "dump state " + what + " " + (dir / file).string() + "\n";
  }
  static std::string Drag(const std::string& from, const std::vector<std::string>& over) {
    std::string s = "down " + from + "\nwait 2\n";
    for (const std::string& at : over) s += "move " + at + "\nwait 3\n";
    return s + "up " + over.back() + "\nwait 2\n";
  }
  std::string Steps() const {
    std::string s = "wait 22s\n";
    for (int i = 0; i < 3; ++i) s += "wait 1.5s\nclick 640 300\n";
    s += "wait 2.5s\nclick 550 260\nwait 1s\n";
    // The first tree, under the tutorial's finger.
    s += "click 640 370\nuntil state tasks /chains/0/subTask 1000002 within 40s\nwait 5s\n";
    // The field: tap, then the wheat seed across both fields.
    s += std::string("click ") + kSecondFieldFirst + "\nuntil state farm /open true within 10s\nwait 1.5s\n" +
         Shot("farm-seeds.png");
    s += Drag(kFirstSeed, {"450 180", "450 200", "450 225", kFirstField, "545 290", kCentre});
    s += "until state farm /open false within 5s\n" + Dump("farm", "planted.json") + Shot("farm-planted.png");
    // Ripe after 30 s: the sickle across both.
    s += "wait 32s\nuntil state tasks /chains/0/subTask 1000003 within 10s\n";
    s += std::string("click ") + kCentre + "\nuntil state farm /open true within 10s\nwait 0.5s\n" + Shot("farm-sickle.png");
    s += Drag(kSickle, {"600 130", "550 170", "500 210", kFirstField, "545 290", kCentre});
    s += "until state farm /open false within 5s\n" + Dump("farm", "harvested.json");
    // The harvest's dialog, then the kitchen.
    s += "wait 2s\n";
    for (int i = 0; i < 3; ++i) s += "click 640 300\nwait 1.5s\n";
    s += "until state tasks /chains/0/subTask 1000004 within 20s\nwait 2s\n";
    s += std::string("click ") + kCentre + "\nuntil state manufactory /open true within 10s\nwait 0.5s\n" +
         Shot("manufactory.png");
    s += std::string("click ") + kMakeBread + "\nwait 1s\n" + Dump("manufactory", "made.json");
    // The tutorial's make closes the screen; the kitchen opens again for the rest.
    s += "until state manufactory /queue/0 5501 within 5s\nuntil state manufactory /open false within 5s\nwait 1s\n";
    s += std::string("click ") + kCentre + "\nuntil state manufactory /open true within 10s\nwait 0.5s\n";
    s += std::string("click ") + kSlotButton + "\nuntil state manufactory /tip true within 5s\nwait 0.5s\n" +
         Shot("manufactory-tip.png");
    s += std::string("click ") + kAdvertOption + "\nuntil state manufactory /slots/0/state done within 5s\nwait 0.5s\n";
    s += std::string("click ") + kSlotButton + "\nwait 1s\n" + Dump("manufactory", "collected.json") +
         Shot("manufactory-collected.png");
    return s + "quit\n";
  }

  fs::path dir, shots;
};

nlohmann::json Load(const fs::path& file) {
  std::ifstream in(file);
  if (!in) return nullptr;
  return nlohmann::json::parse(in, nullptr, false);
}

TEST_F(BuildingsWindow, SeedHarvestAndBakeByHand) {
  harness::ServerProcess server((dir / "server.db").string());
  const fs::path steps = dir / "steps.txt";
  std::ofstream(steps) << Steps();
  const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " +
                          std::string(GAME_BINARY) + " --window --fast --frame-ms 50 --size 1280x720 --frames 20000 --account-file " +
                          (std::filesystem::path(GAME_BINARY).parent_path() / "dev-account.json").string() +
                          " --server 127.0.0.1:" +
                          std::to_string(server.port()) + " --persistent " + (dir / "p").string() +
                          " --exit-in-world 19000 --scenario " + steps.string() + " > " + (dir / "out.txt").string() +
                          " 2>&1";
  const int status = std::system(cmd.c_str());
  std::ifstream outFile(dir / "out.txt");
  const std::string output((std::istreambuf_iterator<char>(outFile)), {});
  if (output.find("no window") != std::string::npos) GTEST_SKIP() << output;
  ASSERT_EQ(status, 0) << output.substr(output.size() > 4000 ? output.size() - 4000 : 0);

  // The seed is dragged across both fields; the one the panel opened on is
  // planted and later harvested.
  const nlohmann::json planted = Load(dir / "planted.json");
  ASSERT_TRUE(planted.is_object()) << output.substr(output.size() > 4000 ? output.size() - 4000 : 0);
  EXPECT_EQ(planted["fields"]["100009"], 4001) << planted.dump();
  const nlohmann::json harvested = Load(dir / "harvested.json");
  ASSERT_TRUE(harvested.is_object());
  EXPECT_EQ(harvested["fields"]["100009"], 0) << harvested.dump();
  const nlohmann::json made = Load(dir / "made.json");
  ASSERT_TRUE(made.is_object());
  EXPECT_EQ(made["queue"][0], 5501) << made.dump();
  const nlohmann::json collected = Load(dir / "collected.json");
  ASSERT_TRUE(collected.is_object());
  EXPECT_EQ(collected["products"]["5501"], 1) << "the bread is in storage: " << collected.dump();
  EXPECT_EQ(collected["slots"][0]["state"], "empty") << collected.dump();
}

}  // namespace
