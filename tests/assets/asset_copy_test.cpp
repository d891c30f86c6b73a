// The first-run copy of the packaged bundles (login step 0).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "assets/core/AssetManager.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/device/Log.h"
#include "framework/core/EventDefine.h"
#include "framework/core/EventManager.h"
#include "tests/assets/AssetFixtures.h"

namespace {

using namespace assets_test;
using ZVK::AssetManager;
using ZVK::EventArgs;
using ZVK::EventManager;

class StepRecorder : public ZVK::EventOwner {
 public:
  StepRecorder() {
    EventManager::Instance().AddEventListener(EventDefine::LOGIN_STATE,
                                              EventManager::EventDelegate(this, &StepRecorder::OnStep));
  }
  ~StepRecorder() {
    EventManager::Instance().RemoveEventListener(EventDefine::LOGIN_STATE,
                                                 EventManager::EventDelegate(this, &StepRecorder::OnStep));
  }
  void OnStep(const EventArgs& a) { steps.push_back(ZVK::EventArgOr<int>(a, 0, -1)); }
  std::vector<int> steps;
};

class AssetCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(Src("a.ab"), "AAAA");
    WriteFile(Src("ui/panels/b.ab"), "BB");
    WriteFile(Src("datainfo.txt"), " 21\n");
    WriteFile(Src("filelist.txt"), "a.ab,v1,4\nui/panels/b.ab,v1,2\n\n");
    engine::HeadlessConfig config;
    config.persistentDataPath = dir_ / "persistent";
    config.streamingAssetsPath = dir_ / "packaged";
    backend_.Init(config);
    AssetManager::Instance();
  }
  void TearDown() override { backend_.Shutdown(); }

  fs::path Src(const std::string& rel) { return dir_ / "packaged/AssetBundles" / rel; }
  fs::path Des(const std::string& rel) { return dir_ / "persistent/AssetBundles" / rel; }

  // Runs the copy until it reports the next login step.
  std::vector<int> Copy() {
    AssetManager::Instance().CopyStreamingFileToPersistentpath();
    for (int i = 0; i < 2000 && rec_.steps.empty(); ++i) {
      backend_.Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return rec_.steps;
  }

  TempDir dir_{"copy"};
  engine::HeadlessBackend backend_;
  StepRecorder rec_;
};

TEST_F(AssetCopyTest, FirstStartCopiesEverythingAndAsksForARestart) {
  EXPECT_EQ(Copy(), std::vector<int>{99});
  EXPECT_EQ(ReadFile(Des("a.ab")), "AAAA");
  EXPECT_EQ(ReadFile(Des("ui/panels/b.ab")), "BB");
  EXPECT_EQ(ReadFile(Des("filelist.txt")), ReadFile(Src("filelist.txt")));
  EXPECT_EQ(ReadFile(Des("datainfo.txt")), " 21\n");
  EXPECT_TRUE(AssetManager::Instance().LocalFiles.empty());
  EXPECT_FALSE(fs::exists(AssetManager::Instance().StagingFolder()));
}

