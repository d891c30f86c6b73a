// Map items acting on the world around them, on the sample map: fog that
// clears when a resource leaves a cell it covers or its area opens, an
// explosive prop's countdown and blast, the building screens' action events,
// the stroll that saves the character's cell, and the move-to-target event.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "city/collect/CityKinds.h"
#include "city/scene/CitySpawns.h"
#include "engine/core/WallClock.h"
#include "engine/device/Log.h"
#include "framework/core/EventDefine.h"
#include "framework/core/Tips.h"
#include "mapitems/drag/BaseItemDrag.h"
#include "mapitems/render/BaseItemRendererScript.h"
#include "mapitems/render/RenderQuadScript.h"
#include "playerdata/models/AnimalData.h"
#include "playerdata/models/CanteenData.h"
#include "playerdata/models/FarmlandData.h"
#include "playerdata/models/ModelItem.h"
#include "playerdata/models/ProducterData.h"
#include "playerdata/models/RoleData.h"
#include "playerdata/models/TradeData.h"
#include "ui/tween/UITweens.h"
#include "tables/CSVBuild_info.h"
#include "tables/CSVTips_info.h"
#include "tests/mapitems/CityFixture.h"

using citytest::CityFixture;
using citytest::Rec;

namespace {

// The world's answers and effects are replaced by hooks that write to lists, so a test can tell
// which tips, sounds, screens and effects were asked for. `locked` works the other way: the test
// changes it and the map reads it.
class World : public CityFixture {
 protected:
  void SetUp() override {
    CityFixture::SetUp();
    engine::WallClock::SetSource([this] { return static_cast<std::int64_t>(now * 1000.0); });
    tips = ZVK::Tips::show.Install([this](int id, const std::string& text) { shown.push_back({id, text}); });
    sounds = ModelServices::postSound.Install([this](bool, int id) { played.push_back(id); });
  }
  void TearDown() override {
    // The hooks capture this fixture, so they are released before it goes, and before the base
    // fixture takes the city and ground apart.
    tokens.clear();
    tips.Reset();
    sounds.Reset();
    CityFixture::TearDown();
    engine::WallClock::Reset();
  }
  // BuildWorld has to come first because the hooks hang on the ground it makes. DoInit comes last,
  // so items already meet the hooks and the locked areas while they are being bound.
  void Load(const std::vector<ItemData>& records, int map = 30001) {
    BuildWorld();
    tokens = citykinds::Install();
    tokens.push_back(ground->hooks.areaUnlocked.Install(
        [this](int type) -> std::optional<bool> { return !locked.contains(type); }));
    // The same set answers in a second form, as the list of open types among 1 to 4. Both hooks
    // read it at the moment they are asked, so they cannot disagree.
    tokens.push_back(ground->hooks.unlockedAreaTypes.Install([this]() -> std::optional<std::vector<int>> {
      std::vector<int> open;
      for (int type : {1, 2, 3, 4})
        if (!locked.contains(type)) open.push_back(type);
      return open;
    }));
    // Effects are counted, not drawn.
    tokens.push_back(MapItemPool::spawnHook.Install([this](int id, engine::Transform* parent) {
      // The request is counted and then passed on to the fixture's Spawn.
      ++requested[id];
      return Spawn(id, parent);
    }));
    tokens.push_back(BaseItemScript::Scene().openUI.Install([this](int id) {
      opened.push_back(id);
      return true;
    }));
    tokens.push_back(BaseItemScript::Scene().closeUI.Install([this](int id) { closed.push_back(id); }));
    SaveMap(map, records);
    UserData::Instance().SetCurStayMapId(map);
    city->DoInit(false);
  }
  // This moves frame time alone. Whatever is measured on the wall clock also needs `now` to be
  // raised.
  void Run(float ms) { backend.Advance(ms); }
  // Looks through all tips since `shown` was last cleared, so a test that checks one step has to
  // clear the list before it.
  bool Tipped(int id) const {
    for (const auto& [t, text] : shown)
      if (t == id) return true;
    return false;
  }

