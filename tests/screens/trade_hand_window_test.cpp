// The ship and the altar played by hand in the game binary against a real
// game-server, for a player past the opening at level 10: the last order of
// the ship's set is handed in and its gifts come in the reward popup; an
// altar order is filled, its slot is marked and the story's altar task pays
// a reward that flies to the counters. Every run is a login of its own on
// the same server; the ship, the altar and the cards' buttons are tapped by
// name. The pictures are kept for a person to look at.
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

std::string Card(int sort, int item, int need, int state) {
  return std::to_string(sort) + "|" + std::to_string(item) + "|" + std::to_string(need) + "|" + std::to_string(state) + "|0";
}

json_t Read(const fs::path& file) {
  std::ifstream in(file);
  return json_t::parse(in, nullptr, false);
}

// The boards' cards in the order they stand.
const std::string kShipCard = "UIRoot/Canvas_MainFront/UIShipTrade/BG/TradeCardSV/Viewport/OrderContent/TradeItem";
const std::string kAltarCard = "UIRoot/Canvas_MainFront/UIAltarTrade/BG/TradeCardSV/Viewport/OrderContent/AltarItem";

// The player past the opening, at level 10, with the east woods open, whose
// story waits for an altar order. The ship has three orders of its set of four
// handed in and one (wood ×3) to go. With `altar`, the altar is repaired and
// active with no orders yet: it deals its own board when it first loads.
void SeedBoards(uint16_t port, bool altar) {
  harness::SeedPastOpening(port);
  Client c(port);
  ASSERT_EQ(c.Login("dev", "cityfarm-dev-2026").result, 1);
  const double now = static_cast<double>(std::time(nullptr));
  json_t ship = {{"id", 5019},
                 {"state", 1},
                 {"o_st", now},
                 {"t_st", now},
                 {"pd", {Card(0, 3002, 2, 2), Card(1, 4001, 2, 2), Card(2, 3002, 4, 2), Card(3, 3001, 3, 1)}},
                 {"curOrder", {0, 1, 2, 3}},
                 {"randomReward", {"3003_2", "3001_1", "5506_1"}},
                 {"tradeLv", 1}};
  IntStrTable records{{100030, ship.dump()}};
  if (altar)
    records.push_back({100040, json_t{{"id", 5020}, {"altarLv", 1}, {"state", 1}, {"o_st", now}, {"t_st", now}, {"lv", 10}}.dump()});
  c.Send(net::TableRecord<MsgItemDataSave>(records));
  c.Send(net::TableRecord<MsgBaseDataSave>(IntIntTable{{100, 10}, {3001, 8}, {4001, 5}, {103, 20}}));
  // The east woods, where the altar stands, are open.
  c.Send(net::TableRecord<MsgDetailDataSave>(StrStrTable{{"a_m_id_103", "103"}}));
  c.Send(MsgBaseDataReq{});
  ASSERT_GT(c.Expect<MsgBaseDataRsp>(5000).lenArray, 0) << "the saves went in before the reply";
}

}  // namespace

