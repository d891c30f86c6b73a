/*
 * Checks loading by id from end to end, with hand-made bundles, built-in files and scenes in a
 * temporary folder and the headless backend running the frames. An id becomes an asset path
 * through the installed asset table, the path becomes a bundle through the bundle table, and the
 * manifest adds the bundles it depends on; what no bundle holds is sought in the built-in
 * resources. The managers are shared by the whole process, so the fixture does a full clean before
 * and after each test. Asynchronous results are awaited by running frames.
 */
#include "assets/core/AssetManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "assets/core/AssetInfo.h"
#include "assets/core/SpriteCollection.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/device/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "framework/core/PoolManager.h"
#include "tests/assets/AssetFixtures.h"

namespace {

using namespace assets_test;
using ZVK::AssetInfo;
using ZVK::AssetManager;

// Hand-written formats of the bundle folder.
const char* kManifest = R"({"bundles": [
  {"name": "shared.ab", "dependencies": []},
  {"name": "art.ab", "dependencies": []},
  {"name": "ui/panel.ab", "dependencies": ["shared.ab"]},
  {"name": "ui/other.ab", "dependencies": []}
]})";

// The ids equal the asset paths that AssetInfo builds from the rows in SetUp. The fifth row
// repeats the panel's id with another bundle and the sixth names a bundle outside the folder, both
// for the bundle table test. The seed effect is left out on purpose, so it can only come from the
// built-in resources.
const char* kTable = R"({"listBundleTable": [
  {"id": "Assets/Res/UI/Panel.prefab", "abn": "ui/panel.ab", "path": "Assets/Res/UI/Panel.prefab"},
  {"id": "Assets/Res/Shared/Look.mat", "abn": "shared.ab", "path": "Assets/Res/Shared/Look.mat"},
  {"id": "Assets/Res/UI/Other.prefab", "abn": "ui/other.ab", "path": "Assets/Res/UI/Other.prefab"},
  {"id": "Assets/Res/Icon/Sheet.png", "abn": "art.ab", "path": "Assets/Res/Icon/Sheet.png"},
  {"id": "Assets/Res/UI/Panel.prefab", "abn": "ui/other.ab", "path": "dup"},
  {"id": "Assets/Res/Evil.prefab", "abn": "../evil.ab", "path": "x"}
]})";

class AssetManagerTest : public ::testing::Test {
 protected:
  // The order matters: files are written first, then the backend learns the folders, then the
  // asset table is installed and loaded, and only then does the manager register, which is when it
  // looks for the manifest and the bundle table.
  void SetUp() override {
    WriteFile(dir_ / "scenes/A.json", R"({"objects": []})");
    WriteFile(dir_ / "scenes/B.json", R"({"objects": []})");
    const auto bundles = dir_ / "packaged/AssetBundles";
    WriteZip(bundles / "AssetBundles", {{"AssetBundleManifest.manifest", kManifest}});
    WriteZip(bundles / "bundletable", {{"BundleTable.asset", kTable}});
    WriteZip(bundles / "ui/panel.ab", {{"Assets/Res/UI/Panel.prefab", R"({"name": "PanelRoot"})"}});
    WriteZip(bundles / "ui/other.ab", {{"Assets/Res/UI/Other.prefab", R"({"name": "Other"})"}});
    WriteZip(bundles / "shared.ab",
             {{"Assets/Res/Shared/Look.mat", R"({"shader": "Sprites/Default", "properties": {"_Cutoff": 0.5}})"}});
    // The third slice repeats the name "a" with width 1 instead of 2, so a test can tell which of
    // the two was kept.
    WriteZip(bundles / "art.ab",
             {{"Assets/Res/Icon/Sheet.png", TinyPng(4, 2)},
              {"Assets/Res/Icon/Sheet.png.sprites",
               R"({"sprites": [{"name": "a", "w": 2, "h": 2}, {"name": "b", "x": 2, "w": 2, "h": 2},
                               {"name": "a", "w": 1, "h": 1}]})"}});
    // Built-in resources: the fallback when no bundle has an asset.
    WriteFile(dir_ / "resources/Effect/Farm/seed.prefab", R"({"name": "seed"})");
    WriteFile(dir_ / "resources/Data/Table/x.bytes", "builtin");

    engine::HeadlessConfig config;
    config.persistentFolder = dir_ / "persistent";
    config.packagedFolder = dir_ / "packaged";
    config.resourcesPath = dir_ / "resources";
    config.sceneFolder = dir_ / "scenes";
    backend_.Init(config);
    engine::Resources::Refresh();

    // The token keeps the hook installed until TearDown resets it. Underscores in the folder
    // column stand for slashes, so id 400006 leads to Effect/Farm/seed.
    assetTable_ = AssetInfo::getAssetTable.Install([] {
      return std::vector<ZVK::AssetInfoPtr>{
          std::make_shared<AssetInfo>(100006, "UI", "Panel", ".prefab"),
          std::make_shared<AssetInfo>(100007, "UI", "Other", ".prefab"),
          std::make_shared<AssetInfo>(200004, "Shared", "Look", ".mat"),
          std::make_shared<AssetInfo>(300001, "Icon", "Sheet", ".png"),
          std::make_shared<AssetInfo>(400006, "Effect_Farm", "seed", ".prefab"),
      };
    });
    AssetInfo::Load(true);
    auto& am = AssetManager::Instance();
    // Drops what an earlier test may have left in the shared manager, so that Register reads this
    // test's folder.
    am.Clean(true);
    am.Register();
    engine::SceneManager::LoadScene("A");
    backend_.Frame();
  }

