// The building screens played by hand in the game binary against a real
// game-server, for a player past the opening: a first run logs in and saves
// the town; the server then holds a third field, the goods the screens need
// and the story past its tutorials. A look run learns where the camera stands
// at start and once a field is tapped; the play runs then tap and drag where a
// player would: seed three fields with one drag of the wheat and harvest them
// with one of the sickle; bake bread, finish it at once and collect it;
// upgrade the house with its materials and feed the characters at the canteen. The pictures stay beside the test (or in
// $UI_TEST_SHOTS) for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/harness/TownRun.h"

namespace {

namespace fs = std::filesystem;
using harness::Client;
using nlohmann::json;

// Instance ids of the layout's house and canteen, its two fields, and
// the field the player bought (above every layout id).
constexpr int kHouse = 100004, kCanteen = 100006, kFieldA = 100008, kFieldB = 100009,
              kFieldC = 200001;

// Cell corners and footprint sizes on map 30001.
struct Footprint {
  double x, z, size;
  double cx() const { return x + size / 2; }
  double cz() const { return z + size / 2; }
};
constexpr Footprint kHouseCells{10, 22, 3}, kKitchenCells{14, 22, 3}, kCanteenCells{18, 22, 3},
    kFieldACells{8, 12, 2}, kFieldBCells{11, 12, 2}, kFieldCCells{14, 12, 2};

// Panel points (canvas units x 2/3, from the bottom left): the wheat, first
// seed of the farm panel, and the sickle over a ripe field; the manufactory's first product's make button, its
// first queue slot, the advert option of the finish-now tip, its exit.
constexpr const char* kWheatSeed = "450 147";
constexpr const char* kSickle = "640 106";
constexpr const char* kMakeBread = "1064 611";
constexpr const char* kFirstSlot = "221 547";
constexpr const char* kAdvertOption = "627 193";
constexpr const char* kManufactoryExit = "1130 673";
// The upgrade screen: the hand-in button of the first of its two material
// cards, the upgrade button. The canteen: the first food's put-on-table
// button, the eat button.
constexpr const char* kFirstCardUse = "505 84";
constexpr const char* kUpgrade = "1046 160";
constexpr const char* kServeFirstFood = "1064 620";
constexpr const char* kStartEating = "224 187";

struct View {
  double x = 0, y = 0, size = 1;
};

// A ground point's place in the camera's view plane (30° down, turned 45°).
void ViewPlane(double x, double z, double& right, double& up) {
  const double s45 = std::sqrt(0.5), s30 = 0.5;
  right = s45 * (x - z);
  up = s45 * s30 * (x + z);
}

// The screen point (from the bottom left of the 1280 x 720 window) of a
// ground point, `lift` view units above it (a building's body stands above
// its footprint).
std::string Point(const View& v, double x, double z, double lift = 0) {
  double right, up;
  ViewPlane(x, z, right, up);
  const double k = 720 / (2 * v.size);
  const int sx = static_cast<int>(std::lround(640 + (right - v.x) * k));
  const int sy = static_cast<int>(std::lround(360 + (up + lift - v.y) * k));
  return std::to_string(sx) + " " + std::to_string(sy);
}
std::string Centre(const View& v, const Footprint& f, double lift = 0) { return Point(v, f.cx(), f.cz(), lift); }

View CameraOf(const fs::path& cityDump) {
  std::ifstream in(cityDump);
  const json city = json::parse(in, nullptr, false);
  View v;
  if (city.is_object() && city["camera"].is_object()) {
    v.x = city["camera"]["x"];
    v.y = city["camera"]["y"];
    v.size = city["camera"]["size"];
  }
  return v;
}

json Load(const fs::path& file) {
  std::ifstream in(file);
  if (!in) return nullptr;
  return json::parse(in, nullptr, false);
}

std::string Tail(const std::string& s) { return s.substr(s.size() > 4000 ? s.size() - 4000 : 0); }

class BuildingsWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    shots = std::getenv("UI_TEST_SHOTS") ? fs::path(std::getenv("UI_TEST_SHOTS")) : run.dir;
    run.extraArgs = " --frames 30000";
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(run.dir);
  }
  std::string Shot(const std::string& name) const { return "screenshot " + (shots / name).string() + "\n"; }
  std::string Dump(const std::string& what, const std::string& file) const {
    return "dump state " + what + " " + (run.dir / file).string() + "\n";
  }
  static std::string Click(const std::string& at) { return "click " + at + "\n"; }
  // Press, then moves in short steps to each point in turn, release at the
  // last: first straight up, so the panel's row does not take it for a scroll.
  static std::string Drag(const std::string& from, const std::vector<std::string>& over) {
    int x, y;
    std::istringstream(from) >> x >> y;
    std::string s = "down " + from + "\nwait 2\n";
    for (int i = 1; i <= 4; ++i) s += "move " + std::to_string(x) + " " + std::to_string(y + 8 * i) + "\nwait 2\n";
    y += 32;
    for (const std::string& at : over) {
      int tx, ty;
      std::istringstream(at) >> tx >> ty;
      const int steps = std::max(1, static_cast<int>(std::hypot(tx - x, ty - y) / 24));
      for (int i = 1; i <= steps; ++i)
        s += "move " + std::to_string(x + (tx - x) * i / steps) + " " + std::to_string(y + (ty - y) * i / steps) +
             "\nwait 2\n";
      x = tx;
      y = ty;
    }
    return s + "wait 3\nup " + over.back() + "\nwait 2\n";
  }
  // The town on screen, zoomed out as a player would with the wheel so the
  // houses and the fields are all in view (five notches: from 8 to about 12).
  static constexpr const char* kSettle =
      "until state play /world true within 90s\nuntil state play /cameraMoving false within 30s\nmove 640 360\nwheel -3\n"
      "wait 0.5s\nwheel -2\nwait 1\nuntil state play /cameraMoving false within 30s\n";

  // The town saved by a first login, then what a player past the opening owns.
  void Seed() {
    harness::SeedPastOpening(run.StartServer());
    Client c(run.StartServer());
    ASSERT_EQ(c.Login("dev", "cityfarm-dev-2026").result, 1);
    // A field bought and placed right of the two the town starts with.
    const std::string field = R"({"ind":200001,"itd":5201,"n":0,"l":0,"x":14,"z":12,"p":10})";
    MsgSceneDataSave scene;
    scene.map_id = 30001;
    scene.tempBaseData = IntTextTable{{kFieldC, RecordText(field)}};
    scene.lenArray = 1;
    c.Send(scene);
    // Level 5 (the house's upgrade needs 4), full energy (60), 50 diamonds,
    // wheat for the bread, one loaf in storage, the house's materials.
    c.Send(net::TableRecord<MsgBaseDataSave>(IntIntTable{
        {100, 5}, {101, 0}, {102, 60}, {103, 50}, {4001, 6}, {5501, 1}, {5506, 3}, {3002, 5}}));
    c.Send(MsgBaseDataReq{});
    ASSERT_GT(c.Expect<MsgBaseDataRsp>(5000).lenArray, 0) << "the saves went in before the reply";
  }

  // Logs in once (the server saves the town), seeds it, and learns the camera
  // at start and (`field`) once field A is tapped: the tap centres the field.
  void Prepare(bool field) {
    run.Play("until state city /map 30001 within 90s\nwait 3s\nquit\n", 100000);
    if (run.NoWindow()) GTEST_SKIP() << run.output;
    ASSERT_EQ(run.status, 0) << Tail(run.output);
    Seed();
    if (HasFatalFailure()) return;
    run.Play(std::string(kSettle) + Dump("city", "start.json") + Shot("town.png") + "quit\n", 100000);
    ASSERT_EQ(run.status, 0) << Tail(run.output);
    start = CameraOf(run.dir / "start.json");
    ASSERT_GT(start.size, 0.5);
    if (!field) return Seed();
    run.Play(std::string(kSettle) + Click(Centre(start, kFieldACells)) +
                 "until state farm /open true within 20s\nwait 1.5s\n" + Dump("city", "field.json") +
                 Shot("farm-look.png") + "quit\n",
             100000);
    ASSERT_EQ(run.status, 0) << Tail(run.output);
    onField = CameraOf(run.dir / "field.json");
    ASSERT_GT(onField.size, 0.5);
    Seed();  // what the look runs saved is put back
  }

  harness::TownRun run{"buildings-window"};
  fs::path shots;
  View start, onField;
};

