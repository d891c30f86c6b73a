// The end-of-frame upload, read back from a loopback peer: one save message
// per changed kind (per map for placed and deleted items), each key with its
// last value of the frame; and the first login's defaults going up.
#include "framework/core/TimeUtil.h"
#include "tests/playerdata/PlayerDataFixture.h"

namespace {

using pdtest::Frame;
using pdtest::PlayerData;

// Drives the store's setters, ends the frame with backend.Frame(), then decodes what the connected
// peer received. Changes wait in the store until the frame ends, so the setters have to come
// before Frame() and the reads after it. Uploads() yields the messages, Only() picks one kind, and
// As<>() turns a message into its record. SetUp connects the peer after the base set-up, so each
// test starts with a link to send over.
class Upload : public PlayerData {
 protected:
  void SetUp() override {
    PlayerData::SetUp();
    ConnectPeer();
  }
};

TEST_F(Upload, SeveralChangesOfOneKindGoUpAsOneMessage) {
  store->SetValue(103, 1, true);
  store->SetValue(103, 2, true);
  // Each write to 103 replaces the pending one, so of 1, 2 and 3 just the 3 goes up.
  store->SetValue(103, 3, true);
  store->SetValue(1001, 9, true);
  store->SendItemData(100003, "{\"lv\":10}");
  // Empty text is a value of its own: it replaces the earlier record and goes up as a row for
  // 100003, instead of removing the row.
  store->SendItemData(100003, "");
  store->SetDetailJson("s_m_id", "30001", true);
  store->SetDetailJson("s_m_id", "30002", true);
  store->SendTaskData(1, "a");
  store->SendTaskData(1, "b");
  backend.Frame();

  auto frames = Uploads();
  auto base = Only(frames, ProtoCodeDef::MsgBaseDataSave);
  ASSERT_EQ(base.size(), 1u);
  EXPECT_EQ(base[0].As<MsgBaseDataSave>().tempBaseData, (IntIntTable{{103, 3}, {1001, 9}}));
  auto items = Only(frames, ProtoCodeDef::MsgItemDataSave);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].As<MsgItemDataSave>().tempBaseData, (IntTextTable{{100003, ""}}));
  auto details = Only(frames, ProtoCodeDef::MsgDetailDataSave);
  ASSERT_EQ(details.size(), 1u);
  EXPECT_EQ(details[0].As<MsgDetailDataSave>().tempBaseData, (StrTextTable{{"s_m_id", "30002"}}));
  auto tasks = Only(frames, ProtoCodeDef::MsgTaskDataSave);
  ASSERT_EQ(tasks.size(), 1u);
  EXPECT_EQ(tasks[0].As<MsgTaskDataSave>().tempBaseData, (IntTextTable{{1, "b"}}));
  // Four kinds changed, so four messages in all; the per-kind checks above would not notice a
  // message of a fifth kind.
  EXPECT_EQ(frames.size(), 4u);

  // A later frame with nothing changed sends nothing.
  backend.Frame();
  // Rows left pending after the first send would go up again here.
  EXPECT_FALSE(ReadFrame(200));
}

