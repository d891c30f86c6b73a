// Map items with their kind's model on the sample map: binding per kind, the
// item showing its model's state, saving the kind's record, the collect
// queue stepping once per frame, and collecting a tree through a character.
#include <gtest/gtest.h>

#include <cstdlib>

#include "city/collect/CityKinds.h"
#include "city/collect/CollectManager.h"
#include "city/collect/CityTargets.h"
#include "engine/core/WallClock.h"
#include "engine/device/Log.h"
#include "mapitems/kinds/MapItemModelLink.h"
#include "playerdata/models/AltarData.h"
#include "playerdata/models/AnimalData.h"
#include "playerdata/models/CanteenData.h"
#include "playerdata/actions/FieldActions.h"
#include "playerdata/models/FarmlandData.h"
#include "playerdata/models/ProducterData.h"
#include "playerdata/models/ResourceData.h"
#include "playerdata/models/RoleData.h"
#include "playerdata/models/TradeData.h"
#include "mapitems/render/BaseItemModelScript.h"
#include "tables/CSVAssets.h"
#include "tests/mapitems/CityFixture.h"

using citytest::CityFixture;
using citytest::Rec;

namespace {

// Two clocks run here. Frame time moves with backend.Advance, while the wall clock reads `now` and
// stands still until a test adds seconds to it. A test that waits for growth has to move `now` and
// then run a frame, so the update notices.
class Kinds : public CityFixture {
 protected:
  void SetUp() override {
    CityFixture::SetUp();
    // The source is asked on each reading and converts seconds to milliseconds: 1.8e9 becomes
    // 1.8e12, which needs the 64-bit type. It captures this fixture, so it must be reset before
    // the fixture is gone.
    engine::WallClock::SetSource([this] { return static_cast<std::int64_t>(now * 1000.0); });
  }
  void TearDown() override {
    // The hooks go first, while the world they were installed on still stands. The clock is reset
    // last, so the base fixture can still read the time while it tears down.
    tokens.clear();
    CityFixture::TearDown();
    engine::WallClock::Reset();
  }
  // The order matters: BuildWorld makes the ground whose hooks are used next, the kinds are
  // installed before any item exists, and DoInit comes last, when the records and the current map
  // are in place. A test sets the player's values before calling this if binding depends on them.
  void Load(const std::vector<ItemData>& records, int map = 30001) {
    BuildWorld();
    tokens = citykinds::Install();
    // Every area of the sample map open, so characters can walk anywhere.
    tokens.push_back(ground->hooks.areaUnlocked.Install([](int) -> std::optional<bool> { return true; }));
    SaveMap(map, records);
    UserData::Instance().SetCurStayMapId(map);
    city->DoInit(false);
  }
  // Each !! turns a pointer into 0 or 1, so the sum is the number of models bound. A new kind's
  // pointer has to be added here, or a second model of that kind would go uncounted.
  int Models(const BaseItemScript& i) const {
    return !!i.CurRoleData + !!i.CurProducterData + !!i.CurFarmlandData + !!i.CurTradeData + !!i.CurAltarData +
           !!i.CurCanteenData + !!i.CurBuildData + !!i.CurResourceData + !!i.CurAnimalData;
  }
  double now = 1'800'000'000.0;
  // The hooks stay installed as long as their tokens are held. Load replaces the whole list, so
  // whatever was in it before is released.
  std::vector<engine::HookToken> tokens;
};

TEST_F(Kinds, EachKindBindsExactlyItsModel) {
  UserData::Instance().SetValue(10001, 1, false);
  Load({Rec(100001, 10001, 16, 14, 10, 1, 3), Rec(100003, 5001, 6, 22), Rec(100007, 5003, 22, 18),
        Rec(100008, 5201, 8, 12), Rec(100010, 4203, 20, 12), Rec(100030, 5019, 14, 1), Rec(100040, 5020, 31, 19),
        Rec(100050, 5103, 26, 24), Rec(100051, 5120, 2, 2), Rec(100052, 4500, 12, 18, 10, 1, 3),
        Rec(100023, 3001, 15, 11, 10, 5)});
  struct Case {
    int ind;
    const char* kind;
    // The table holds plain function pointers, which works because the lambdas below capture
    // nothing.
    bool (*bound)(const BaseItemScript&);
  };
  const Case cases[] = {
      {100001, "character", [](const BaseItemScript& i) { return !!i.CurRoleData; }},
      {100003, "storehouse", [](const BaseItemScript& i) { return !!i.CurBuildData; }},
      {100007, "well", [](const BaseItemScript& i) { return !!i.CurBuildData; }},
      {100008, "farmland", [](const BaseItemScript& i) { return !!i.CurFarmlandData; }},
      {100010, "tree", [](const BaseItemScript& i) { return !!i.CurResourceData; }},
      {100030, "ship", [](const BaseItemScript& i) { return !!i.CurTradeData; }},
      {100040, "altar", [](const BaseItemScript& i) { return !!i.CurAltarData; }},
      {100050, "producer", [](const BaseItemScript& i) { return !!i.CurProducterData; }},
      {100051, "canteen", [](const BaseItemScript& i) { return !!i.CurCanteenData; }},
      {100052, "animal", [](const BaseItemScript& i) { return !!i.CurAnimalData; }},
  };
  for (const Case& c : cases) {
    BaseItemScript* item = ItemAt(c.ind);
    ASSERT_TRUE(item) << c.kind;
    EXPECT_TRUE(c.bound(*item)) << c.kind;
    // The case's own check says the right model is there and the count of 1 says no other is.
    // Neither would be enough alone.
    EXPECT_EQ(Models(*item), 1) << c.kind << " carries one model";
  }
  BaseItemScript* box = ItemAt(100023);
  ASSERT_TRUE(box);
  EXPECT_EQ(Models(*box), 0);
  // A storehouse and a well both carry CurBuildData, so the model does not tell them apart and
  // isStoreHouse is checked on its own.
  EXPECT_TRUE(ItemAt(100003)->isStoreHouse());
  EXPECT_FALSE(ItemAt(100050)->isStoreHouse());
  EXPECT_FALSE(ItemAt(100051)->isStoreHouse());
  EXPECT_EQ(ItemAt(100003)->state, 10) << "a building shows its level";
}

TEST_F(Kinds, TheFieldShowsItsCropStageAsItGrows) {
  UserData::Instance().SetValue(100, 5, false);
  Load({Rec(100008, 5201, 8, 12)});
  BaseItemScript* field = ItemAt(100008);
  ASSERT_TRUE(field && field->CurFarmlandData);
  field->CurFarmlandData->Seed(4001);
  ASSERT_TRUE(field->CurFarmlandData->grow);
  backend.Advance(20);
  EXPECT_EQ(field->state, 4001) << "the field's picture is the plant's";
  const int early = static_cast<int>(field->direction);
  // Growth is measured on the wall clock, so thirty seconds pass in one step. The Advance that
  // follows gives the field the frame in which it sees this.
  now += 30;
  backend.Advance(20);
  EXPECT_TRUE(field->CurFarmlandData->is_grow_finish) << "the per-frame update reached the end of growth";
  EXPECT_NE(static_cast<int>(field->direction), early) << "the stage is the field's facing";
}

TEST_F(Kinds, SaveNeverWritesKindFlagsAndSkipsKindsWithoutRecords) {
  Load({Rec(100051, 5120, 2, 2), Rec(100003, 5001, 6, 22), Rec(100010, 4203, 20, 12)});
  BaseItemScript* canteen = ItemAt(100051);
  BaseItemScript* store = ItemAt(100003);
  ASSERT_TRUE(canteen && store);
  // A stray flag left off: saving reads the table but leaves the flags alone.
  canteen->isCanteen = false;
  // The level is changed in the model alone. Reading 20 back from the player's data below
  // therefore proves that Save wrote the record.
  canteen->CurCanteenData->lv = 20;
  canteen->Save();
  EXPECT_FALSE(canteen->isCanteen);
  EXPECT_FALSE(canteen->isBuild) << "one kind flag at most, and only detection sets them";
  CanteenJson saved;
  ASSERT_TRUE(UserData::Instance().GetCanteenJson(*canteen->itemData, saved));
  EXPECT_EQ(saved.lv, 20);

  store->CurBuildData->lv = 20;
  store->Save();
  BuildJson build;
  ASSERT_TRUE(UserData::Instance().GetBuildJson(*store->itemData, build));
  EXPECT_EQ(build.lv, 20);

  // The capture starts after the two saves above, so the log it must find empty belongs to the
  // resource's save.
  engine::LogCapture logs;
  ItemAt(100010)->Save();
  EXPECT_TRUE(logs.Records().empty()) << "a resource saves and logs nothing";
  // A saver without its model logs the kind's error.
  store->SaveProducterData();
  EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "ProducterData error"));
}