  double now = 1'800'000'000.0;
  // Area types that count as closed. Empty means that everything is open. Taking a type out is not
  // enough to wake its items: they ask again when the unlock event arrives.
  std::set<int> locked;
  // Requests per effect id. Reading an id nobody asked for gives 0, so a missing effect shows as a
  // failed count.
  std::map<int, int> requested;
  std::vector<int> opened, closed, played;
  std::vector<std::pair<int, std::string>> shown;
  std::vector<engine::HookToken> tokens;
  // These two are installed in SetUp and kept apart from `tokens`, because Load replaces that list
  // and would drop them.
  engine::HookToken tips, sounds;
};

// ---------------------------------------------------------------- fog

TEST_F(World, FogClearsWhenAResourceLeavesACellItCovers) {
  // A 2x2 fog with global 113 = 1 covers two cells beyond each side.
  struct Case {
    const char* name;
    int fog;
    Vec3i at;
    int leaving;
    Vec3i cell;  // relative to the fog's corner
    bool clears;
  };
  const Case cases[] = {
      {"a tree leaves the cover's far corner", 100046, {30, 0, 10}, 4203, {-2, 0, -2}, true},
      {"a tree leaves the last covered cell", 100047, {32, 0, 15}, 4203, {3, 0, 3}, true},
      {"a tree leaves a cell just outside", 100048, {30, 0, 22}, 4203, {-3, 0, 0}, false},
      {"grass is a resource but in the exclude group", 100049, {34, 0, 28}, 4050, {0, 0, 0}, false},
      {"a building is not in the refresh group", 100060, {8, 0, 33}, 5001, {1, 0, 1}, false},
  };
  std::vector<ItemData> records;
  // Each case has a fog of its own, placed so that the cell of one case lies under no other case's
  // cover. One map and one wait can therefore serve all five.
  for (const Case& c : cases) records.push_back(Rec(c.fog, 9201, c.at.x, c.at.z));
  Load(records);
  Run(50);  // the cover is read a frame after binding
  for (const Case& c : cases) {
    BaseItemScript* fog = ItemAt(c.fog);
    ASSERT_TRUE(fog && fog->isFog) << c.name;
    // Two cells of fog plus two on either side make 6 by 6 = 36 cells, at offsets -2 to 3 from the
    // corner. That is why (3, 3) is still covered and -3 is not.
    EXPECT_EQ(fog->FogCoverVectorList.size(), 36u) << c.name;
    EXPECT_FALSE(fog->boxCollider && fog->boxCollider->engine::Component::Enabled()) << "fog takes no taps";
    // The event is sent by hand with the id of what left and the map cell it left. The first case
    // gives 30 - 2 = 28 and 10 - 2 = 8.
    ZVK::EventManager::Instance().Notify(2600, c.leaving, c.at.x + c.cell.x, c.at.z + c.cell.z);
  }
  Run(1200);  // the one-second fade
  for (const Case& c : cases) EXPECT_EQ(ItemAt(c.fog) == nullptr, c.clears) << c.name;
}

TEST_F(World, ChoppingATreeBesideTheCornerFogClearsIt) {
  UserData::Instance().SetValue(102, 50, false);
  UserData::VolumeMax = 1000;
  // The fog at (24,11) covers x from 22 to 27 and z from 9 to 14, so the tree at (22,10) stands in
  // its first covered column. Here the collecting itself has to send the event.
  Load({Rec(100019, 9201, 24, 11), Rec(100011, 4203, 22, 10)});
  Run(50);
  ASSERT_TRUE(ItemAt(100019));
  ASSERT_TRUE(ItemAt(100011));
  EXPECT_TRUE(ItemAt(100011)->OnResourceCollect(true));
  EXPECT_FALSE(ItemAt(100011));
  Run(1200);
  EXPECT_FALSE(ItemAt(100019)) << "the tree's leaving cell was under the fog";
}

TEST_F(World, AnOpenedAreaWakesItsItemsAndLiftsTheFogsItLists) {
  // The set is filled before Load, because items decide whether they are active while the map is
  // being set up.
  locked = {3, 4};
  Load({Rec(100046, 9201, 30, 10), Rec(100060, 9201, 8, 33), Rec(100041, 4204, 29, 12), Rec(100010, 4203, 20, 12)});
  BaseItemScript* eastFog = ItemAt(100046);
  BaseItemScript* northFog = ItemAt(100060);
  ASSERT_TRUE(eastFog && northFog && ItemAt(100041));
  EXPECT_FALSE(eastFog->isActive);
  EXPECT_FALSE(ItemAt(100041)->isActive) << "a tree in a locked area waits";
  EXPECT_TRUE(ItemAt(100010)->isActive);
  EXPECT_EQ(eastFog->area_type, 3);
  Run(50);
  EXPECT_TRUE(eastFog->FogCoverVectorList.empty()) << "an inactive fog reads no cover";

  // The area is opened first and the event sent after it, since the items look up their area when
  // they hear the event. The set holds the type, 3, while the event carries the area's id, 103.
  locked.erase(3);
  ZVK::EventManager::Instance().Notify(EventDefine::AreaUnLock, 103);
  EXPECT_TRUE(ItemAt(100041)->isActive);
  EXPECT_FALSE(northFog->isActive) << "area 4 is still locked";
  Run(1200);
  EXPECT_FALSE(ItemAt(100046)) << "area 103 lists the fog";

  // Another area's event wakes every item whose own area is open now, but
  // lifts only the fogs that area lists.
  locked.erase(4);
  // Area 103 is announced a second time, now with type 4 open as well. The north fog becomes
  // active but stays, as the event was not for the area that lists it.
  ZVK::EventManager::Instance().Notify(EventDefine::AreaUnLock, 103);
  EXPECT_TRUE(northFog->isActive);
  Run(1200);
  EXPECT_TRUE(ItemAt(100060)) << "103 does not list the north fog";
  // The right area is announced at last, but the fog is already active and no longer reacts.
  // Waking and lifting have to happen on the same event.
  ZVK::EventManager::Instance().Notify(EventDefine::AreaUnLock, 104);
  Run(1200);
  EXPECT_TRUE(ItemAt(100060)) << "an active item ignores the event";
}

// ---------------------------------------------------------------- explosion

TEST_F(World, APaidPropCountsDownThreeSecondsAndBlastsTheResourcesAroundIt) {
  UserData& user = UserData::Instance();
  user.SetValue(100, 5, false);
  struct Case {
    const char* name;
    int energy;
    bool fires;
  };
  // The two cases share one map and their order counts: the refused attempt must leave the prop
  // untouched, and the paid one then uses it.
  for (const Case c : {Case{"energy short", 2, false}, Case{"paid", 50, true}}) {
    SCOPED_TRACE(c.name);
    UserData::VolumeMax = 1000;
    user.SetValue(102, c.energy, false);
    // The map is loaded in the first round only. A reload in the second would hide anything the
    // refused attempt had changed.
    if (!city) {
      // Prop at (21,11), range 1: two trees and grass inside, a tree and a field outside.
      Load({Rec(100070, 9101, 21, 11), Rec(100010, 4203, 20, 12), Rec(100011, 4203, 22, 10), Rec(100071, 4050, 22, 12),
            Rec(100012, 4203, 6, 16), Rec(100008, 5201, 8, 12)});
    }
    BaseItemScript* prop = ItemAt(100070);
    ASSERT_TRUE(prop && prop->isExplosion && prop->explosionInfo);
    shown.clear();
    const int wood = user.GetValue(3001);
    prop->OnExplosionCollect();
    if (!c.fires) {
      EXPECT_TRUE(Tipped(1007));
      EXPECT_EQ(user.GetValue(102), c.energy) << "nothing paid";
      // Progress 10 is the prop at rest and 12 the running countdown. The tests below use the same
      // two numbers to tell whether a prop has fired.
      EXPECT_EQ(prop->GetProgress(), 10);
      Run(4000);
      EXPECT_TRUE(ItemAt(100070)) << "nothing starts";
      continue;
    }
    EXPECT_EQ(user.GetValue(102), c.energy - 5) << "the prop's clearing price";
    EXPECT_EQ(prop->GetProgress(), 12);
    ASSERT_TRUE(prop->explosion_range_baseitems);
    // Range 1 around (21,11) spans x 20 to 22 and z 10 to 12. The trees at (20,12) and (22,10) are
    // in it; the grass at (22,12) is too, but is not collected in the list.
    EXPECT_EQ(prop->explosion_range_baseitems->size(), 2u) << "the two trees, not the grass";
    EXPECT_EQ(requested[400012], 1) << "ground mark";
    EXPECT_EQ(requested[400013], 1) << "the first digit at once";
    // Digits appear at 0, 1 and 2 seconds, which makes three by 2.5 seconds. The next 700 ms carry
    // the time to 3.2 seconds, past the blast at 3.
    Run(2500);
    EXPECT_EQ(requested[400013], 3) << "a digit a second";
    EXPECT_TRUE(ItemAt(100070) && ItemAt(100010)) << "not yet";
    Run(700);
    EXPECT_EQ(requested[400011], 1) << "the blast";
    EXPECT_FALSE(ItemAt(100070)) << "the prop is spent";
    EXPECT_FALSE(ItemAt(100010));
    EXPECT_FALSE(ItemAt(100011));
    EXPECT_TRUE(ItemAt(100071)) << "grass is out of the blast";
    EXPECT_TRUE(ItemAt(100012) && ItemAt(100008)) << "outside the rectangle";
    EXPECT_GT(user.GetValue(3001), wood) << "the trees' wood";
    EXPECT_EQ(user.GetValue(102), c.energy - 5) << "the blast collects for free";
  }
}

TEST_F(World, ConfirmingAPropFromTheShopFiresIt) {
  UserData::Instance().SetValue(103, 10, false);
  Load({Rec(100010, 4203, 20, 12)});
  BaseItemScript* prop = city->AddItem(9101, 1, 0, 21, 11, 0);
  ASSERT_TRUE(prop && prop->isExplosion);
  // The id is kept because the prop is removed by its own blast, after which the pointer can no
  // longer be used.
  const int ind = prop->GetInstanceId();
  // Fresh from the shop: lifted at once, then confirmed.
  BaseItemDrag& drag = BaseItemDrag::Of(*prop);
  drag.OnItemLongTapStartDrag(true);
  // Confirming the placement starts the countdown by itself. No call to OnExplosionCollect is
  // needed here, unlike in the test above.
  ASSERT_TRUE(drag.OnDragItemSpriteClick(0, false, false, false));
  EXPECT_EQ(prop->GetProgress(), 12);
  Run(3300);
  EXPECT_FALSE(city->GetItem(ind));
  EXPECT_FALSE(ItemAt(100010));
}

// ---------------------------------------------------------------- the screens' actions

TEST_F(World, TheFarmScreensCodesSetTheModeAndADragSeedsAndHarvestsEveryFieldItCrosses) {
  UserData& user = UserData::Instance();
  user.SetValue(100, 5, false);
  UserData::VolumeMax = 1000;
  Load({Rec(100008, 5201, 8, 12), Rec(100009, 5201, 11, 12)});
  BaseItemScript* field = ItemAt(100008);
  BaseItemScript* other = ItemAt(100009);
  ASSERT_TRUE(field && other);
  field->OnItemTapUp();
  ASSERT_TRUE(field->isSelecting);
  EXPECT_TRUE(opened.empty()) << "the farm screen waits for the select bounce";
  Run(600);
  ASSERT_EQ(opened, (std::vector<int>{100023}));
  // Sends the farm screen's event with raw arguments, so wrong types and missing values can be
  // sent as well.
  auto send = [](std::vector<std::any> args) { ZVK::EventManager::Instance().NotifyEvent(2013, args); };
  struct Case {
    const char* name;
    std::vector<std::any> args;
    // The code sent and the resulting state are different numbers: code 0 gives state 1 (seeding),
    // code 1 gives state 2 (harvesting) and code 2 gives state 0 (idle).
    int state, seeding;
    bool frozen;
  };
  const Case cases[] = {
      {"0 seeds wheat", {0, 4001}, 1, 4001, true},
      {"3 is no code", {3}, 1, 4001, true},
      {"1 harvests", {1}, 2, 0, true},
      {"9 is no code", {9, 4001}, 2, 0, true},
      {"2 ends the mode", {2}, 0, 0, false},
      {"0 without a product does nothing", {0}, 0, 0, false},
      {"a wrong type does nothing", {std::string("1")}, 0, 0, false},
  };
  // The rows build on each other. A code that is not known has to leave the state of the row
  // before, so "9 is no code" still expects harvesting from code 1.
  for (const Case& c : cases) {
    send(c.args);
    EXPECT_EQ(field->_FarmState, c.state) << c.name;
    EXPECT_EQ(field->_CurSeedingProductId, c.seeding) << c.name;
    EXPECT_EQ(cameraManager->_isFreeze, c.frozen) << c.name;
  }

  // The finger over the other field, picked through the camera as a drag is.
  const engine::Vector2 over = ScreenOf(other->GetCenterPosition(false));
  // Makes sure the screen point really picks the second field, because the checks below would mean
  // nothing if the drag missed it.
  ASSERT_EQ(BaseItemScript::AtScreenPoint(over), other);
  const std::vector<std::any> drag = {4, over};
  send(drag);
  EXPECT_FALSE(other->CurFarmlandData->grow) << "code 4 while idle seeds nothing";
  send({0, 4001});
  send(drag);
  ASSERT_TRUE(other->CurFarmlandData->grow) << "seeded under the finger";
  EXPECT_EQ(other->CurFarmlandData->g_id, 4001);
  EXPECT_FALSE(field->CurFarmlandData->grow) << "the screen's own field is not under the finger";
  const double planted = other->CurFarmlandData->g_st;
  // The clock moves on five seconds, so seeding the field a second time would show as a different
  // planting time.
  now += 5;
  send(drag);
  EXPECT_EQ(other->CurFarmlandData->g_st, planted) << "a growing field is left as it is";

  send({1});
  send(drag);
  EXPECT_TRUE(other->CurFarmlandData->grow) << "an unfinished crop is left";
  // Another 31 seconds pass the end of growth, and the frame after it lets the field set its
  // finished flag. Without that frame the drag would still meet an unfinished crop.
  now += 31;
  Run(20);
  ASSERT_TRUE(other->CurFarmlandData->is_grow_finish);
  const int wheat = user.GetValue(4001);
  send(drag);
  EXPECT_FALSE(other->CurFarmlandData->grow) << "harvested";
  EXPECT_GT(user.GetValue(4001), wheat);

  city->ReleaseCurSelectItem(field);
  EXPECT_EQ(field->_FarmState, 2) << "deselection keeps the mode";
  EXPECT_TRUE(cameraManager->_isFreeze) << "and the frozen camera, until code 2";
  // Code 2 would normally end the mode. The state stays at 2, which shows that the field stopped
  // listening when it was deselected.
  send({2});
  EXPECT_EQ(field->_FarmState, 2) << "a deselected field no longer hears the screen";
}

TEST_F(World, TheUpgradeButtonsHandTheItemToTheBuildingScreen) {
  UserData& user = UserData::Instance();
  user.SetValue(100, 30, false);
  Load({Rec(100050, 5103, 26, 24), Rec(100051, 5120, 2, 2)});
  BaseItemScript* kitchen = ItemAt(100050);
  BaseItemScript* canteen = ItemAt(100051);
  ASSERT_TRUE(kitchen && kitchen->CurProducterData && canteen && canteen->CurCanteenData);
  std::vector<int> updates;
  auto spy = ZVK::EventManager::EventDelegate::Keyed(&updates, 1, [&updates](const ZVK::EventArgs& a) {
    // The second argument is read as a BuildData pointer. If the event carries something else
    // there, nothing is recorded and the comparison below fails.
    if (auto* model = ZVK::EventArg<BuildData*>(a, 1)) updates.push_back((*model)->id);
  });
  ZVK::EventManager::Instance().AddEventListener(2002, spy);

  kitchen->OnItemTapUp();
  Run(600);
  ASSERT_EQ(opened, (std::vector<int>{100020}));
  // The count is taken while the first screen is open. Going to the upgrade screen must leave it
  // unchanged, and deselecting must bring it down by one.
  const std::size_t listening = ZVK::EventManager::Instance().ListenerCount(2011);
  kitchen->CurProducterData->ClickUpGrade();
  EXPECT_EQ(closed, (std::vector<int>{100020}));
  EXPECT_EQ(opened, (std::vector<int>{100020, 100019}));
  EXPECT_EQ(updates, (std::vector<int>{5103}));
  EXPECT_TRUE(kitchen->isSelecting);
  EXPECT_EQ(ZVK::EventManager::Instance().ListenerCount(2011), listening) << "one listener, not two";
  ZVK::EventManager::Instance().NotifyEvent(2010);
  EXPECT_FALSE(kitchen->isSelecting) << "closing the upgrade screen deselects";
  EXPECT_EQ(ZVK::EventManager::Instance().ListenerCount(2011), listening - 1);

  // A canteen at its top level: tip 1515, deselected, its screen left open.
  canteen->CurCanteenData->lv = 20;
  // Setting lv does not change the table row the model holds, so the row for level 20 is put in by
  // hand. Its nextlevel of 0 means there is nothing left to upgrade to.
  canteen->CurCanteenData->CSVBuildInfo = CSVBuild_info::GetBuild_info(5120, 20);
  ASSERT_TRUE(canteen->CurCanteenData->CSVBuildInfo);
  ASSERT_EQ(canteen->CurCanteenData->CSVBuildInfo->nextlevel, 0);
  opened.clear();
  closed.clear();
  canteen->OnItemTapUp();
  Run(600);
  EXPECT_EQ(opened, (std::vector<int>{100024}));
  canteen->CurCanteenData->ClickUpGrade();
  EXPECT_TRUE(Tipped(1515));
  EXPECT_FALSE(canteen->isSelecting);
  EXPECT_TRUE(closed.empty());
  // The spy writes to a list local to this test, while the event manager lives on.
  ZVK::EventManager::Instance().RemoveEventListener(2002, spy);
}

// ---------------------------------------------------------------- the stroll and the move-to event

TEST_F(World, AStrollSavesTheCellItStartsFrom) {
  UserData::Instance().SetValue(10001, 1, false);
  Load({Rec(100001, 10001, 16, 14, 10, 1, 3)});
  BaseItemScript* lead = ItemAt(100001);
  ASSERT_TRUE(lead && lead->Walker);
  // The saved record is looked up afresh at each call, so the checks see what the stroll wrote and
  // not an earlier state.
  auto record = [] { return *UserData::Instance().SceneDataDic.find(30001)->find(100001); };
  // The free cell is drawn at random and may not be reachable: a few draws.
  auto stroll = [lead] {
    for (int i = 0; i < 20; ++i)
      if (lead->WalkRandom()) return true;
    return false;
  };
  ASSERT_TRUE(stroll());
  EXPECT_EQ(record()->x, 16);
  EXPECT_EQ(record()->z, 14);
  for (int i = 0; i < 2000 && lead->Walker->isWalking; ++i) Run(16);
  ASSERT_FALSE(lead->Walker->isWalking);
  // The cell is read once the walk has ended. It is what the second stroll should save as its
  // start.
  const Vec3i stop = lead->CellPos;
  // Ends the timed strolling, so the next start comes from the call below and not from a wait that
  // happens to run out.
  lead->StopWalkRandomLoop();
  ASSERT_TRUE(stroll());
  EXPECT_EQ(record()->x, stop.x) << "the second stroll starts where the first ended";
  EXPECT_EQ(record()->z, stop.z);
  // Saving the cell must leave the rest of the record alone: l and p still have the values the
  // record was created with.
  EXPECT_EQ(record()->l, 3);
  EXPECT_EQ(record()->p, 10);
}

TEST_F(World, MoveToTargetFindsTheItemSelectsAResourceAndTellsWhenNothingIsThere) {
  UserData& user = UserData::Instance();
  user.SetValue(10001, 1, false);
  user.SetValue(102, 50, false);
  Load({Rec(100001, 10001, 16, 14, 10, 1, 3), Rec(100010, 4203, 20, 12), Rec(100003, 5001, 6, 22)});
  std::vector<BaseItemScript*> returned;
  auto spy = ZVK::EventManager::EventDelegate::Keyed(&returned, 1, [&returned](const ZVK::EventArgs& a) {
    if (auto* item = ZVK::EventArg<BaseItemScript*>(a, 0)) returned.push_back(*item);
  });
  ZVK::EventManager::Instance().AddEventListener(EventDefine::ReturnMoveToTargetItem, spy);
  auto& bus = ZVK::EventManager::Instance();

  // The first argument says how the second is read: true for a product id, false for an item's
  // instance id. A fourth argument of true asks for the item to be sent back, and leaving it out
  // means no.
  bus.Notify(EventDefine::MoveToTargetItem, true, 3001, 1);
  EXPECT_TRUE(ItemAt(100010)->isSelecting) << "the tree that gives wood is selected as a tap would";
  EXPECT_EQ(std::count(played.begin(), played.end(), 100031), 1);
  EXPECT_TRUE(returned.empty()) << "no return flag";
  city->ReleaseCurSelectItem(ItemAt(100010));

  played.clear();
  bus.Notify(EventDefine::MoveToTargetItem, false, 100010, 1, true);
  EXPECT_TRUE(ItemAt(100010)->isSelecting);
  EXPECT_EQ(returned, (std::vector<BaseItemScript*>{ItemAt(100010)}));
  EXPECT_EQ(std::count(played.begin(), played.end(), 100031), 0) << "the instance form plays no sound";
  city->ReleaseCurSelectItem(ItemAt(100010));

  bus.Notify(EventDefine::MoveToTargetItem, false, 100003, 1);
  EXPECT_FALSE(ItemAt(100003)->isSelecting) << "a building only gets the camera";

  struct Case {
    const char* name;
    std::vector<std::any> args;
    std::string tip;
  };
  auto notFound = [] {
    // The expected text comes from the tips table, so rewording the tip does not break the test.
    // The product id is added after a space; the search by instance adds no text at all.
    auto row = CSVTips_info::GetTips_info(1503);
    return row ? row->msg : std::string();
  };
  const Case cases[] = {
      {"nothing gives the product", {true, 999999, 1}, notFound() + " 999999"},
      {"no way 2", {true, 3001, 2}, notFound() + " 3001"},
      {"no such instance", {false, 424242, 1}, ""},
  };
  for (const Case& c : cases) {
    shown.clear();
    bus.NotifyEvent(EventDefine::MoveToTargetItem, c.args);
    // Exactly one tip per request, so a search that reports its failure twice is caught as well.
    ASSERT_EQ(shown.size(), 1u) << c.name;
    EXPECT_EQ(shown[0].first, 1503) << c.name;
    EXPECT_EQ(shown[0].second, c.tip) << c.name;
  }
  engine::LogCapture logs;
  shown.clear();
  // First a string where the flag belongs, then no arguments at all. Both must end in a logged
  // error with no tip shown.
  bus.NotifyEvent(EventDefine::MoveToTargetItem, {std::string("x"), 3001});
  bus.NotifyEvent(EventDefine::MoveToTargetItem, {});
  EXPECT_TRUE(shown.empty()) << "bad arguments change nothing";
  EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "MoveToTargetItem"));
  bus.RemoveEventListener(EventDefine::ReturnMoveToTargetItem, spy);
}

}  // namespace

