// The catalogue played by hand in the game binary against a real server, for
// a player past the opening: the build button opens the shop, a pavilion is
// bought, dragged a few cells and confirmed; the next login finds it saved
// there; it is stored from its selection, taken out of storage through the
// 收纳 tab and placed again; then the map list changes the map.
//
// Every run is a login of its own on the same server. Everything is tapped
// by name: the main screen's buttons, a card by its place in the list and a
// tab by its place in the tab row (both from the dumps of the run before),
// the lifted item and its buttons by the item; the drag goes by cells.
// The pictures are kept beside the test for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/harness/TownRun.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kPavilion = 5004;  // 10 diamonds, at most 2
constexpr int kBuildTab = 2001, kStoredTab = 2009;
constexpr int kIsle = 30002;
const std::string kMenu = "UIRoot/Canvas_MainFront/Menu/";
const std::string kShop = "UIRoot/Canvas_MainFront/UIShop/Root/";
const std::string kMapList = "UIRoot/Canvas_MainFront/UIMap/Root/";
const std::string kStill = "until still within 30s\n";

json Dump(const fs::path& file) {
  std::ifstream in(file);
  return json::parse(in, nullptr, false);
}

// The dumped card of `item` in the open list, or null.
json CardOf(const json& catalogue, int item) {
  if (!catalogue["list"].is_object()) return nullptr;
  for (const json& c : catalogue["list"]["cards"])
    if (c["id"] == item) return c;
  return nullptr;
}

// A card's button by the card's place in the list (the cells are named by it).
std::string CardButton(const std::string& screen, const json& card, const std::string& button) {
  return screen + "CardScrollView/Viewport/Content/" + std::to_string(card["index"].get<int>()) + "/" + button;
}

// The shop's tab `id` by its place in the tab row (the tabs stand in the order of their ids).
std::string TabOf(const json& catalogue, int id) {
  int place = 0;
  for (const auto& [key, at] : catalogue["tabs"].items()) {
    if (std::stoi(key) == id) return kShop + "TypeBtnScrollView/Viewport/Content/CardTab[" + std::to_string(place) + "]";
    ++place;
  }
  return "no tab " + std::to_string(id);
}

