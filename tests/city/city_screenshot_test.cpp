// The town after login in the offscreen window: the game logs in to a real
// server, and the screenshot shows known buildings and the lead character
// where the camera's projection puts them (not the grass there), once the
// first-play notice has gone (the development account's real name passes the
// gate) and the opening's camera has come to rest at its first dialog.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/harness/TownRun.h"

namespace {

namespace fs = std::filesystem;
using harness::PixelAt;
using harness::Rgb;

// The rig's view: tilted 30 degrees, turned 45; a ground point's screen-plane coordinates.
void ViewPlane(double x, double y, double z, double& right, double& up) {
  const double s45 = std::sqrt(0.5), s30 = 0.5, c30 = std::sqrt(3.0) / 2;
  right = s45 * (x - z);
  up = s45 * s30 * (x + z) + c30 * y;
}

}  // namespace

TEST(CityScreenshot, TownAfterLoginShowsItsBuildingsAndTheLead) {
  harness::TownRun run("city-screenshot");
  const fs::path& dir = run.dir;
  const fs::path png = dir / "town.png", dump = dir / "city.json";
  // The login takes what the server takes: wait for the town on the real clock.
  run.Play("until state city /map 30001 within 120s\nuntil state anti /firstPlay false within 60s\n"
           "until state tasks /dialog/showing true within 60s\nuntil still within 30s\ndump state city " +
               dump.string() + "\nscreenshot " + png.string() + "\n",
           5000);
  const std::string& output = run.output;
  if (run.NoWindow()) GTEST_SKIP() << output;
  ASSERT_EQ(run.status, 0) << output;
  ASSERT_TRUE(fs::exists(png)) << output;
  const auto city = nlohmann::json::parse(std::ifstream(dump), nullptr, false);
  ASSERT_TRUE(city.is_object()) << "the city dump is missing or broken\n" << output;
  ASSERT_EQ(city["map"], 30001);
  ASSERT_EQ(city["items"].size(), 50u) << "every layout item of the home map is placed";
  const double cx = city["camera"]["x"], cy = city["camera"]["y"], size = city["camera"]["size"];

  SDL_Surface* shot = IMG_Load(png.string().c_str());
  ASSERT_NE(shot, nullptr);
  const double W = shot->w, H = shot->h, k = H / (2 * size);
  struct Case {
    const char* name;
    double x, z;      // footprint centre
    double lift;      // units above it in the view plane (the picture's middle)
  };
  // Characters stroll once the town runs: the lead is looked for where the dump says it stands.
  double leadX = 16, leadZ = 14;
  for (const auto& item : city["items"])
    if (item["ind"] == 100001) {
      leadX = item["x"];
      leadZ = item["z"];
    }
  const Case cases[] = {{"lead character 10001", leadX + 0.5, leadZ + 0.5, 1.0},
                        {"canteen 5120", 19.5, 23.5, 0.5},
                        {"well 5003", 23, 19, 0.3},
                        {"box of 3001", 15.5, 11.5, 0.4},
                        {"field 5201", 9, 13, 0.2}};
  int seen = 0;
  for (const Case& c : cases) {
    double right, up;
    ViewPlane(c.x, 0, c.z, right, up);
    const int px = static_cast<int>(W / 2 + (right - cx) * k);
    const int py = static_cast<int>(H / 2 - (up + c.lift - cy) * k);
    if (px < 0 || py < 0 || px >= W || py >= H) continue;
    ++seen;
    const Rgb p = PixelAt(shot, px, py);
    bool grass = p.g > p.r + 25 && p.g > p.b + 25;
    // A strolling character may be caught between its saved cell and the next:
    // anything of it within about a cell counts.
    const int reach = c.name[0] == 'l' ? static_cast<int>(k * 0.7) : 0;
    for (int dy = -reach; grass && dy <= reach; dy += 4)
      for (int dx = -reach; grass && dx <= reach; dx += 4) {
        const int qx = px + dx, qy = py + dy;
        if (qx < 0 || qy < 0 || qx >= W || qy >= H) continue;
        const Rgb q = PixelAt(shot, qx, qy);
        grass = q.g > q.r + 25 && q.g > q.b + 25;
      }
    EXPECT_FALSE(grass) << c.name << " at (" << px << ", " << py << ") shows grass: " << p.r << "," << p.g << ","
                        << p.b;
  }
  EXPECT_GE(seen, 4) << "the camera frames the village";
  SDL_FreeSurface(shot);
  fs::remove_all(dir);
}
