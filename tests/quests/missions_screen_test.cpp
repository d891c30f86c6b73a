// The daily missions screen: the shipped layouts bind, one row per mission
// with coloured counts and a claim that pays once; and the other quest row
// templates instantiate with the nodes the screens look up.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/widgets/Graphic.h"
#include "engine/widgets/Selectable.h"
#include "playerdata/store/UserData.h"
#include "quests/awards/UIMission.h"
#include "framework/core/TimeUtil.h"
#include "quests/progress/Missions.h"
#include "tests/quests/QuestFixture.h"
#include "tests/ui/UiFixture.h"
#include "ui/manager/LayoutValidator.h"

namespace {

// The tests run the mission screen on the real template files, read as text from the game's
// content folder, so a renamed node in a layout fails here. The fixture's hooks stand between
// UIManager and the game's own tables: they supply the screen row, the panel and row templates and
// the root canvas. A test then writes a mission record into the store, opens the screen by id and
// reads the built rows back through node paths, so data runs from stored JSON to mission object to
// widget text.
std::string Shipped(const std::string& rel) {
  std::ifstream in(std::filesystem::path(GAME_CONTENT_DIR) / rel);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(MissionTexts, CountsAndCaptions) {
  // Only the delivered number is coloured: red while it is below the target, green once it reaches
  // it.
  EXPECT_EQ(UIMission::CountText(1, 3), "<color=#FF3B3B>1</color>/3");
  EXPECT_EQ(UIMission::CountText(3, 3), "<color=#B6E452>3</color>/3");
  EXPECT_EQ(UIMission::ClaimCaption(0), "进行中");
  EXPECT_EQ(UIMission::ClaimCaption(1), "领取奖励");
  EXPECT_EQ(UIMission::ClaimCaption(2), "已领取");
}

class MissionScreen : public qtest::Quests {
 protected:
  void SetUp() override {
    Quests::SetUp();
    uitest::RegisterAll();
    tokens.push_back(UIManager::hooks.row.Install([](int id) -> std::optional<UIRow> {
      if (id != 100034) return std::nullopt;
      UIRow r;
      r.id = id;
      r.layer_order = 2;
      r.ignoreStack = 1;
      return r;
    }));
    // 100034 is the panel and 300050 the row put into it once per mission; another id gets an
    // empty template.
    tokens.push_back(UIManager::hooks.loadTemplate.Install([](int id) -> engine::ObjectTemplate {
      const char* rel = id == 100034 ? "templates/ui/panels/UIMission.prefab"
                        : id == 300050 ? "templates/ui/MissionRow.prefab"
                                       : nullptr;
      if (!rel) return {};
      return engine::ObjectTemplate::FromJsonText(Shipped(rel), rel);
    }));
    tokens.push_back(UIManager::hooks.createRoot.Install(
        [] { return engine::Instantiate(engine::ObjectTemplate::FromJsonText(uitest::kRoot, "root")); }));
    tokens.push_back(UIMission::RegisterScreen());
  }
  void TearDown() override {
    // The screen closes while the hooks are still held, and the tokens go before the base fixture
    // tears down.
    if (UIManager* ui = UIManager::Instance()) ui->CloseUI(100034);
    tokens.clear();
    Quests::TearDown();
  }
  std::vector<engine::HookToken> tokens;
};

TEST_F(MissionScreen, ShippedLayoutHasEveryWidgetTheScreenBinds) {
  // The validator returns a list of problems, so a failure prints each of them at once.
  const auto problems = ValidateLayout(Shipped("templates/ui/panels/UIMission.prefab"), UIMission::Widgets(), "UIMission.prefab");
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

TEST_F(MissionScreen, RowsShowCountsAndAClaimPaysOnce) {
  // One stored mission wanting 3 wood (2 delivered) and 2 stone (2), paying 4 diamonds.
  store->MissionJsonDic.clear();
  // The time is set to now because a record from an earlier day is drawn anew, which would replace
  // the counts checked below.
  store->SetMissionJson(1, R"({"iid":[1001,1200],"iin":[3,2],"ipn":[2,2],"rid":[103],"rn":[4],"t":)" +
                               std::to_string(static_cast<long long>(ZVK::TimeUtil::timestemp())) + R"(,"st":0})");
  UIManager::Instance()->OpenUI(100034);
  UIMission& v = UIMission::Instance();
  ASSERT_TRUE(v.SVTypeBtnContainer);
  ASSERT_EQ(v.SVTypeBtnContainer->GetTransform().ChildCount(), 1);
  engine::SceneObject& row = v.SVTypeBtnContainer->GetTransform().GetChild(0)->GetSceneObject();
  auto text = [&row](const char* p) { return row.Find(p)->Locate<engine::Text>()->text(); };
  EXPECT_EQ(text("Wanted/Slot0/Text"), "<color=#FF3B3B>2</color>/3");
  EXPECT_EQ(text("Wanted/Slot1/Text"), "<color=#B6E452>2</color>/2");
  // An unused slot is scaled to 0 rather than removed, so its path can still be found.
  EXPECT_EQ(row.Find("Wanted/Slot2")->GetTransform().localScale().x, 0.0f) << "no third wanted kind";
  EXPECT_EQ(text("SureBtn/Text"), "进行中");

  auto mission = UIMissionControl::Instance().MissionDic.begin()->second;
  // Wood was the only kind still short. At 3 of 3 and 2 of 2 the state check makes the mission
  // claimable, and the refresh brings that to the row.
  mission->item_process_nums[0] = 3;
  mission->CheckChangeState();
  mission->SaveMissionJson();
  v.RefreshMission();
  // The row is looked up again after the refresh, so the test does not rely on the earlier row
  // object surviving it.
  engine::SceneObject& again = v.SVTypeBtnContainer->GetTransform().GetChild(0)->GetSceneObject();
  EXPECT_EQ(again.Find("SureBtn/Text")->Locate<engine::Text>()->text(), "领取奖励");
  const int diamonds = UserData::Diam();
  auto* claim = again.Find("SureBtn")->Locate<engine::Button>();
  claim->onClick.Invoke();
  EXPECT_EQ(UserData::Diam(), diamonds + 4);
  EXPECT_EQ(again.Find("SureBtn/Text")->Locate<engine::Text>()->text(), "已领取");
  // The same button is pressed again after the claim, so the row has to outlive its own click; the
  // balance stays at 4 above the start, not 8.
  claim->onClick.Invoke();
  EXPECT_EQ(UserData::Diam(), diamonds + 4);
}

TEST_F(MissionScreen, QuestRowTemplatesCarryTheNodesTheirScreensUse) {
  struct Case {
    const char* file;
    std::vector<const char*> nodes;
  } cases[] = {
      {"templates/ui/MenuTaskItem.prefab", {"RoleIcon", "TargetIcon", "Progress", "SuccessTip"}},
      {"templates/ui/TaskInfoItem.prefab", {"Icon", "TaskState", "SkipBtn", "SuccessTip"}},
      {"templates/ui/TrophyRow.prefab",
       {"RewardText", "AwardTrophy", "CurTrophySlider", "ExpSlider", "CurTrophy", "Content/Slot0/Icon", "ClickBtn/ItemName"}},
      {"templates/ui/AchieveRow.prefab", {"Name", "Des", "Bar/Fill", "Progress", "ClaimBtn/Label"}},
      {"templates/ui/MissionRow.prefab", {"Wanted/Slot2/FindBtn", "Rewards/Slot2/Icon", "SureBtn/Text"}},
      {"templates/ui/TutorialFinger.prefab", {"Ring", "Finger"}},
  };
  for (const auto& c : cases) {
    auto obj = engine::Instantiate(engine::ObjectTemplate::FromJsonText(Shipped(c.file), c.file));
    ASSERT_TRUE(obj) << c.file;
    for (const char* n : c.nodes) EXPECT_NE(obj->Find(n), nullptr) << c.file << " " << n;
  }
}

}  // namespace
