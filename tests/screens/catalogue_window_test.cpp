// The catalogue screens in the game binary, in the offscreen window against a
// real server, by the main screen's buttons as a player taps them: the build
// catalogue with its tabs and cards, a buy that the first tutorial refuses
// without placing anything, the storage box with its volume, and the map list.
// The pictures are kept beside the test for a person to look at.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/harness/TownRun.h"

namespace {

namespace fs = std::filesystem;
using harness::PixelAt;
using harness::Rgb;

nlohmann::json Dump(const fs::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in, nullptr, false);
}

TEST(CatalogueWindow, ButtonsOpenTheCatalogueTheStorageBoxAndTheMapList) {
  harness::TownRun run("catalogue-window");
  const fs::path& dir = run.dir;
  auto at = [&](const char* f) { return (dir / f).string(); };
  std::ostringstream s;
  // Points from the bottom left of the 1280 x 720 window.
  // The opening dialog read with three taps. Waits are short: the whole run
  // stays well inside the connection's pong time-out on the real clock.
  s << "until state catalogue /hud true within 120s\nuntil state tasks /dialog/showing true within 60s\n";
  for (int i = 0; i < 3; ++i) s << "wait 1.5s\nclick 640 300\n";
  s << "until state tasks /dialog/showing false within 30s\nwait 2s\n"
    << "click 1100 65\nuntil state catalogue /shop true within 20s\nwait 0.5s\n"
    << "screenshot " << at("build.png") << "\ndump state catalogue " << at("build.json") << "\n"
    // The first card's buy button: the sapling's tutorial holds the game, so the buy is refused.
    << "click 213 63\nwait 0.5s\ndump state catalogue " << at("refused.json") << "\ndump state city " << at("city.json") << "\n"
    << "click 1233 460\nuntil state catalogue /shop false within 10s\nwait 0.5s\n"
    << "wait 0.5s\nclick 987 65\nuntil state catalogue /storebox true within 20s\nwait 0.5s\n"
    << "screenshot " << at("storage.png") << "\ndump state catalogue " << at("storage.json") << "\n"
    << "click 1233 460\nuntil state catalogue /storebox false within 10s\nwait 0.5s\n"
    << "wait 0.5s\nscreenshot " << at("before-map.png") << "\nclick 865 65\nuntil state catalogue /map true within 20s\nwait 0.5s\n"
    << "screenshot " << at("map.png") << "\ndump state catalogue " << at("map.json") << "\n"
    << "click 1233 460\nuntil state catalogue /map false within 10s\nwait 0.5s\n"
    // The catalogue again: its kept panel's list is the open one once more.
    << "click 1100 65\nuntil state catalogue /shop true within 20s\nwait 0.5s\ndump state catalogue " << at("again.json") << "\n";
  run.Play(s.str(), 5000);
  if (run.NoWindow()) GTEST_SKIP() << run.output;
  ASSERT_EQ(run.status, 0) << run.output;

  const nlohmann::json build = Dump(dir / "build.json");
  ASSERT_TRUE(build.is_object()) << run.output;
  EXPECT_EQ(build["shopTab"], 2001);
  ASSERT_TRUE(build["list"].is_object());
  ASSERT_GE(build["list"]["cards"].size(), 2u);
  EXPECT_EQ(build["list"]["cards"][0]["id"], 5004);
  EXPECT_EQ(build["list"]["cards"][0]["price"], "10");

  const nlohmann::json refused = Dump(dir / "refused.json");
  EXPECT_EQ(refused["shop"], true) << "a refused buy leaves the catalogue open";
  EXPECT_EQ(Dump(dir / "city.json").dump().find("5004"), std::string::npos) << "and places nothing";

  const nlohmann::json storage = Dump(dir / "storage.json");
  EXPECT_EQ(storage["storeTab"], 1001);
  EXPECT_EQ(storage["list"]["kind"], 0);
  const nlohmann::json map = Dump(dir / "map.json");
  ASSERT_TRUE(map["list"].is_object());
  ASSERT_EQ(map["list"]["cards"].size(), 2u);
  EXPECT_EQ(map["list"]["cards"][0]["id"], 30001) << "the unlocked home map first";

  const nlohmann::json again = Dump(dir / "again.json");
  ASSERT_TRUE(again["list"].is_object());
  EXPECT_EQ(again["list"]["kind"], 1) << "the catalogue's own list, not the last screen's";
  ASSERT_FALSE(again["list"]["cards"].empty());
  EXPECT_EQ(again["list"]["cards"][0]["id"], 5004);

  // The cards are drawn: the buy button's orange under the first card.
  SDL_Surface* shot = IMG_Load((dir / "build.png").string().c_str());
  ASSERT_TRUE(shot);
  const Rgb buy = PixelAt(shot, 250, 657);
  EXPECT_TRUE(buy.r > 200 && buy.g > 110 && buy.b < 90) << buy.r << "," << buy.g << "," << buy.b;
  SDL_FreeSurface(shot);
  if (const char* keep = std::getenv("UI_TEST_SHOTS"))
    for (const char* f : {"build.png", "storage.png", "map.png"}) fs::copy_file(dir / f, fs::path(keep) / f, fs::copy_options::overwrite_existing);
  fs::remove_all(dir);
}

}  // namespace