TEST_F(Upload, PlacedAndDeletedItemsGoUpPerMap) {
  store->SendSceneData(30001, 100001, "a");
  store->SendSceneData(30002, 101001, "b");
  // The write to map 30002 in between does not split map 30001's rows: this one still replaces the
  // "a" of 100001.
  store->SendSceneData(30001, 100001, "c");
  store->SendSceneData(30001, 100002, "");
  store->SendDelectData(30001, 100007);
  store->SendDelectData(30001, 100006);
  // A repeated delete adds nothing: map 30001 sends 100007 once, in the place of its first delete,
  // ahead of 100006.
  store->SendDelectData(30001, 100007);
  store->SendDelectData(30002, 101002);
  backend.Frame();

  auto frames = Uploads();
  auto scenes = Only(frames, ProtoCodeDef::MsgSceneDataSave);
  ASSERT_EQ(scenes.size(), 2u);
  // Taken by position, so the message of 30001 has to come before that of 30002.
  auto first = scenes[0].As<MsgSceneDataSave>();
  auto second = scenes[1].As<MsgSceneDataSave>();
  EXPECT_EQ(first.map_id, 30001);
  EXPECT_EQ(first.tempBaseData, (IntTextTable{{100001, "c"}, {100002, ""}}));
  EXPECT_EQ(second.map_id, 30002);
  EXPECT_EQ(second.tempBaseData, (IntTextTable{{101001, "b"}}));

  auto deletes = Only(frames, ProtoCodeDef::MsgDeleteDataSave);
  ASSERT_EQ(deletes.size(), 2u);
  EXPECT_EQ(deletes[0].As<MsgDeleteDataSave>().map_id, 30001);
  EXPECT_EQ(deletes[0].As<MsgDeleteDataSave>().tempDeleteData, (std::vector<int32_t>{100007, 100006}));
  EXPECT_EQ(deletes[1].As<MsgDeleteDataSave>().map_id, 30002);
  EXPECT_EQ(deletes[1].As<MsgDeleteDataSave>().tempDeleteData, (std::vector<int32_t>{101002}));
}

TEST_F(Upload, NetInitDropsWhatIsPending) {
  store->SetValue(103, 5, true);
  store->SendSceneData(30001, 1, "x");
  store->SendDelectData(30001, 2);
  // Clears the queued value, placed item and delete, but leaves the queue usable for the detail
  // that follows.
  store->NetInit();
  store->SetDetailJson("k", "v", true);  // queued after the drop: sent
  backend.Frame();
  auto frames = Uploads();
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].msgId, ProtoCodeDef::MsgDetailDataSave);
  EXPECT_EQ(UserData::Diam(), 5) << "the local copy keeps the change";
}

TEST_F(Upload, AValueChangedByTheLevelUpGoesUpAtTheNextFrame) {
  // The upload is queued before the follow-up is scheduled, so it runs first.
  store->SetValue(100, 1, true);
  store->SetValue(101, 25, true);
  backend.Frame();
  // Read before the second frame so that each upload is checked alone. It still carries level 1
  // and the full 25, although Level() already gives 2 by now.
  auto firstFrame = Only(Uploads(), ProtoCodeDef::MsgBaseDataSave);
  ASSERT_EQ(firstFrame.size(), 1u);
  EXPECT_EQ(firstFrame[0].As<MsgBaseDataSave>().tempBaseData, (IntIntTable{{100, 1}, {101, 25}}));
  EXPECT_EQ(UserData::Level(), 2);

  backend.Frame();
  auto next = Only(Uploads(), ProtoCodeDef::MsgBaseDataSave);
  ASSERT_EQ(next.size(), 1u);
  auto values = next[0].As<MsgBaseDataSave>().tempBaseData;
  // A row missing from the message reads as 0 through [], and none of the values expected below is
  // 0, so absence fails too.
  std::map<int, int> byId(values.begin(), values.end());
  // Reaching level 2 uses up 20 of the 25, which leaves 5.
  EXPECT_EQ(byId[101], 5);
  EXPECT_EQ(byId[100], 2);
  EXPECT_EQ(byId[103], 2);   // the level's reward
  EXPECT_EQ(byId[102], 12);
}