TEST_F(BuildingsWindow, SeedThreeFieldsAndBakeBreadByHand) {
  Prepare(true);
  if (IsSkipped() || HasFatalFailure()) return;

  // The field: tap, then the wheat seed across all three (the tap centred the field).
  std::ostringstream farm;
  farm << kSettle << Click(Centre(start, kFieldACells)) << "until state farm /open true within 20s\nwait 1.5s\n"
       << Dump("farm", "seeds.json") << Shot("farm-seeds.png")
       << Drag(kWheatSeed, {Centre(onField, kFieldACells), Centre(onField, kFieldBCells), Centre(onField, kFieldCCells)})
       << "until state farm /open false within 10s\nwait 1s\n" << Dump("farm", "planted.json")
       << Shot("farm-planted.png");
  // Ripe once the game's clock has run 30 s (the wheat's time): a tap shows
  // the sickle, dragged across all three.
  farm << "wait 31s\nuntil state farm /ripe/" << kFieldC << " true within 30s\nwait 1s\n" << Shot("farm-ripe.png")
       << Click(Centre(onField, kFieldACells)) << "until state farm /open true within 20s\nwait 1.5s\n"
       << Dump("farm", "sickle.json") << Shot("farm-sickle.png")
       << Drag(kSickle, {Centre(onField, kFieldACells), Centre(onField, kFieldBCells), Centre(onField, kFieldCCells)})
       << "until state farm /open false within 10s\nwait 1s\n" << Dump("farm", "harvested.json")
       << Shot("farm-harvested.png") << "quit\n";
  run.Play(farm.str(), 100000);
  ASSERT_EQ(run.status, 0) << Tail(run.output);

  // The kitchen: make bread, finish it at once, collect it.
  std::ostringstream s;
  s << kSettle << Click(Centre(start, kKitchenCells)) << "until state manufactory /open true within 20s\nwait 1s\n"
    << Dump("manufactory", "kitchen.json") << Shot("manufactory.png");
  s << Click(kMakeBread) << "until state manufactory /queue/0 5501 within 10s\nwait 1s\n"
    << Dump("manufactory", "made.json") << Shot("manufactory-made.png");
  s << Click(kFirstSlot) << "until state manufactory /tip true within 10s\nwait 1s\n" << Shot("manufactory-tip.png");
  s << Click(kAdvertOption) << "until state manufactory /slots/0/state done within 10s\nwait 1s\n"
    << Shot("manufactory-done.png");
  s << Click(kFirstSlot) << "until state manufactory /slots/0/state empty within 10s\nwait 1s\n"
    << Dump("manufactory", "collected.json") << Shot("manufactory-collected.png");
  s << Click(kManufactoryExit) << "until state manufactory /open false within 10s\nwait 1s\n" << Shot("kitchen-closed.png")
    << "quit\n";
  run.Play(s.str(), 100000);
  ASSERT_EQ(run.status, 0) << Tail(run.output);

  const json seeds = Load(run.dir / "seeds.json");
  ASSERT_TRUE(seeds.is_object());
  EXPECT_EQ(seeds["field"], kFieldA);
  const json planted = Load(run.dir / "planted.json");
  ASSERT_TRUE(planted.is_object()) << Tail(run.output);
  for (int field : {kFieldA, kFieldB, kFieldC})
    EXPECT_EQ(planted["fields"][std::to_string(field)], 4001) << field << ": " << planted.dump();
  const json sickle = Load(run.dir / "sickle.json");
  ASSERT_TRUE(sickle.is_object());
  EXPECT_TRUE(sickle["cells"].empty()) << "a ripe field offers the sickle, no seeds: " << sickle.dump();
  const json harvested = Load(run.dir / "harvested.json");
  ASSERT_TRUE(harvested.is_object());
  for (int field : {kFieldA, kFieldB, kFieldC})
    EXPECT_EQ(harvested["fields"][std::to_string(field)], 0) << field << ": " << harvested.dump();
  const json made = Load(run.dir / "made.json");
  ASSERT_TRUE(made.is_object());
  EXPECT_EQ(made["products"]["5501"], 1) << made.dump();
  const json collected = Load(run.dir / "collected.json");
  ASSERT_TRUE(collected.is_object());
  EXPECT_EQ(collected["products"]["5501"], 2) << "the loaf went into storage: " << collected.dump();
}