  // Undoes SetUp backwards: the manager lets go of its assets and bundles while the backend is
  // still up, and the backend goes last.
  void TearDown() override {
    AssetManager::Instance().Clean(true);
    AssetInfo::Clear();
    assetTable_.Reset();
    backend_.Shutdown();
  }

  // Runs a frame after the request, so the change and the manager's own clearing are done when
  // this returns.
  void ChangeScene(const std::string& name) {
    engine::SceneManager::LoadScene(name);
    backend_.Frame();
  }

  // Entries without an open bundle are passed over, so the result names only the bundles that are
  // open now.
  std::vector<std::string> LoadedBundles() {
    std::vector<std::string> out;
    for (const auto& [name, info] : AssetManager::Instance().assetBundleManager()->GetAllAssetBundles())
      if (info && info->Bundle) out.push_back(name);
    return out;
  }

  TempDir dir_{"manager"};
  engine::HeadlessBackend backend_;
  engine::HookToken assetTable_;
};

// Asking for the panel alone must open shared.ab too, as the manifest lists it as a dependency.
// The template's name comes from the asset's file name, "Panel", not from the "PanelRoot" written
// inside.
TEST_F(AssetManagerTest, LoadsByIdFromABundleTogetherWithItsDependency) {
  auto tmpl = AssetManager::Instance().LoadAsset<engine::TemplateAsset>(100006);
  ASSERT_TRUE(tmpl);
  EXPECT_EQ(tmpl->name(), "Panel");
  EXPECT_THAT(LoadedBundles(), ::testing::UnorderedElementsAre("shared.ab", "ui/panel.ab"));
  // The dependency's asset is served from the open bundle.
  auto mat = AssetManager::Instance().LoadAsset<engine::Material>(200004);
  ASSERT_TRUE(mat);
  EXPECT_FLOAT_EQ(mat->GetFloat("_Cutoff"), 0.5f);
  EXPECT_EQ(mat->shader()->name(), "Sprites/Default");
}

TEST_F(AssetManagerTest, FallsBackToBuiltInResourcesWhenNoBundleHasTheAsset) {
  auto tmpl = AssetManager::Instance().LoadAsset<engine::TemplateAsset>(400006);
  ASSERT_TRUE(tmpl);
  EXPECT_EQ(tmpl->name(), "seed");
  auto bytes = AssetManager::Instance().LoadBytes("Data/Table/x.bytes");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "builtin");
}

// The same relative path exists in both places with different content, so the bytes show which
// file answered.
TEST_F(AssetManagerTest, WritableDataFileWinsOverTheBuiltInOne) {
  WriteFile(AssetManager::GetActualDataPath("Data/Table/x.bytes"), "local");
  auto bytes = AssetManager::Instance().LoadBytes("Data/Table/x.bytes");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "local");
}

