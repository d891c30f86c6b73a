// Farmland, animals, the canteen and the random spawns.
#include "playerdata/actions/AnimalActions.h"
#include "playerdata/actions/CanteenActions.h"
#include "playerdata/actions/FieldActions.h"
#include "playerdata/models/AnimalData.h"
#include "playerdata/models/CanteenData.h"
#include "playerdata/models/FarmlandData.h"
#include "playerdata/models/RandomSpawns.h"
#include "tests/playerdata/ModelFixture.h"

namespace {

using pdtest::AsMap;
using pdtest::Dict;
using pdtest::FakeItem;
using pdtest::Models;

// Holds the tables shared by the field, animal, canteen and spawn tests. The later fixtures derive
// from it, call its SetUp first and then serve their own tables. Tests move the clock with Advance
// or by setting now, call DoUpdate for a frame, and read the effects from the store, the FakeItem
// and the recorded events.
class Fields : public Models {
 protected:
  void SetUp() override {
    Models::SetUp();
    // In produte the ids are split by ~ and a part after _ is not an id: 6002_3 counts as 6002.
    // 6999 is listed but has no plant row, which gives the tests a crop that cannot be planted.
    Serve("farm_info", {"id", "produte"}, {{"5201", "6001~6002_3~6999"}});
    Serve("plant_info", {"id", "name", "growth_time", "pick_up_id"},
          {{"6001", "小麦", "100", "30"}, {"6002", "玉米", "40", "30"}});
    Serve("pickup_info", {"id", "dropped_item", "ch", "q"}, {{"30", "1001", "1", "5"}, {"31", "102", "1", "6"}});
    // Row 74 pairs growth thresholds with stages: a 100 s crop is in stage 1 at 29 s, in stage 2
    // from 30 s, in stage 3 from 70 s and in stage 4 at 100 s.
    Serve("global", {"id", "value"}, {{"74", "0_1~30_2~70_3~100_4"}, {"80", "200000"}});
    Spy({EventDefine::CurFarmlandUpdate, EventDefine::CheckTask, EventDefine::CheckProcess,
         EventDefine::CurAnimalUIAction, EventDefine::CheckAchieve});
  }
  // Filters by the first argument, the kind of update: kind 2 carries the countdown text, kind 3
  // the item's instance id and the quick-finish price.
  std::vector<pdtest::Event> Reports(int kind) {
    std::vector<pdtest::Event> out;
    for (auto& e : Events(EventDefine::CurFarmlandUpdate))
      if (e.Int(0) == kind) out.push_back(e);
    return out;
  }
};

TEST_F(Fields, AFieldGrowsThroughItsStagesAndReportsOncePerSecond) {
  FakeItem item(8001, 5201);
  FarmlandData f;
  f.DoInit(5201, FarmlandJson(8001), &item);
  ASSERT_TRUE(f.GetProductExist());
  EXPECT_EQ(*f.GetProductExist(), (std::vector<int>{6001, 6002, 6999}));
  EXPECT_EQ(f.plants.size(), 2u);  // 6999 has no plant row
  f.Seed(6001);
  EXPECT_EQ(Events(EventDefine::CheckTask).back().Int(0), 11);
  EXPECT_EQ(item.facing, 1);
  // advance adds to the steps before it, so the checks fall at 29, 30, 71 and 71.5 s of a 100 s
  // crop. A negative price marks a step that must report nothing.
  struct Step {
    double advance;
    int stage, price;
    const char* text;
  };
  const Step steps[] = {{29, 1, 71, "01:11"}, {1, 2, 70, "01:10"}, {41, 3, 29, "00:29"}, {0.5, 3, -1, ""}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.advance);
    events.clear();
    Advance(s.advance);
    f.DoUpdate(false);
    f.DoUpdate(false);
    EXPECT_EQ(f.cur_sprite_dir, s.stage);
    if (s.price < 0) {
      EXPECT_TRUE(Events(EventDefine::CurFarmlandUpdate).empty());  // same whole second
      continue;
    }
    ASSERT_EQ(Reports(2).size(), 1u);
    EXPECT_EQ(ZVK::EventArgOr<std::string>(Reports(2)[0].args, 2, ""), s.text);
    ASSERT_EQ(Reports(3).size(), 1u);
    EXPECT_EQ(Reports(3)[0].Int(1), 8001);
    EXPECT_EQ(Reports(3)[0].Int(2), s.price);
  }
  events.clear();
  Advance(28.5);
  f.DoUpdate(false);
  EXPECT_TRUE(f.is_grow_finish);
  EXPECT_EQ(f.cur_sprite_dir, 4);
  EXPECT_TRUE(item.mature);
  EXPECT_TRUE(Played(100030));
  EXPECT_EQ(Reports(2).size(), 1u);
  EXPECT_TRUE(Reports(3).empty());
  f.Seed(6002);  // planting on a planted field does nothing
  EXPECT_EQ(f.g_id, 6001);
}

