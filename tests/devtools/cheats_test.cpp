// The player-data cheats and dumps: the level rule of FinishedAllBuilding,
// FinishedAllTask's records and results, SetValueEditor, the map layout file
// and the five dumps, and a developer folder that cannot be written.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "devtools/gm/UserDataEditor.h"
#include "playerdata/records/BuildRecords.h"
#include "tasks/chains/ProcessInfo.h"
#include "tests/devtools/DevFixture.h"

namespace {

using devtest::DevWorld;

// Serves a small building table. Item 5001 climbs from 10 to 30 without unlock levels, 5002 has
// unlock levels on both sides of the lock level 30, and 5020 goes from 0 to 10. A nextlevel of 0
// marks the top row.
class Cheats : public DevWorld {
 protected:
  void SetUp() override {
    DevWorld::SetUp();
    // lockLv is 30 (the world's editor row); MinInstanceId 100000.
    Serve("build_info", {"id", "level", "nextlevel", "unlock_level"},
          {{"5001", "10", "20", "0"}, {"5001", "20", "30", "0"}, {"5001", "30", "0", "0"},
           {"5002", "10", "20", "0"}, {"5002", "20", "30", "5"}, {"5002", "30", "40", "40"}, {"5002", "40", "0", "50"},
           {"5020", "0", "10", "0"}, {"5020", "10", "0", "0"}});
  }
  // Returns the whole file, or an empty string when it cannot be opened, so a missing file shows
  // up as a failed comparison.
  static std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

// Traced for 5002: from level 10 the unlock levels read 0, 5, 40, 50, and 40 is the first above
// 30, so the result is its row, level 30. From level 20 the row's own unlock level is 5, which
// leads back to level 10, so the rule can also lower a level.
TEST_F(Cheats, TheLevelRuleOfAFinishedBuilding) {
  struct Case {
    const char* name;
    // The key is an item id or, from 100000 up, an instance id that is first turned into its item
    // id.
    int key, level, expected;
  } const cases[] = {
      {"rising rows go to the top level", 5001, 10, 30},
      {"the top level stays", 5001, 30, 30},
      {"the first level past the lock level", 5002, 10, 30},
      {"a positive unlock level takes an earlier unlock-0 row", 5002, 20, 10},
      {"no row for (item, level) keeps the level", 5103, 15, 15},
      {"an instance id reads its item id", 100003, 10, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(UserDataEditor::ChooseLevel(c.key, c.level), c.expected);
  }
}

TEST_F(Cheats, FinishedAllBuildingRaisesLevelsAndEndsUpgrades) {
  BuildJson b;
  b.lv = 10;
  b.uplv = 1;
  b.p_state = 3;
  // Drops the records of the login, so the pass sees only the two set here.
  store->BuildJsonDic.clear();
  store->BuildJsonDic[5001] = b;
  BuildJson missing;
  missing.lv = 15;
  missing.uplv = 1;
  // The table has no row for 5103, so its level cannot change.
  store->BuildJsonDic[5103] = missing;
  AltarJson altar;
  altar.lv = 0;
  altar.altarLv = 7;
  altar.uplv = 1;
  store->AltarJsonDic.clear();
  store->AltarJsonDic[5020] = altar;

  UserDataEditor::FinishedAllBuilding();
  EXPECT_EQ(store->BuildJsonDic[5001].lv, 30);
  EXPECT_EQ(store->BuildJsonDic[5001].uplv, 0);
  EXPECT_EQ(store->BuildJsonDic[5001].p_state, 3) << "other fields keep their values";
  EXPECT_EQ(store->BuildJsonDic[5103].lv, 15);
  EXPECT_EQ(store->BuildJsonDic[5103].uplv, 0) << "a kept level still ends the upgrade";
  EXPECT_EQ(store->AltarJsonDic[5020].lv, 10);
  EXPECT_EQ(store->AltarJsonDic[5020].altarLv, 7) << "the altar's own level stays";
  // The dictionary holds the live record and ItemData its stored text; both have to carry the new
  // level.
  const std::string* saved = store->ItemData.find(5001);
  ASSERT_NE(saved, nullptr);
  EXPECT_NE(saved->find("\"lv\":30"), std::string::npos) << *saved;
}

TEST_F(Cheats, AnInstanceWithoutItemIdStopsOnlyItsPass) {
  // Makes sure the id lookup has entries, so the failure comes from the one missing id and not
  // from an empty dictionary.
  ASSERT_FALSE(store->ItemDataIdDic.empty());
  BuildJson lost;
  lost.lv = 10;
  store->BuildJsonDic.clear();
  store->BuildJsonDic[5001] = lost;
  // An instance id without an item id. 5001 on its own would rise to 30, yet it has to stay at 10,
  // because the failure drops the whole building pass.
  store->BuildJsonDic[199999] = lost;
  AltarJson altar;
  store->AltarJsonDic.clear();
  store->AltarJsonDic[5020] = altar;
  engine::LogCapture log;
  UserDataEditor::FinishedAllBuilding();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "error"));
  EXPECT_EQ(store->BuildJsonDic[5001].lv, 10) << "the building pass was abandoned";
  EXPECT_EQ(store->AltarJsonDic[5020].lv, 10) << "the next pass ran";
}

TEST_F(Cheats, FinishedAllTaskFinishesEveryChainAndAppliesItsResults) {
  // Chain 901 has two tasks; the sub-task of 902 is found in dialog_info instead of task_info.
  Serve("task_process", {"taskProcess_id", "taskProcess_subTasks"},
        {{"901", "[1000001, 1000002]"}, {"902", "[3000001]"}});
  // Result 7 raises AltarShow and 8 raises TradeShow. 1000001 applies although its value list is
  // empty; 1000002 has two results for one target, so neither of its results is applied.
  Serve("task_info", {"task_id", "task_result", "task_resultTarget", "task_resultValue"},
        {{"1000001", "[7]", "[0]", "[]"}, {"1000002", "[8, 7]", "[0]", "[0, 0]"}});
  Serve("dialog_info", {"id", "task_result", "task_resultTarget", "task_resultValue"}, {{"3000001", "[8]", "[0]", "[0]"}});
  // Without existing records the cheat has to create them, which is what the PSubTaskID checks
  // below look at.
  store->TaskProcessJsonDic.erase(901);
  store->TaskProcessJsonDic.erase(902);
  Spy({EventDefine::AltarShow, EventDefine::TradeShow, EventDefine::RerfreshTask});
  UserDataEditor::FinishedAllTask();

  ASSERT_TRUE(store->TaskProcessJsonDic.count(901));
  // -2 is the index a finished chain ends with.
  EXPECT_EQ(store->TaskProcessJsonDic[901]->PIndex, -2);
  EXPECT_EQ(store->TaskProcessJsonDic[901]->PSubTaskID, 1000001) << "a new record starts at the first sub-task";
  EXPECT_EQ(store->TaskProcessJsonDic[902]->PSubTaskID, 3000001);
  ASSERT_TRUE(store->ProcessData.count(901));
  // The second view of the same chain must agree with the record.
  EXPECT_EQ(store->ProcessData[901]->json.PIndex, -2);
  EXPECT_EQ(Events(EventDefine::AltarShow).size(), 1u) << "from 1000001; 1000002's lists differ in length";
  EXPECT_EQ(Events(EventDefine::TradeShow).size(), 1u) << "from the dialog";
  // One refresh for the whole run, not one for each chain.
  EXPECT_EQ(Events(EventDefine::RerfreshTask).size(), 1u);
  const std::string* saved = store->TaskData.find(901);
  ASSERT_NE(saved, nullptr);
  EXPECT_NE(saved->find("-2"), std::string::npos) << *saved;
}

TEST_F(Cheats, SetValueEditorWritesRefreshesAndAnswersFalse) {
  Spy({EventDefine::MenuRefreshInfo});
  // The answer is false even though the value is written, so it says nothing about success.
  EXPECT_FALSE(UserDataEditor::SetValueEditor(UserData::kDiam, 77));
  EXPECT_EQ(UserData::Diam(), 77);
  ASSERT_EQ(Events(EventDefine::MenuRefreshInfo).size(), 1u);
  EXPECT_EQ(Events(EventDefine::MenuRefreshInfo)[0].Int(0), 0);
}

TEST_F(Cheats, TheLayoutFileIsWrittenOnceAndDeleted) {
  store->CurMapId = 30001;
  ASSERT_TRUE(UserDataEditor::SaveOriginMapEditor());
  // Saving again must succeed and leave the same content, not append to it.
  ASSERT_TRUE(UserDataEditor::SaveOriginMapEditor());
  const auto file = devFolder / "data" / "Terrain" / "30001.json";
  // Compared as text, so the order of the keys counts too.
  EXPECT_EQ(Read(file), "{\"map\":30001,\"ind\":[],\"value\":[]}");
  // Counts the entries of the folder; a leftover from writing would make it 2.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1) << "no temporary left";
  ASSERT_TRUE(UserDataEditor::ClearOriginMapEditor());
  EXPECT_FALSE(std::filesystem::exists(file));
  // With no current map there is no file name to write to, so the save is refused.
  store->CurMapId = -1;
  EXPECT_FALSE(UserDataEditor::SaveOriginMapEditor());
}

TEST_F(Cheats, TheDumpsWriteTheStoreDictionariesAsParallelArrays) {
  // Emptied first, so that the exact text below depends on these two entries alone.
  store->DetailData.clear();
  store->DetailData.Set("Music", "1");
  store->DetailData.Set("TA_1", "0");
  ASSERT_TRUE(UserDataEditor::SaveOriDataEditor());
  const auto dir = devFolder / "original";
  EXPECT_EQ(Read(dir / "DetailData.json"), "{\"name\":[\"Music\",\"TA_1\"],\"value\":[\"1\",\"0\"]}");
  const auto base = nlohmann::json::parse(Read(dir / "BaseData.json"));
  // Checked before the loop, because indexing a const json array past its end is undefined.
  ASSERT_EQ(base["id"].size(), store->BaseData.size());
  std::size_t i = 0;
  // Entry i of both arrays must belong to the same key, in the store's own iteration order.
  for (const auto& [id, value] : store->BaseData) {
    EXPECT_EQ(base["id"][i], id);
    EXPECT_EQ(base["value"][i], value);
    ++i;
  }
  for (const char* f : {"ItemData.json", "TaskData.json", "30001.json"})
    EXPECT_TRUE(std::filesystem::exists(dir / f)) << f;
  const auto scene = nlohmann::json::parse(Read(dir / "30001.json"));
  EXPECT_EQ(scene["map_id"], 30001);
  EXPECT_EQ(scene["ind"].size(), scene["value"].size());
}

TEST_F(Cheats, AFolderThatCannotBeWrittenIsReported) {
  std::filesystem::create_directories(devFolder.parent_path());
  // The temporary stream closes at the end of the statement. A plain file at this path keeps any
  // folder from being created below it, whatever rights the user running the test has.
  std::ofstream(devFolder) << "a file where the developer folder should be";
  // A valid map id, so that the layout save fails because of the folder and not because of the id.
  store->CurMapId = 30001;
  engine::LogCapture log;
  EXPECT_FALSE(UserDataEditor::SaveOriDataEditor());
  EXPECT_FALSE(UserDataEditor::SaveOriginMapEditor());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot write"));
  std::filesystem::remove(devFolder);
}

}  // namespace