// Zero and negative ids are refused with one error each and leave no cache entry. A positive id
// that is merely absent from the table gives null without an error.
TEST_F(AssetManagerTest, InvalidIdsLogAndCacheNothing) {
  engine::LogCapture log;
  EXPECT_FALSE(AssetManager::Instance().LoadAsset<engine::Asset>(0));
  EXPECT_FALSE(AssetManager::Instance().LoadAsset<engine::Asset>(-5));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
  EXPECT_TRUE(log.Contains("资源ID无效 _asset_id=-5"));
  EXPECT_EQ(AssetManager::Instance().CachedAssetCount(), 0u);
  // An id no loader knows: null, quietly.
  log.Clear();
  EXPECT_FALSE(AssetManager::Instance().LoadAsset<engine::Asset>(999));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(AssetManagerTest, CachesPerSceneAndASceneChangeClearsCachesAndUnloadsBundles) {
  auto& am = AssetManager::Instance();
  auto first = am.LoadAsset<engine::TemplateAsset>(400006);
  ASSERT_TRUE(first);
  am.LoadAsset<engine::TemplateAsset>(100007);
  // The file goes away: the cache still answers within the scene.
  std::filesystem::remove(dir_ / "resources/Effect/Farm/seed.prefab");
  // With the file gone and the resources refreshed, the next load can succeed only from the cache.
  engine::Resources::Refresh();
  EXPECT_EQ(am.LoadAsset<engine::TemplateAsset>(400006), first);
  // An entry of another type counts as a miss.
  EXPECT_FALSE(am.LoadAsset<engine::Material>(400006));
  // The request for the wrong type must not have thrown out or replaced the good entry.
  EXPECT_EQ(am.LoadAsset<engine::TemplateAsset>(400006), first);

  // Takes an asset path, not a bundle name, and exempts that asset's bundle from the unloading at
  // a scene change.
  am.assetBundleManager()->SetAssetBundleDontDestroyOnLoad("Assets/Res/UI/Other.prefab");
  ASSERT_THAT(LoadedBundles(), ::testing::Contains("ui/other.ab"));
  ChangeScene("B");
  EXPECT_EQ(am.CachedAssetCount(), 0u);
  // The same id loaded a moment ago; now the cache is empty and the file is gone, so nothing can
  // answer.
  EXPECT_FALSE(am.LoadAsset<engine::TemplateAsset>(400006));
  EXPECT_THAT(LoadedBundles(), ::testing::ElementsAre("ui/other.ab"));

  // A full clean closes even the exempted bundle and drops the root manifest, unlike a scene
  // change.
  am.Clean(true);
  EXPECT_TRUE(LoadedBundles().empty());
  EXPECT_FALSE(am.assetBundleManager()->RootManifest());
}

TEST_F(AssetManagerTest, PooledInstantiateAndRecycleByName) {
  auto& am = AssetManager::Instance();
  auto a = am.LoadAssetAndInstantiate(100006, true);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->Name(), "Panel");
  // A position other than zero, so the reuse below shows whether the old one is replaced.
  a->GetTransform().SetPosition({3, 4, 5});
  // The handle stays valid: the object is switched off and parked under its name, not destroyed.
  am.RecycleSceneObject(a);
  ASSERT_TRUE(a);
  EXPECT_FALSE(a->ActiveInHierarchy());
  EXPECT_EQ(am.poolManager()->PooledCount("Panel"), 1u);

  auto parent = engine::SceneObject::Create("Parent");
  // A reparenting that kept the world scale would leave the child with a local scale of 0.5. The
  // check for 1 below shows that the local scale is what counts.
  parent->GetTransform().SetLocalScale({2, 2, 2});
  auto b = am.LoadAssetAndInstantiate(100006, engine::Vector3::zero(), engine::Quaternion::identity(), true,
                                      &parent->GetTransform());
  // The very object recycled above comes back, with its pose set anew, and the pool is empty
  // again.
  EXPECT_TRUE(b == a);
  EXPECT_EQ(b->GetTransform().Parent(), &parent->GetTransform());
  EXPECT_EQ(b->GetTransform().localScale().x, 1.0f);
  EXPECT_EQ(b->GetTransform().position().x, 0.0f);
  EXPECT_EQ(am.poolManager()->PooledCount("Panel"), 0u);

  // Without the pool a new instance is made.
  auto c = am.LoadAssetAndInstantiate(100006, false);
  ASSERT_TRUE(c);
  EXPECT_FALSE(c == a);
  // A scene change destroys the parked objects with the pool.
  am.RecycleSceneObject(c);
  ChangeScene("B");
  EXPECT_FALSE(c);
}