namespace {

TEST_F(World, TheShipSwaysWhileItLiesAtTheMapAndStopsWhenItSails) {
  UserData::Instance().SetValue(100, 30, false);
  Load({Rec(100030, 5019, 14, 1)});
  BaseItemScript* ship = ItemAt(100030);
  ASSERT_TRUE(ship && ship->CurTradeData && ship->renderer);
  ASSERT_FALSE(ship->renderer->GetRenderQuads().empty());
  engine::SceneObject& quad = ship->renderer->GetRenderQuads().front()->GetSceneObject();
  // The quad's place is read before any sway is set up, as the reference for the tweens' end
  // points.
  const engine::Vector3 rest = quad.GetTransform().localPosition();
  // The state is set on the field itself, so nothing moves yet. Event 700002 then stands for new
  // quads being set up, and that is where the sway is added.
  ship->CurTradeData->state = 1;
  ZVK::EventManager::Instance().NotifyEvent(700002);
  auto* rot = quad.Locate<TweenAni::TweenRotation>();
  auto* pos = quad.Locate<TweenAni::TweenPosition>();
  ASSERT_TRUE(rot && pos);
  EXPECT_TRUE(rot->Enabled() && pos->Enabled());
  EXPECT_EQ(rot->style, TweenAni::Tweener::Style::PingPong);
  EXPECT_EQ(rot->duration, 2.0f);
  EXPECT_EQ(rot->from, (engine::Vector3{0, 0, -4}));
  EXPECT_EQ(rot->to, (engine::Vector3{0, 0, 2}));
  EXPECT_EQ(pos->from, rest) << "it bobs around the quad's own spot";
  EXPECT_EQ(pos->to, (rest + engine::Vector3{0, -0.1f, 0}));
  EXPECT_EQ(requested[400007], 1) << "the wave under the ship";
  // Half a second into the two-second sway the quad is away from its rest spot. A set-up that took
  // the current position as its start would shift the ship a little each time.
  Run(500);  // mid-sway
  ZVK::EventManager::Instance().NotifyEvent(700002);
  EXPECT_EQ(quad.LocateAll<TweenAni::TweenRotation>().size(), 1u) << "set up again, not added twice";
  EXPECT_EQ(pos->from, rest) << "a set-up mid-sway keeps the rest spot";

  // Going through SetState stops both tweens at once, without waiting for the next event.
  ship->CurTradeData->SetState(0);
  EXPECT_FALSE(rot->Enabled() || pos->Enabled()) << "away at sea";
  ZVK::EventManager::Instance().NotifyEvent(700002);
  EXPECT_FALSE(rot->Enabled()) << "a new quad set-up while away keeps it still";
}

}  // namespace