// The saved field was planted 500 s ago and its crop takes 40 s, so DoInit itself must finish it;
// no DoUpdate runs in this test.
TEST_F(Fields, AFieldGrownWhileClosedIsReadyAtLoadAndItsCropOverflows) {
  FakeItem item(8001, 5201);
  // The item takes 2 of the 5 harvested, so the other 3 must turn up in a box.
  item.storageFits = 2;
  FarmlandJson js(8001);
  js.grow = 1;
  js.g_id = 6002;
  js.g_st = now - 500;
  FarmlandData f;
  f.DoInit(5201, js, &item);
  EXPECT_TRUE(f.is_grow_finish);
  EXPECT_TRUE(item.mature);
  EXPECT_TRUE(Reports(3).empty());
  EXPECT_DOUBLE_EQ(f.g_st, now - 500 - 40 - 50);
  ASSERT_TRUE(actions::HarvestAction(f).Execute());
  EXPECT_EQ(store->GetValue(1001), 2);
  ASSERT_EQ(item.boxes.size(), 1u);
  EXPECT_EQ(AsMap(item.boxes[0]), (std::map<int, int>{{1001, 3}}));
  EXPECT_FALSE(item.mature);
  EXPECT_FALSE(f.grow);
  // The saved copy must be cleared along with the live field; a grow of 1 left there would load as
  // a planted field again.
  EXPECT_EQ(store->FarmlandJsonDic[8001].grow, 0);
  auto tasks = Events(EventDefine::CheckTask);
  ASSERT_FALSE(tasks.empty());
  EXPECT_EQ(tasks.back().Int(0), 12);
  EXPECT_EQ(tasks.back().Int(1), 6002);
}

TEST_F(Fields, StorageCountsWhatTheSameCollectAlreadyPutAway) {
  UserData::VolumeMax = 5;
  FakeItem item(8001, 5201);
  // The qualified name runs IModelItem's own SetCollectValue, not an override in the fake. With
  // room for 5, the 3 of 1001 go in first and leave 2 places for the 4 of 1500; the other 2 come
  // back to the caller, and 101 goes to Exp without using room.
  IntDict rest = item.IModelItem::SetCollectValue(Dict({{1001, 3}, {1500, 4}, {101, 7}}));
  EXPECT_EQ(store->GetValue(1001), 3);
  EXPECT_EQ(store->GetValue(1500), 2);
  EXPECT_EQ(UserData::Exp(), 7);  // values never wait for storage
  EXPECT_EQ(AsMap(rest), (std::map<int, int>{{1500, 2}}));
}

