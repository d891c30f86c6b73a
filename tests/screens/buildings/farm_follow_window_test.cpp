// The farm's dragged seed follows the finger, in the game binary against a
// real game-server: a new player fells the first sapling, taps the wheat
// field where the tutorial ring stands, presses the wheat seed and drags it
// towards the field; held still on the way, the seed stands under the finger;
// let go on the field (found by name wherever the camera framed it), it
// sows it. The pictures stay beside the test (or in $UI_TEST_SHOTS) for a
// person to look at.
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

// The farm panel's first seed (wheat), pressed and dragged by name.
const std::string kWheatSeed =
    "UIRoot/Canvas_MainFront/UIFarm/StaticRoot/PlantPanel/ScrollView/Viewport/ScrollViewContainer/FarmItem";
// Where the finger rests on its way, from the seed: straight up out of the
// row, then on towards the field.
constexpr int kRestDX = 90, kRestDY = 32 + 100;
const std::string kContinue = "until object UIRoot/Canvas_MainFront/UIDialog/Root/DialogBG/ContinueTip active within 30s\n";

nlohmann::json Load(const fs::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in, nullptr, false);
}

}  // namespace

TEST(FarmFollowWindow, TheDraggedSeedStaysUnderTheFinger) {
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
  s += "down object " + kWheatSeed + "\n" + dump("followdrag", "pressed.json");
  s += "move by 0 32\nmove by " + std::to_string(kRestDX) + " " + std::to_string(kRestDY - 32) + "\n";
  s += "until state farm /dragging true within 5s\n" + dump("followdrag", "held.json") + shot("follow-held.png");
  // Let go on the field, wherever the camera has framed it.
  s += "move item 100008\nup\n";
  s += "until state farm /open false within 5s\nuntil state play /items/100008/grows 4001 within 5s\n";
  s += dump("followdrag", "after.json") + shot("follow-sown.png") + "quit\n";
  run.Play(s, 400000);
  if (run.NoWindow()) GTEST_SKIP() << run.output;
  ASSERT_EQ(run.status, 0) << run.output.substr(run.output.size() > 4000 ? run.output.size() - 4000 : 0);

  const nlohmann::json pressed = Load(run.dir / "pressed.json"), held = Load(run.dir / "held.json");
  ASSERT_TRUE(pressed.is_object() && held.is_object());
  ASSERT_EQ(held["following"].size(), 1u) << "only the dragged cell follows: " << held.dump();
  // The finger went where the steps sent it, and the seed stands under it.
  const double fx = held["finger"][0], fy = held["finger"][1];
  EXPECT_NEAR(fx - pressed["finger"][0].get<double>(), kRestDX, 0.5) << pressed.dump() << " " << held.dump();
  EXPECT_NEAR(fy - pressed["finger"][1].get<double>(), kRestDY, 0.5) << pressed.dump() << " " << held.dump();
  EXPECT_NEAR(held["following"][0]["x"].get<double>(), fx, 2) << held.dump();
  EXPECT_NEAR(held["following"][0]["y"].get<double>(), fy, 2) << held.dump();
  const nlohmann::json after = Load(run.dir / "after.json");
  ASSERT_TRUE(after.is_object());
  EXPECT_TRUE(after["following"].empty()) << "the panel is gone with its cell: " << after.dump();
}