TEST_F(Kinds, DeselectingSavesTheRecordOfItsKind) {
  Load({Rec(100003, 5001, 6, 22)});
  BaseItemScript* store = ItemAt(100003);
  store->Select();
  // The count is changed in memory while the item is selected, and no Save is called here. The
  // record can only get it through ResetSelect.
  store->CurBuildData->finshed_p_count = 2;
  store->ResetSelect(false);
  BuildJson build;
  ASSERT_TRUE(UserData::Instance().GetBuildJson(*store->itemData, build));
  EXPECT_EQ(build.finshed_p_count, 2);
}

TEST_F(Kinds, TapsOpenTheirKindsScreensByUiIdAndEvent) {
  UserData& user = UserData::Instance();
  user.SetValue(100, 30, false);
  user.SetValue(10001, 1, false);
  Load({Rec(100050, 5103, 26, 24), Rec(100051, 5120, 2, 2), Rec(100008, 5201, 8, 12), Rec(100003, 5001, 6, 22),
        Rec(100001, 10001, 16, 14, 10, 1, 3), Rec(100010, 4203, 20, 12)});
  std::vector<int> opened;
  auto ui = BaseItemScript::Scene().openUI.Install([&opened](int id) {
    opened.push_back(id);
    return false;
  });
  std::vector<int> raised;
  auto listen = [&raised](int id) {
    // The keys give each delegate an identity: the list's address plus the event id. That lets the
    // same delegate be found again for removal and keeps the four listeners apart.
    return std::make_pair(id, ZVK::EventManager::EventDelegate::Keyed(&raised, id, [&raised, id](const ZVK::EventArgs&) {
                            raised.push_back(id);
                          }));
  };
  std::vector<std::pair<int, ZVK::EventManager::EventDelegate>> listeners;
  for (int id : {2001, 2002, 2003, 2004}) listeners.push_back(listen(id));
  for (auto& [id, d] : listeners) ZVK::EventManager::Instance().AddEventListener(id, d);
  struct Case {
    int ind;
    const char* kind;
    std::vector<int> ui, events;
    bool staysSelected;
  };
  const Case cases[] = {
      {100050, "producer", {100020}, {2001}, true},
      {100051, "canteen below level 20 upgrades", {100024}, {2004, 2004}, true},
      {100008, "empty field", {100023}, {2003}, true},
      {100001, "character", {}, {}, false},
      {100010, "tree, single tap", {}, {}, true},
  };
  for (const Case& c : cases) {
    opened.clear();
    raised.clear();
    BaseItemScript* item = ItemAt(c.ind);
    ASSERT_TRUE(item) << c.kind;
    // An item with isActive off ignores taps, so it is switched on before the tap.
    item->isActive = true;
    item->OnItemTapUp();
    backend.Advance(600);  // screens open when the select bounce ends
    EXPECT_EQ(opened, c.ui) << c.kind;
    EXPECT_EQ(raised, c.events) << c.kind;
    EXPECT_EQ(item->isSelecting, c.staysSelected) << c.kind;
    // The selected item is let go so that the next case begins with nothing selected. The
    // character is not left selected by its tap, hence the check.
    if (city->curSelectItem) city->ReleaseCurSelectItem(city->curSelectItem);
  }
  // A second tap on a selected tree queues it for a character.
  BaseItemScript* tree = ItemAt(100010);
  // The loop released the tree after its single tap, so this tap selects it anew and the next one
  // is the second tap on a selected tree.
  tree->OnItemTapUp();
  ASSERT_TRUE(tree->isSelecting);
  tree->OnItemTapUp();
  EXPECT_FALSE(tree->isActive) << "queued: taps are ignored until a character is done";
  // No frame has run since the second tap. The queue takes an item out per frame, so the size has
  // to be read before the next Advance.
  EXPECT_EQ(citykinds::Queue()->queue.size(), 1u);
  // The event manager outlives the test and the delegates write to a local list, so they have to
  // be removed before the test returns.
  for (auto& [id, d] : listeners) ZVK::EventManager::Instance().RemoveEventListener(id, d);
}