TEST_F(Fields, AQuickFinishPaysThePriceOfWhatRemainsWhenConfirmed) {
  struct Case {
    const char* name;
    double shown, confirmed;  // seconds after planting a 100 s crop
    int diamonds, paid;
    bool finished;
  };
  // A second of growth left costs one diamond here: confirmed at 60 s the price is 40, at 80 s it
  // is 20, and at 101 s the crop is ripe and free. 39 diamonds are one short of 40.
  const Case cases[] = {
      {"the price shown", 60, 60, 50, 40, true},
      {"cheaper after a wait while shown", 60, 80, 50, 20, true},
      {"ripened while shown: free", 60, 101, 50, 0, true},
      {"short: nothing taken, still growing", 60, 60, 39, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeItem item(8001, 5201);
    FarmlandData f;
    f.DoInit(5201, FarmlandJson(8001), &item);
    f.Seed(6001);
    const double planted = now;
    now = planted + c.shown;
    // This is the frame that showed the price. None runs after the clock moves on, so Execute has
    // to work out the price of its own moment.
    f.DoUpdate(false);
    store->SetValue(103, c.diamonds, false);
    now = planted + c.confirmed;
    const actions::Quote q = actions::FinishGrowthNowAction(f).Execute();
    EXPECT_EQ(bool(q), c.finished);
    EXPECT_EQ(UserData::Diam(), c.diamonds - c.paid);
    EXPECT_EQ(f.is_grow_finish, c.finished);
    if (!c.finished) EXPECT_EQ(q.tip, 1002);
  }
  FakeItem item(8001, 5201);
  FarmlandData empty;
  empty.DoInit(5201, FarmlandJson(8001), &item);
  EXPECT_FALSE(actions::FinishGrowthNowAction(empty).Query()) << "nothing growing, nothing to finish";
}

TEST_F(Fields, PlantingNeedsAnEmptyFieldAndAPlantRowAndHarvestingARipeCrop) {
  UserData::VolumeMax = 100;
  FakeItem item(8001, 5201);
  FarmlandData f;
  f.DoInit(5201, FarmlandJson(8001), &item);
  EXPECT_FALSE(actions::HarvestAction(f).Execute()) << "nothing planted";
  EXPECT_FALSE(actions::PlantAction(f, 6999).Execute()) << "6999 has no plant row";
  EXPECT_FALSE(f.grow);
  ASSERT_TRUE(actions::PlantAction(f, 6002).Execute());
  EXPECT_FALSE(actions::PlantAction(f, 6001).Execute()) << "already planted";
  EXPECT_FALSE(actions::HarvestAction(f).Execute()) << "not ripe";
  EXPECT_EQ(store->GetValue(1001), 0);
  Advance(40);
  f.DoUpdate(false);
  const actions::Quote q = actions::HarvestAction(f).Execute();
  ASSERT_TRUE(q);
  EXPECT_EQ(AsMap(q.gains), (std::map<int, int>{{1001, 5}}));
  EXPECT_EQ(store->GetValue(1001), 5);
  EXPECT_FALSE(actions::HarvestAction(f).Execute()) << "a harvested field gives once";
  EXPECT_EQ(store->GetValue(1001), 5);
}

// ---- animals

class Animals : public Fields {
 protected:
  void SetUp() override {
    Fields::SetUp();
    Serve("animal_info", {"id", "feed", "reward_pickup_id", "t_sec"}, {{"4500", "1400", "30", "100"}});
    Serve("data_info", {"id", "data_type", "prefab_id", "diam", "data_unlock_level"},
          {{"4500", "[12]", "300", "0", "0"}, {"1400", "[30, 8]", "0", "4", "0"}, {"1001", "[30]", "0", "0", "0"},
           {"103", "[]", "0", "0", "0"}});
    store->CurMapId = 30001;
  }
  // Counts production starts since the events were last cleared: a feeding sends one CheckTask
  // with 14 in front, a collect sends none.
  int Fed() {
    int n = 0;
    for (auto& e : Events(EventDefine::CheckTask)) n += e.Int(0) == 14;
    return n;
  }
};

TEST_F(Animals, FeedingStartsAProductionThatEndsOnTheWallClock) {
  FakeItem item(9001, 4500);
  AnimalData a;
  a.DoInit(4500, 9001, &item);
  EXPECT_EQ(a.animal_state, 0);
  // The saved text is state~time. An animal without a record starts in state 0 and is saved at
  // once.
  EXPECT_EQ(*store->GetAnimalData(9001), "0~" + playerdata::DoubleText(now));
  store->SetValue(1400, 1, false);
  ASSERT_TRUE(actions::FeedAnimalAction(a, false).Execute());
  EXPECT_EQ(a.animal_state, 1);
  EXPECT_EQ(Fed(), 1);
  ASSERT_FALSE(Events(EventDefine::CheckProcess).empty());
  EXPECT_EQ(Events(EventDefine::CheckProcess).back().Int(2), 9001);
  Advance(40);
  a.DoUpdate(false);
  EXPECT_EQ(a.cur_animal_diam, 60);
  // A quick finish confirmed later charges the price of that moment.
  store->SetValue(103, 100, false);
  // 60 of the 100 s remain, so 60 is quoted; 10 s later Execute takes 50, and 50 of the 100
  // diamonds stay. The query itself takes nothing.
  EXPECT_EQ(actions::FinishAnimalNowAction(a).Query().Cost(103), 60);
  Advance(10);
  a.DoUpdate(false);
  ASSERT_TRUE(actions::FinishAnimalNowAction(a).Execute());
  EXPECT_EQ(UserData::Diam(), 50);
  EXPECT_EQ(a.animal_state, 0);

  // Closed longer than t_sec: ready from the first frame after loading.
  store->SetValue(1400, 1, false);
  ASSERT_TRUE(actions::FeedAnimalAction(a, false).Execute());
  EXPECT_EQ(a.animal_state, 1);
  Advance(1000);
  // A second AnimalData on the same instance id reads what the first one saved, as after a
  // restart. 1000 s exceed the 100 s of the production, so DoInit ends it and saves state 0 with
  // the current time.
  AnimalData again;
  again.DoInit(4500, 9001, &item);
  EXPECT_EQ(again.animal_state, 0);
  EXPECT_EQ(*store->GetAnimalData(9001), "0~" + playerdata::DoubleText(now));
}

// Feeding is all or nothing: the feed (or its diamond price) and the map's
// price go together with the drop and the start of the production.
TEST_F(Animals, FeedingPaysInFullOrTakesNothing) {
  struct Case {
    const char* name;
    int feed, diamonds, energy;
    bool buyFeed;
    // The rows below fill the fields by position, and a row that stops early takes the defaults
    // from there on: a feeding that works and leaves nothing in stock. A new field therefore
    // belongs at the end.
    int unlockLevel = 0;
    bool mapPrice = false;    // the map adds 3 energy to the feed
    bool brokenDrop = false;  // the drop's pick-up row is gone once the animal is bound
    bool ok = true;
    int tip = 0;
    int feedAfter = 0, diamondsAfter = 0, energyAfter = 0;
  };
  // Bought feed costs 4, so 9 diamonds become 5 and 3 are too few. The tips tell the refusals
  // apart: 1007 for a missing item, 1002 for diamonds, 1012 for the level; a failed roll gives 0.
  const Case cases[] = {
      {"one feed taken", 1, 0, 0, false},
      {"no feed", 0, 0, 0, false, 0, false, false, false, 1007},
      {"no feed, bought for its price", 0, 9, 0, true, 0, false, false, true, 0, 0, 5},
      {"no feed, too few diamonds", 0, 3, 0, true, 0, false, false, false, 1002, 0, 3},
      {"below the unlock level", 1, 0, 0, false, 5, false, false, false, 1012, 1},
      {"the map's price paid with the feed", 1, 0, 3, false, 0, true, false, true, 0, 0, 0, 0},
      {"the map's price missing: the feed stays", 1, 0, 2, false, 0, true, false, false, 1007, 1, 0, 2},
      {"a drop that cannot be rolled: the feed comes back", 1, 0, 0, false, 0, false, true, false, 0, 1},
      {"a drop that cannot be rolled: the diamonds come back", 0, 9, 0, true, 0, false, true, false, 0, 0, 9},
  };
  // Each case gets its own instance id, because the store keeps an animal's state by id: a reused
  // id would load the producing state of an earlier case.
  int instance = 9100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Serve("data_info", {"id", "data_type", "prefab_id", "diam", "data_unlock_level"},
          {{"4500", "[12]", "300", "0", std::to_string(c.unlockLevel)}, {"1400", "[30, 8]", "0", "4", "0"},
           {"1001", "[30]", "0", "0", "0"}, {"103", "[]", "0", "0", "0"}});
    Serve("custom_resource", {"map_id", "resource_id", "pickup_id", "price"},
          c.mapPrice ? std::vector<std::vector<std::string>>{{"30001", "4500", "30", "102_3"}}
                     : std::vector<std::vector<std::string>>{});
    // Served again in each round, since a case with brokenDrop leaves a table without row 30
    // behind.
    Serve("pickup_info", {"id", "dropped_item", "ch", "q"}, {{"30", "1001", "1", "5"}});
    store->SetValue(1400, c.feed, false);
    store->SetValue(103, c.diamonds, false);
    store->SetValue(102, c.energy, false);
    store->SetValue(1001, 0, false);
    events.clear();
    FakeItem item(++instance, 4500);
    item.storageFits = 100;
    AnimalData a;
    a.DoInit(4500, instance, &item);
    // Swapped only after DoInit, so that the animal is bound normally and the roll fails during
    // the feeding, when the cost has to be given back.
    if (c.brokenDrop) Serve("pickup_info", {"id", "dropped_item", "ch", "q"}, {{"31", "102", "1", "6"}});

    const actions::Quote asked = actions::FeedAnimalAction(a, c.buyFeed).Query();
    const actions::Quote q = actions::FeedAnimalAction(a, c.buyFeed).Execute();
    EXPECT_EQ(static_cast<bool>(q), c.ok);
    EXPECT_EQ(q.tip, c.tip);
    if (c.ok) EXPECT_EQ(AsMap(q.costs), AsMap(asked.costs)) << "what the query quoted is what was taken";
    EXPECT_EQ(store->GetValue(1400), c.feedAfter);
    EXPECT_EQ(UserData::Diam(), c.diamondsAfter);
    EXPECT_EQ(UserData::Power(), c.energyAfter);
    EXPECT_EQ(store->GetValue(1001), c.ok ? 5 : 0) << "the drop, only for a feeding";
    EXPECT_EQ(a.animal_state, c.ok ? 1 : 0);
    EXPECT_EQ(Fed(), c.ok ? 1 : 0);
    EXPECT_EQ(Events(EventDefine::CheckProcess).size(), c.ok ? 1u : 0u);
  }
}

