// The end of the opening chain in the game binary against a real game-server:
// a player whose story waits for the altar's repair taps the ruined altar,
// hands in its materials and upgrades it. The repair finishes the task, the
// altar comes into service with a board of orders that is saved and dealt
// again at the next login, the board opens although the player is far below
// level 10, an order handed in ends the chain and the second chain begins.
// Every run is a login of its own on the same server; the altar and the
// buttons are tapped by name. A second case starts from a save where the altar
// was repaired but its task never finished.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/harness/TownRun.h"

namespace {

namespace fs = std::filesystem;
using harness::Client;
using json_t = nlohmann::json;

constexpr int kAltar = 5020, kAltarInstance = 100040;
const char* const kAccount = "dev";
const char* const kPassword = "cityfarm-dev-2026";

json_t Read(const fs::path& file) {
  std::ifstream in(file);
  return json_t::parse(in, nullptr, false);
}

const std::string kFront = "UIRoot/Canvas_MainFront/";
// The repair's material cards, one per material, in the order the upgrade dump lists them.
std::string UseButton(std::size_t card) {
  return kFront + "UIBuilding/BG/BuildingItemRoot/entry_300002[" + std::to_string(card) + "]/UseBtn";
}
const std::string kFirstOrder = kFront + "UIAltarTrade/BG/TradeCardSV/Viewport/OrderContent/AltarItem[0]";

// What the server holds for the account: values, the altar's record and the chains.
struct Saved {
  std::map<int, int> values;
  json_t altar;
  std::map<int, json_t> chains;
};
Saved Fetch(uint16_t port) {
  Saved out;
  Client c(port);
  if (c.Login(kAccount, kPassword).result != 1) return out;
  c.Send(MsgBaseDataReq{});
  for (const auto& [k, v] : c.Expect<MsgBaseDataRsp>(5000).tempBaseData) out.values[k] = v;
  c.Send(MsgItemDataReq{});
  for (const auto& [k, v] : c.Expect<MsgItemDataRsp>(5000).tempBaseData)
    if (k == kAltarInstance) out.altar = json_t::parse(v, nullptr, false);
  c.Send(MsgTaskDataReq{});
  for (const auto& [k, v] : c.Expect<MsgTaskDataRsp>(5000).tempBaseData) out.chains[k] = json_t::parse(v, nullptr, false);
  return out;
}

// The opening chain at its altar repair (step 15), the player at level 5 with
// the repair's materials (10 stone, 3 planks) and the east woods, where the
// altar stands, open. With `repaired`, the altar already stands at level 10,
// never announced, as an older game saved it.
void SeedAtTheRepair(uint16_t port, bool repaired) {
  Client c(port);
  ASSERT_EQ(c.Login(kAccount, kPassword).result, 1);
  c.Send(net::TableRecord<MsgTaskDataSave>(IntStrTable{
      {1, R"({"PID":1,"PIndex":14,"PSubTaskID":1000011,"PSubTaskProcess":[0],"isNewProcess":0})"}}));
  c.Send(net::TableRecord<MsgBaseDataSave>(IntIntTable{{100, 5}, {101, 0}, {3002, 10}, {5506, 3}, {103, 20}}));
  c.Send(net::TableRecord<MsgDetailDataSave>(StrStrTable{{"a_m_id_103", "103"}}));
  if (repaired) {
    const double now = static_cast<double>(std::time(nullptr));
    c.Send(net::TableRecord<MsgItemDataSave>(IntStrTable{
        {kAltarInstance, json_t{{"id", kAltar}, {"altarLv", 1}, {"state", -1}, {"o_st", now}, {"t_st", now}, {"lv", 10}}.dump()}}));
  }
  c.Send(MsgBaseDataReq{});
  ASSERT_GT(c.Expect<MsgBaseDataRsp>(5000).lenArray, 0) << "the saves went in before the reply";
}

class AltarStory : public ::testing::Test {
 protected:
  // Logs in once so the server holds the town, then seeds it.
  void Start(bool repaired) {
    run.Play("until state city /map 30001 within 120s\nwait 3s\nquit\n", 100000);
    if (run.NoWindow()) GTEST_SKIP() << run.output;
    ASSERT_EQ(run.status, 0) << run.output;
    SeedAtTheRepair(run.StartServer(), repaired);
  }
  std::string At(const std::string& f) const { return (run.dir / f).string(); }
  // A login until the town is at rest, then the steps.
  void Login(const std::string& steps) {
    run.Play(kInWorld + steps + "quit\n", 100000);
    ASSERT_EQ(run.status, 0) << run.output;
  }
  // Taps the altar and hands in every material of its repair.
  void Repair() {
    Login(toAltar + "until state upgrade /open true within 20s\nuntil still within 30s\ndump state upgrade " + At("repair.json") +
          "\nscreenshot " + At("repair.png") + "\n");
    const json_t repair = Read(run.dir / "repair.json");
    ASSERT_TRUE(repair.is_object() && repair["cards"].is_array()) << repair.dump() << run.output;
    ASSERT_EQ(repair["cards"].size(), 2u) << repair.dump();
    std::string handIn;
    for (std::size_t i = 0; i < repair["cards"].size(); ++i) {
      ASSERT_TRUE(repair["cards"][i]["use"].is_array()) << "the material is there to hand in: " << repair.dump();
      handIn += "tap object " + UseButton(i) + "\nwait 1s\n";
    }
    // The last material starts the repair, which an altar finishes at once.
    Login(toAltar + "until state upgrade /open true within 20s\nuntil still within 30s\n" + handIn +
          "until state upgrade /open false within 20s\nwait 4s\ndump state tasks " + At("repaired_tasks.json") +
          "\nscreenshot " + At("repaired.png") + "\n");
  }
  // A login that opens the board and dumps it.
  json_t OpenBoard(const std::string& name, const std::string& then = {}) {
    Login(toAltar + "until state altar_board /open true within 20s\nuntil still within 30s\ndump state altar_board " +
          At(name + ".json") + "\nscreenshot " + At(name + ".png") + "\n" + then);
    return Read(run.dir / (name + ".json"));
  }