// Looking up by name finds the first "a", of width 2, and logs the repeat, while the full list
// still holds all three slices. Every call here uses the same sheet, so a single collection ends
// up cached.
TEST_F(AssetManagerTest, SpriteCollectionsKeepTheFirstOfADuplicateName) {
  engine::LogCapture log;
  auto& am = AssetManager::Instance();
  auto a = am.LoadSprite(300001, "a");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->rect().width, 2.0f);
  EXPECT_TRUE(log.Contains("图集中存在重复的spriteName:a"));
  EXPECT_TRUE(am.LoadSprite(300001, "b"));
  EXPECT_FALSE(am.LoadSprite(300001, "missing"));
  // An empty name means the asset's own name, which no slice has.
  EXPECT_FALSE(am.LoadSprite(300001, ""));
  const auto* all = am.LoadAllSprite(300001);
  ASSERT_TRUE(all);
  EXPECT_EQ(all->size(), 3u);
  EXPECT_EQ(am.CachedSpriteCollectionCount(), 1u);
}

TEST_F(AssetManagerTest, BundleTableKeepsTheFirstRowAndRefusesUnsafeBundleNames) {
  const auto* table = AssetManager::Instance().assetBundleManager()->BundleTable();
  ASSERT_TRUE(table && table->IsInit());
  // The later row for this id names ui/other.ab, so this answer proves that the first row stays.
  EXPECT_EQ(table->GetBundleTableInfo("Assets/Res/UI/Panel.prefab")->abn, "ui/panel.ab");
  EXPECT_FALSE(table->GetBundleTableInfo("Assets/Res/Evil.prefab"));
}

TEST_F(AssetManagerTest, PersistentBundleIsPreferredAndExistenceIsRememberedUntilAFullClean) {
  auto& am = AssetManager::Instance();
  auto* bm = am.assetBundleManager();
  const std::string persistent = bm->GetPersistentAssetsPath("ui/other.ab");
  // This first question finds nothing in the persistent folder, and that answer is what gets
  // remembered when the file appears below.
  EXPECT_EQ(bm->GetAssetsBundleFullPath("ui/other.ab"), bm->GetPackageAssetsPath("ui/other.ab"));
  WriteZip(persistent, {{"Assets/Res/UI/Other.prefab", R"({"name": "Other"})"}});
  // Remembered: still the packaged one this run.
  EXPECT_EQ(bm->GetAssetsBundleFullPath("ui/other.ab"), bm->GetPackageAssetsPath("ui/other.ab"));
  // The full clean forgets the remembered answer. Register has to follow, since the clean also
  // dropped the manifest.
  am.Clean(true);
  am.Register();
  EXPECT_EQ(am.assetBundleManager()->GetAssetsBundleFullPath("ui/other.ab"), persistent);
}

// SetUp has already registered with both files present, so after deleting them the manager is
// cleaned and registered again to meet their absence. The panel has no built-in copy and gives
// null; the seed has one and still loads.
TEST_F(AssetManagerTest, WithoutManifestOrTableEverythingComesFromBuiltInResources) {
  std::filesystem::remove(dir_ / "packaged/AssetBundles/AssetBundles");
  std::filesystem::remove(dir_ / "packaged/AssetBundles/bundletable");
  engine::LogCapture log;
  auto& am = AssetManager::Instance();
  am.Clean(true);
  am.Register();
  EXPECT_TRUE(log.Contains("Load Scriptable Object failed"));
  EXPECT_TRUE(log.Contains("==bundle log: rootBundle == null"));
  EXPECT_FALSE(am.LoadAsset<engine::TemplateAsset>(100006));
  EXPECT_TRUE(am.LoadAsset<engine::TemplateAsset>(400006));
}

TEST_F(AssetManagerTest, AsynchronousLoadFromABundleCallsBackAndCaches) {
  auto& am = AssetManager::Instance();
  ZVK::AssetPtr got;
  bool called = false;
  // The flag is false because nothing had loaded this asset before. The callback captures locals
  // by reference, so the test must not end before it has run.
  am.LoadAssetAsync(100007, [&](ZVK::AssetPtr a, bool isOld) {
    called = true;
    got = a;
    EXPECT_FALSE(isOld);
  });
  EXPECT_TRUE(backend_.RunUntil([&] { return called; }, 20));
  ASSERT_TRUE(got);
  EXPECT_EQ(got->name(), "Other");
  // The same object from a synchronous load shows that the asynchronous result went into the
  // cache.
  EXPECT_EQ(am.LoadAsset<engine::TemplateAsset>(100007), got);
}