// The lifted item's button of `type` (0 confirm, 1 cancel, 3 store), or null.
json ButtonOf(const json& selection, int type) {
  if (!selection.is_array() || selection.empty()) return nullptr;
  for (const json& b : selection.back()["buttons"])
    if (b["type"] == type && b["shown"] == true) return b["screen"];
  return nullptr;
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
  // One login playing `steps`, from the HUD up and the town at rest.
  void Play(const std::string& name, const std::string& steps) {
    const std::string all = "until state catalogue /hud true within 120s\n" + kStill + steps + kStill + "screenshot " +
                            File(name + ".png") + "\nquit\n";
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

  // A first look: the build button's shop shows the pavilion's card (its
  // place in the list names it) and the tabs.
  const std::string openShop = "tap object " + kMenu + "BuildBtn\nuntil state catalogue /shop true within 10s\n" + kStill;
  Play("look", openShop + "dump state catalogue " + File("look_shop.json") + "\nscreenshot " + File("look_shop.png") + "\n");
  ASSERT_EQ(run.status, 0) << run.output;
  const json shop = Dump(run.dir / "look_shop.json");
  ASSERT_TRUE(shop.is_object()) << run.output;
  EXPECT_EQ(shop["shopTab"], kBuildTab);
  const json card = CardOf(shop, kPavilion);
  ASSERT_TRUE(card.is_object() && card["button"].is_array()) << shop.dump();
  EXPECT_EQ(card["price"], "10");
  ASSERT_TRUE(shop["tabs"][std::to_string(kStoredTab)].is_array()) << shop.dump();
  const std::string buy = "tap object " + CardButton(kShop, card, "BuyBtn") + "\n";
  const std::string storedTab = "tap object " + TabOf(shop, kStoredTab) + "\nuntil state catalogue /shopTab " +
                                std::to_string(kStoredTab) + " within 10s\n" + kStill;

  // Bought: lifted where the town puts it, with its buttons. Leaving the game
  // with the pavilion still lifted pays and places nothing.
  Play("lift", openShop + buy + "until state catalogue /shop false within 10s\n" + kStill + "dump state selection " +
                   File("lift_selection.json") + "\ndump state city " + File("lift_city.json") + "\ndump state catalogue " +
                   File("lift_catalogue.json") + "\n");
  ASSERT_EQ(run.status, 0) << run.output;
  const json lifted = Dump(run.dir / "lift_selection.json"), liftCity = Dump(run.dir / "lift_city.json");
  ASSERT_TRUE(ButtonOf(lifted, 0).is_array() && ButtonOf(lifted, 1).is_array()) << lifted.dump();
  EXPECT_EQ(Dump(run.dir / "lift_catalogue.json")["diamonds"], 100) << "nothing is paid while it is lifted";
  const json from = ItemOf(liftCity, kPavilion);
  ASSERT_TRUE(from.is_object()) << liftCity.dump();

  // Three cells along x or z, whichever way has no other item near where the
  // pavilion would stand (items are at most 3 cells wide; characters walk off);
  // failing those (resources spawn at random), two or four cells along one,
  // then a step along both.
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
  // The lifted pavilion pressed where a tap reaches it and dragged to the free
  // spot (where it is lifted may be taken: a weed may have spawned there).
  const std::string pavilion = std::to_string(kPavilion);
  const std::string drag = "down item " + pavilion + "\nmove cells " + std::to_string(cx) + " " + std::to_string(cz) +
                           "\nup\n" + kStill;
  std::ostringstream place;
  place << openShop << "dump state catalogue " << File("prebuy_shop.json") << "\ndump state city " << File("prebuy_city.json")
        << "\n" << buy << "until state catalogue /shop false within 10s\n" << kStill
        << "dump state city " << File("place_lift_city.json") << "\n"
        << drag << "screenshot " << File("dragged.png") << "\n"
        << "dump state selection " << File("dragged_selection.json") << "\n"
        << "tap item " << pavilion << " confirm\nuntil state catalogue /diamonds 90 within 10s\n" << kStill
        // The town offers another copy at once; it is cancelled.
        << "dump state selection " << File("next_selection.json") << "\ndump state catalogue " << File("confirmed.json")
        << "\n"
        << "tap item " << pavilion << " cancel\n" << kStill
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
  // frames the town anew. A held press on it lifts it with its store button;
  // leaving then keeps it where it was.
  Play("find", "dump state city " + File("saved_city.json") + "\n");
  ASSERT_EQ(run.status, 0) << run.output;
  const json saved = ItemOf(Dump(run.dir / "saved_city.json"), kPavilion);
  ASSERT_TRUE(saved.is_object()) << "the placed pavilion came back with the login";
  EXPECT_EQ(saved["x"], at["x"]);
  EXPECT_EQ(saved["z"], at["z"]);
  const std::string ind = std::to_string(saved["ind"].get<int>());
  const std::string hold = "down item " + ind + "\nuntil state selection /0/item " + ind + " within 10s\nup\n" + kStill;
  Play("hold", hold + "dump state selection " + File("hold_selection.json") + "\nscreenshot " + File("hold.png") + "\n");
  ASSERT_EQ(run.status, 0) << run.output;
  ASSERT_TRUE(ButtonOf(Dump(run.dir / "hold_selection.json"), 3).is_array()) << Dump(run.dir / "hold_selection.json").dump();

  // Stored from its selection, then the 收纳 tab shows it.
  Play("store", hold + "tap item " + ind + " remove\nuntil state catalogue /last/onMap 0 within 10s\n" + kStill +
                    "dump state city " + File("stored_city.json") + "\n" + openShop + storedTab + "dump state catalogue " +
                    File("stored_tab.json") + "\nscreenshot " + File("stored_tab.png") + "\n");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(ItemOf(Dump(run.dir / "stored_city.json"), kPavilion).is_null()) << "stored: off the map";
  const json storedTabDump = Dump(run.dir / "stored_tab.json");
  EXPECT_EQ(storedTabDump["shopTab"], kStoredTab);
  const json storedCard = CardOf(storedTabDump, kPavilion);
  ASSERT_TRUE(storedCard.is_object() && storedCard["button"].is_array()) << storedTabDump.dump();
  EXPECT_EQ(storedCard["owned"], 1) << "still owned";
  EXPECT_EQ(storedCard["count"], "1") << "one in storage";

  // Taken out of storage: lifted where a bought one is, put where the bought
  // one was (free again now that it is stored), confirmed, nothing paid.
  const std::string openMaps = "tap object " + kMenu + "MapBtn\nuntil state catalogue /map true within 10s\n" + kStill;
  std::ostringstream takeOut;
  takeOut << openShop << storedTab << "tap object " << CardButton(kShop, storedCard, "UseBtn")
          << "\nuntil state catalogue /shop false within 10s\n" << kStill << drag << "dump state selection "
          << File("out_selection.json") << "\n"
          << "tap item " << pavilion << " confirm\nuntil state catalogue /last/onMap 1 within 10s\n" << kStill
          << "dump state catalogue " << File("out.json") << "\ndump state city " << File("out_city.json") << "\n"
          << openMaps << "dump state catalogue " << File("maps.json") << "\nscreenshot " << File("maps.png") << "\n";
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
  Play("change_map", openMaps + "tap object " + CardButton(kMapList, isle, "UseBtn") +
                         "\nuntil state city /map 30002 within 60s\n" + kStill + "dump state catalogue " +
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
