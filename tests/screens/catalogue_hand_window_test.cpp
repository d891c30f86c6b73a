// The catalogue played by hand in the game binary against a real server, for
// a player past the opening: the build button opens the shop, a pavilion is
// bought, dragged a few cells and confirmed; the next login finds it saved
// there; it is stored from its selection, taken out of storage through the
// 收纳 tab and placed again; then the map list changes the map.
//
// Every run is a login of its own on the same server. A tap's place comes
// from the state dumps of the run before (the cards', tabs' and the lifted
// item's buttons in screen pixels), so the scenario taps what a player sees.
// The pictures are kept beside the test for a person to look at.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/harness/TownRun.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kPavilion = 5004;  // 10 diamonds, at most 2
constexpr int kBuildTab = 2001, kStoredTab = 2009;
constexpr int kIsle = 30002;
constexpr const char* kCameraAtRest = "until state play /cameraMoving false within 30s\n";

json Dump(const fs::path& file) {
  std::ifstream in(file);
  return json::parse(in, nullptr, false);
}

// "x y" of a dumped [x, y] screen point, moved by (dx, dy).
std::string At(const json& p, double dx = 0, double dy = 0) {
  return std::to_string(static_cast<int>(std::lround(p[0].get<double>() + dx))) + " " +
         std::to_string(static_cast<int>(std::lround(p[1].get<double>() + dy)));
}

// The dumped card of `item` in the open list, or null.
json CardOf(const json& catalogue, int item) {
  if (!catalogue["list"].is_object()) return nullptr;
  for (const json& c : catalogue["list"]["cards"])
    if (c["id"] == item) return c;
  return nullptr;
}

// The lifted item's button of `type` (0 confirm, 1 cancel, 3 store), or null.
json ButtonOf(const json& selection, int type) {
  if (!selection.is_array() || selection.empty()) return nullptr;
  for (const json& b : selection.back()["buttons"])
    if (b["type"] == type && b["shown"] == true) return b["screen"];
  return nullptr;
}

// The screen point of the map item `itd` in the "play" dump, or null.
json ScreenOf(const json& play, int itd) {
  for (const auto& [ind, i] : play["items"].items())
    if (i["itd"] == itd) return json::array({i["screen"]["x"], i["screen"]["y"]});
  return nullptr;
}

// The screen step of one cell along x, from the items of one kind on screen
// (the "play" dump) and on the grid (the "city" dump): a least-squares fit of
// screen = a·x + b·z + c over the kind with the most items.
std::pair<double, double> CellStepX(const json& play, const json& city) {
  std::map<int, std::vector<std::array<double, 4>>> byKind;  // x, z, sx, sy
  for (const json& i : city["items"]) {
    const std::string ind = std::to_string(i["ind"].get<int>());
    if (!play["items"].contains(ind)) continue;
    const json& s = play["items"][ind]["screen"];
    byKind[i["itd"].get<int>()].push_back({i["x"].get<double>(), i["z"].get<double>(), s["x"].get<double>(),
                                           s["y"].get<double>()});
  }
  const std::vector<std::array<double, 4>>* most = nullptr;
  for (const auto& [itd, v] : byKind)
    if (!most || v.size() > most->size()) most = &v;
  if (!most || most->size() < 3) return {0, 0};
  // Normal equations for [x z 1]; Cramer's rule on the 3x3.
  double m[3][3] = {}, rx[3] = {}, ry[3] = {};
  for (const auto& p : *most) {
    const double r[3] = {p[0], p[1], 1};
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) m[i][j] += r[i] * r[j];
      rx[i] += r[i] * p[2];
      ry[i] += r[i] * p[3];
    }
  }
  auto det = [](double a[3][3]) {
    return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
           a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
  };
  const double d = det(m);
  if (std::abs(d) < 1e-9) return {0, 0};
  auto first = [&](const double* rhs) {
    double a[3][3];
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) a[i][j] = j == 0 ? rhs[i] : m[i][j];
    return det(a) / d;
  };
  return {first(rx), first(ry)};
}

json ItemOf(const json& city, int itd) {
  for (const json& i : city["items"])
    if (i["itd"] == itd) return i;
  return nullptr;
}

// The player's account: past the opening, at level 6 with the north chain
// done (the isle's unlock), and 100 diamonds.
void Seed(uint16_t port) {
  harness::SeedPastOpening(port);
  harness::Client c(port);
  ASSERT_EQ(c.Login("dev", "cityfarm-dev-2026").result, 1);
  c.Send(net::TableRecord<MsgBaseDataSave>(IntIntTable{{100, 6}, {103, 100}}));
  c.Send(net::TableRecord<MsgTaskDataSave>(
      IntStrTable{{2, R"({"PID":2,"PIndex":-2,"PSubTaskID":0,"PSubTaskProcess":[],"isNewProcess":0})"}}));
  c.Send(MsgBaseDataReq{});
  ASSERT_GT(c.Expect<MsgBaseDataRsp>(5000).lenArray, 0) << "the saves went in before the reply";
}