TEST_F(AssetCopyTest, StampsDecide) {
  struct Case {
    const char* what;
    std::string des;  // destination stamp file, or "-" for none
    int step;
  } cases[] = {
      {"equal stamps", "21", 1},
      {"newer persistent", "22\nextra", 1},
      {"older persistent", "20", 99},
      {"no stamp file", "-", 99},
      {"empty first line", "\n21", 1},
      {"not a number", "abc", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    rec_.steps.clear();
    fs::remove_all(Des(""));
    WriteFile(Des("a.ab"), "old and longer");
    if (c.des != "-") WriteFile(Des("datainfo.txt"), c.des);
    engine::LogCapture log;
    EXPECT_EQ(Copy(), std::vector<int>{c.step});
    if (c.step == 99) {
      // The new file is exactly as long as the packaged one.
      EXPECT_EQ(ReadFile(Des("a.ab")), "AAAA");
      EXPECT_EQ(ReadFile(Des("datainfo.txt")), " 21\n");
    } else {
      EXPECT_EQ(ReadFile(Des("a.ab")), "old and longer");
    }
  }
}

TEST_F(AssetCopyTest, ARecopyReplacesTheListedFilesAndKeepsTheRest) {
  WriteFile(Des("a.ab"), "old and longer");
  WriteFile(Des("ui/panels/b.ab"), "old");
  WriteFile(Des("datainfo.txt"), "20");
  // Not in the packaged list: a bundle the update check downloaded and an unpacked script.
  WriteFile(Des("downloaded.ab"), "from the server");
  WriteFile(Des("Lua/main.txt"), "print(1)");
  WriteFile(Des("ui/panels/extra.ab"), "kept");
  EXPECT_EQ(Copy(), std::vector<int>{99});
  EXPECT_EQ(ReadFile(Des("a.ab")), "AAAA");
  EXPECT_EQ(ReadFile(Des("ui/panels/b.ab")), "BB");
  EXPECT_EQ(ReadFile(Des("datainfo.txt")), " 21\n");
  EXPECT_EQ(ReadFile(Des("filelist.txt")), ReadFile(Src("filelist.txt")));
  EXPECT_EQ(ReadFile(Des("downloaded.ab")), "from the server");
  EXPECT_EQ(ReadFile(Des("Lua/main.txt")), "print(1)");
  EXPECT_EQ(ReadFile(Des("ui/panels/extra.ab")), "kept");
  EXPECT_FALSE(fs::exists(AssetManager::Instance().StagingFolder()));
  EXPECT_FALSE(fs::exists(dir_ / "persistent/AssetBundles.old"));
}

TEST_F(AssetCopyTest, AFailedCopyLeavesThePersistentBundlesAsTheyWereAndIsNoFinishedUpdate) {
  WriteFile(Des("a.ab"), "old");
  WriteFile(Des("datainfo.txt"), "20");
  fs::remove(Src("ui/panels/b.ab"));  // listed, but the package cannot deliver it
  engine::LogCapture log;
  EXPECT_EQ(Copy(), std::vector<int>{1});
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "CopyStreamingFileToPersistentpath Error"));
  EXPECT_EQ(ReadFile(Des("a.ab")), "old");
  EXPECT_EQ(ReadFile(Des("datainfo.txt")), "20");
  EXPECT_FALSE(fs::exists(Des("ui")));
  EXPECT_FALSE(fs::exists(AssetManager::Instance().StagingFolder()));
}

TEST_F(AssetCopyTest, AMissingFileListIsLoggedAndLoginGoesOn) {
  fs::remove(Src("filelist.txt"));
  engine::LogCapture log;
  EXPECT_EQ(Copy(), std::vector<int>{1});
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "packaged file list could not be read"));
  EXPECT_FALSE(fs::exists(Des("datainfo.txt")));
}

TEST_F(AssetCopyTest, HostileNamesInThePackagedListAreSkipped) {
  WriteFile(Src("filelist.txt"), "../../outside.ab,1,1\n/abs.ab,1,1\nx\\y.ab,1,1\nD:/z.ab,1,1\na.ab,v1,4\n");
  WriteFile(dir_ / "packaged/outside.ab", "evil");
  engine::LogCapture log;
  EXPECT_EQ(Copy(), std::vector<int>{99});
  EXPECT_EQ(ReadFile(Des("a.ab")), "AAAA");
  EXPECT_FALSE(fs::exists(dir_ / "outside.ab"));
  EXPECT_FALSE(fs::exists(dir_ / "persistent/outside.ab"));
  EXPECT_FALSE(fs::exists(Des("x\\y.ab")));
  EXPECT_FALSE(fs::exists(Des("D:")));
  int unsafe = 0;
  for (const auto& r : log.Records()) unsafe += r.message.find("unsafe file name") != std::string::npos;
  EXPECT_EQ(unsafe, 4);
}

}  // namespace
