// The headless game from the scene "Start" on the build's packaged data with an
// empty persistent folder: login step 0 copies the bundles and asks for a
// restart (step 99); after the restart the stamps are equal, so step 1 follows,
// and with updates off (the shipped setup file) step 2.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/GameComponents.h"
#include "app/GameHooks.h"
#include "assets/core/AssetInfo.h"
#include "assets/core/AssetManager.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/device/Application.h"
#include "engine/scene/SceneManager.h"
#include "framework/core/EventDefine.h"
#include "framework/core/EventManager.h"
#include "tests/assets/AssetFixtures.h"
#include "ui/panels/UITipSimple.h"

namespace {

using namespace assets_test;

class Steps : public ZVK::EventOwner {
 public:
  Steps() { ZVK::EventManager::Instance().AddEventListener(EventDefine::LOGIN_STATE, Delegate()); }
  ~Steps() { ZVK::EventManager::Instance().RemoveEventListener(EventDefine::LOGIN_STATE, Delegate()); }
  void On(const ZVK::EventArgs& a) { seen.push_back(ZVK::EventArgOr<int>(a, 0, -1)); }
  bool Has(int step) const { return std::find(seen.begin(), seen.end(), step) != seen.end(); }
  std::vector<int> seen;

 private:
  ZVK::EventManager::EventDelegate Delegate() { return ZVK::EventManager::EventDelegate(this, &Steps::On); }
};

TEST(BootE2E, FirstStartCopiesTheBundlesThenARestartMovesOn) {
  const fs::path packaged = GAME_PACKAGED_DIR;
  ASSERT_TRUE(fs::exists(packaged / "StreamingAssets/AssetBundles/datainfo.txt"));
  TempDir persistent("boot");
  engine::HeadlessConfig config;
  config.persistentFolder = persistent.path();
  config.packagedFolder = packaged / "StreamingAssets";
  config.resourcesPath = packaged / "Resources";
  config.sceneFolder = packaged / "Scenes";
  engine::HeadlessBackend backend;
  backend.Init(config);
  engine::SceneManager::SetSceneFolder(config.sceneFolder);
  engine::SceneManager::SetBuildScenes({"Start", "Main", "Logo", "Login", "World"});
  RegisterGameComponents();
  const GameHooks hooks;
  Steps steps;

  auto runUntil = [&](const std::function<bool()>& pred) {
    for (int i = 0; i < 3000 && !pred(); ++i) {
      backend.Frame(1000.0f / 60.0f);
      if (i % 8 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return pred();
  };

  engine::SceneManager::LoadScene("Start");
  ASSERT_TRUE(runUntil([&] { return steps.Has(99); })) << ::testing::PrintToString(steps.seen);
  EXPECT_EQ(steps.seen, (std::vector<int>{0, 99}));
  const fs::path copied = persistent / "AssetBundles";
  EXPECT_EQ(ReadFile(copied / "datainfo.txt"), ReadFile(packaged / "StreamingAssets/AssetBundles/datainfo.txt"));
  EXPECT_EQ(ReadFile(copied / "filelist.txt"), ReadFile(packaged / "StreamingAssets/AssetBundles/filelist.txt"));
  EXPECT_TRUE(fs::exists(copied / "bundletable"));
  EXPECT_TRUE(fs::exists(copied / "ui/panels/login.ab"));

  auto& tip = UITipSimple::Instance();
  ASSERT_TRUE(runUntil([&] { return tip.GetView().open; }));
  EXPECT_EQ(tip.GetView().text, "更新已完成,请重新启动游戏用户端已启用更新内容。");
  EXPECT_EQ(tip.GetView().confirmCaption, "确认");
  EXPECT_FALSE(tip.GetView().cancelActive);
  tip.TipConfirm();  // the full restart

  ASSERT_TRUE(runUntil([&] { return steps.Has(2); })) << ::testing::PrintToString(steps.seen);
  EXPECT_EQ(steps.seen, (std::vector<int>{0, 99, 0, 1, 2}));

  // The registry came from the `assets` table in the copied table bundle, and a
  // panel template loads by its UI id from the copied panel bundle.
  ASSERT_TRUE(ZVK::AssetInfo::IsInitialized());
  EXPECT_EQ(ZVK::AssetInfo::GetAssetPath(100032), "Assets/Res/Prefab/UI/Panel/UITipSimple.prefab");
  auto* bundles = ZVK::AssetManager::Instance().assetBundleManager();
  EXPECT_EQ(bundles->GetAssetsBundleFullPath("ui/panels/login.ab"), (copied / "ui/panels/login.ab").generic_string());
  auto tmpl = ZVK::AssetManager::Instance().LoadAsset<engine::TemplateAsset>(100032);
  ASSERT_TRUE(tmpl);
  EXPECT_TRUE(tmpl->Template().IsValid());
  EXPECT_TRUE(bundles->GetAssetBundleByBundleName("ui/panels/login.ab"));
  backend.Shutdown();
}

}  // namespace
