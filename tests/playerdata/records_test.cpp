// The building record store: the key rule, get-or-create with its one
// upload, loading the server's texts, and the record texts themselves.
#include "framework/core/TimeUtil.h"
#include "playerdata/store/RecordKind.h"
#include "tests/playerdata/PlayerDataFixture.h"

namespace {

using pdtest::PlayerData;

// Drives the record store through its getters, savers and text loaders and checks the places a
// record can be: the parsed structs in a dictionary per kind, the texts that GetJson finds, and
// tempItemData, the texts queued for upload. A record's key is the item's instance id, or the item
// id for kinds whose copies share one record. Tests either build an ItemData in place and ask for
// its record, or hand over server texts and a layout and then run InitData, which sorts the texts
// by the kind of the item they belong to.
class Records : public PlayerData {};

TEST_F(Records, AMissingRecordIsCreatedStoredAndQueuedOnce) {
  ItemData house(100004, 5002, 1, 0, 10, 22, 10);
  BuildJson rec;
  // The result says whether a record was there, not whether rec was filled: on false rec still
  // holds the default, and that default has already been stored and queued.
  EXPECT_FALSE(store->GetBuildJson(house, rec));
  EXPECT_EQ(rec.lv, 10);
  ASSERT_TRUE(store->GetJson(100004));
  ASSERT_TRUE(store->tempItemData.find(100004));
  const std::string first = *store->tempItemData.find(100004);

  rec.p_state = 3;
  // Goes under the same key as the creation above, so the new text replaces the queued one instead
  // of adding a second entry.
  store->SaveBuildData(house, rec, true);
  EXPECT_EQ(store->tempItemData.size(), 1u) << "one entry for the frame; the last text wins";
  EXPECT_NE(*store->tempItemData.find(100004), first);

  BuildJson again;
  EXPECT_TRUE(store->GetBuildJson(house, again));
  EXPECT_EQ(again.p_state, 3);
}

TEST_F(Records, CopiesOfAnItemKeptByItemIdShareOneRecord) {
  // Two instances of item 5302. The record is keyed by 5302, so what is saved through a is read
  // back through b.
  ItemData a(200001, 5302, 1, 0, 1, 1, 10), b(200002, 5302, 1, 0, 3, 3, 10);
  BuildJson rec;
  store->GetBuildJson(a, rec);
  rec.lv = 20;
  store->SaveBuildData(a, rec, true);
  BuildJson seen;
  EXPECT_TRUE(store->GetBuildJson(b, seen));
  EXPECT_EQ(seen.lv, 20);
  EXPECT_TRUE(store->GetJson(5302));
  EXPECT_FALSE(store->GetJson(200001));
}

TEST_F(Records, SavingWithoutSendingStaysLocal) {
  ItemData field(100005, 5201, 1, 0, 8, 12, 10);
  store->SaveFarmlandData(field, FarmlandJson(100005), false);
  EXPECT_TRUE(store->GetJson(100005));
  EXPECT_TRUE(store->tempItemData.empty());
}

TEST_F(Records, TheServersRecordsAreLoadedByTheirItemsKind) {
  // Storehouse 100003 at lv 20, a field, a record kept by item id (5302), a
  // producer, an instance the map does not hold, an animal's plain text.
  store->ProcessItemDataData({{100003, "{\"lv\":20,\"uplv\":0}"},
                              {100005, "{\"ins_id\":100005,\"grow\":1,\"g_id\":4001,\"g_st\":5.5}"},
                              {5302, "{\"lv\":30}"},
                              {100009, "{\"lv\":10}"},
                              {777777, "{\"lv\":10}"},
                              {100010, "1~123.5"}});
  // Has to be served before InitData, because a text is parsed by the kind of the item its key
  // names. 777777 is on no map and stays unparsed; 5302 is not placed either, but loads because it
  // is an item id.
  ServeLayout(30001, {pdtest::Item(100003, 5001), pdtest::Item(100005, 5201), pdtest::Item(100009, 5103),
                      pdtest::Item(100010, 4500)});
  net->isFirstLogin = false;
  engine::LogCapture log;
  store->InitData();

  ASSERT_TRUE(store->BuildJsonDic.count(100003));
  EXPECT_EQ(store->BuildJsonDic[100003].lv, 20);
  ASSERT_TRUE(store->FarmlandJsonDic.count(100005));
  EXPECT_EQ(store->FarmlandJsonDic[100005].g_id, 4001);
  EXPECT_DOUBLE_EQ(store->FarmlandJsonDic[100005].g_st, 5.5);
  ASSERT_TRUE(store->BuildJsonDic.count(5302));
  EXPECT_EQ(store->BuildJsonDic[5302].lv, 30);
  EXPECT_FALSE(store->BuildJsonDic.count(777777));
  EXPECT_TRUE(store->GetJson(777777)) << "an unknown instance's text stays in the record map";
  EXPECT_EQ(store->GetAnimalData(100010).value_or(""), "1~123.5");
  // The capacity is worked out from the storehouse record, so it is right here only if the lv 20
  // text was applied.
  EXPECT_EQ(UserData::VolumeMax, 150);

  ASSERT_TRUE(store->ProductorJsonDic.count(100009));
  EXPECT_EQ(store->ProductorJsonDic[100009].lv, 10);
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "cannot be read"));
}