// The resources path has neither the "Assets/Res" root nor the suffix; the asset path has both. A
// row without a name stands for a folder, and its suffix is dropped.
TEST(AssetInfoTest, PathsOfRows) {
  struct Case {
    const char *dir, *name, *suffix, *folder, *resources, *asset;
  } cases[] = {
      {"Effect_Farm", "seed", ".png", "Effect/Farm", "Effect/Farm/seed", "Assets/Res/Effect/Farm/seed.png"},
      {"UI", "", ".prefab", "UI", "UI", "Assets/Res/UI"},
      {"A_B_C", "x", ".mat", "A/B/C", "A/B/C/x", "Assets/Res/A/B/C/x.mat"},
  };
  for (const auto& c : cases) {
    AssetInfo info(1, c.dir, c.name, c.suffix);
    EXPECT_EQ(info.folderPath(), c.folder);
    EXPECT_EQ(info.resourcesPath(), c.resources);
    EXPECT_EQ(info.assetPath(), c.asset);
  }
  EXPECT_EQ(AssetInfo(7, "UI", "", ".prefab").suffix(), "");
  EXPECT_EQ(AssetInfo(7, "UI", "P", ".prefab").ToString(), "id=7, assetPath=Assets/Res/UI/P.prefab");
}

TEST(AssetInfoTest, RegistryRules) {
  engine::LogCapture log;
  AssetInfo::Clear();
  auto none = AssetInfo::getAssetTable.Install(nullptr);  // masks anything installed
  AssetInfo::Load(false);
  EXPECT_TRUE(log.Contains("getAssetTable == null, 请先配置获取资源表的方法！"));

  std::vector<ZVK::AssetInfoPtr> rows = {
      std::make_shared<AssetInfo>(1, "Scenes", "Login", AssetInfo::SCENE_SUFFIX),
      std::make_shared<AssetInfo>(1, "Scenes", "World", AssetInfo::SCENE_SUFFIX),
      std::make_shared<AssetInfo>(2, "Scenes", "Odd", ".SCENE"),
  };
  // The lambda reads rows by reference, so each later change to rows is what the next real load
  // sees.
  auto table = AssetInfo::getAssetTable.Install([&] { return rows; });
  AssetInfo::Load(false);
  // Three rows but two ids: the second row with id 1 is dropped, so "World" is unknown below.
  // Scene names match in whatever case, but the suffix does not, which is why "Odd" is a row and
  // still no scene.
  EXPECT_EQ(AssetInfo::GetEnumerator().size(), 2u);
  EXPECT_EQ(AssetInfo::GetAssetInfo(1)->assetName(), "Login");
  EXPECT_TRUE(AssetInfo::GetSceneInfo("lOGIN"));
  EXPECT_FALSE(AssetInfo::GetSceneInfo("World"));
  EXPECT_FALSE(AssetInfo::GetSceneInfo("Odd"));

  rows = {std::make_shared<AssetInfo>(5, "X", "y", ".png")};
  // Without force, a registry that is already loaded keeps its old rows. With force, the new rows
  // replace the old ones instead of joining them.
  AssetInfo::Load(false);
  EXPECT_TRUE(AssetInfo::GetAssetInfo(1));
  AssetInfo::Load(true);
  EXPECT_FALSE(AssetInfo::GetAssetInfo(1));
  EXPECT_EQ(AssetInfo::GetAssetPath(5), "Assets/Res/X/y.png");
  rows.clear();
  AssetInfo::Load(true);
  // An empty table still counts as loaded; Clear is what resets the state.
  EXPECT_TRUE(AssetInfo::IsInitialized());
  AssetInfo::Clear();
  EXPECT_FALSE(AssetInfo::IsInitialized());
}

TEST(FilePathTest, RemembersTheFirstAnswerUntilCleared) {
  TempDir dir("filepath");
  const std::string p = (dir / "late.txt").string();
  // Answers are shared by the whole process, so earlier ones are cleared first. A remembered "no"
  // then outlives the creation of the file until the next clear.
  ZVK::FilePath::Clear();
  EXPECT_FALSE(ZVK::FilePath::Exists(p));
  WriteFile(p, "x");
  EXPECT_FALSE(ZVK::FilePath::Exists(p));
  ZVK::FilePath::Clear();
  EXPECT_TRUE(ZVK::FilePath::Exists(p));
}

}  // namespace

