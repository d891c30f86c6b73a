// What a new player looks for in the town, in the game binary against a real
// game-server, with the saved town seeded beforehand: the task tip opened from
// its entry stands clear of the warehouse it frames and of that warehouse's
// upgrade timer, and of every bubble in the town; the chick and the sheep
// stand drawn at more than half a person's height with their bubbles over
// them; a ripe field sparkles and an empty field's seeds wiggle in the farm
// panel; the level-up popup lists its rewards. Pictures go to the run's
// folder (and UI_TEST_SHOTS when set).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "tests/harness/TownRun.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kWarehouse = 100003, kHouse = 100004, kEmptyField = 100008, kRipeField = 100009;
constexpr int kPlayer = 100001, kChick = 100201, kSheep = 100202;
const std::string kEntry = "UIRoot/Canvas_MainFront/Menu/TaskScrollView/Viewport/TaskRoot/MenuTaskItem";
const std::string kSeed = "UIRoot/Canvas_MainFront/UIFarm/StaticRoot/PlantPanel/ScrollView/Viewport/ScrollViewContainer/FarmItem";
const std::string kSickle = "UIRoot/Canvas_MainFront/UIFarm/StaticRoot/CollectPanel/CollectRoot/FarmItem";
const std::string kReward = "UIRoot/Canvas_MainFront/UIReward/Box";
const std::string kInTown =
    "until state play /world true within 120s\nuntil state play /cameraMoving false within 30s\nuntil still within 30s\n";

json ReadJson(const fs::path& p) { return json::parse(std::ifstream(p), nullptr, false); }

bool Overlap(const json& a, const json& b) {
  if (!a.is_object() || !b.is_object()) return false;
  return a["x"].get<double>() < b["x"].get<double>() + b["w"].get<double>() &&
         b["x"].get<double>() < a["x"].get<double>() + a["w"].get<double>() &&
         a["y"].get<double>() < b["y"].get<double>() + b["h"].get<double>() &&
         b["y"].get<double>() < a["y"].get<double>() + a["h"].get<double>();
}

class Looks : public ::testing::Test {
 protected:
  // The saved town: the story at `chain`, the warehouse upgrading, the
  // cottage's upgrade over while the game was closed, a ripe field beside an
  // empty one, a chick and a sheep, and `exp` experience.
  void Seed(const std::string& chain, int exp = 0) {
    run.Play("until state city /map 30001 within 120s\nwait 1s\nquit\n", 100000);
    if (run.NoWindow()) GTEST_SKIP() << run.output;
    ASSERT_EQ(run.status, 0) << run.output;
    harness::Client c(run.StartServer());
    ASSERT_EQ(c.Login("dev", "cityfarm-dev-2026").result, 1);
    c.Send(net::TableRecord<MsgTaskDataSave>(IntStrTable{{1, chain}}));
    const double now = static_cast<double>(std::time(nullptr));
    auto placed = [](int ind, int itd, int x, int z) {
      return RecordText(json{{"ind", ind}, {"itd", itd}, {"n", 1}, {"l", 3}, {"x", x}, {"z", z}, {"p", 10}}.dump());
    };
    MsgSceneDataSave scene;
    scene.map_id = 30001;
    scene.tempBaseData = IntTextTable{{kChick, placed(kChick, 4500, 15, 17)}, {kSheep, placed(kSheep, 4502, 11, 16)}};
    c.Send(scene);
    const json upgrading = {{"lv", 10}, {"uplv", 1}, {"uplv_st", now}, {"p_st", now}, {"finshed_p_count", 0},
                            {"finshed_p_time", 0}, {"p_state", 0}, {"up_d", json::object()}};
    json finished = upgrading;
    finished["uplv_st"] = now - 1000;  // past its 300 s: done at the login
    const json ripe = {{"ins_id", kRipeField}, {"grow", 1}, {"g_id", 4001}, {"g_st", now - 100000}};
    c.Send(net::TableRecord<MsgItemDataSave>(
        IntStrTable{{kWarehouse, upgrading.dump()}, {kHouse, finished.dump()}, {kRipeField, ripe.dump()}}));
    if (exp > 0) {
      MsgBaseDataSave base;
      base.tempBaseData = {{101, exp}};
      c.Send(base);
    }
    c.Send(MsgBaseDataReq{});
    ASSERT_GT(c.Expect<MsgBaseDataRsp>(5000).lenArray, 0) << "the saves went in before the reply";
  }
  void Play(const std::string& steps) {
    run.Play(kInTown + steps + "quit\n", 100000);
    std::ofstream(run.dir / "out-last.txt") << run.output;
    ASSERT_EQ(run.status, 0) << run.output.substr(run.output.size() > 3000 ? run.output.size() - 3000 : 0);
  }
  std::string File(const std::string& name) const { return (run.dir / name).string(); }
  std::string Dump(const std::string& what, const std::string& name) const {
    return "dump state " + what + " " + File(name) + "\n";
  }
  std::string Shot(const std::string& name) const { return "screenshot " + File(name) + "\n"; }
  json Boxes(const json& play, int ind) const {
    return play.is_object() ? play["items"].value(std::to_string(ind), json::object()).value("boxes", json()) : json();
  }
  void TearDown() override {
    if (const char* out = std::getenv("UI_TEST_SHOTS"))
      for (const auto& f : fs::directory_iterator(run.dir))
        if (f.path().extension() == ".png") {
          std::error_code ec;
          fs::copy_file(f.path(), fs::path(out) / ("looks-" + f.path().filename().string()),
                        fs::copy_options::overwrite_existing, ec);
        }
    if (!HasFailure()) fs::remove_all(run.dir);
  }
  harness::TownRun run{"looks-window"};
};