  static constexpr const char* kInWorld =
      "until state city /map 30001 within 120s\nwait 4s\nuntil state play /cameraMoving false within 30s\n";
  const std::string toAltar = "tap item " + std::to_string(kAltarInstance) + "\n";
  harness::TownRun run{"altar-story"};
};

const json_t* Entry(const json_t& tasks, int chain) {
  if (!tasks.is_object() || !tasks.contains("entries")) return nullptr;
  for (const auto& e : tasks["entries"])
    if (e.value("chain", -1) == chain) return &e;
  return nullptr;
}

TEST_F(AltarStory, TheRepairedAltarOpensItsBoardAndTheOpeningEndsIntoTheSecondChain) {
  Start(false);
  if (IsSkipped() || HasFatalFailure()) return;
  Repair();
  if (HasFatalFailure()) return;

  // The repair finished the task: the chain moved on to the altar's order and
  // the altar came into service with its board saved.
  const json_t tasks = Read(run.dir / "repaired_tasks.json");
  const json_t* entry = Entry(tasks, 1);
  ASSERT_NE(entry, nullptr) << tasks.dump() << run.output;
  EXPECT_EQ(entry->value("subTask", 0), 1000012) << tasks.dump();
  Saved saved = Fetch(run.StartServer());
  ASSERT_TRUE(saved.altar.is_object()) << run.output;
  EXPECT_EQ(saved.altar["lv"], 10);
  EXPECT_EQ(saved.altar["state"], 1) << "in service: " << saved.altar.dump();
  ASSERT_TRUE(saved.altar["pd"].is_array()) << saved.altar.dump();
  ASSERT_FALSE(saved.altar["pd"].empty()) << saved.altar.dump();
  EXPECT_EQ(saved.chains[1].value("PSubTaskID", 0), 1000012) << saved.chains[1].dump();
  EXPECT_LT(saved.values[100], 10) << "the board must open below level 10";

  // The next login opens the board saved, not a new one.
  const json_t board = OpenBoard("board");
  ASSERT_TRUE(board.is_object()) << run.output;
  EXPECT_EQ(board["open"], true);
  ASSERT_EQ(board["cards"].size(), saved.altar["pd"].size()) << board.dump();
  for (std::size_t i = 0; i < board["cards"].size(); ++i) {
    const json_t& card = board["cards"][i];
    EXPECT_EQ(saved.altar["pd"][i], std::to_string(card["sort"].get<int>()) + "|" +
                                        std::to_string(card["item"].get<int>()) + "|" +
                                        std::to_string(card["need"].get<int>()) + "|1")
        << "card " << i << " is the one saved";
  }

  // The first order's goods come in; handing it in ends the opening chain
  // and the second chain takes the task list.
  const json_t order = board["cards"][0];
  {
    Client c(run.StartServer());
    ASSERT_EQ(c.Login(kAccount, kPassword).result, 1);
    c.Send(net::TableRecord<MsgBaseDataSave>(IntIntTable{{order["item"].get<int>(), order["need"].get<int>()}}));
    c.Send(MsgBaseDataReq{});
    ASSERT_GT(c.Expect<MsgBaseDataRsp>(5000).lenArray, 0);
  }
  // Short of the goods the card offers to buy them, else to hand them in, in one place.
  ASSERT_TRUE(order["buy"].is_array() || order["deliver"].is_array()) << board.dump();
  OpenBoard("stocked", "tap object " + kFirstOrder + "/TradeBtn\nuntil state altar_board /open false within 20s\nwait 5s\n" +
                           "dump state tasks " + At("second.json") + "\nscreenshot " + At("second.png") + "\n");
  const json_t stocked = Read(run.dir / "stocked.json");
  ASSERT_TRUE(stocked.is_object() && !stocked["cards"].empty()) << run.output;
  EXPECT_TRUE(stocked["cards"][0]["deliver"].is_array()) << "the tap was on the hand-in button: " << stocked.dump();
  const json_t second = Read(run.dir / "second.json");
  const json_t* next = Entry(second, 2);
  ASSERT_NE(next, nullptr) << "the second chain is listed: " << second.dump() << run.output;
  EXPECT_EQ(next->value("subTask", 0), 1000013);
  saved = Fetch(run.StartServer());
  EXPECT_EQ(saved.chains[1].value("PIndex", 0), -2) << "the opening chain ended: " << saved.chains[1].dump();
  EXPECT_EQ(saved.chains[2].value("PSubTaskID", 0), 1000013) << saved.chains[2].dump();
  EXPECT_EQ(saved.values[order["item"].get<int>()], 0) << "the order's goods went";

  if (const char* keep = std::getenv("UI_TEST_SHOTS"))
    for (const char* shot : {"repair.png", "repaired.png", "board.png", "second.png"})
      if (fs::exists(run.dir / shot))
        fs::copy_file(run.dir / shot, fs::path(keep) / (std::string("altar-story-") + shot),
                      fs::copy_options::overwrite_existing);
  if (!HasFailure()) fs::remove_all(run.dir);
}

// A save from before the fix: the altar stands repaired, never announced, and
// its task still waits. The login finds the task done, the altar comes into
// service and its board opens.
TEST_F(AltarStory, AnAltarRepairedInAnOlderSaveFinishesItsTaskAtTheNextLogin) {
  Start(true);
  if (IsSkipped() || HasFatalFailure()) return;
  // A login that only looks: the game finds the task done.
  Login("until still within 30s\nscreenshot " + At("look.png") + "\n");
  if (HasFatalFailure()) return;
  Saved saved = Fetch(run.StartServer());
  EXPECT_EQ(saved.chains[1].value("PSubTaskID", 0), 1000012) << saved.chains[1].dump() << run.output;
  EXPECT_EQ(saved.altar.value("state", -9), 1) << saved.altar.dump();
  const json_t board = OpenBoard("old_board");
  ASSERT_TRUE(board.is_object()) << run.output;
  EXPECT_EQ(board["open"], true) << run.output;
  EXPECT_FALSE(board["cards"].empty()) << board.dump();
  if (!HasFailure()) fs::remove_all(run.dir);
}

}  // namespace