class CatalogueByHand : public ::testing::Test {
 protected:
  CatalogueByHand() : run("catalogue-hand") {}
  std::string File(const std::string& name) const { return (run.dir / name).string(); }
  // One login playing `steps`; the world is ready when the HUD is and the
  // camera has framed the town (a bought item is lifted at the screen's
  // middle, so every run must start from the same view).
  void Play(const std::string& name, const std::string& steps) {
    const std::string all = "until state catalogue /hud true within 120s\nwait 2s\n" + std::string(kCameraAtRest) + steps +
                            "wait 2s\nscreenshot " + File(name + ".png") + "\nquit\n";
    std::ofstream(run.dir / (name + ".txt")) << all;
    run.Play(all, 100000);
    std::ofstream(run.dir / (name + ".out")) << run.output;
  }
  harness::TownRun run;
};

TEST_F(CatalogueByHand, APavilionIsBoughtPlacedStoredTakenOutAndTheMapChanged) {
  run.Play("until state city /map 30001 within 90s\nwait 3s\nquit\n", 100000);
  if (run.NoWindow()) GTEST_SKIP() << run.output;
  ASSERT_EQ(run.status, 0) << run.output;
  Seed(run.StartServer());
  if (HasFatalFailure()) return;

  // A first look: where the build button's shop shows the pavilion's card,
  // and where the lifted pavilion and its buttons stand. Leaving the game
  // with the pavilion still lifted pays and places nothing.
  const std::string openShop = "click 1100 65\nuntil state catalogue /shop true within 10s\nwait 1s\n";
  Play("look", openShop + "dump state catalogue " + File("look_shop.json") + "\nscreenshot " +
                   File("look_shop.png") + "\n");
  ASSERT_EQ(run.status, 0) << run.output;
  const json shop = Dump(run.dir / "look_shop.json");
  ASSERT_TRUE(shop.is_object()) << run.output;
  EXPECT_EQ(shop["shopTab"], kBuildTab);
  const json card = CardOf(shop, kPavilion);
  ASSERT_TRUE(card.is_object() && card["button"].is_array()) << shop.dump();
  EXPECT_EQ(card["price"], "10");
  ASSERT_TRUE(shop["tabs"][std::to_string(kStoredTab)].is_array()) << shop.dump();

  Play("lift", openShop + "click " + At(card["button"]) +
                   "\nuntil state catalogue /shop false within 10s\nwait 1.5s\n" + kCameraAtRest + "dump state selection " +
                   File("lift_selection.json") + "\ndump state city " + File("lift_city.json") + "\ndump state play " +
                   File("lift_play.json") + "\ndump state catalogue " + File("lift_catalogue.json") + "\n");
  ASSERT_EQ(run.status, 0) << run.output;
  const json lifted = Dump(run.dir / "lift_selection.json"), liftCity = Dump(run.dir / "lift_city.json");
  const json confirm = ButtonOf(lifted, 0), cancel = ButtonOf(lifted, 1);
  ASSERT_TRUE(confirm.is_array() && cancel.is_array()) << lifted.dump();
  EXPECT_EQ(Dump(run.dir / "lift_catalogue.json")["diamonds"], 100) << "nothing is paid while it is lifted";
  const json from = ItemOf(liftCity, kPavilion);
  ASSERT_TRUE(from.is_object()) << liftCity.dump();
  const json middle = ScreenOf(Dump(run.dir / "lift_play.json"), kPavilion);
  ASSERT_TRUE(middle.is_array());

  // Three cells along x or z, whichever way has no other item near where the
  // pavilion would stand (items are at most 3 cells wide; characters walk off);
  // failing those (resources spawn at random), two or four cells along one,
  // then a step along both.
  // A cell along z is the mirror image of one along x on the screen. The item
  // snaps to the cell under the pointer's way from where the drag began,
  // rounded down: the pointer goes half a cell further along x and z, into
  // the middle of the cell it aims at.
  const auto [stepX, stepY] = CellStepX(Dump(run.dir / "lift_play.json"), liftCity);
  ASSERT_GT(std::hypot(stepX, stepY), 10) << "a cell is some pixels wide";
  int cx = 0, cz = 0;
  std::vector<std::pair<int, int>> tries{{3, 0}, {-3, 0}, {0, 3}, {0, -3}};
  for (const int d : {2, 4}) tries.insert(tries.end(), {{d, 0}, {-d, 0}, {0, d}, {0, -d}});
  for (const int dx : {-3, -2, 2, 3})
    for (const int dz : {-3, -2, 2, 3}) tries.emplace_back(dx, dz);
  for (const auto& [tx, tz] : tries) {
    const int x = from["x"].get<int>() + tx, z = from["z"].get<int>() + tz;
    bool free = x >= 6 && x <= 24 && z >= 10 && z <= 24;  // inside the village, off its edges
    for (const json& i : liftCity["items"])
      // An item covers at most 3 cells from its corner, the pavilion 2.
      if (const int ox = i["x"].get<int>() - x, oz = i["z"].get<int>() - z;
          i["itd"] != kPavilion && i["layer"] != 3 && ox >= -2 && ox <= 1 && oz >= -2 && oz <= 1)
        free = false;
    if (free) {
      cx = tx;
      cz = tz;
      break;
    }
  }
  ASSERT_TRUE(cx || cz) << "no free spot two to four cells away: " << liftCity.dump();
  const double sx = stepX, sy = stepY;
  auto screenOf = [sx, sy](double ax, double az) { return std::pair<double, double>{(ax - az) * sx, (ax + az) * sy}; };
  const auto [dx, dy] = screenOf(cx, cz);
  const auto [wayX, wayY] = screenOf(cx + 0.5, cz + 0.5);
  const json grab = middle;
  const double start = 12 / std::hypot(wayX, wayY);
  // The lifted pavilion dragged to the free spot (where it is lifted may be
  // taken: a weed may have spawned there).
  std::ostringstream drag;
  drag << "down " << At(grab) << "\nwait 3\nmove " << At(grab, wayX * start, wayY * start) << "\nwait 3\n";
  for (int i = 1; i <= 6; ++i) drag << "move " << At(grab, wayX * i / 6, wayY * i / 6) << "\nwait 3\n";
  drag << "wait 10\nup " << At(grab, wayX, wayY) << "\nwait 1s\n";
  std::ostringstream place;
  place << openShop << "dump state catalogue " << File("prebuy_shop.json") << "\ndump state city " << File("prebuy_city.json")
        << "\nclick " << At(card["button"]) << "\nuntil state catalogue /shop false within 10s\nwait 1.5s\n"
        << kCameraAtRest << "dump state city " << File("place_lift_city.json") << "\n"
        << drag.str() << "screenshot " << File("dragged.png") << "\n"
        << "dump state selection " << File("dragged_selection.json") << "\n"
        << "click " << At(confirm, dx, dy) << "\nuntil state catalogue /diamonds 90 within 10s\nwait 1.5s\n"
        // The town offers another copy at once; it is cancelled.
        << "dump state selection " << File("next_selection.json") << "\ndump state catalogue " << File("confirmed.json")
        << "\n"
        << "click " << At(cancel) << "\nwait 1.5s\n"
        << "dump state catalogue " << File("placed.json") << "\ndump state city " << File("placed_city.json") << "\n";
  Play("place", place.str());
  ASSERT_EQ(run.status, 0) << run.output;
  const json placed = Dump(run.dir / "placed.json"), placedCity = Dump(run.dir / "placed_city.json");
  EXPECT_EQ(placed["diamonds"], 90) << "paid once, at the confirm";
  EXPECT_EQ(placed["last"]["owned"], 1);
  EXPECT_EQ(placed["last"]["onMap"], 1);
  const json at = ItemOf(placedCity, kPavilion);
  ASSERT_TRUE(at.is_object()) << placedCity.dump();
  const json again = ItemOf(Dump(run.dir / "place_lift_city.json"), kPavilion);
  ASSERT_TRUE(again.is_object());
  ASSERT_EQ(again["x"], from["x"]) << "lifted where the first look lifted it: " << again.dump() << " " << from.dump();
  ASSERT_EQ(again["z"], from["z"]) << "lifted where the first look lifted it: " << again.dump() << " " << from.dump();
  EXPECT_EQ(at["x"].get<int>() - from["x"].get<int>(), cx) << at.dump() << " from " << from.dump();
  EXPECT_EQ(at["z"].get<int>() - from["z"].get<int>(), cz) << at.dump() << " from " << from.dump();

  // The next login: the pavilion is saved where it was put, and the camera
  // frames the town anew. A held press there lifts it with its store button;
  // leaving then keeps it where it was.
  Play("find", "dump state city " + File("saved_city.json") + "\ndump state play " + File("saved_play.json") + "\n");
  ASSERT_EQ(run.status, 0) << run.output;
  const json saved = ItemOf(Dump(run.dir / "saved_city.json"), kPavilion);
  ASSERT_TRUE(saved.is_object()) << "the placed pavilion came back with the login";
  EXPECT_EQ(saved["x"], at["x"]);
  EXPECT_EQ(saved["z"], at["z"]);
  const json moved = ScreenOf(Dump(run.dir / "saved_play.json"), kPavilion);
  ASSERT_TRUE(moved.is_array());
  const std::string hold = "down " + At(moved) + "\nwait 1.5s\nup " + At(moved) + "\nwait 1s\n";
  Play("hold", hold + "dump state selection " + File("hold_selection.json") + "\nscreenshot " + File("hold.png") + "\n");
  ASSERT_EQ(run.status, 0) << run.output;
  const json storeBtn = ButtonOf(Dump(run.dir / "hold_selection.json"), 3);
  ASSERT_TRUE(storeBtn.is_array()) << Dump(run.dir / "hold_selection.json").dump();

  // Stored from its selection, then the 收纳 tab shows it.
  Play("store", hold + "click " + At(storeBtn) + "\nuntil state catalogue /last/onMap 0 within 10s\nwait 1s\n" +
                    "dump state city " + File("stored_city.json") + "\n" + openShop + "click " +
                    At(shop["tabs"][std::to_string(kStoredTab)]) + "\nwait 1s\ndump state catalogue " +
                    File("stored_tab.json") + "\nscreenshot " + File("stored_tab.png") + "\n");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(ItemOf(Dump(run.dir / "stored_city.json"), kPavilion).is_null()) << "stored: off the map";
  const json storedTab = Dump(run.dir / "stored_tab.json");
  EXPECT_EQ(storedTab["shopTab"], kStoredTab);
  const json storedCard = CardOf(storedTab, kPavilion);
  ASSERT_TRUE(storedCard.is_object() && storedCard["button"].is_array()) << storedTab.dump();
  EXPECT_EQ(storedCard["owned"], 1) << "still owned";
  EXPECT_EQ(storedCard["count"], "1") << "one in storage";

  // Taken out of storage: lifted where a bought one is, put where the bought
  // one was (free again now that it is stored), confirmed, nothing paid.
  std::ostringstream takeOut;
  takeOut << openShop << "click " << At(shop["tabs"][std::to_string(kStoredTab)]) << "\nwait 1s\n"
          << "click " << At(storedCard["button"]) << "\nuntil state catalogue /shop false within 10s\nwait 1.5s\n"
          << kCameraAtRest << drag.str() << "dump state selection " << File("out_selection.json") << "\n"
          << "click " << At(confirm, dx, dy) << "\nuntil state catalogue /last/onMap 1 within 10s\nwait 1.5s\n"
          << "dump state catalogue " << File("out.json") << "\ndump state city " << File("out_city.json") << "\n"
          << "click 865 65\nuntil state catalogue /map true within 10s\nwait 1s\n"
          << "dump state catalogue " << File("maps.json") << "\nscreenshot " << File("maps.png") << "\n";
  Play("take_out", takeOut.str());
  ASSERT_EQ(run.status, 0) << run.output;
  const json out = Dump(run.dir / "out.json");
  EXPECT_EQ(out["diamonds"], 90) << "taking out costs nothing";
  EXPECT_EQ(out["last"]["owned"], 1);
  EXPECT_EQ(out["last"]["onMap"], 1);
  EXPECT_TRUE(ItemOf(Dump(run.dir / "out_city.json"), kPavilion).is_object());
  const json maps = Dump(run.dir / "maps.json");
  const json isle = CardOf(maps, kIsle);
  ASSERT_TRUE(isle.is_object() && isle["button"].is_array()) << maps.dump();

  // The map list's isle card takes the player there.
  Play("change_map", "click 865 65\nuntil state catalogue /map true within 10s\nwait 1s\nclick " + At(isle["button"]) +
                         "\nuntil state city /map 30002 within 60s\nwait 2s\ndump state catalogue " +
                         File("isle.json") + "\n");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(Dump(run.dir / "isle.json")["curMap"], kIsle);

  if (const char* keep = std::getenv("UI_TEST_SHOTS"))
    for (const char* shot : {"look_shop.png", "dragged.png", "place.png", "hold.png", "stored_tab.png", "maps.png",
                             "change_map.png"})
      fs::copy_file(run.dir / shot, fs::path(keep) / (std::string("catalogue-hand-") + shot),
                    fs::copy_options::overwrite_existing);
  if (!HasFailure()) fs::remove_all(run.dir);
}

}  // namespace