TEST_F(Upload, AFirstLoginUploadsItsDefaults) {
  FirstLogin();
  backend.Frame();
  auto frames = Uploads();

  auto base = Only(frames, ProtoCodeDef::MsgBaseDataSave);
  ASSERT_EQ(base.size(), 1u);
  auto values = base[0].As<MsgBaseDataSave>().tempBaseData;
  std::map<int, int> byId(values.begin(), values.end());
  EXPECT_EQ(byId[100], 1);
  EXPECT_EQ(byId[102], 60);
  EXPECT_EQ(byId[103], 4);
  EXPECT_EQ(byId[10001], 1);  // the starting characters
  EXPECT_EQ(byId[10002], 1);
  // The id must be absent, not merely 0, and count() looks without inserting it.
  EXPECT_FALSE(byId.count(10003));
  EXPECT_EQ(byId[105], 60);  // energy maximum of the house

  auto details = Only(frames, ProtoCodeDef::MsgDetailDataSave);
  ASSERT_EQ(details.size(), 1u);
  // A copy from a named record: the rows' texts live in the record.
  const auto detailRecord = details[0].As<MsgDetailDataSave>();
  const auto& flags = detailRecord.tempBaseData;
  std::map<std::string, std::string> byKey(flags.begin(), flags.end());
  EXPECT_EQ(byKey["a_m_id_101"], "101");
  EXPECT_EQ(byKey["a_m_id_102"], "102");
  EXPECT_EQ(byKey["a_m_id_201"], "201");
  EXPECT_FALSE(byKey.count("a_m_id_103"));
  // For these three records just the presence is checked, not the text.
  EXPECT_TRUE(byKey.count("achieve"));
  EXPECT_TRUE(byKey.count("mission"));
  EXPECT_TRUE(byKey.count("sendPower"));

  auto items = Only(frames, ProtoCodeDef::MsgItemDataSave);
  ASSERT_EQ(items.size(), 1u);
  const auto itemRecord = items[0].As<MsgItemDataSave>();
  const auto& records = itemRecord.tempBaseData;
  std::map<int, std::string> byKey2(records.begin(), records.end());
  // Storehouse, house and field of 30001; not the tree, the characters, or
  // the decoration (no record kind).
  EXPECT_EQ(byKey2.size(), 3u);
  // Asserted before the [] below, which would add an empty record and report a wrong text instead
  // of a missing key.
  ASSERT_TRUE(byKey2.count(100003));
  // Searches the raw text, so the record has to be written with no space after the colon.
  EXPECT_NE(byKey2[100003].find("\"lv\":10"), std::string::npos);
  EXPECT_TRUE(byKey2.count(100004));
  ASSERT_TRUE(byKey2.count(100005));
  EXPECT_NE(byKey2[100005].find("\"ins_id\":100005"), std::string::npos);

  EXPECT_TRUE(Only(frames, ProtoCodeDef::MsgSceneDataSave).empty()) << "the layout comes from the file every login";
}

TEST_F(Upload, ALaterLoginDoesNotResendWhatTheServerHas) {
  // Fills the store with what the server holds: level 3 and both starting characters already
  // owned.
  store->ProcessBaseDataData({{100, 3}, {102, 20}, {103, 9}, {10001, 1}, {10002, 1}});
  store->ProcessDetailData({{"a_m_id_101", "101"}, {"achieve", "1001~{}"}, {"mission", "0~{}"},
                            {"sendPower", "0~" + playerdata::DoubleText(ZVK::TimeUtil::timestemp())}});
  // Set ahead of InitData and DoInit, so that they run as a later login.
  net->isFirstLogin = false;
  store->InitData();
  store->DoInit();
  backend.Frame();
  auto frames = Uploads();
  auto base = Only(frames, ProtoCodeDef::MsgBaseDataSave);
  // Without this the loop below could pass with nothing to look at.
  ASSERT_EQ(base.size(), 1u);
  for (const auto& [id, v] : base[0].As<MsgBaseDataSave>().tempBaseData)
    EXPECT_EQ(id, 105) << "only the recomputed energy maximum goes up";
  EXPECT_TRUE(Only(frames, ProtoCodeDef::MsgDetailDataSave).empty());
  // The level handed in above survives; a first login's default would give 1.
  EXPECT_EQ(UserData::Level(), 3);
}

}  // namespace
