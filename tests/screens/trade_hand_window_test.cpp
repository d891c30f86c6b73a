// The ship and the altar played by hand in the game binary against a real
// game-server, for a player past the opening at level 10: the last order of
// the ship's set is handed in and its gifts come in the reward popup; an
// altar order is filled, its slot is marked and the story's altar task pays
// a reward that flies to the counters. Every run is a login of its own on
// the same server; where the ship, the altar and the cards' buttons are comes
// from the dumps of the runs before. The pictures are kept for a person to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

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

std::string Xy(const json_t& p) {
  return std::to_string(p[0].get<int>()) + " " + std::to_string(p[1].get<int>());
}

json_t ScreenOfItem(const json_t& play, int itd) {
  if (!play.is_object()) return nullptr;
  for (const auto& [ind, i] : play["items"].items())
    if (i["itd"] == itd) return json_t::array({i["screen"]["x"], i["screen"]["y"]});
  return nullptr;
}

// Slow left drags that move the town by the step from `from` to the
// screen's middle: strokes of at most 400 pixels about the middle, away from
// the main screen's buttons, each held still before the release so nothing
// glides on.
std::string Pan(const json_t& from) {
  const int dx = 640 - from[0].get<int>(), dy = 360 - from[1].get<int>();
  const int strokes = 1 + static_cast<int>(std::hypot(dx, dy) / 400);
  auto xy = [](int x, int y) { return std::to_string(x) + " " + std::to_string(y); };
  std::string s;
  for (int k = 0; k < strokes; ++k) {
    const int sx = dx / strokes, sy = dy / strokes;
    const int x0 = 640 - sx / 2, y0 = 360 - sy / 2;
    s += "move " + xy(x0, y0) + "\ndown " + xy(x0, y0) + "\nwait 3\n";
    for (int i = 1; i <= 10; ++i) s += "move " + xy(x0 + sx * i / 10, y0 + sy * i / 10) + "\nwait 2\n";
    s += "wait 20\nup " + xy(x0 + sx, y0 + sy) + "\nwait 0.5s\n";
  }
  return s + "until state play /cameraMoving false within 30s\n";
}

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