namespace {

TEST_F(World, APropsNotificationTapDependsOnWhatTheNotificationShows) {
  UserData& user = UserData::Instance();
  user.SetValue(100, 5, false);
  UserData::VolumeMax = 1000;
  Load({Rec(100070, 9101, 21, 11), Rec(100010, 4203, 20, 12)});
  // The reward is stored instead of being called, so the test decides when the advert has been
  // watched and can check that nothing fires before.
  std::function<void()> advertReward;
  int adverts = 0;
  tokens.push_back(BaseItemScript::Scene().showRewardedVideo.Install([&](int type, std::function<void()> reward) {
    EXPECT_EQ(type, 30);
    ++adverts;
    advertReward = std::move(reward);
  }));
  struct Case {
    const char* name;
    int spriteType;
    int tip;  // 0: none
    bool taken, fires;
  };
  const Case cases[] = {
      {"level too low", 0, 1012, false, false},
      {"nothing to offer", 5, 0, false, false},
      {"energy or diamonds short", -2, 1001, false, false},
      {"cost item short", -1, 1007, false, false},
      {"an advert pays it", 4, 0, true, false},
  };
  BaseItemScript* prop = ItemAt(100070);
  ASSERT_TRUE(prop);
  for (const Case& c : cases) {
    shown.clear();
    user.SetValue(102, 50, false);
    // The type is written directly, so the cases do not depend on how the notification picks it.
    // Energy is put back to 50 each round, so a refusal comes from the type and not from a real
    // shortage.
    prop->CurSpriteType = c.spriteType;
    EXPECT_EQ(prop->OnExplosionSpriteTap(), c.taken) << c.name;
    // Type 0 stands for no tip. No tip has that id, so the same comparison covers the cases with
    // and without one.
    EXPECT_EQ(Tipped(c.tip), c.tip != 0) << c.name;
    EXPECT_EQ(prop->GetProgress(), 10) << c.name << ": nothing fired";
  }
  ASSERT_EQ(adverts, 1);
  ASSERT_TRUE(advertReward);
  // The prop was still at progress 10 after the tap. Running the stored reward is what moves it to
  // 12 and starts the countdown.
  advertReward();
  EXPECT_EQ(prop->GetProgress(), 12) << "the advert's reward fires the prop";
  Run(3300);
  EXPECT_FALSE(ItemAt(100070));
  EXPECT_FALSE(ItemAt(100010));
}

TEST_F(World, AResourceGoneBeforeTheBlastIsSkipped) {
  UserData& user = UserData::Instance();
  user.SetValue(100, 5, false);
  user.SetValue(102, 50, false);
  UserData::VolumeMax = 1000;
  Load({Rec(100070, 9101, 21, 11), Rec(100010, 4203, 20, 12), Rec(100011, 4203, 22, 10)});
  BaseItemScript* prop = ItemAt(100070);
  ASSERT_TRUE(prop);
  prop->OnExplosionCollect();
  // The list of targets is made when the countdown starts. One of them is removed a second later,
  // so the blast meets an entry whose item has left the map.
  ASSERT_EQ(prop->explosion_range_baseitems->size(), 2u);
  Run(1000);
  // A character finished one of them during the countdown.
  city->RemoveItem(ItemAt(100010), false);
  // Together with the first second this makes 3.5 seconds, past the blast at 3.
  Run(2500);
  EXPECT_FALSE(ItemAt(100070));
  EXPECT_FALSE(ItemAt(100011)) << "the other one is blasted";
}

}  // namespace