TEST_F(Records, AnItemOfSeveralKindsTakesTheFirstKindInOrder) {
  // The kinds' own order decides, not the position in the list: 22 stands first in rows 2 and 4,
  // yet 15 and 21 win, and in row 5 it wins from second place. Row 6 shows that 19 without 7 gives
  // no kind.
  Serve("data_info", {"id", "data_type"},
        {{"1", "[7, 19]"}, {"2", "[22, 15]"}, {"3", "[21, 20]"}, {"4", "[22, 21]"}, {"5", "[7, 22]"},
         {"6", "[19, 6]"}, {"7", "[16, 25]"}, {"8", "[]"}});
  const struct {
    int id;
    RecordKind kind;
  } cases[] = {{1, RecordKind::Producer},  {2, RecordKind::FarmField}, {3, RecordKind::Canteen},
               {4, RecordKind::ShipTrade}, {5, RecordKind::Altar},     {6, RecordKind::None},
               {7, RecordKind::None},      {8, RecordKind::None},      {9, RecordKind::None}};
  // Id 9 has no row, so RecordKindOf must also give None for a failed lookup.
  for (const auto& c : cases)
    EXPECT_EQ(RecordKindOf(CSVData_info::GetData_info(c.id)), c.kind) << "item " << c.id;
  EXPECT_TRUE(HasDataType(7, ItemDataType::RecordByItemId));
  EXPECT_FALSE(HasDataType(9, ItemDataType::MapResource)) << "no row";
}

TEST_F(Records, AnUnreadableRecordIsLoggedAndReplacedOnFirstUse) {
  struct Case {
    const char* text;
  };
  // In order: malformed text, an array instead of an object, a string where a number belongs, a
  // number too large for an int, and a number where up_d holds strings.
  const Case cases[] = {{"{broken"}, {"[1,2]"}, {"{\"lv\":\"ten\"}"}, {"{\"lv\":1e30}"}, {"{\"up_d\":{\"3001\":1}}"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A key that is already loaded returns true without its text being used, so an entry left from
    // an earlier case would hide a failure.
    store->BuildJsonDic.clear();
    engine::LogCapture log;
    EXPECT_FALSE(store->LoadBuildJson(100003, c.text));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "BuildJson"));
  }
  EXPECT_FALSE(store->LoadBuildJson(100003, ""));
  ItemData storehouse(100003, 5001, 1, 0, 6, 22, 10);
  BuildJson rec;
  // A failed load must leave no entry behind, or this would return true with a half-read record.
  EXPECT_FALSE(store->GetBuildJson(storehouse, rec)) << "a fresh default";
  EXPECT_EQ(rec.lv, 10);
}

TEST_F(Records, TheFirstLoadOfAKeyWins) {
  EXPECT_TRUE(store->LoadFarmlandJson(5, "{\"ins_id\":5,\"g_id\":1}"));
  engine::LogCapture log;
  // True means that the key has a record, not that this text was used: g_id stays 1.
  EXPECT_TRUE(store->LoadFarmlandJson(5, "{\"ins_id\":5,\"g_id\":2}"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "FarmlandJson Repeat? 5"));
  EXPECT_EQ(store->FarmlandJsonDic[5].g_id, 1);
  EXPECT_TRUE(store->LoadBuildJson(6, "{\"lv\":1}"));
  EXPECT_TRUE(store->LoadBuildJson(6, "{\"lv\":2}"));
  EXPECT_EQ(store->BuildJsonDic[6].lv, 1);
}

