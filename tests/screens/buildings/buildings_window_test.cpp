// The building screens played by hand in the game binary against a real
// game-server, for a player past the opening: a first run logs in and saves
// the town; the server then holds a third field, the goods the screens need
// and the story past its tutorials. The play runs tap and drag what a player
// would, by name: seed three fields with one drag of the wheat and harvest
// them with one of the sickle; bake bread, finish it at once and collect it;
// upgrade the house with its materials and feed the characters at the
// canteen. The pictures stay beside the test (or in $UI_TEST_SHOTS) for a
// person to look at.
#include <gtest/gtest.h>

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
using harness::Client;
using nlohmann::json;

// Instance ids of the layout's house, kitchen and canteen, its two fields,
// and the field the player bought (above every layout id).
constexpr int kHouse = 100004, kKitchen = 100005, kCanteen = 100006, kFieldA = 100008, kFieldB = 100009,
              kFieldC = 200001;

// The screens' widgets: the farm panel's wheat (its first seed) and the
// sickle over a ripe field; the manufactory's first product's make button,
// its first queue slot (its speed-up and collect buttons), the advert option
// of the finish-now tip, its exit;
// the upgrade screen's first material card's hand-in button and its upgrade
// button; the canteen's first food's put-on-table button and its eat button.
const std::string kFront = "UIRoot/Canvas_MainFront/";
const std::string kWheatSeed = kFront + "UIFarm/StaticRoot/PlantPanel/ScrollView/Viewport/ScrollViewContainer/FarmItem";
const std::string kSickle = kFront + "UIFarm/StaticRoot/CollectPanel/CollectRoot/FarmItem";
const std::string kMakeBread = kFront + "UIManufactory/SVLeftBG/SVLeft/Viewport/ScrollViewLeft/entry_300011/MakeBtn";
const std::string kFirstSlot = kFront + "UIManufactory/SVRightBG/SVRight/Viewport/ScrollViewRight/entry_300012[0]/Info/";
const std::string kAdvertOption = kFront + "UIManufactory/Tip/AccelateTipSV/Viewport/AccelateTipRoot/entry_300029[1]/Btn";
const std::string kManufactoryExit = kFront + "UIManufactory/ExitBtn";
const std::string kFirstCardUse = kFront + "UIBuilding/BG/BuildingItemRoot/entry_300002[0]/UseBtn";
const std::string kUpgrade = kFront + "UIBuilding/BG/UpdateBtn";
const std::string kServeFirstFood = kFront + "UICanteen/SVLeftBG/SVLeft/Viewport/ScrollViewLeft/entry_300009/EatBtn";
const std::string kStartEating = kFront + "UICanteen/EatPanel/StartEatBtn";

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
    // The game's clock starts now, so a run can move it past a timer.
    start = static_cast<long long>(std::time(nullptr));
    run.extraArgs = " --frames 30000 --clock-start " + std::to_string(start);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(run.dir);
  }
  std::string Shot(const std::string& name) const { return "screenshot " + (shots / name).string() + "\n"; }
  std::string Dump(const std::string& what, const std::string& file) const {
    return "dump state " + what + " " + (run.dir / file).string() + "\n";
  }
  static std::string Tap(const std::string& path) { return "tap object " + path + "\n"; }
  static std::string TapItem(int id) { return "tap item " + std::to_string(id) + "\n"; }
  // The town on screen, zoomed out as a player would with the wheel about the
  // screen's middle, so the houses and the fields are all in view (five
  // notches: from 8 to about 12).
  static constexpr const char* kSettle =
      "until state play /world true within 90s\nuntil still within 30s\nmove 640 360\nwheel -3\n"
      "wait 0.5s\nwheel -2\nuntil still within 30s\n";
  static constexpr const char* kStill = "until still within 30s\n";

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

  // Logs in once (the server saves the town) and seeds it.
  void Prepare() {
    run.Play("until state city /map 30001 within 90s\nwait 3s\nquit\n", 100000);
    if (run.NoWindow()) GTEST_SKIP() << run.output;
    ASSERT_EQ(run.status, 0) << Tail(run.output);
    Seed();
  }

  harness::TownRun run{"buildings-window"};
  fs::path shots;
  long long start = 0;
};

