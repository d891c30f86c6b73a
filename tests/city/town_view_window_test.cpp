// The home town as a player first sees it, in the game binary against a real
// game-server: the opening frames the village and the wheel still zooms closer;
// zoomed all the way out, in landscape and in portrait, the whole island fits
// the frame; the docked ship floats on water beside its pier, a locked area
// reads darker than the village, no line shows where two background tiles meet
// at any of those zooms, and a window turned to portrait is drawn to its top
// row. A second test holds a press on the canteen and drags it in the same
// motion: the lifted building follows the finger instead of the map panning.
// The pictures stay in the run's folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/harness/TownRun.h"

namespace {

namespace fs = std::filesystem;
using harness::PixelAt;
using harness::Rgb;

constexpr int kW = 1280, kH = 720;

// A ground point's place in the camera's view plane (30 degrees down, turned 45).
void ViewPlane(double x, double z, double lift, double& right, double& up) {
  const double s45 = std::sqrt(0.5);
  right = s45 * (x - z);
  up = s45 * 0.5 * (x + z) + lift;
}

struct View {
  double cx = 0, cy = 0, size = 1;
  int w = kW, h = kH;
  // Pixel of a plane point, from the top left.
  void Pixel(double right, double up, int& px, int& py) const {
    const double k = h / (2 * size);
    px = static_cast<int>(std::lround(w / 2.0 + (right - cx) * k));
    py = static_cast<int>(std::lround(h / 2.0 - (up - cy) * k));
  }
  void Cell(double x, double z, double lift, int& px, int& py) const {
    double r, u;
    ViewPlane(x, z, lift, r, u);
    Pixel(r, u, px, py);
  }
};

View ViewOf(const nlohmann::json& city, int w, int h) {
  View v;
  v.cx = city["camera"]["x"];
  v.cy = city["camera"]["y"];
  v.size = city["camera"]["size"];
  v.w = w;
  v.h = h;
  return v;
}

double Luma(Rgb p) { return 0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b; }
bool Water(Rgb p) { return p.b > p.r + 60 && p.b > p.g + 10; }

// The median brightness of a small square of pixels round (x, y).
double PatchLuma(SDL_Surface* s, int x, int y, int half) {
  std::vector<double> v;
  for (int dy = -half; dy <= half; ++dy)
    for (int dx = -half; dx <= half; ++dx) {
      const int qx = x + dx, qy = y + dy;
      if (qx >= 0 && qy >= 0 && qx < s->w && qy < s->h) v.push_back(Luma(PixelAt(s, qx, qy)));
    }
  if (v.empty()) return -1;
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

// The town saved by a first login, with the ship docked and the opening's story played.
void SeedTown(harness::TownRun& run) {
  const uint16_t port = run.StartServer();
  harness::SeedPastOpening(port);
  harness::Client c(port);
  ASSERT_EQ(c.Login("dev", "cityfarm-dev-2026").result, 1);
  const double now = static_cast<double>(std::time(nullptr));
  const nlohmann::json ship = {{"id", 5019},
                               {"state", 1},
                               {"o_st", now},
                               {"t_st", now},
                               {"pd", nlohmann::json::array()},
                               {"curOrder", nlohmann::json::array()},
                               {"randomReward", nlohmann::json::array()},
                               {"tradeLv", 1}};
  c.Send(net::TableRecord<MsgItemDataSave>(IntStrTable{{100030, ship.dump()}}));
  c.Send(MsgBaseDataReq{});
  ASSERT_GT(c.Expect<MsgBaseDataRsp>(5000).lenArray, 0) << "the saves went in before the reply";
}

nlohmann::json ReadJson(const fs::path& p) { return nlohmann::json::parse(std::ifstream(p), nullptr, false); }

// Keeps a picture of the run where UI_TEST_SHOTS names a folder, for a person to look at.
void KeepShot(const fs::path& png) {
  if (const char* out = std::getenv("UI_TEST_SHOTS")) {
    std::error_code ec;
    fs::copy_file(png, fs::path(out) / ("town-" + png.filename().string()), fs::copy_options::overwrite_existing, ec);
  }
}

const std::string kInTown =
    "until state play /world true within 120s\nuntil state play /cameraMoving false within 30s\n";

// The island's four corners (and the top of its tallest buildings) lie inside the frame.
void ExpectWholeIsland(const View& view, SDL_Surface* shot, const std::string& name) {
  struct Corner {
    const char* name;
    double x, z, lift;
  };
  for (const Corner& c : {Corner{"south corner (0, 0)", 0, 0, 0}, Corner{"east corner (40, 0)", 40, 0, 0},
                          Corner{"west corner (0, 40)", 0, 40, 0}, Corner{"north corner (40, 40)", 40, 40, 1.5}}) {
    int px, py;
    view.Cell(c.x, c.z, c.lift, px, py);
    EXPECT_TRUE(px >= 0 && py >= 0 && px < shot->w && py < shot->h)
        << name << ": the widest zoom leaves the " << c.name << " outside the frame, at (" << px << ", " << py
        << "); camera size " << view.size;
  }
}

// Where two background tiles meet (every 7.5 units across and 3.75 down the
// 60 by 30 plane), the pixels on the line match those three pixels either
// side wherever those two match each other (open sea, plain grass). Returns
// how many tile borders crossed enough such ground to be looked at.
int ExpectNoSeams(const View& view, SDL_Surface* shot, const std::string& name) {
  auto seamy = [&](bool vertical, double at, int from, int to) {
    int hits = 0, n = 0;
    for (int t = from; t < to; t += 3) {
      int px, py;
      if (vertical) {
        view.Pixel(at, 0, px, py);
        py = t;
      } else {
        view.Pixel(0, at, px, py);
        px = t;
      }
      auto at_ = [&](int d) {
        return vertical ? PixelAt(shot, std::clamp(px + d, 0, shot->w - 1), py)
                        : PixelAt(shot, px, std::clamp(py + d, 0, shot->h - 1));
      };
      const Rgb c = at_(0), a = at_(-3), b = at_(3);
      const bool sea = Water(a) && Water(b);
      if (!sea && std::fabs(Luma(a) - Luma(b)) > 6) continue;
      ++n;
      const double mid = (Luma(a) + Luma(b)) / 2;
      if (std::fabs(Luma(c) - mid) > 14) ++hits;
    }
    return std::pair{hits, n};
  };
  int lines = 0;
  for (int i = 1; i < 8; ++i) {
    const double right = -30 + 7.5 * i;
    int px, py;
    view.Pixel(right, 0, px, py);
    if (px < 3 || px >= shot->w - 3) continue;
    auto [hits, n] = seamy(true, right, 0, shot->h);
    if (n < 10) continue;
    ++lines;
    EXPECT_LT(hits * 2, n) << name << ": a light line runs down the tile border at right = " << right << " (x " << px
                           << "): " << hits << " of " << n << " pixels stand out; camera size " << view.size;
  }
  for (int j = 1; j < 8; ++j) {
    const double up = 29 - 3.75 * j;
    int px, py;
    view.Pixel(0, up, px, py);
    if (py < 3 || py >= shot->h - 3) continue;
    auto [hits, n] = seamy(false, up, 0, shot->w);
    if (n < 10) continue;
    ++lines;
    EXPECT_LT(hits * 2, n) << name << ": a light line runs along the tile border at up = " << up << " (y " << py
                           << "): " << hits << " of " << n << " pixels stand out; camera size " << view.size;
  }
  return lines;
}

// Where the ground picture ends (its top and bottom edges, at up = 29 and -1)
// the open sea goes on in the same blue: a tall view shows no band.
void ExpectNoGroundEdge(const View& view, SDL_Surface* shot, const std::string& name) {
  for (double up : {29.0, -1.0}) {
    int px, py;
    view.Pixel(0, up, px, py);
    if (py < 6 || py >= shot->h - 6) continue;
    int differ = 0, n = 0;
    for (int x = 2; x < shot->w; x += 16) {
      const Rgb a = PixelAt(shot, x, py - 5), b = PixelAt(shot, x, py + 5);
      if (!Water(a) || !Water(b)) continue;
      ++n;
      if (std::fabs(Luma(a) - Luma(b)) > 10) ++differ;
    }
    EXPECT_LT(differ * 2, n) << name << ": the sea changes colour where the ground picture ends (up = " << up
                             << ", y " << py << "): " << differ << " of " << n << " columns";
  }
}

struct Zoom {
  const char* name;
  double size;
  int w, h;
};

// Each zoom's dump and picture: the camera's size as its tuning rows set it, no
// seams; at the portrait's widest the whole island and no edge to the ground.
void ExpectZooms(const fs::path& dir, std::initializer_list<Zoom> zooms, const std::string& output) {
  for (const Zoom& z : zooms) {
    const auto city = ReadJson(dir / (std::string(z.name) + ".json"));
    ASSERT_TRUE(city.is_object() && city["camera"].is_object()) << "no city dump at " << z.name << "\n" << output;
    const View view = ViewOf(city, z.w, z.h);
    EXPECT_NEAR(view.size, z.size, 0.05) << "the " << z.name << " zoom is off";
    SDL_Surface* shot = IMG_Load((dir / (std::string(z.name) + ".png")).string().c_str());
    ASSERT_NE(shot, nullptr) << z.name << "\n" << output;
    ASSERT_EQ(shot->w, z.w) << z.name;
    const int borders = ExpectNoSeams(view, shot, z.name);
    if (z.size == 52) {
      ExpectWholeIsland(view, shot, z.name);
      ExpectNoGroundEdge(view, shot, z.name);
      EXPECT_GE(borders, 4) << "too few tile borders in the portrait's widest frame";
    }
    SDL_FreeSurface(shot);
  }
}

// Wheel steps: `rounds` times `notches` notches, then the zoom's end and its tween back inside the limits.
std::string Wheel(int notches, int rounds) {
  std::string steps;
  for (int i = 0; i < rounds; ++i) steps += "wheel " + std::to_string(notches) + "\nwait 0.2s\n";
  return steps + "until state play /cameraMoving false within 30s\n";
}

}  // namespace

TEST(TownView, TheWidestZoomShowsTheWholeIslandItsShipOnWaterAndItsLockedAreasDimmed) {
  harness::TownRun run("town-view");
  run.Play("until state city /map 30001 within 120s\nwait 3s\nquit\n", 100000);
  if (run.NoWindow()) GTEST_SKIP() << run.output;
  ASSERT_EQ(run.status, 0) << run.output;
  SeedTown(run);

  const fs::path& dir = run.dir;
  auto look = [&](const std::string& name) {
    return "dump state city " + (dir / (name + ".json")).string() + "\nscreenshot " + (dir / (name + ".png")).string() +
           "\n";
  };
  // Landscape: the opening's zoom, the closest, the widest; then the window turned to portrait.
  std::string steps = kInTown + "move 640 360\n" + look("opening");
  steps += Wheel(3, 8) + look("close");
  steps += Wheel(-3, 24) + look("wide");
  steps += "resize 720 1280\nuntil still within 30s\nscreenshot " + (dir / "portrait.png").string() + "\nquit\n";
  run.Play(steps, 100000);
  ASSERT_EQ(run.status, 0) << run.output;
  for (const char* name : {"opening", "close", "wide", "portrait"}) KeepShot(dir / (std::string(name) + ".png"));

  ExpectZooms(dir, {Zoom{"opening", 8, kW, kH}, Zoom{"close", 5, kW, kH}}, run.output);
  if (HasFatalFailure()) return;
  const auto city = ReadJson(dir / "wide.json");
  ASSERT_TRUE(city.is_object() && city["camera"].is_object()) << "no city dump\n" << run.output;
  SDL_Surface* shot = IMG_Load((dir / "wide.png").string().c_str());
  ASSERT_NE(shot, nullptr) << run.output;
  ASSERT_EQ(shot->w, kW);
  const View view = ViewOf(city, shot->w, shot->h);
  EXPECT_NEAR(view.size, 16, 0.05) << "the widest zoom is off";
  ExpectWholeIsland(view, shot, "landscape");
  ExpectNoGroundEdge(view, shot, "landscape");
  // Beyond the island there is sea on every side.
  for (auto [x, y] : {std::pair{4, shot->h / 2}, {shot->w - 5, shot->h / 2}, {shot->w / 2, 3}, {8, 8}}) {
    const Rgb p = PixelAt(shot, x, y);
    EXPECT_TRUE(Water(p)) << "the frame's edge at (" << x << ", " << y << ") is not sea: " << p.r << "," << p.g << ","
                          << p.b;
  }

  // The ship (4 by 3 from (14, 1)) floats: water shows right round its hull, in
  // the berth's open cells before it and beside it.
  int water = 0, looked = 0;
  for (auto [x, z] : {std::pair{13.5, 1.5}, {13.5, 2.5}, {18.2, 0.6}, {18.25, 1.0}, {15.5, 0.4}, {16.5, 0.4}}) {
    int px, py;
    view.Cell(x, z, 0, px, py);
    ++looked;
    if (Water(PixelAt(shot, px, py))) ++water;
  }
  EXPECT_GE(water, looked - 1) << "the ground round the docked ship is not water: " << water << " of " << looked;
  // The pier's planks stand on the shore row behind it, not on the water.
  {
    int px, py;
    view.Cell(16, 4.5, 0.15, px, py);
    const Rgb p = PixelAt(shot, px, py);
    EXPECT_FALSE(Water(p)) << "the pier at (16, 4.5) shows water: " << p.r << "," << p.g << "," << p.b;
  }

  // A locked cell of the north slope (area 4) reads darker than an open village cell.
  int lx, ly, ox, oy;
  view.Cell(26.5, 33.5, 0, lx, ly);
  view.Cell(12.5, 19.5, 0, ox, oy);
  const double locked = PatchLuma(shot, lx, ly, 3), open = PatchLuma(shot, ox, oy, 3);
  EXPECT_LT(locked, open * 0.8) << "the locked area is not dimmed: brightness " << locked << " against the village's "
                                << open;

  EXPECT_GE(ExpectNoSeams(view, shot, "landscape widest"), 4) << "too few tile borders cross the open sea to look at";
  SDL_FreeSurface(shot);

  // Portrait: the frame is drawn to its top row, not only its bottom 720 rows.
  SDL_Surface* tall = IMG_Load((dir / "portrait.png").string().c_str());
  ASSERT_NE(tall, nullptr) << run.output;
  ASSERT_EQ(tall->w, 720);
  ASSERT_EQ(tall->h, 1280);
  for (int y : {2, 200, 500}) {
    int dark = 0;
    for (int x = 0; x < tall->w; x += 8)
      if (Luma(PixelAt(tall, x, y)) < 12) ++dark;
    EXPECT_LT(dark, 10) << "row " << y << " of the portrait frame is black: " << dark << " of 90 samples";
  }
  SDL_FreeSurface(tall);
  if (!HasFailure()) fs::remove_all(dir);
}

TEST(TownView, ThePortraitViewWidensToTheWholeIslandAndClosesIn) {
  harness::TownRun run("town-portrait");
  run.Play("until state city /map 30001 within 120s\nwait 3s\nquit\n", 100000);
  if (run.NoWindow()) GTEST_SKIP() << run.output;
  ASSERT_EQ(run.status, 0) << run.output;
  SeedTown(run);
  const fs::path& dir = run.dir;
  auto look = [&](const std::string& name) {
    return "dump state city " + (dir / (name + ".json")).string() + "\nscreenshot " + (dir / (name + ".png")).string() +
           "\n";
  };
  std::string steps = kInTown + "resize 720 1280\nuntil still within 30s\nmove 360 640\n";
  steps += Wheel(-3, 24) + look("portrait-wide");
  steps += Wheel(3, 30) + look("portrait-close") + "quit\n";
  run.Play(steps, 100000);
  ASSERT_EQ(run.status, 0) << run.output;
  for (const char* name : {"portrait-wide", "portrait-close"}) KeepShot(dir / (std::string(name) + ".png"));
  ExpectZooms(dir, {Zoom{"portrait-wide", 52, kH, kW}, Zoom{"portrait-close", 7, kH, kW}}, run.output);
  if (!HasFailure()) fs::remove_all(dir);
}

TEST(TownView, AHeldPressLiftsTheCanteenAndTheSameDragMovesIt) {
  harness::TownRun run("town-held-drag");
  run.Play("until state city /map 30001 within 120s\nwait 3s\nquit\n", 100000);
  if (run.NoWindow()) GTEST_SKIP() << run.output;
  ASSERT_EQ(run.status, 0) << run.output;
  SeedTown(run);
  const fs::path& dir = run.dir;

  // The canteen pressed where a tap would select it and held: once the press
  // has lifted it, the same finger drags it three cells along x.
  std::ostringstream steps;
  steps << kInTown << "until still within 30s\ndump state city " << (dir / "look.json").string() << "\n"
        << "down item 100006\nuntil state selection /0/item 100006 within 10s\nuntil still within 30s\n"
        << "move cells 3 0\ndump state city " << (dir / "held.json").string() << "\ndump state selection "
        << (dir / "selection.json").string() << "\nscreenshot " << (dir / "held.png").string() << "\nquit\n";
  run.Play(steps.str(), 100000);
  ASSERT_EQ(run.status, 0) << run.output;
  const auto look = ReadJson(dir / "look.json");
  ASSERT_TRUE(look.is_object() && look["camera"].is_object()) << run.output;
  const View view = ViewOf(look, kW, kH);

  KeepShot(dir / "held.png");
  const auto held = ReadJson(dir / "held.json");
  const auto selection = ReadJson(dir / "selection.json");
  ASSERT_TRUE(held.is_object() && selection.is_array()) << run.output;
  ASSERT_EQ(selection.size(), 1u) << "the held press lifted nothing";
  EXPECT_EQ(selection[0]["item"], 100006) << "the held press lifted another item";
  int x = -1, z = -1;
  for (const auto& item : held["items"])
    if (item["ind"] == 100006) {
      x = item["x"];
      z = item["z"];
    }
  EXPECT_EQ(x, 21) << "the drag did not carry the canteen three cells along x (it stands at " << x << ", " << z << ")";
  EXPECT_EQ(z, 22);
  EXPECT_NEAR(double(held["camera"]["x"]), view.cx, 0.5) << "the drag panned the map instead";
  EXPECT_NEAR(double(held["camera"]["y"]), view.cy, 0.5) << "the drag panned the map instead";
  if (!HasFailure()) fs::remove_all(dir);
}
