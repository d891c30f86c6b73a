// The farm's dragged seed follows the finger, in the game binary against a
// real game-server: a new player fells the first sapling, taps the wheat
// field where the tutorial ring stands, presses the wheat seed and drags it
// towards the field; held still on the way, the seed stands under the finger;
// let go on the field, it sows it. The pictures stay beside the test (or in
// $UI_TEST_SHOTS) for a person to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/harness/TownRun.h"

namespace {

namespace fs = std::filesystem;

// Points of the hand-made drag, from the bottom left of the 1280 x 720 window:
// the farm panel's wheat seed, the field framed by the panel, and a point on
// the way where the finger rests.
constexpr const char* kWheatSeed = "450 147";
constexpr const char* kFramedField = "640 330";
constexpr double kRestX = 540, kRestY = 280;
const std::string kContinue = "until object UIRoot/Canvas_MainFront/UIDialog/Root/DialogBG/ContinueTip active within 30s\n";

nlohmann::json Load(const fs::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in, nullptr, false);
}

}  // namespace

// Off until its drop is tapped by name: the hand-made drop point misses the
// field since the ring's camera move reframes the town (sowing by name is
// played in quests_opening_window_test).
TEST(FarmFollowWindow, DISABLED_TheDraggedSeedStaysUnderTheFinger) {
  harness::TownRun run("farm-follow-window");
  const fs::path shots = std::getenv("UI_TEST_SHOTS") ? fs::path(std::getenv("UI_TEST_SHOTS")) : run.dir;
  auto dump = [&](const std::string& what, const std::string& file) {
    return "dump state " + what + " " + (run.dir / file).string() + "\n";
  };
  auto shot = [&](const std::string& file) { return "screenshot " + (shots / file).string() + "\n"; };
  std::string s = "until state tasks /dialog/showing true within 180s\n";
  for (int line = 0; line < 3; ++line)
    s += "until state tasks /dialog/order " + std::to_string(line) + " within 30s\n" + kContinue + "tap object UIRoot/Canvas_MainFront/UIDialog/ContinueBtn\n";
  // The first task: the sapling where the ring stands, felled.
  s += "until state guide /tutorialTips/0/instance 100010 within 30s\n";
  s += "tap item 100010\nuntil state tasks /rewarded 1000001 within 90s\n";
  // The second: the field's seeds.
  s += "until state guide /tutorialTips/0/instance 100008 within 30s\n";
  s += "tap item 100008\nuntil state farm /open true within 10s\nuntil still within 30s\n" + shot("follow-seeds.png");
  // Pressed, moved straight up out of the row, then towards the field; held.
  s += std::string("down ") + kWheatSeed + "\nwait 2\n";
  for (const char* at : {"450 180", "470 220", "500 250", "540 280"}) s += std::string("move ") + at + "\nwait 3\n";
  s += "until state farm /dragging true within 5s\nwait 3\n" + dump("followdrag", "held.json") + shot("follow-held.png");
  s += std::string("move 600 320\nwait 3\nmove ") + kFramedField + "\nwait 3\nup " + kFramedField + "\nwait 2\n";
  s += "until state farm /open false within 5s\nuntil state play /items/100008/grows 4001 within 5s\n";
  s += dump("followdrag", "after.json") + shot("follow-sown.png") + "quit\n";
  run.Play(s, 400000);
  if (run.NoWindow()) GTEST_SKIP() << run.output;
  ASSERT_EQ(run.status, 0) << run.output.substr(run.output.size() > 4000 ? run.output.size() - 4000 : 0);

  const nlohmann::json held = Load(run.dir / "held.json");
  ASSERT_TRUE(held.is_object());
  ASSERT_EQ(held["following"].size(), 1u) << "only the dragged cell follows: " << held.dump();
  const double x = held["following"][0]["x"], y = held["following"][0]["y"];
  EXPECT_NEAR(x, kRestX, 2) << held.dump();
  EXPECT_NEAR(y, kRestY, 2) << held.dump();
  EXPECT_NEAR(held["finger"][0].get<double>(), kRestX, 0.5);
  const nlohmann::json after = Load(run.dir / "after.json");
  ASSERT_TRUE(after.is_object());
  EXPECT_TRUE(after["following"].empty()) << "the panel is gone with its cell: " << after.dump();
}