TEST_F(Kinds, HarvestPutsWhatFitsInStorageAndTheRestInABoxBesideTheField) {
  UserData& user = UserData::Instance();
  user.SetValue(100, 5, false);
  Load({Rec(100008, 5201, 8, 12), Rec(100009, 5201, 11, 12)});
  struct Case {
    int ind;
    int volumeMax;
    bool box;
  };
  for (const Case c : {Case{100008, 1000, false}, Case{100009, 0, true}}) {
    BaseItemScript* field = ItemAt(c.ind);
    ASSERT_TRUE(field && field->CurFarmlandData);
    // The limit and the filled volume are static and shared by all tests, so each case sets both.
    // With a limit of 1000 the crop fits; with 0 nothing does and the harvest has to go into a
    // box.
    UserData::VolumeMax = c.volumeMax;
    UserData::CurVolume = 0;
    const int wheat = user.GetValue(4001);
    const std::size_t items = city->GetAllItems().size();
    field->CurFarmlandData->Seed(4001);
    now += 31;
    backend.Advance(20);
    ASSERT_TRUE(field->CurFarmlandData->is_grow_finish);
    ASSERT_TRUE(actions::HarvestAction(*field->CurFarmlandData).Execute());
    EXPECT_FALSE(field->CurFarmlandData->grow) << "the field is empty again";
    if (!c.box) {
      // The yield is checked as at least 3, so a larger harvest passes too.
      EXPECT_GE(user.GetValue(4001), wheat + 3) << "the harvest went into storage";
      EXPECT_EQ(city->GetAllItems().size(), items);
      continue;
    }
    (void)wheat;
    ASSERT_EQ(city->GetAllItems().size(), items + 1) << "one overflow box";
    BaseItemScript* box = city->GetTarItemById(4001);
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isBox);
    EXPECT_GE(box->GetNum(), 3);
    // The box must lie on none of the cells the field occupies, not just off its corner cell.
    for (const Vec3i& cell : field->GetPointsInt()) EXPECT_FALSE(cell == box->CellPos) << "not on the field";
  }
}