namespace {

TEST_F(World, AScreenWaitsForTheSelectBounceAndNeverOpensForAGoneItem) {
  UserData::Instance().SetValue(100, 30, false);
  Load({Rec(100050, 5103, 26, 24), Rec(100008, 5201, 8, 12)});
  ItemAt(100050)->OnItemTapUp();
  EXPECT_TRUE(opened.empty());
  // The item goes before any frame has run, so the pending screen still belongs to it when the
  // bounce time is over and must be dropped.
  city->RemoveItem(ItemAt(100050), false);
  Run(600);
  EXPECT_TRUE(opened.empty()) << "the kitchen left the map before its bounce ended";
  // A tap on another item replaces the pending one.
  ItemAt(100008)->OnItemTapUp();
  Run(600);
  EXPECT_EQ(opened, (std::vector<int>{100023}));
}

}  // namespace

namespace {

// ---------------------------------------------------------------- random spawns

TEST_F(World, WeedsSpawnInTheOpenAreaAndAreReplacedAfterTheirTime) {
  // The sample town's weeds (4050) grow in area 101 from level 2, every hour.
  UserData& user = UserData::Instance();
  user.SetValue(10001, 1, false);
  user.SetValue(UserData::kLevel, 2, false);
  user.SetDetailJson("a_m_id_101", "101", false);
  // Installed before Load, because the first set of weeds is placed as the map loads.
  std::vector<engine::HookToken> spawns = cityspawns::Install();
  Load({Rec(100001, 10001, 16, 14, 10, 1, 3)});
  engine::SceneObject::Create("World")->AddComponent<citytest::WorldTicker>();  // as the world state ticks the scene
  auto weeds = [this] {
    std::vector<int> out;
    for (BaseItemScript* item : city->GetAllItems())
      if (item->id() == 4050) out.push_back(item->instanceId);
    return out;
  };
  Run(16);
  // The copies are compared by instance id. A replaced weed has the same item id but a new
  // instance id, so this tells old from new.
  const std::vector<int> first = weeds();
  EXPECT_GE(first.size(), 2u) << "at least gen_num copies as the map loads";
  EXPECT_LT(first.size(), 5u) << "fewer than gen_numMax";
  ASSERT_TRUE(user.GetRandomItemData("101_4050")) << "the timer is kept with the player's data";
  // Half of the hour passes on the wall clock, and the 1100 ms after it give the ticker frames in
  // which to check its timer. The weeds must not change yet.
  now += 1800;
  Run(1100);
  EXPECT_EQ(weeds(), first) << "half an hour on, the same weeds";
  // 1800 + 1801 seconds is one second over the hour, so the set has to be replaced now.
  now += 1801;
  Run(1100);
  const std::vector<int> second = weeds();
  EXPECT_GE(second.size(), 2u);
  for (int ind : second)
    EXPECT_EQ(std::count(first.begin(), first.end(), ind), 0)
        << "a fresh set after gen_time: " << ::testing::PrintToString(first) << " then " << ::testing::PrintToString(second)
        << " " << user.GetRandomItemData("101_4050").value_or("-");
  // The spawn hooks are released here, while the city still exists. They are held by the test and
  // not by the fixture's own list.
  spawns.clear();
}

TEST_F(World, NoWeedsBeforeTheirLevel) {
  UserData& user = UserData::Instance();
  user.SetValue(10001, 1, false);
  // The set-up matches the test above except for the level, 1 instead of 2, so the level alone
  // keeps the weeds away.
  user.SetValue(UserData::kLevel, 1, false);
  user.SetDetailJson("a_m_id_101", "101", false);
  std::vector<engine::HookToken> spawns = cityspawns::Install();
  Load({Rec(100001, 10001, 16, 14, 10, 1, 3)});
  engine::SceneObject::Create("World")->AddComponent<citytest::WorldTicker>();
  Run(1100);
  for (BaseItemScript* item : city->GetAllItems()) EXPECT_NE(item->id(), 4050);
  spawns.clear();
}

// ---------------------------------------------------------------- animals

// A tap on the chicken (wheat 4001 at 1 diamond, 300 s, level 1): below its
// level a tip; ready, fed, buying the wheat behind 1505 when there is none;
// producing, finished behind 1507 at the price of the confirm.
TEST_F(World, ATapOnAnAnimalFeedsItOrFinishesItsProductionForDiamonds) {
  UserData& user = UserData::Instance();
  user.SetValue(UserData::kLevel, 0, false);
  Load({Rec(100052, 4500, 12, 18, 10, 1, 3)});
  std::vector<std::pair<int, int>> asked;
  // The latest question's answer is kept here. Calling it is the player's yes; leaving it uncalled
  // is the same as ignoring the question.
  std::function<void()> confirm;
  tokens.push_back(ModelServices::showBuyTips.Install(
      [&](int tip, int price, std::function<void()> yes, std::function<void()>) {
        asked.push_back({tip, price});
        confirm = std::move(yes);
      }));
  engine::SceneObject::Create("World")->AddComponent<citytest::WorldTicker>();
  BaseItemScript* chick = ItemAt(100052);
  ASSERT_TRUE(chick && chick->CurAnimalData);
  const AnimalData& model = *chick->CurAnimalData;
  // All records are cleared before the tap, so the checks after it see that tap alone. The old
  // confirm is dropped too, so an earlier yes cannot be used again.
  auto tap = [&] {
    shown.clear();
    played.clear();
    asked.clear();
    confirm = {};
    chick->OnItemTapUp();
    Run(50);
  };
  auto yes = [&] {
    ASSERT_TRUE(confirm);
    confirm();
    Run(50);
  };

  user.SetValue(4001, 1, false);
  tap();
  EXPECT_TRUE(Tipped(1012)) << "below its level";
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(user.GetValue(4001), 1);

  user.SetValue(UserData::kLevel, 1, false);
  tap();
  EXPECT_TRUE(asked.empty()) << "the wheat is there: no question";
  EXPECT_EQ(user.GetValue(4001), 0);
  EXPECT_EQ(model.animal_state, 1);
  EXPECT_NE(std::find(played.begin(), played.end(), 100011), played.end());

  now += 100;
  Run(50);
  const int shownPrice = model.cur_animal_diam;
  // The price has to be at least 2 for the next step to work, since the player is given one
  // diamond and must fall short.
  ASSERT_GE(shownPrice, 2);
  user.SetValue(UserData::kDiam, 1, false);
  tap();
  ASSERT_EQ(asked, (std::vector<std::pair<int, int>>{{1507, shownPrice}}));
  yes();
  EXPECT_TRUE(Tipped(1002));
  EXPECT_EQ(model.animal_state, 1) << "too few diamonds: still producing";
  user.SetValue(UserData::kDiam, 100, false);
  tap();
  // 250 of the 300 seconds are now over, so less is left to buy than when the question was shown.
  // The balance check below expects the price at the moment of the yes, not the one displayed.
  now += 150;  // the price falls while the question is open
  const int atConfirm = model.QuickFinishPriceNow();
  ASSERT_LT(atConfirm, shownPrice);
  yes();
  EXPECT_EQ(UserData::Diam(), 100 - atConfirm);
  EXPECT_EQ(model.animal_state, 0);
  EXPECT_NE(std::find(played.begin(), played.end(), 100030), played.end());

  // The single wheat was eaten by the first feeding, so this tap finds none and asks to buy one at
  // a price of 1. With no diamonds the yes changes nothing.
  user.SetValue(UserData::kDiam, 0, false);
  tap();
  ASSERT_EQ(asked, (std::vector<std::pair<int, int>>{{1505, 1}})) << "no wheat: buy it";
  yes();
  EXPECT_TRUE(Tipped(1002));
  EXPECT_EQ(model.animal_state, 0);
  user.SetValue(UserData::kDiam, 3, false);
  tap();
  yes();
  // 3 - 1 = 2 diamonds are left.
  EXPECT_EQ(UserData::Diam(), 2);
  EXPECT_EQ(user.GetValue(4001), 0) << "the wheat bought is eaten at once";
  EXPECT_EQ(model.animal_state, 1);
}

}  // namespace