TEST_F(BuildingsWindow, SeedThreeFieldsAndBakeBreadByHand) {
  Prepare();
  if (IsSkipped() || HasFatalFailure()) return;
  const std::string fields = std::to_string(kFieldA) + " " + std::to_string(kFieldB) + " " + std::to_string(kFieldC);

  // The field: tap, then the wheat seed across all three.
  std::ostringstream farm;
  farm << kSettle << TapItem(kFieldA) << "until state farm /open true within 20s\n" << kStill
       << Dump("farm", "seeds.json") << Shot("farm-seeds.png") << "drag object " << kWheatSeed << " to item " << fields
       << "\nuntil state farm /open false within 10s\n" << kStill << Dump("farm", "planted.json")
       << Shot("farm-planted.png");
  // Ripe once the game's clock has passed the wheat's 30 s: a tap shows the
  // sickle, dragged across all three.
  farm << "command clock " << start + 3600 << "\nuntil state farm /ripe/" << kFieldC << " true within 30s\n" << kStill
       << Shot("farm-ripe.png") << TapItem(kFieldA) << "until state farm /open true within 20s\n" << kStill
       << Dump("farm", "sickle.json") << Shot("farm-sickle.png") << "drag object " << kSickle << " to item " << fields
       << "\nuntil state farm /open false within 10s\n" << kStill << Dump("farm", "harvested.json")
       << Shot("farm-harvested.png") << "quit\n";
  run.Play(farm.str(), 100000);
  ASSERT_EQ(run.status, 0) << Tail(run.output);

  // The kitchen: make bread, finish it at once, collect it.
  std::ostringstream s;
  s << kSettle << TapItem(kKitchen) << "until state manufactory /open true within 20s\n" << kStill
    << Dump("manufactory", "kitchen.json") << Shot("manufactory.png");
  s << Tap(kMakeBread) << "until state manufactory /queue/0 5501 within 10s\n" << kStill
    << Dump("manufactory", "made.json") << Shot("manufactory-made.png");
  s << Tap(kFirstSlot + "AccelerateBtn") << "until state manufactory /tip true within 10s\n" << kStill << Shot("manufactory-tip.png");
  s << Tap(kAdvertOption) << "until state manufactory /slots/0/state done within 10s\n" << kStill
    << Shot("manufactory-done.png");
  s << Tap(kFirstSlot + "FinishedBtn") << "until state manufactory /slots/0/state empty within 10s\n" << kStill
    << Dump("manufactory", "collected.json") << Shot("manufactory-collected.png");
  s << Tap(kManufactoryExit) << "until state manufactory /open false within 10s\n" << kStill << Shot("kitchen-closed.png")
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
  Prepare();
  if (IsSkipped() || HasFatalFailure()) return;
  const std::string house = std::to_string(kHouse);
  std::ostringstream s;
  s << kSettle;
  // The house: the planks handed in from storage, then the upgrade button
  // hands in the stone and starts the upgrade (the screen closes).
  s << TapItem(kHouse) << "until state upgrade /open true within 20s\n" << kStill << Dump("upgrade", "house.json")
    << Shot("upgrade.png");
  s << Tap(kFirstCardUse) << "until state upgrade /cards/0/done true within 10s\n" << kStill
    << Dump("upgrade", "handed.json") << Shot("upgrade-handed.png");
  s << Tap(kUpgrade) << "until state upgrade /saved/" << house << "/uplv 1 within 10s\n" << kStill
    << Dump("upgrade", "upgrading.json") << Shot("upgrade-started.png");
  // The canteen: a loaf on the table, then the meal.
  s << TapItem(kCanteen) << "until state canteen /open true within 20s\n" << kStill << Dump("canteen", "canteen.json")
    << Shot("canteen.png");
  s << Tap(kServeFirstFood) << "until state canteen /table/0 5501 within 10s\n" << kStill
    << Dump("canteen", "served.json") << Shot("canteen-served.png");
  s << Tap(kStartEating) << "until state canteen /energy 65 within 60s\n" << kStill << Dump("canteen", "fed.json")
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