TEST_F(Animals, AFedAnimalIsNotFedAgainUntilItIsReady) {
  FakeItem item(9001, 4500);
  AnimalData a;
  a.DoInit(4500, 9001, &item);
  // Two feeds are in stock, so the refusal below comes from the running production and not from a
  // lack of feed.
  store->SetValue(1400, 2, false);
  ASSERT_TRUE(actions::FeedAnimalAction(a, false).Execute());
  EXPECT_FALSE(actions::FeedAnimalAction(a, false).Execute()) << "producing";
  EXPECT_EQ(store->GetValue(1400), 1);
  EXPECT_EQ(Fed(), 1);
}

// The quick finish is priced at execution: the timer may have moved on since
// the price was shown.
TEST_F(Animals, AQuickFinishChargesThePriceOfItsMoment) {
  struct Case {
    const char* name;
    double shownAt, confirmedAt;  // seconds after the feeding (t_sec 100, price 1 a second)
    int diamonds;
    bool ok;
    int tip, diamondsAfter, state;
  };
  // With 100 - 40 = 60 s left, 100 diamonds become 40; ten seconds later the price is 50. 59 is
  // one short of 60, and at 110 s the production is over, so nothing is taken.
  const Case cases[] = {
      {"paid at the price shown", 40, 40, 100, true, 0, 40, 0},
      {"confirmed later, paid less", 40, 50, 100, true, 0, 50, 0},
      {"too few diamonds", 40, 40, 59, false, 1002, 59, 1},
      {"finished by itself meanwhile: free", 90, 110, 50, true, 0, 50, 0},
  };
  int instance = 9200;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeItem item(++instance, 4500);
    AnimalData a;
    a.DoInit(4500, instance, &item);
    store->SetValue(1400, 1, false);
    ASSERT_TRUE(actions::FeedAnimalAction(a, false).Execute());
    const double fed = now;
    now = fed + c.shownAt;
    a.DoUpdate(false);
    EXPECT_EQ(a.cur_animal_diam, static_cast<int>(100 - c.shownAt));
    store->SetValue(103, c.diamonds, false);
    now = fed + c.confirmedAt;  // no frame ran since the price was shown
    const actions::Quote q = actions::FinishAnimalNowAction(a).Execute();
    EXPECT_EQ(static_cast<bool>(q), c.ok);
    EXPECT_EQ(q.tip, c.tip);
    EXPECT_EQ(UserData::Diam(), c.diamondsAfter);
    EXPECT_EQ(a.animal_state, c.state);
  }
  FakeItem item(9300, 4500);
  AnimalData ready;
  ready.DoInit(4500, 9300, &item);
  EXPECT_FALSE(actions::FinishAnimalNowAction(ready).Query()) << "nothing to finish";
}