TEST_F(Kinds, TheRandomWalkWaitsAtLeastOneFrame) {
  UserData::Instance().SetValue(10001, 1, false);
  Load({Rec(100001, 10001, 16, 14, 10, 1, 3)});
  BaseItemScript* lead = ItemAt(100001);
  ASSERT_TRUE(lead && lead->CurRoleData);
  // The pairs are a wait and the range around it. Zero and negative waits are given directly; 1
  // with a range of 5 can draw as low as -4. In each of these target_time still has to come out
  // above zero.
  const std::pair<float, float> waits[] = {{0, 0}, {-3, 0}, {1, 5}, {0.001f, 0}};
  for (auto [wait, range] : waits) {
    // The wait is drawn at random, so each pair is tried twenty times.
    for (int i = 0; i < 20; ++i) {
      lead->CurRoleData->isBusy = false;
      lead->wait_time = wait;
      lead->wait_time_range = range;
      lead->WalkRandomLoop();
      EXPECT_TRUE(lead->IsWaitingToWalk()) << wait;
      EXPECT_GT(lead->target_time, 0.0f) << wait << " ± " << range;
    }
  }
  // No free cell on a zero wait: the retry waits for the next frame, not a loop in this one.
  lead->wait_time = lead->wait_time_range = 0;
  lead->is_walk_pause = false;
  lead->WalkRandomLoop();
  // One second is more than the zero wait set above, so the tick acts on it. Depending on the free
  // cell drawn, the character is then walking or waiting again, and both are right.
  lead->WalkRandomTick(1.0f);
  EXPECT_TRUE(lead->IsWaitingToWalk() || lead->Walker->isWalking);
  lead->DoWalkDestory();
  EXPECT_FALSE(lead->IsWaitingToWalk());
  lead->WalkRandomLoop();
  EXPECT_FALSE(lead->IsWaitingToWalk()) << "paused until bound again";
}

