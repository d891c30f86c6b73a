// The lucky offer bubble on the main screen: when it shows in its cycle, how
// long, what a restart keeps, and that accepting hides it and pays the
// offer's amount once the advert is watched.
#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/WallClock.h"
#include "engine/device/Preferences.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Widgets.h"
#include "framework/core/EventDefine.h"
#include "framework/core/GameRandom.h"
#include "playerdata/store/UserData.h"
#include "quests/lucky/LuckyOfferItem.h"
#include "ui/core/ButtonExtension.h"

namespace {

class LuckyOffer : public ::testing::Test {
 protected:
  void SetUp() override {
    backend.Init({});
    engine::Preferences::DeleteAll();
    engine::WallClock::SetSource([this] { return static_cast<std::int64_t>(now * 1000.0); });
    ZVK::GameRandom::Seed(7);
    engine::ComponentRegistry::Register<LuckyOfferItem>("LuckyOfferItem");
  }
  void TearDown() override {
    if (bubble) engine::Destroy(*bubble);
    engine::WallClock::SetSource({});
    engine::Preferences::DeleteAll();
  }

  // The bubble as the main screen's template carries it.
  LuckyOfferItem* Make() {
    bubble = engine::SceneObject::CreateRect("LuckyOffer");
    auto root = engine::SceneObject::CreateRect("Root", &bubble->GetTransform());
    auto icon = engine::SceneObject::CreateRect("Icon", &root->GetTransform());
    auto count = engine::SceneObject::CreateRect("Count", &root->GetTransform());
    auto fill = engine::SceneObject::CreateRect("Fill", &root->GetTransform());
    auto* item = bubble->AddComponent<LuckyOfferItem>();
    item->btn = root->AddComponent<engine::Button>();
    item->icon = icon->AddComponent<engine::Image>();
    item->rewardCount = count->AddComponent<engine::Text>();
    item->slider = fill->AddComponent<engine::Image>();
    item->root = root;
    backend.RunFrames(1);  // started with no offer id: the test gives it its row
    return item;
  }
  static std::shared_ptr<CSVLucky_offers> Row() {
    // The shipped offer: energy 5 to 9, chance 1, a cycle of an hour, at 120 s and 1800 s.
    auto row = std::make_shared<CSVLucky_offers>();
    row->offer_id = 1;
    row->offer_reward = 102;
    row->reward_min = 5;
    row->reward_max = 10;
    row->offer_chance = 1;
    row->cooldown_time = 3600;
    row->appear_time = 120;
    row->reappear_time = 1800;
    return row;
  }
  // Wall-clock seconds pass, one tick at the end.
  void At(double secondsIntoCycle, LuckyOfferItem* item) {
    now = start + secondsIntoCycle;
    item->TimerUpdate();
  }
  bool Shown(LuckyOfferItem* item) const {
    return item->isShowAdv && item->root->ActiveSelf() && item->GetTransform().localScale().x == 1;
  }