// The end of a ship's order set and an altar order, by hand.
TEST(TradeWindow, TheLastShipOrderPaysTheGiftsAndAnAltarOrderIsFilledByHand) {
  harness::TownRun run("trade-hand");
  auto at = [&](const char* f) { return (run.dir / f).string(); };
  run.Play("until state city /map 30001 within 90s\nwait 3s\nquit\n", 100000);
  if (run.NoWindow()) GTEST_SKIP() << run.output;
  ASSERT_EQ(run.status, 0) << run.output;
  SeedBoards(run.StartServer(), true);
  if (::testing::Test::HasFatalFailure()) return;

  // Each run starts from the framed view, the camera at rest, and taps the
  // ship or the altar where a tap reaches it.
  const std::string inWorld = "until state city /map 30001 within 90s\nuntil still within 30s\n";
  const std::string toShip = inWorld + "tap item 5019\nuntil state ship_board /open true within 20s\nuntil still within 30s\n";

  // The board as it stands, then the last order handed in: the board closes
  // and the gifts of slots 2, 3 and 4 (their fixed and drawn parts) come in
  // the reward popup.
  run.Play(toShip + "dump state ship_board " + at("ship_look.json") + "\ntap object " + kShipCard + "[3]/TradeBtn\n" +
               "until state board_reward /popup true within 10s\nuntil still within 30s\n" +
               "dump state board_reward " + at("ship_reward.json") + "\ndump state ship_board " + at("ship_after.json") +
               "\nscreenshot " + at("ship_reward.png") + "\nquit\n",
           100000);
  ASSERT_EQ(run.status, 0) << run.output;
  const json_t shipLook = Read(run.dir / "ship_look.json");
  ASSERT_EQ(shipLook["cards"].size(), 4u) << shipLook.dump();
  const json_t lastOrder = shipLook["cards"][3];
  EXPECT_EQ(lastOrder["item"], 3001);
  EXPECT_TRUE(lastOrder["deliver"].is_array()) << "the last order offers its hand-in: " << shipLook.dump();
  EXPECT_EQ(shipLook["slots"], json_t({"finished", "finished", "finished", ""}));
  const json_t reward = Read(run.dir / "ship_reward.json");
  EXPECT_EQ(reward["title"], "商人给你的礼物");
  // 102×10, 101×5; 103×2, 3001×5; 103×3, 5509×1; drawn 3003×2, 3001×1, 5506×1.
  EXPECT_EQ(reward["rewards"], json_t({{"101", 5}, {"102", 10}, {"103", 5}, {"3001", 6}, {"3003", 2}, {"5506", 1},
                                       {"5509", 1}}));
  EXPECT_EQ(reward["icons"], 7);
  EXPECT_EQ(Read(run.dir / "ship_after.json")["open"], false) << "the board closed with the set";

  SeedBoards(run.StartServer(), false);
  if (::testing::Test::HasFatalFailure()) return;
  const std::string toAltar =
      inWorld + "tap item 5020\nuntil state altar_board /open true within 20s\nuntil still within 30s\n";
  // A look at the board the altar deals; the look changes nothing that counts.
  run.Play(toAltar + "dump state altar_board " + at("altar_look.json") + "\nquit\n", 100000);
  ASSERT_EQ(run.status, 0) << run.output;
  const json_t altarLook = Read(run.dir / "altar_look.json");
  ASSERT_FALSE(altarLook["cards"].empty()) << altarLook.dump();
  const json_t order = altarLook["cards"][0];
  // Short of the goods the card offers to buy them, else to hand them in, in one place.
  ASSERT_TRUE(order["buy"].is_array() || order["deliver"].is_array()) << altarLook.dump();

  // The goods of the first order, three more than it asks, come in (from the
  // fields, as far as the altar knows); the card then offers to hand them in.
  {
    Client c(run.StartServer());
    ASSERT_EQ(c.Login("dev", "cityfarm-dev-2026").result, 1);
    c.Send(net::TableRecord<MsgBaseDataSave>(IntIntTable{{order["item"].get<int>(), order["need"].get<int>() + 3}}));
    c.Send(MsgBaseDataReq{});
    ASSERT_GT(c.Expect<MsgBaseDataRsp>(5000).lenArray, 0);
  }
  // The order handed in: the story's altar task ends with it, its next step
  // takes the screen (the board closes) and the task's reward flies to the
  // counters.
  run.Play(toAltar + "screenshot " + at("altar_board.png") + "\ndump state altar_board " + at("altar_stocked.json") +
               "\ntap object " + kAltarCard + "[0]/TradeBtn\ndump state altar_board " + at("altar_after.json") +
               "\nscreenshot " + at("altar_handed_in.png") +
               "\nuntil state board_reward /inFlight true within 20s\nscreenshot " + at("altar_fly.png") +
               "\ndump state board_reward " + at("altar_fly.json") + "\nuntil state board_reward /inFlight false within 30s\nquit\n",
           100000);
  ASSERT_EQ(run.status, 0) << run.output;
  const json_t stocked = Read(run.dir / "altar_stocked.json");
  EXPECT_EQ(stocked["cards"][0]["item"], order["item"]) << "the board is the one dealt before";
  EXPECT_TRUE(stocked["cards"][0]["deliver"].is_array()) << "stocked, the card offers its hand-in: " << stocked.dump();
  EXPECT_GT(Read(run.dir / "altar_fly.json")["flying"].get<int>(), 0);
  // What the server holds now: the order's goods gone, the task's 3 diamonds
  // in, and the altar's first order handed in.
  Client c(run.StartServer());
  ASSERT_EQ(c.Login("dev", "cityfarm-dev-2026").result, 1);
  c.Send(MsgBaseDataReq{});
  std::map<int, int> values;
  for (const auto& [k, v] : c.Expect<MsgBaseDataRsp>(5000).tempBaseData) values[k] = v;
  EXPECT_EQ(values[order["item"].get<int>()], 3) << "the order's goods went";
  EXPECT_EQ(values[103], 23) << "the task's reward came";
  c.Send(MsgItemDataReq{});
  json_t saved;
  for (const auto& [k, v] : c.Expect<MsgItemDataRsp>(5000).tempBaseData)
    if (k == 100040) saved = json_t::parse(v, nullptr, false);
  ASSERT_TRUE(saved.is_object());
  EXPECT_EQ(saved["pd"][0], std::to_string(order["sort"].get<int>()) + "|" + std::to_string(order["item"].get<int>()) +
                                "|" + std::to_string(order["need"].get<int>()) + "|2")
      << "the first order is handed in";
  if (const char* keep = std::getenv("UI_TEST_SHOTS"))
    for (const char* shot : {"ship_reward.png", "altar_board.png", "altar_handed_in.png", "altar_fly.png"})
      fs::copy_file(run.dir / shot, fs::path(keep) / (std::string("trade-hand-") + shot), fs::copy_options::overwrite_existing);
  if (!::testing::Test::HasFailure()) fs::remove_all(run.dir);
}
