// The windmill in the game binary against a real game-server: a windmill put in
// the home town is drawn one frame of its sheet big, and its sails turn between
// two pictures taken a moment apart. The pictures stay in the run's folder (and
// in UI_TEST_SHOTS when it names one).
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
constexpr int kW = 1280, kH = 720;

nlohmann::json ReadJson(const fs::path& p) { return nlohmann::json::parse(std::ifstream(p), nullptr, false); }

void KeepShot(const fs::path& png) {
  if (const char* out = std::getenv("UI_TEST_SHOTS")) {
    std::error_code ec;
    fs::copy_file(png, fs::path(out) / ("windmill-" + png.filename().string()), fs::copy_options::overwrite_existing, ec);
  }
}

// The pixel of a ground point (x, z) lifted `lift` units, from the top left,
// through the camera of a city dump (30 degrees down, turned 45).
void PixelOf(const nlohmann::json& city, double x, double z, double lift, int& px, int& py) {
  const double s45 = std::sqrt(0.5);
  const double right = s45 * (x - z), up = s45 * 0.5 * (x + z) + lift;
  const double k = kH / (2 * double(city["camera"]["size"]));
  px = static_cast<int>(std::lround(kW / 2.0 + (right - double(city["camera"]["x"])) * k));
  py = static_cast<int>(std::lround(kH / 2.0 - (up - double(city["camera"]["y"])) * k));
}

}  // namespace

TEST(Windmill, ItsSailsTurnInTheTown) {
  harness::TownRun run("windmill-sails");
  run.Play("until state city /map 30001 within 120s\nwait 3s\nquit\n", 100000);
  if (run.NoWindow()) GTEST_SKIP() << run.output;
  ASSERT_EQ(run.status, 0) << run.output;
  {
    const uint16_t port = run.StartServer();
    harness::SeedPastOpening(port);
    harness::Client c(port);
    ASSERT_EQ(c.Login("dev", "cityfarm-dev-2026").result, 1);
    const nlohmann::json mill = {{"ind", 100090}, {"itd", 5302}, {"n", 1}, {"l", 0}, {"x", 14}, {"z", 14}, {"p", 10}};
    MsgSceneDataSave save;
    save.map_id = 30001;
    save.tempBaseData = IntTextTable{{100090, RecordText(mill.dump())}};
    c.Send(save);
    c.Send(MsgBaseDataReq{});
    ASSERT_GT(c.Expect<MsgBaseDataRsp>(5000).lenArray, 0) << "the save went in before the reply";
  }
  const fs::path& dir = run.dir;
  const std::string steps = "until state play /world true within 120s\nuntil state play /cameraMoving false within 30s\n"
                            "dump state city " + (dir / "city.json").string() + "\nscreenshot " +
                            (dir / "sails-a.png").string() + "\nwait 0.19s\nscreenshot " + (dir / "sails-b.png").string() +
                            "\nquit\n";
  run.Play(steps, 100000);
  ASSERT_EQ(run.status, 0) << run.output;
  KeepShot(dir / "sails-a.png");
  KeepShot(dir / "sails-b.png");
  const auto city = ReadJson(dir / "city.json");
  ASSERT_TRUE(city.is_object() && city["camera"].is_object()) << run.output;
  bool placed = false;
  for (const auto& item : city["items"]) placed = placed || item["ind"] == 100090;
  ASSERT_TRUE(placed) << "the windmill is not in the town";

  // Around the sails' hub, about two units above the footprint's centre.
  int hx, hy;
  PixelOf(city, 15, 15, 1.9, hx, hy);
  ASSERT_TRUE(hx > 60 && hy > 60 && hx < kW - 60 && hy < kH - 60) << "the windmill is off screen at " << hx << "," << hy;
  SDL_Surface* a = IMG_Load((dir / "sails-a.png").string().c_str());
  SDL_Surface* b = IMG_Load((dir / "sails-b.png").string().c_str());
  ASSERT_TRUE(a && b);
  // The sails' cream (#fff8e1) moves; the people walking by wear none of it.
  auto sail = [](harness::Rgb p) { return p.r > 245 && p.g > 238 && p.b > 212 && p.b < 236; };
  int sailPixels = 0, moved = 0;
  for (int y = hy - 60; y <= hy + 60; y += 2)
    for (int x = hx - 60; x <= hx + 60; x += 2) {
      const bool inA = sail(harness::PixelAt(a, x, y)), inB = sail(harness::PixelAt(b, x, y));
      sailPixels += inA;
      moved += inA != inB;
    }
  SDL_FreeSurface(a);
  SDL_FreeSurface(b);
  EXPECT_GT(sailPixels, 20) << "no sails around the hub";
  EXPECT_GT(moved, 10) << "the sails stood still";
  if (!HasFailure()) fs::remove_all(dir);
}