// A character's collect from the bubble pays the whole cost and leaves the
// animal's production alone.
TEST_F(Animals, ACollectPaysTheCostForTheDrop) {
  FakeItem item(9001, 4500);
  item.storageFits = 2;
  AnimalData a;
  a.DoInit(4500, 9001, &item);
  EXPECT_EQ(actions::CollectAnimalAction(a).Query().tip, 1007) << "no feed";
  store->SetValue(1400, 1, false);
  const actions::Quote q = actions::CollectAnimalAction(a).Execute();
  ASSERT_TRUE(q);
  // gains lists the whole drop of 5, even though only 2 are stored and 3 go into a box.
  EXPECT_EQ(AsMap(q.gains), (std::map<int, int>{{1001, 5}}));
  EXPECT_EQ(store->GetValue(1400), 0);
  EXPECT_EQ(store->GetValue(1001), 2) << "what storage holds";
  ASSERT_EQ(item.boxes.size(), 1u);
  EXPECT_EQ(AsMap(item.boxes[0]), (std::map<int, int>{{1001, 3}})) << "the rest in a box";
  EXPECT_EQ(a.animal_state, 0);
  EXPECT_EQ(Fed(), 0);
}

TEST_F(Animals, ASavedStateIsReadAsFarAsItParses) {
  store->SaveAnimalData(9001, "1");
  FakeItem item(9001, 4500);
  AnimalData a;
  a.DoInit(4500, 9001, &item);
  EXPECT_EQ(a.animal_state, 1);
  EXPECT_DOUBLE_EQ(a.a_ct, now);  // no start saved: the full time again
  // The part before the ~ is not a number, so the animal falls back to state 0 even though a time
  // follows.
  store->SaveAnimalData(9001, "x~5");
  AnimalData b;
  b.DoInit(4500, 9001, &item);
  EXPECT_EQ(b.animal_state, 0);
}

