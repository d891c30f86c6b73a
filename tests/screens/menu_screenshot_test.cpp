// The town after login in the offscreen window, with the HUD and the top bar:
// the game logs in to a real server and the first-play notice goes; of the
// frames taken while the opening view plays, before the first dialog hides the
// HUD, the first one that shows the shop button is checked for the HUD's parts
// where the layouts put them. The picture is kept beside the test for a person
// to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "tests/harness/TownRun.h"

namespace {

namespace fs = std::filesystem;
using harness::Grass;
using harness::PixelAt;
using harness::Rgb;

// A point of the 1920 x 1080 layout, from the top left, on a 1280 x 720 picture.
struct At {
  int x, y;
};
At FromTopLeft(float x, float y) { return {static_cast<int>(x * 2 / 3), static_cast<int>(y * 2 / 3)}; }
At FromTopRight(float x, float y) { return {1280 - static_cast<int>(x * 2 / 3), static_cast<int>(y * 2 / 3)}; }
At FromBottomRight(float x, float y) { return {1280 - static_cast<int>(x * 2 / 3), 720 - static_cast<int>(y * 2 / 3)}; }

}  // namespace

TEST(MenuScreenshot, TownAfterLoginShowsTheHudAndTheTopBar) {
  harness::TownRun run("menu-screenshot");
  const fs::path& dir = run.dir;
  constexpr int kShots = 46;  // the town's first 23 s
  std::ostringstream steps;
  // The login takes what the server takes: wait for the town on the real clock.
  // The development account's real name passes the gate, so the first-play
  // notice goes by itself; the frames start once it has.
  steps << "until state city /map 30001 within 120s\nuntil state anti /firstPlay false within 60s\n";
  for (int i = 0; i < kShots; ++i)
    steps << "screenshot " << (dir / ("s" + std::to_string(i) + ".png")).string() << "\nwait 0.5s\n";
  run.Play(steps.str(), 3000);
  const std::string& output = run.output;
  if (run.NoWindow()) GTEST_SKIP() << output;
  ASSERT_EQ(run.status, 0) << output;

  // The shop button's orange disc, low on the right.
  const At shop = FromBottomRight(100, 110 - 45);
  SDL_Surface* shot = nullptr;
  fs::path chosen;
  for (int i = 0; i < kShots && !shot; ++i) {
    const fs::path png = dir / ("s" + std::to_string(i) + ".png");
    SDL_Surface* s = IMG_Load(png.string().c_str());
    if (!s) continue;
    const Rgb p = PixelAt(s, shop.x, shop.y);
    // The first-play notice's box fills the middle while it is up.
    const Rgb middle = PixelAt(s, 640, 300);
    const bool notice = middle.r > 220 && middle.g > 210 && middle.b > 180;
    if (!notice && p.r > 200 && p.g > 90 && p.g < 200 && p.b < 90) {
      shot = s;
      chosen = png;
    } else {
      SDL_FreeSurface(s);
    }
  }
  ASSERT_NE(shot, nullptr) << "no frame shows the HUD's shop button; frames in " << dir << "\n" << output;
  fs::copy_file(chosen, fs::path(MENU_SHOT_OUT), fs::copy_options::overwrite_existing);

  struct Case {
    const char* name;
    At at;
  };
  // Parts of the HUD that are never grass-coloured where the layouts put them.
  const Case drawn[] = {
      {"mission button", FromTopRight(100, 250)},
      {"trophy button", FromTopRight(100, 425)},
      {"map button", FromBottomRight(610, 110)},
      {"storage button", FromBottomRight(440, 110)},
      {"player portrait frame", FromTopLeft(20, 20)},
      {"energy bar", FromTopLeft(960 - 110, 14 + 30)},
      {"diamond counter", FromTopLeft(960 + 230, 14 + 31)},
  };
  for (const Case& c : drawn) {
    const Rgb p = PixelAt(shot, c.at.x, c.at.y);
    EXPECT_FALSE(Grass(p)) << c.name << " at (" << c.at.x << ", " << c.at.y << ") shows grass: " << p.r << "," << p.g
                           << "," << p.b << " in " << chosen;
  }
  SDL_FreeSurface(shot);
  fs::remove_all(dir);
}