TEST_F(Kinds, SearchesFindTheNearestYielderAndPreferActiveOnes) {
  UserData::Instance().SetValue(10001, 1, false);
  UserData::Instance().SetValue(102, 50, false);
  Load({Rec(100001, 10001, 16, 14, 10, 1, 3), Rec(100010, 4203, 20, 12), Rec(100011, 4203, 22, 10),
        Rec(100012, 4203, 6, 16)});
  CityTargets targets(*city);
  BaseItemScript* near = targets.GetTargetItemNearStartPoint(4203);
  ASSERT_TRUE(near);
  const Vec3i start = city->GetMapStartPoint();
  // Squared distance over x and z is enough to compare and stays in whole numbers. Height plays no
  // part.
  auto sqr = [start](BaseItemScript* i) {
    Vec3i c = i->GetPositionInt();
    return (c.x - start.x) * (c.x - start.x) + (c.z - start.z) * (c.z - start.z);
  };
  for (int ind : {100010, 100011, 100012}) EXPECT_LE(sqr(near), sqr(ItemAt(ind))) << ind;
  // Waiting in the queue makes a tree a last resort.
  near->isActive = false;
  BaseItemScript* next = targets.GetTargetItemNearStartPoint(4203);
  EXPECT_NE(next, near);
  // With all three trees inactive, the search by the tree's own id finds nothing, while the search
  // by what it yields (3001) falls back to the inactive list. targetList then points at the list
  // that answered.
  for (int ind : {100010, 100011, 100012}) ItemAt(ind)->isActive = false;
  EXPECT_FALSE(targets.GetTargetItemNearStartPoint(4203)) << "an inactive item is found only for what it yields";
  EXPECT_TRUE(targets.GetTargetItemNearStartPoint(3001)) << "only inactive trees yield wood: still found";
  EXPECT_EQ(targets.targetList, &targets.tempNearRolePointDisActiveFinishList);
  EXPECT_FALSE(targets.GetTargetItemNearStartPoint(999999));
  for (int ind : {100010, 100011, 100012}) ItemAt(ind)->isActive = true;
  EXPECT_TRUE(targets.GetTargetProductorNearRole(4203)) << "the lead may chop";
  EXPECT_EQ(city->GetRoleByMinDistance({16, 0, 14}, true, true, true), ItemAt(100001));
}

TEST_F(Kinds, ACharacterThePlayerDoesNotOwnIsNobodyToSearchNear) {
  UserData::Instance().SetValue(10001, 0, false);
  Load({Rec(100001, 10001, 16, 14, 10, 1, 3), Rec(100010, 4203, 20, 12)});
  // The character is on the map with its model, so the two empty searches below come from the
  // ownership value of 0 and not from a missing item.
  ASSERT_TRUE(ItemAt(100001) && ItemAt(100001)->CurRoleData) << "placed and bound all the same";
  CityTargets targets(*city);
  EXPECT_FALSE(targets.GetTargetProductorNearRole(4203));
  EXPECT_FALSE(city->GetRoleByMinDistance({16, 0, 14}, true, true, true));
}