// ---- the canteen

struct FakeEater : ICanteenEater {
  explicit FakeEater(int id) : id(id) {}
  int RoleId() const override { return id; }
  void EndTask(bool) override { ++tasksEnded; }
  // Keeps the callback instead of calling it, so the test decides when this eater is done. A
  // refusal returns before anything is stored.
  bool StartEat(IModelItem*, std::function<void()> done) override {
    if (refuse) return false;
    eating = true;
    finish = std::move(done);
    return true;
  }
  bool IsEating() const override { return eating; }
  // eating is cleared before the callback runs, so code that asks IsEating from inside it sees
  // this eater as done. The check is needed because calling an empty std::function throws. finish
  // is kept afterwards, so call this once per StartEat.
  void EndMeal() {
    eating = false;
    if (finish) finish();
  }
  int id;
  bool eating = false, refuse = false;
  int tasksEnded = 0;
  std::function<void()> finish;
};

class Canteen : public Fields {
 protected:
  void SetUp() override {
    Fields::SetUp();
    Serve("build_info", {"id", "level"}, {{"5120", "1"}});
    Serve("canteen_info", {"id", "level", "foodList"}, {{"5120", "1", "[1500, 1501]"}});
    // 1501 has no pickup_on_destroy, so it stays out of reward_list; 1500 leads to pick-up 31,
    // which gives 6.
    Serve("item_info", {"id", "pickup_on_destroy", "pickup_id_on_destroy"}, {{"1500", "1", "31"}, {"1501", "", "31"}});
    Serve("data_info", {"id", "data_unlock_level"}, {{"1500", "0"}, {"1501", "0"}});
    Serve("role_info", {"id", "eat_lock"}, {{"10001", "0"}, {"10002", "0"}, {"10003", "1"}});
  }
};