TEST_F(Records, NewRecordsHoldTheirDefaults) {
  const double before = ZVK::TimeUtil::timestemp();
  TradeJson ship(5019);
  EXPECT_EQ(ship.id, 5019);
  EXPECT_EQ(ship.state, -1);
  EXPECT_EQ(ship.tradeLv, 1);
  // o_st is taken from the clock at construction, so it is compared with a reading made just
  // before, with one unit of slack.
  EXPECT_GE(ship.o_st, before - 1);
  AltarJson altar(5020);
  EXPECT_EQ(altar.state, -1);
  EXPECT_EQ(altar.lv, 0);
  EXPECT_EQ(altar.altarLv, 1);
  // The starting level comes from the item's build_info rows: 5103 and 5120 get 10, while 9999 has
  // no rows and gets 0.
  EXPECT_EQ(ProductorJson(5103).lv, 10);
  EXPECT_EQ(CanteenJson(5120).lv, 10);
  EXPECT_EQ(BuildJson(9999).lv, 0) << "no build_info rows";
  EXPECT_EQ(FarmlandJson(12).ins_id, 12);

  // A canteen without a record gets the same default as a new one.
  ItemData canteen(100011, 5120, 1, 0, 18, 22, 10);
  CanteenJson rec;
  EXPECT_FALSE(store->GetCanteenJson(canteen, rec));
  EXPECT_EQ(rec.lv, 10);
}

TEST_F(Records, RecordTextsHaveTheirMembersInFieldOrder) {
  BuildJson b;
  b.lv = 10;
  b.uplv_st = 1.5;
  b.up_d.Set("3001", "1");
  // Compared character by character, so the member order, the spelling finshed_ and the number
  // forms (0.0 for a double, 0 for a whole number) are part of the format.
  EXPECT_EQ(b.ToJson().value_or(""),
            "{\"lv\":10,\"uplv\":0,\"uplv_st\":1.5,\"p_st\":0.0,\"finshed_p_count\":0,\"finshed_p_time\":0,"
            "\"p_state\":0,\"up_d\":{\"3001\":\"1\"}}");
  ProductorJson p;
  // An up_d that was never set is written as null, not as {}.
  EXPECT_EQ(p.ToJson().value_or(""),
            "{\"is_p\":0,\"pd_st\":0.0,\"pd\":null,\"lv\":0,\"uplv\":0,\"uplv_st\":0.0,\"up_d\":null}");
  TradeJson t;
  t.curOrder = {3, 4};
  EXPECT_EQ(t.ToJson().value_or(""),
            "{\"id\":0,\"state\":0,\"o_st\":0.0,\"t_st\":0.0,\"pd\":null,\"curOrder\":[3,4],\"randomReward\":[],"
            "\"tradeLv\":0}");
  // The constructor takes x and z in fifth and sixth place, Item in third and fourth, hence the 5,
  // 6 moved forward.
  EXPECT_EQ(ItemData(1, 2, 3, 4, 5, 6, 7).ToJson().value_or(""), pdtest::Item(1, 2, 5, 6, 3, 4, 7));
  // The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int before the
  // minus is applied.
  for (const ItemData& item : {ItemData(2147483647, -2147483647 - 1, -1, 0, -30, 40, -1), ItemData()})
    EXPECT_EQ(ItemData::FromJson(item.ToJson().value_or("")), item) << item.ToJson().value_or("");

  // Each reads back what it wrote.
  AltarJson a(5020);
  a.pd = {"0|1|2|1"};
  a.randomReward = {"103_2"};
  a.up_d.Set("5506", "0");
  auto back = AltarJson::FromJson(a.ToJson().value_or(""));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->pd, a.pd);
  EXPECT_EQ(back->randomReward, a.randomReward);
  EXPECT_EQ(back->up_d, a.up_d);
  EXPECT_DOUBLE_EQ(back->o_st, a.o_st);
  auto farm = FarmlandJson::FromJson("{\"ins_id\":9,\"grow\":1,\"g_id\":4002,\"g_st\":1700000000.25}");
  ASSERT_TRUE(farm);
  // Needs a double throughout: at this size a float can step only by 128, so the quarter second
  // would be lost.
  EXPECT_DOUBLE_EQ(farm->g_st, 1700000000.25);
}

}  // namespace
