// The whole game booted to the world against a real game-server: every slot
// the game must install is installed once it stands there, called or not, and
// no slot the game calls on the way, or in the world's first seconds, is
// empty. A slot called with nothing installed does nothing, silently (a task's
// "finish all production" and the guide to a product's producer did exactly
// that), so every empty required slot and every call site that met one is listed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "city/scene/CitySceneManager.h"
#include "engine/core/Hook.h"
#include "engine/device/Log.h"
#include "engine/scene/Object.h"
#include "engine/widgets/Graphic.h"
#include "framework/core/Tips.h"
#include "mapitems/item/BaseItemScript.h"
#include "playerdata/models/ProducterData.h"
#include "playerdata/store/UserData.h"
#include "tasks/chains/ProcessInfo.h"
#include "tests/login/GameHarness.h"
#include "tests/login/LoginTestSupport.h"
#include "tests/server/ServerHarness.h"

namespace {

using namespace logintest;

const fs::path kAccount = fs::path(LOGIN_TEST_DATA) / "account.json";
constexpr int kKitchen = 5103;  // a producer of the sample town's layout
constexpr int kBread = 5501;    // one of its products (flour 4001 x2)
constexpr int kFlour = 4001;
constexpr int kFinishAllProduction = 9;  // task result code

std::string Sites() {
  std::string out;
  for (const auto& s : engine::UnsetHookCalls::sites) out += "\n  " + std::string(s.file) + ":" + std::to_string(s.line);
  return out;
}

class BootHooks : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::UnsetHookCalls::sites.clear();
    engine::UnsetHookCalls::recording = true;
  }
  void TearDown() override {
    engine::UnsetHookCalls::recording = false;
    engine::UnsetHookCalls::sites.clear();
    if (HasFailure())
      for (const auto& r : log.Records()) std::printf("  log: %s\n", r.message.c_str());
  }
  engine::LogCapture log;
  harness::TempDir tmp;
  fs::path persistent = FreshDir("hooks");
};

TEST_F(BootHooks, InTheWorldNoRequiredSlotIsEmptyAndNoSlotWasCalledEmpty) {
  harness::ServerProcess server((tmp / "server.db").string());
  GameHarness game(server.port(), kAccount, persistent);
  game.Boot();
  ASSERT_TRUE(game.PumpToWorld()) << "never reached the world";
  // The world's first seconds: its routines, the chains' first checks, the HUD.
  game.Pump([] { return false; }, 3000);
  std::string empty;
  for (const std::string& name : engine::RequiredHooks::Empty()) empty += "\n  " + name;
  EXPECT_TRUE(empty.empty()) << "required hook slots with nothing installed in the world:" << empty;
  EXPECT_TRUE(engine::UnsetHookCalls::sites.empty()) << "hook slots called with nothing installed:" << Sites();
}

TEST_F(BootHooks, ATaskFinishesAllOfAProducersQueue) {
  harness::ServerProcess server((tmp / "server.db").string());
  GameHarness game(server.port(), kAccount, persistent);
  game.Boot();
  ASSERT_TRUE(game.PumpToWorld()) << "never reached the world";
  CitySceneManager* city = CitySceneManager::Instance;
  ASSERT_NE(city, nullptr);
  BaseItemScript* kitchen = city->GetTarItemById(kKitchen);
  ASSERT_TRUE(kitchen && kitchen->CurProducterData) << "the sample town has its kitchen";
  ProducterData& model = *kitchen->CurProducterData;
  ASSERT_TRUE(UserData::Instance().PlusValue(kFlour, 10));
  ASSERT_TRUE(model.ClickAddValue(kBread));
  ASSERT_TRUE(model.ClickAddValue(kBread));
  ASSERT_TRUE(model.is_p);
  ASSERT_FALSE(std::all_of(model.pd.begin(), model.pd.end(), [](const auto& p) { return p->isDone; }));

  TaskChains::ApplyResults({kFinishAllProduction}, {kKitchen}, {0}, 0, false);
  game.Frame();
  ASSERT_EQ(model.pd.size(), 2u);
  for (const auto& p : model.pd) EXPECT_TRUE(p->isDone) << "product " << p->id << " still in the making";
  EXPECT_FALSE(model.is_p);
  EXPECT_TRUE(engine::UnsetHookCalls::sites.empty()) << "hook slots called with nothing installed:" << Sites();
}

// A tip shown by id alone reaches the panel with its "#item#" named: the
// diamonds, as a map item's quick finish short of diamonds shows it.
TEST_F(BootHooks, ATipByIdNamesTheDiamondsItLacks) {
  harness::ServerProcess server((tmp / "server.db").string());
  GameHarness game(server.port(), kAccount, persistent);
  game.Boot();
  ASSERT_TRUE(game.PumpToWorld()) << "never reached the world";
  ZVK::Tips::Show(1002);
  game.Frame();
  std::vector<std::string> shown;
  for (engine::Text* text : engine::FindAllInScenes<engine::Text>())
    if (text->text().find("不足") != std::string::npos) shown.push_back(text->text());
  EXPECT_EQ(shown, std::vector<std::string>{"钻石不足"});
}

}  // namespace