// The warehouse's upgrade task, its tip opened from its entry: the camera
// frames the warehouse and the tip beside the list keeps clear of it, of the
// tutorial's ring at its foot and of its upgrade timer.
TEST_F(Looks, TheTaskTipStandsClearOfTheWarehouseAndItsTimer) {
  Seed(R"({"PID":1,"PIndex":12,"PSubTaskID":1000010,"PSubTaskProcess":[0],"isNewProcess":0})");
  if (IsSkipped() || HasFatalFailure()) return;
  Play("tap object " + kEntry + "\nuntil state tasks /tip/open true within 10s\nuntil still within 30s\n" +
       Dump("tasks", "tasks.json") + Dump("play", "play.json") + Dump("guide", "guide.json") + Shot("tip.png"));
  if (HasFatalFailure()) return;
  const json tasks = ReadJson(run.dir / "tasks.json"), play = ReadJson(run.dir / "play.json");
  ASSERT_TRUE(tasks.is_object() && play.is_object()) << run.output;
  const json tip = tasks["tip"]["screen"], warehouse = Boxes(play, kWarehouse);
  ASSERT_TRUE(tip.is_object()) << tasks.dump();
  ASSERT_TRUE(warehouse.is_object() && warehouse["timer"].is_object()) << play.dump();
  EXPECT_FALSE(Overlap(tip, warehouse["timer"])) << "the tip " << tip << " covers the timer " << warehouse["timer"];
  const json guide = ReadJson(run.dir / "guide.json");
  ASSERT_TRUE(guide.is_object()) << run.output;
  for (const json& ring : guide["tutorialTips"])
    EXPECT_FALSE(Overlap(tip, ring["screen"])) << "the tip " << tip << " covers the ring " << ring["screen"];
  // Nor does it cover any other bubble in the town (the chick's and the sheep's).
  for (const auto& [ind, item] : play["items"].items())
    for (const char* kind : {"notification", "product", "auto", "timer"})
      if (item.contains("boxes") && item["boxes"].contains(kind))
        EXPECT_FALSE(Overlap(tip, item["boxes"][kind])) << "the tip covers the " << kind << " of " << ind;
  // The warehouse stands where the camera framed it: its middle is right of the tip.
  const json at = play["items"][std::to_string(kWarehouse)]["screen"];
  EXPECT_GT(at["x"].get<double>(), tip["x"].get<double>() + tip["w"].get<double>()) << at << " " << tip;
}

// The animals read as animals beside a person and their feed bubbles float over them.
TEST_F(Looks, TheChickAndTheSheepStandUnderTheirBubbles) {
  Seed(R"({"PID":1,"PIndex":9,"PSubTaskID":1000008,"PSubTaskProcess":[0],"isNewProcess":0})");
  if (IsSkipped() || HasFatalFailure()) return;
  Play(Dump("play", "play.json") + Shot("animals.png"));
  if (HasFatalFailure()) return;
  const json play = ReadJson(run.dir / "play.json");
  const json person = Boxes(play, kPlayer);
  ASSERT_TRUE(person.is_object() && person["model"].is_object()) << play.dump();
  for (const int animal : {kChick, kSheep}) {
    const json b = Boxes(play, animal);
    ASSERT_TRUE(b.is_object() && b["model"].is_object() && b["notification"].is_object()) << animal << play.dump();
    const json& model = b["model"];
    const json& bubble = b["notification"];
    EXPECT_GT(model["h"].get<double>(), 0.6 * person["model"]["h"].get<double>())
        << animal << " is drawn " << model["h"] << " px high beside a person's " << person["model"]["h"];
    // Pixels from the bottom: the bubble's lowest row over the frame's top.
    EXPECT_GE(bubble["y"].get<double>(), model["y"].get<double>() + model["h"].get<double>() - 2)
        << animal << ": the bubble " << bubble << " covers the frame " << model;
  }
}