// Saved items whose cells are far outside any map are not placed (their
// records stay in the player's data), and the items beside them load as usual.
TEST_F(World, SavedItemsOutsideTheMapsRangeAreNotPlaced) {
  engine::LogCapture log;
  // The cells tried are the largest int, the smallest int and the first one past the limit. The
  // smallest is written as -2147483647 - 1 because 2147483648 does not fit an int literal. The
  // first and last records are ordinary trees that have to load around them.
  Load({Rec(100010, 4203, 20, 12), Rec(100011, 4203, 2147483647, 12), Rec(100012, 4203, 20, -2147483647 - 1),
        Rec(100013, 4203, kMaxCellCoordinate + 1, 0), Rec(100014, 4203, 22, 10)});
  EXPECT_TRUE(ItemAt(100010));
  EXPECT_TRUE(ItemAt(100014));
  int refused = 0;
  // Each matching message adds 1, so the check below asks for exactly one refusal per bad record.
  for (const auto& r : log.Records()) refused += r.message.find("outside the map's range") != std::string::npos;
  EXPECT_EQ(refused, 3);
  for (int ind : {100011, 100012, 100013}) {
    SCOPED_TRACE(ind);
    EXPECT_FALSE(ItemAt(ind));
    const ItemDict* saved = UserData::Instance().SceneDataDic.find(30001);
    EXPECT_TRUE(saved && saved->contains(ind)) << "the record is kept";
  }
}