TEST_F(Canteen, AMealEndsWhenTheLastEaterIsDone) {
  FakeEater first(10001), second(10002), locked(10003);
  auto roles = CanteenData::getAllRoles.Install([&] { return std::vector<ICanteenEater*>{&first, &second, &locked}; });
  FakeItem item(8100, 5120);
  CanteenData c;
  c.DoInit(5120, CanteenJson(5120), &item);
  EXPECT_EQ(AsMap(c.reward_list), (std::map<int, int>{{1500, 6}}));
  store->SetValue(1500, 3, false);
  // The same food sits under two keys, so two of the three in stock are taken. 12 is the energy
  // the meal pays, 6 for each food.
  ASSERT_TRUE(actions::EatMealAction(c, Dict({{0, 1500}, {1, 1500}}), 12).Execute());
  EXPECT_EQ(store->GetValue(1500), 1) << "the foods are taken when the eating starts";
  EXPECT_EQ(c.curEatingRoles.size(), 2u);
  EXPECT_EQ(locked.tasksEnded, 0);
  first.EndMeal();
  EXPECT_TRUE(c.isEating);
  second.EndMeal();
  EXPECT_FALSE(c.isEating);
  EXPECT_EQ(store->GetValue(1500), 1) << "and not again at its end";
  EXPECT_EQ(UserData::Power(), 12);
  int eaten = 0;
  for (auto& e : Events(EventDefine::CheckTask)) eaten += e.Int(0) == 6;
  EXPECT_EQ(eaten, 2);
  EXPECT_TRUE(Played(100008));
}

TEST_F(Canteen, AMealNobodyAcceptsEndsAtOnce) {
  // No getAllRoles hook is installed in this test, so no eater takes part; the meal still costs
  // its food and pays its 6 energy within Execute.
  FakeItem item(8100, 5120);
  CanteenData c;
  c.DoInit(5120, CanteenJson(5120), &item);
  EXPECT_FALSE(actions::EatMealAction(c, Dict({{0, 1500}}), 6).Execute()) << "no food, no meal";
  store->SetValue(1500, 1, false);
  ASSERT_TRUE(actions::EatMealAction(c, Dict({{0, 1500}}), 6).Execute());
  EXPECT_FALSE(c.isEating);
  EXPECT_EQ(UserData::Power(), 6);
  EXPECT_EQ(store->GetValue(1500), 0);
}

// ---- random spawns