// A character steps aside (and is rescued) to the nearest free ring around the
// item, corners included: with the four sides of a tree taken, it lands on a corner.
TEST_F(Kinds, AStepAsideLandsOnACornerWhenTheSidesAreTaken) {
  UserData::Instance().SetValue(10001, 1, false);
  // The trees at (19,12), (21,12), (20,11) and (20,13) fill the four sides of the one at (20,12),
  // which leaves its corners as the free cells of the nearest ring.
  Load({Rec(100001, 10001, 16, 14, 10, 1, 3), Rec(100010, 4203, 20, 12), Rec(100011, 4203, 19, 12),
        Rec(100012, 4203, 21, 12), Rec(100013, 4203, 20, 11), Rec(100014, 4203, 20, 13)});
  BaseItemScript* lead = ItemAt(100001);
  BaseItemScript* tree = ItemAt(100010);
  ASSERT_TRUE(lead && lead->modelLink && tree && tree->modelLink);
  // The cell is drawn at random, so eight draws are checked. A corner such as (19,11) is 1 away on
  // both axes; a side such as (19,12) is 0 away in z and would fail.
  for (int draw = 0; draw < 8; ++draw) {
    const std::optional<SpawnCell> cell = lead->modelLink->RandomOuterCell(tree->modelLink.get());
    ASSERT_TRUE(cell) << draw;
    EXPECT_EQ(std::abs(cell->x - 20), 1) << draw << ": " << cell->x << "," << cell->z;
    EXPECT_EQ(std::abs(cell->z - 12), 1) << draw << ": " << cell->x << "," << cell->z;
  }
}

// Characters and animals are drawn from their model template (data_info's
// prefab_id is an asset id); an id that names no template leaves only the
// bubbles over an empty spot.
TEST_F(Kinds, EveryCharacterAndAnimalGetsItsModelTemplate) {
  struct Case {
    int itd;
    const char* templateName;
    int x, z;
  };
  const Case cases[] = {{10001, "Role_10001", 16, 14}, {4500, "Animal_4500", 21, 11}, {4501, "Animal_4501", 8, 16},
                        {4502, "Animal_4502", 33, 26}};
  UserData::Instance().SetValue(10001, 1, false);
  std::vector<ItemData> records;
  int ind = 100100;
  for (const Case& c : cases) records.push_back(Rec(++ind, c.itd, c.x, c.z, 10, 1, 3));
  Load(records);
  // Both loops start from 100100 and count up before use, so the first case has id 100101 in the
  // records and in the lookup. The loops have to go through the cases in the same order.
  ind = 100100;
  for (const Case& c : cases) {
    BaseItemScript* item = ItemAt(++ind);
    ASSERT_TRUE(item) << c.itd;
    ASSERT_TRUE(item->CSVDataInfo) << c.itd;
    auto asset = CSVAssets::GetAssets(item->CSVDataInfo->prefab_id);
    ASSERT_TRUE(asset) << c.itd << ": prefab_id " << item->CSVDataInfo->prefab_id << " is no asset";
    EXPECT_EQ(asset->dir.view(), "Prefab_Model") << c.itd;
    EXPECT_EQ(asset->name.view(), c.templateName) << c.itd;
    ASSERT_TRUE(item->modelObject) << c.itd;
    EXPECT_TRUE(item->modelObject->Locate<ModelFrameScript>()) << c.itd;
  }
}

TEST(CollectOrder, EqualDistancesKeepTheListOrder) {
  // SortByDistance only reads world positions; a bare scene is enough.
  engine::HeadlessBackend backend;
  backend.Init({});
  std::vector<BaseItemScript*> roles;
  // These references keep the objects alive. The list of roles holds bare pointers to their
  // components.
  std::vector<engine::Ref<engine::SceneObject>> objects;
  const float xs[] = {3, -3, 1, 0, -1, 3};
  for (float x : xs) {
    auto go = engine::SceneObject::Create("r");
    go->GetTransform().SetPosition({x, 0, 0});
    roles.push_back(go->AddComponent<BaseItemScript>());
    objects.push_back(go);
  }
  auto target = engine::SceneObject::Create("t")->AddComponent<BaseItemScript>();
  auto sorted = CollectManager::SortByDistance(roles, *target);
  // The target is at x = 0, so the distances are 3, 3, 1, 0, 1, 3. Index 3 comes first, then 2 and
  // 4 at distance 1, then 0, 1 and 5 at distance 3, ties in their original order. An unstable sort
  // could swap them.
  const int want[] = {3, 2, 4, 0, 1, 5};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(sorted[i], roles[want[i]]) << i;
  backend.Shutdown();
}