// The end of a ship's order set and an altar order, by hand. Where the ship,
// the altar and the cards' buttons are comes from the dumps of a first look.
TEST(TradeWindow, TheLastShipOrderPaysTheGiftsAndAnAltarOrderIsFilledByHand) {
  harness::TownRun run("trade-hand");
  auto at = [&](const char* f) { return (run.dir / f).string(); };
  run.Play("until state city /map 30001 within 90s\nwait 3s\nquit\n", 100000);
  if (run.NoWindow()) GTEST_SKIP() << run.output;
  ASSERT_EQ(run.status, 0) << run.output;
  SeedBoards(run.StartServer(), true);
  if (::testing::Test::HasFatalFailure()) return;

  // Each run taps where an earlier run saw the ship or the altar, so each
  // starts from the framed view, the camera at rest.
  const std::string inWorld =
      "until state city /map 30001 within 90s\nwait 4s\nuntil state play /cameraMoving false within 30s\n";
  run.Play(inWorld + "dump state play " + at("look_play.json") + "\nscreenshot " + at("look.png") + "\nquit\n", 100000);
  ASSERT_EQ(run.status, 0) << run.output;
  const json_t play = Read(run.dir / "look_play.json");
  const json_t shipAt = ScreenOfItem(play, 5019), altarAt = ScreenOfItem(play, 5020);
  ASSERT_TRUE(shipAt.is_array() && altarAt.is_array()) << play.dump();
  // The town is dragged until the ship or the altar stands clear of the main
  // screen's buttons (a drag does not move the town exactly as far as the
  // pointer, so each try starts where the last one left it); then it is tapped there.
  auto reach = [&](int itd, json_t from, const std::string& name) -> std::pair<std::string, json_t> {
    std::string pan;
    for (int tries = 0; tries < 3; ++tries) {
      const bool clear = from[0] > 80 && from[0] < 1120 && from[1] > 140 && from[1] < 600;
      if (clear) return {pan, from};
      pan += Pan(from);
      const std::string file = at((name + "_panned.json").c_str());
      run.Play(inWorld + pan + "dump state play " + file + "\nscreenshot " + at((name + "_panned.png").c_str()) +
                   "\nquit\n",
               100000);
      if (run.status != 0) break;
      from = ScreenOfItem(Read(file), itd);
      if (!from.is_array()) break;
    }
    return {pan, nullptr};
  };
  const auto [shipPan, shipPoint] = reach(5019, shipAt, "ship");
  ASSERT_TRUE(shipPoint.is_array()) << run.output;
  const std::string toShip = inWorld + shipPan + "click " + Xy(shipPoint) + "\n";

  // A look at the board for its buttons; the look changes nothing that counts.
  run.Play(toShip + "until state ship_board /open true within 20s\nwait 1s\ndump state ship_board " + at("ship_look.json") +
               "\nquit\n",
           100000);
  ASSERT_EQ(run.status, 0) << run.output;
  const json_t shipLook = Read(run.dir / "ship_look.json");
  ASSERT_EQ(shipLook["cards"].size(), 4u) << shipLook.dump();
  const json_t lastOrder = shipLook["cards"][3];
  EXPECT_EQ(lastOrder["item"], 3001);
  ASSERT_TRUE(lastOrder["deliver"].is_array()) << shipLook.dump();
  EXPECT_EQ(shipLook["slots"], json_t({"finished", "finished", "finished", ""}));

  // The last order handed in: the board closes and the gifts of slots 2, 3
  // and 4 (their fixed and drawn parts) come in the reward popup.
  run.Play(toShip + "until state ship_board /open true within 20s\nwait 1s\nclick " +
               Xy(lastOrder["deliver"]) + "\nuntil state board_reward /popup true within 10s\nwait 1.5s\n" +
               "dump state board_reward " + at("ship_reward.json") + "\ndump state ship_board " + at("ship_after.json") +
               "\nscreenshot " + at("ship_reward.png") + "\nquit\n",
           100000);
  ASSERT_EQ(run.status, 0) << run.output;
  const json_t reward = Read(run.dir / "ship_reward.json");
  EXPECT_EQ(reward["title"], "商人给你的礼物");
  // 102×10, 101×5; 103×2, 3001×5; 103×3, 5509×1; drawn 3003×2, 3001×1, 5506×1.
  EXPECT_EQ(reward["rewards"], json_t({{"101", 5}, {"102", 10}, {"103", 5}, {"3001", 6}, {"3003", 2}, {"5506", 1},
                                       {"5509", 1}}));
  EXPECT_EQ(reward["icons"], 7);
  EXPECT_EQ(Read(run.dir / "ship_after.json")["open"], false) << "the board closed with the set";

  SeedBoards(run.StartServer(), false);
  if (::testing::Test::HasFatalFailure()) return;
  const auto [altarPan, altarPoint] = reach(5020, altarAt, "altar");
  ASSERT_TRUE(altarPoint.is_array()) << run.output;
  const std::string toAltar = inWorld + altarPan + "click " + Xy(altarPoint) + "\n";
  run.Play(toAltar + "until state altar_board /open true within 20s\nwait 1s\ndump state altar_board " + at("altar_look.json") +
               "\nquit\n",
           100000);
  ASSERT_EQ(run.status, 0) << run.output;
  const json_t altarLook = Read(run.dir / "altar_look.json");
  ASSERT_FALSE(altarLook["cards"].empty()) << altarLook.dump();
  const json_t order = altarLook["cards"][0];
  // Short of the goods the card offers to buy them, else to hand them in, in one place.
  const json_t button = order["buy"].is_array() ? order["buy"] : order["deliver"];
  ASSERT_TRUE(button.is_array()) << altarLook.dump();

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
  run.Play(toAltar + "until state altar_board /open true within 20s\nwait 1s\nscreenshot " + at("altar_board.png") +
               "\ndump state altar_board " + at("altar_stocked.json") + "\nclick " + Xy(button) +
               "\ndump state altar_board " + at("altar_after.json") +
               "\nscreenshot " + at("altar_handed_in.png") +
               "\nuntil state board_reward /inFlight true within 20s\nscreenshot " + at("altar_fly.png") +
               "\ndump state board_reward " + at("altar_fly.json") + "\nwait 3s\nquit\n",
           100000);
  ASSERT_EQ(run.status, 0) << run.output;
  const json_t stocked = Read(run.dir / "altar_stocked.json");
  EXPECT_EQ(stocked["cards"][0]["item"], order["item"]) << "the board is the one dealt before";
  EXPECT_EQ(stocked["cards"][0]["deliver"], button) << "the tap was on the hand-in button";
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