class Spawns : public Fields {
 protected:
  void SetUp() override {
    Fields::SetUp();
    // Row 101 lies on the current map and asks for no level, 201 belongs to another map and 102
    // needs level 10, so the map filter and the level filter each have a row to keep out.
    Serve("random_resource", {"area_id", "item_id", "data_id", "gen_level", "gen_num", "gen_numMax", "gen_time"},
          {{"101", "4203", "101_4203", "0", "2", "4", "300"}, {"201", "4203", "201_4203", "0", "1", "1", "300"},
           {"102", "4205", "102_4205", "10", "1", "1", "300"}});
    FirstLogin();
    store->SetCurSceneData(30001);
    store->RefreshCurMapArea();
    // Returns a copy of cells, and placing an item does not shrink the list, so each call offers
    // all five cells, more than one spawn of row 101 uses.
    freeHook = TimerManager::refreshAreaFreeNodes.Install(
        [this](int) -> std::optional<std::vector<SpawnCell>> { return cells; });
    addHook = TimerManager::addItem.Install(
        [this](int itemId, SpawnCell c) -> std::optional<std::pair<int, std::vector<SpawnCell>>> {
          placed.push_back(itemId);
          return std::make_pair(nextIns++, std::vector<SpawnCell>{c});
        });
    removeHook = TimerManager::removeItem.Install([this](int ins) { removed.push_back(ins); });
  }
  std::vector<SpawnCell> cells{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}};
  std::vector<int> placed, removed;
  int nextIns = 500;
  // Declared last, so the tokens are destroyed before the vectors that the hooks reach through
  // this.
  engine::HookToken freeHook, addHook, removeHook;
};

TEST_F(Spawns, TimersSpawnOnTheirMapAndRespawnAfterGenTime) {
  store->SetValue(100, 5, false);
  TimerManager timers;
  timers.Start();
  timers.InitTimerManager();
  ASSERT_EQ(timers.AllTimerDict.size(), 1u);  // 201 lies on another map, 102 needs level 10
  auto& timer = *timers.AllTimerDict.at("101_4203");
  // gen_num 2 and gen_numMax 4 give 2 or 3 copies: the upper bound is left out.
  EXPECT_TRUE(timer.InsID.size() == 2 || timer.InsID.size() == 3);
  EXPECT_EQ(*store->GetRandomItemData("101_4203"), timer.DataToString());
  // Repeated calls must not add a second timer. The reference taken above is used further down, so
  // the timer object must survive them as well.
  timers.InitTimerManager();
  timers.InitTimerManager();
  EXPECT_EQ(timers.SortedAreaItemDict[30001].size(), 1u);

  // A copy, since the respawn puts new ids into InsID. At 299 s nothing happens; at exactly 300 s
  // the old copies go and the start is set to now.
  const auto first = timer.InsID;
  timers.Update();
  Advance(299);
  timers.Update();
  EXPECT_TRUE(removed.empty());
  Advance(1);
  timers.Update();
  EXPECT_EQ(removed, first);
  EXPECT_DOUBLE_EQ(timer.Start_time, now);

  // A level-up to 10 starts the row that asks for it.
  store->SetValue(100, 10, false);
  // The level is stored before the event, so the manager finds 10 when it checks row 102; no
  // further InitTimerManager call is needed.
  ZVK::EventManager::Instance().NotifyEvent(EventDefine::LevelUp);
  EXPECT_EQ(timers.AllTimerDict.size(), 2u);
}

TEST_F(Spawns, AStoredOverdueSpawnIsReplacedOnTheFirstTick) {
  // The record reads area~item~start~instance ids and must be stored before InitTimerManager picks
  // it up. Its start lies 1000 s back, beyond the gen_time of 300.
  store->SetDetailJson("101_4203", "101~4203~" + playerdata::DoubleText(now - 1000) + "~1021_1022", false);
  TimerManager timers;
  timers.Start();
  timers.InitTimerManager();
  EXPECT_TRUE(placed.empty());  // the stored copies still stand
  timers.Update();
  EXPECT_EQ(removed, (std::vector<int>{1021, 1022}));
  EXPECT_FALSE(placed.empty());
}

TEST_F(Spawns, TheRecordTextRoundTrips) {
  RandResData r("3~7001~1800000000.5~1021_1022");
  EXPECT_EQ(r.AreaID, 3);
  EXPECT_EQ(r.InsID, (std::vector<int>{1021, 1022}));
  EXPECT_EQ(r.DataToString(), "3~7001~1800000000.5~1021_1022");
  // An empty last field means no copies, not one copy with id 0.
  RandResData empty("3~7001~0~");
  EXPECT_TRUE(empty.InsID.empty());
}

}  // namespace