TEST_F(Kinds, TheQueueStepsOncePerFrameAndACharacterChopsTheTree) {
  UserData& user = UserData::Instance();
  user.SetValue(10001, 1, false);
  user.SetValue(102, 50, false);
  user.SetValue(100, 5, false);
  UserData::VolumeMax = 100;
  Load({Rec(100001, 10001, 16, 14, 10, 1, 3), Rec(100010, 4203, 20, 12), Rec(100011, 4203, 22, 10)});
  CollectManager* queue = citykinds::Queue();
  ASSERT_TRUE(queue);
  BaseItemScript* tree = ItemAt(100010);
  BaseItemScript* other = ItemAt(100011);
  ASSERT_TRUE(tree && other);
  // Tapped trees are inactive while they wait in the queue. The test adds them directly, so it
  // sets that state by hand.
  tree->isActive = other->isActive = false;
  EXPECT_TRUE(queue->AddQueue(tree));
  EXPECT_TRUE(queue->AddQueue(tree)) << "queued again: true";
  EXPECT_EQ(queue->queue.size(), 1u) << "but only once";
  EXPECT_TRUE(queue->AddQueue(other));
  backend.Advance(16);
  EXPECT_EQ(queue->queue.size(), 1u) << "one item leaves the queue per frame";
  BaseItemScript* lead = ItemAt(100001);
  ASSERT_TRUE(lead && lead->CurRoleData);
  EXPECT_TRUE(lead->CurRoleData->isBusy);
  // The lead took the first tree in the frame before and is busy, so the second one must still be
  // in the queue after this frame.
  backend.Advance(16);
  EXPECT_EQ(queue->queue.size(), 1u) << "no step is due while the only character works";

  const int wood = user.GetValue(3001), energy = user.GetValue(102);
  // At most 2000 frames of 16 ms, 32 seconds, so a character that never finishes fails the test
  // instead of hanging it. The tree is looked up by id each time because its pointer is no use
  // once it is cut down.
  for (int i = 0; i < 2000 && ItemAt(100010); ++i) backend.Advance(16);
  EXPECT_FALSE(ItemAt(100010)) << "the tree is cut down";
  EXPECT_GT(user.GetValue(3001), wood) << "and gave wood";
  EXPECT_LT(user.GetValue(102), energy) << "for energy";
  for (int i = 0; i < 2000 && ItemAt(100011); ++i) backend.Advance(16);
  EXPECT_FALSE(ItemAt(100011)) << "the task's end let the second tree go to the character";
}

}  // namespace

namespace {

TEST_F(Kinds, OnlyThePlayersOwnCharactersTakeQueuedWork) {
  // 小梅 (10003) stands beside the rock and could break it, but the player
  // does not own her yet: the farther player's own character must go.
  UserData& user = UserData::Instance();
  user.SetValue(10001, 1, false);
  user.SetValue(10003, 0, false);
  user.SetValue(102, 50, false);
  user.SetValue(100, 5, false);
  UserData::VolumeMax = 100;
  // The character at (20,6) is one cell from the rock at (21,5), the player's own at (8,6) is
  // thirteen columns away. A choice by distance alone would pick the wrong one.
  Load({Rec(100001, 10001, 8, 6, 10, 1, 3), Rec(100032, 10003, 20, 6, 10, 1, 3), Rec(100033, 4207, 21, 5)});
  CollectManager* queue = citykinds::Queue();
  ASSERT_TRUE(queue);
  BaseItemScript* rock = ItemAt(100033);
  BaseItemScript* lead = ItemAt(100001);
  BaseItemScript* stranger = ItemAt(100032);
  ASSERT_TRUE(rock && lead && stranger && lead->CurRoleData && stranger->CurRoleData);
  rock->isActive = false;
  ASSERT_TRUE(queue->AddQueue(rock));
  // A single frame is enough for the queue to hand out the rock, and the busy flags then show who
  // got it.
  backend.Advance(16);
  EXPECT_FALSE(stranger->CurRoleData->isBusy) << "a character the player does not own does no work";
  EXPECT_TRUE(lead->CurRoleData->isBusy) << "the player's own character takes the rock";
}

}  // namespace