// A ripe field sparkles; an empty one's seeds wiggle in the panel that opens over it.
TEST_F(Looks, ARipeFieldSparklesAndTheSeedsWiggle) {
  Seed(R"({"PID":1,"PIndex":15,"PSubTaskID":1000012,"PSubTaskProcess":[0],"isNewProcess":0})");
  if (IsSkipped() || HasFatalFailure()) return;
  std::string s = Dump("play", "play.json") + Shot("ripe.png") + "tap item " + std::to_string(kEmptyField) +
                  "\nuntil state farm /open true within 10s\nuntil object " + kSeed + " active within 10s\n" +
                  Shot("seeds.png");
  // A wiggle now and then: the seed's picture sampled over more than one round of it.
  for (int k = 0; k < 18; ++k)
    s += "dump object " + kSeed + "/Icon " + File("icon-" + std::to_string(k) + ".json") + "\nwait 0.1s\n";
  Play(s);
  if (HasFatalFailure()) return;
  const json play = ReadJson(run.dir / "play.json");
  ASSERT_TRUE(play.is_object()) << run.output;
  EXPECT_EQ(play["items"][std::to_string(kRipeField)]["ripe"], true);
  EXPECT_EQ(play["items"][std::to_string(kRipeField)]["mature"], true) << "a ripe field shows it";
  EXPECT_EQ(play["items"][std::to_string(kEmptyField)]["mature"], false);
  std::set<long> xs;
  for (int k = 0; k < 18; ++k) {
    const json icon = ReadJson(run.dir / ("icon-" + std::to_string(k) + ".json"));
    ASSERT_TRUE(icon.is_object()) << k;
    xs.insert(std::lround(icon["localPosition"][0].get<double>()));
  }
  EXPECT_GT(xs.size(), 2u) << "the seed's picture stood still";
}

// The sickle across the ripe field brings the level up; past its first page
// the popup lists the level's rewards, each with its count.
TEST_F(Looks, TheLevelUpPopupListsItsRewards) {
  Seed(R"({"PID":1,"PIndex":15,"PSubTaskID":1000012,"PSubTaskProcess":[0],"isNewProcess":0})", 19);
  if (IsSkipped() || HasFatalFailure()) return;
  Play("tap item " + std::to_string(kRipeField) + "\nuntil state farm /open true within 10s\nuntil still within 30s\n" +
       "drag object " + kSickle + " to item " + std::to_string(kRipeField) + "\n" + "until object " + kReward +
       "/FirstPage/ContinueBtn active within 30s\nuntil still within 30s\n" + Shot("levelup.png") + "tap object " +
       kReward + "/FirstPage/ContinueBtn\nuntil object " + kReward + "/ExitBtn active within 10s\nuntil still within 30s\n" +
       Shot("rewards.png") + "dump object " + kReward + "/SecondPage/ReawrdRoot/UIRewardIcon " + File("icon-0.json") +
       "\ndump object " + kReward + "/SecondPage/ReawrdRoot/UIRewardIcon[1] " + File("icon-1.json") + "\ndump object " +
       kReward + "/SecondPage/ReawrdRoot/UIRewardIcon/BG/Count " + File("count-0.json") + "\ndump object " + kReward +
       "/SecondPage/ReawrdRoot/UIRewardIcon[1]/BG/Count " + File("count-1.json") + "\n");
  if (HasFatalFailure()) return;
  // Level 2's two rewards (diamonds and energy), left to right from the grid's first column.
  const double columns[] = {-300, -100};
  for (int k = 0; k < 2; ++k) {
    const json icon = ReadJson(run.dir / ("icon-" + std::to_string(k) + ".json"));
    const json count = ReadJson(run.dir / ("count-" + std::to_string(k) + ".json"));
    ASSERT_TRUE(icon.is_object() && count.is_object()) << k << run.output;
    EXPECT_EQ(icon["activeInHierarchy"], true) << k;
    EXPECT_EQ(count["activeInHierarchy"], true) << k;
    EXPECT_NEAR(icon["localPosition"][0].get<double>(), columns[k], 0.5) << k;
  }
}

}  // namespace