TEST_F(BuildingsWindow, UpgradeTheHouseAndFeedTheCharactersByHand) {
  Prepare(false);
  if (IsSkipped() || HasFatalFailure()) return;
  const std::string house = std::to_string(kHouse);
  std::ostringstream s;
  s << kSettle;
  // The house: the planks handed in from storage, then the upgrade button
  // hands in the stone and starts the upgrade (the screen closes).
  s << Click(Centre(start, kHouseCells)) << "until state upgrade /open true within 20s\nwait 1s\n"
    << Dump("upgrade", "house.json") << Shot("upgrade.png");
  s << Click(kFirstCardUse) << "until state upgrade /cards/0/done true within 10s\nwait 1s\n"
    << Dump("upgrade", "handed.json") << Shot("upgrade-handed.png");
  s << Click(kUpgrade) << "until state upgrade /saved/" << house << "/uplv 1 within 10s\nwait 2s\n"
    << Dump("upgrade", "upgrading.json") << Shot("upgrade-started.png");
  // The canteen: a loaf on the table, then the meal.
  s << Click(Centre(start, kCanteenCells)) << "until state canteen /open true within 20s\nwait 1s\n"
    << Dump("canteen", "canteen.json") << Shot("canteen.png");
  s << Click(kServeFirstFood) << "until state canteen /table/0 5501 within 10s\nwait 1s\n"
    << Dump("canteen", "served.json") << Shot("canteen-served.png");
  s << Click(kStartEating) << "until state canteen /energy 65 within 60s\nwait 1s\n" << Dump("canteen", "fed.json")
    << Shot("canteen-fed.png") << "quit\n";
  run.Play(s.str(), 100000);
  ASSERT_EQ(run.status, 0) << Tail(run.output);

  const json opened = Load(run.dir / "house.json");
  ASSERT_TRUE(opened.is_object()) << Tail(run.output);
  EXPECT_EQ(opened["building"], kHouse);
  ASSERT_EQ(opened["cards"].size(), 2u) << opened.dump();
  EXPECT_EQ(opened["cards"][0]["owned"], 3);
  EXPECT_EQ(opened["cards"][0]["need"], 3);
  const json handed = Load(run.dir / "handed.json");
  ASSERT_TRUE(handed.is_object());
  EXPECT_TRUE(handed["cards"][0]["done"].get<bool>()) << handed.dump();
  EXPECT_FALSE(handed["cards"][1]["done"].get<bool>()) << handed.dump();
  const json upgrading = Load(run.dir / "upgrading.json");
  ASSERT_TRUE(upgrading.is_object());
  EXPECT_EQ(upgrading["diamonds"], 50) << "materials from storage cost no diamonds";
  EXPECT_EQ(upgrading["saved"][house]["lv"], 10) << upgrading.dump();
  EXPECT_EQ(upgrading["saved"][house]["uplv"], 1) << upgrading.dump();
  const json canteen = Load(run.dir / "canteen.json");
  ASSERT_TRUE(canteen.is_object());
  EXPECT_EQ(canteen["building"], kCanteen);
  EXPECT_EQ(canteen["foods"]["5501"], 1) << canteen.dump();
  const json served = Load(run.dir / "served.json");
  ASSERT_TRUE(served.is_object());
  EXPECT_EQ(served["total"], 5) << served.dump();
  const json fed = Load(run.dir / "fed.json");
  ASSERT_TRUE(fed.is_object());
  EXPECT_EQ(fed["energy"], 65) << "full energy and the loaf's 5: " << fed.dump();
}

}  // namespace