  engine::HeadlessBackend backend;
  engine::Ref<engine::SceneObject> bubble;
  double start = 1.8e9, now = 1.8e9;
};

TEST_F(LuckyOffer, ShowsAtItsTwoMomentsForTenSecondsAndNotBetween) {
  LuckyOfferItem* item = Make();
  item->offerID = 1;
  item->InitTimer(Row());
  start = item->cd_ts;  // the stored start, rounded as a float
  ASSERT_GE(item->RewardCount, 5);
  ASSERT_LE(item->RewardCount, 9);
  EXPECT_EQ(item->rewardCount->text(), "x" + std::to_string(item->RewardCount));
  struct Step {
    double at;
    bool shown;
  };
  for (const Step& s : {Step{0, false}, Step{119, false}, Step{120, true}, Step{121, true}}) {
    At(s.at, item);
    EXPECT_EQ(Shown(item), s.shown) << s.at << " s";
  }
  // The offer runs out after ten seconds of frames.
  int frames = 0;
  for (; frames < 60 && item->isShowAdv; ++frames) backend.RunFrames(1, 250);
  EXPECT_EQ(frames, 40) << "ten seconds of quarter-second frames";
  EXPECT_FALSE(Shown(item));
  EXPECT_FALSE(item->root->ActiveSelf());
  At(600, item);
  EXPECT_FALSE(Shown(item)) << "nothing between the moments";
  At(1800, item);
  EXPECT_TRUE(Shown(item)) << "the second moment";
}

TEST_F(LuckyOffer, ARestartKeepsTheCycleAndAStaleOneStartsAgainWithANewAmount) {
  LuckyOfferItem* first = Make();
  first->offerID = 1;
  first->InitTimer(Row());
  const float storedStart = first->cd_ts;
  const int storedAmount = first->RewardCount;
  engine::Destroy(*bubble);

  now = storedStart + 500;  // the game starts again within the cycle
  LuckyOfferItem* again = Make();
  again->offerID = 1;
  again->InitTimer(Row());
  EXPECT_EQ(again->cd_ts, storedStart);
  EXPECT_EQ(again->RewardCount, storedAmount);
  engine::Destroy(*bubble);

  now = storedStart + 4000;  // past the cooldown
  LuckyOfferItem* late = Make();
  late->offerID = 1;
  late->InitTimer(Row());
  late->TimerUpdate();
  EXPECT_GT(late->cd_ts, storedStart + 3000) << "the cycle started again";
  EXPECT_EQ(engine::Preferences::GetFloat("1_ts"), static_cast<float>(late->cd_ts));
  EXPECT_EQ(engine::Preferences::GetInt("1_rw"), late->RewardCount);
}

TEST_F(LuckyOffer, AcceptingHidesItAtOnceAndADragDisablesTheButton) {
  LuckyOfferItem* item = Make();
  item->offerID = 1;
  item->InitTimer(Row());
  start = item->cd_ts;
  At(120, item);
  ASSERT_TRUE(Shown(item));
  // The advert completes at once here, with no fly-out on screen: the
  // amount is credited straight away rather than lost.
  const int before = UserData::Instance().GetValue(102), paid = LuckyOfferItem::paidCount;
  item->OpenEnergyTimerAdv();
  EXPECT_EQ(UserData::Instance().GetValue(102) - before, item->RewardCount);
  EXPECT_EQ(LuckyOfferItem::paidCount, paid + 1);
  EXPECT_FALSE(item->isShowAdv);
  EXPECT_FALSE(item->root->ActiveSelf());
  EXPECT_EQ(item->GetTransform().localScale().x, 0);
  EXPECT_EQ(item->DurationTimer, 0);

  item->BanMenuAllButton({true});
  EXPECT_FALSE(item->btn->interactable);
  item->BanMenuAllButton({false});
  EXPECT_TRUE(item->btn->interactable);
  item->BanMenuAllButton({true, true});
  EXPECT_TRUE(item->btn->interactable) << "two arguments are not a ban";
}

TEST_F(LuckyOffer, TheMainScreenTemplateBindsTheBubbleToOfferOne) {
  engine::RegisterWidgetTypes();
  engine::ComponentRegistry::Register<ButtonExtension>("ButtonExtension");
  const auto tmpl = engine::ObjectTemplate::FromFile(std::string(GAME_CONTENT_DIR) + "/templates/ui/panels/Menu.prefab");
  ASSERT_TRUE(tmpl.IsValid());
  bubble = engine::Instantiate(tmpl, nullptr);
  ASSERT_TRUE(bubble);
  engine::SceneObject* node = bubble->Find("AdvRoot/LuckyOffer");
  ASSERT_TRUE(node);
  auto* item = node->Locate<LuckyOfferItem>();
  ASSERT_TRUE(item);
  EXPECT_EQ(item->offerID, 1);
  EXPECT_TRUE(item->icon);
  EXPECT_TRUE(item->slider);
  EXPECT_TRUE(item->rewardCount);
  EXPECT_TRUE(item->root);
  EXPECT_TRUE(item->btn) << "the bubble is its button";
  EXPECT_FALSE(item->root->ActiveSelf()) << "hidden until its moment";
}

}  // namespace