namespace {

TEST_F(AssetManagerTest, ASynchronousLoadSupersedesAnAsynchronousOneInFlight) {
  auto* bm = AssetManager::Instance().assetBundleManager();
  int calls = 0;
  // Starts as a real object, so a callback that delivers null can be told from one that never ran.
  ZVK::AssetPtr first = std::make_shared<engine::TextAsset>("sentinel", std::vector<std::uint8_t>{});
  ZVK::AssetPtr second = first;
  bm->LoadAssetAsync("Assets/Res/UI/Other.prefab", false, [&](ZVK::AssetPtr a) {
    ++calls;
    first = a;
  });
  // A second request for the same bundle joins the first.
  bm->LoadAssetAsync("Assets/Res/UI/Other.prefab", false, [&](ZVK::AssetPtr a) {
    ++calls;
    second = a;
  });
  EXPECT_TRUE(bm->IsInLoadingDic("ui/other.ab"));
  // Loads the bundle at once while the asynchronous requests are still pending. Both callbacks
  // still run, but with null.
  auto info = bm->GetAssetBundleInfo("Assets/Res/UI/Other.prefab");
  ASSERT_TRUE(info && info->Bundle);
  ASSERT_TRUE(backend_.RunUntil([&] { return calls == 2; }, 20));
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
  EXPECT_FALSE(bm->IsInLoadingDic("ui/other.ab"));
  // The late end of the asynchronous load must neither replace the entry made by the synchronous
  // one nor close its bundle.
  EXPECT_EQ(bm->GetAssetBundleByBundleName("ui/other.ab"), info);
  EXPECT_TRUE(info->Bundle->IsLoaded());
}

TEST_F(AssetManagerTest, TwoAsynchronousRequestsForOneBundleGetWhatTheFirstNamed) {
  auto* bm = AssetManager::Instance().assetBundleManager();
  std::vector<std::string> got;
  for (int i = 0; i < 2; ++i)
    bm->LoadAssetAsync("Assets/Res/UI/Panel.prefab", false,
                       [&](ZVK::AssetPtr a) { got.push_back(a ? a->name() : "null"); });
  ASSERT_TRUE(backend_.RunUntil([&] { return got.size() == 2; }, 20));
  EXPECT_EQ(got, (std::vector<std::string>{"Panel", "Panel"}));
  // Its dependency came along.
  EXPECT_THAT(LoadedBundles(), ::testing::UnorderedElementsAre("shared.ab", "ui/panel.ab"));
  engine::LogCapture log;
  bool called = false;
  bm->LoadAssetAsync("Assets/Res/Nope.prefab", false, [&](ZVK::AssetPtr a) { called = !a; });
  // No frame has run since the request, so an unknown path calls back with null before
  // LoadAssetAsync returns.
  EXPECT_TRUE(called);
  EXPECT_TRUE(log.Contains("==bundle log:==BundleTableInfo为空!!! assetID = Assets/Res/Nope.prefab"));
}

TEST_F(AssetManagerTest, BuiltInAsynchronousLoadsRunTwoAtATime) {
  auto* rm = AssetManager::Instance().resourceManager();
  std::vector<int> done;
  for (int i = 0; i < 4; ++i)
    rm->LoadAssetAsync(400006, [&, i](ZVK::AssetPtr a, bool) { done.push_back(a ? i : -1); }, nullptr);
  // Of the four requests two start at once and two wait in the queue. They finish in the order
  // they were made.
  EXPECT_EQ(rm->CurLoadingCount(), 2);
  EXPECT_EQ(rm->QueuedCount(), 2u);
  ASSERT_TRUE(backend_.RunUntil([&] { return done.size() == 4; }, 20));
  EXPECT_EQ(done, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(rm->CurLoadingCount(), 0);

  // A scene change drops what waits; what runs still calls back.
  done.clear();
  for (int i = 0; i < 3; ++i)
    rm->LoadAssetAsync(400006, [&, i](ZVK::AssetPtr, bool) { done.push_back(i); }, nullptr);
  // Requests 0 and 1 are already running and 2 still waits, so the scene change drops only 2.
  ChangeScene("B");
  ASSERT_TRUE(backend_.RunUntil([&] { return done.size() == 2; }, 20));
  // A few more frames give a wrongly kept third request time to call back before the final check.
  backend_.RunFrames(3);
  EXPECT_EQ(done, (std::vector<int>{0, 1}));
}

}  // namespace
