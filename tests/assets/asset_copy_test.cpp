// The first-run copy of the packaged bundles (login step 0).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "assets/core/AssetManager.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/device/Log.h"
#include "framework/core/EventDefine.h"
#include "framework/core/EventManager.h"
#include "framework/utils/Crypto.h"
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
    config.persistentFolder = dir_ / "persistent";
    config.packagedFolder = dir_ / "packaged";
    backend_.Init(config);
    AssetManager::Instance();
  }
  void TearDown() override { backend_.Shutdown(); }

  fs::path Src(const std::string& rel) { return dir_ / "packaged/AssetBundles" / rel; }
  fs::path Des(const std::string& rel) { return dir_ / "persistent/AssetBundles" / rel; }
  fs::path Elsewhere(const std::string& rel) { return dir_ / "elsewhere" / rel; }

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
      // A stamp that does not read closes no good copy: the bundles are copied again.
      {"empty first line", "\n21", 99},
      {"not a number", "abc", 99},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    rec_.steps.clear();
    fs::remove_all(Des(""));
    WriteFile(Des("a.ab"), "old and longer");
    WriteFile(Des("filelist.txt"), "a.ab,v0,14\n");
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

// Bundles damaged after their copy are found at the next start by the list
// beside them and copied again from the packaged data; the start after that
// finds them whole and goes on without another copy.
TEST_F(AssetCopyTest, DamagedPersistentBundlesAreCopiedAgainAtStart) {
  const auto md5 = [](std::string_view bytes) { return ZVK::Crypto::Md5Hex(bytes).value(); };
  const std::string list = "a.ab," + md5("AAAA") + ",4\nui/panels/b.ab," + md5("BB") + ",2\n";
  WriteFile(Src("filelist.txt"), list);
  struct Case {
    const char* what;
    std::function<void()> damage;
    int step;
  };
  const Case cases[] = {
      {"whole", [] {}, 1},
      {"cut short", [&] { WriteFile(Des("a.ab"), "AA"); }, 99},
      {"grown", [&] { WriteFile(Des("a.ab"), "AAAAA"); }, 99},
      {"a flipped bit", [&] { WriteFile(Des("ui/panels/b.ab"), "BC"); }, 99},
      {"gone", [&] { fs::remove(Des("ui/panels/b.ab")); }, 99},
      {"a folder in its place", [&] { fs::remove(Des("a.ab")); fs::create_directories(Des("a.ab")); }, 99},
      {"a list line that does not read", [&] { WriteFile(Des("filelist.txt"), list + "a.ab,x\n"); }, 99},
      {"no list", [&] { fs::remove(Des("filelist.txt")); }, 99},
      {"a garbage stamp", [&] { WriteFile(Des("datainfo.txt"), "\x01\x02zz"); }, 99},
      {"a damaged download the package does not hold",
       [&] {
         WriteFile(Des("filelist.txt"), list + "extra.ab," + md5("EEE") + ",3\n");
         WriteFile(Des("extra.ab"), "EEX");
       },
       99},
      // Links go as links: what they point at, in the folder or outside it, stays.
      {"a link to a file outside, of the right bytes",
       [&] { fs::remove(Des("a.ab")); fs::create_symlink(Elsewhere("a.ab"), Des("a.ab")); }, 99},
      {"a link to a file beside it",
       [&] {
         WriteFile(Des("notes.txt"), "mine");
         fs::remove(Des("a.ab"));
         fs::create_symlink("notes.txt", Des("a.ab"));
       },
       99},
      {"a linked folder",
       [&] { fs::remove_all(Des("ui")); fs::create_directory_symlink(Elsewhere("ui"), Des("ui")); }, 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(Des(""));
    fs::remove_all(Elsewhere(""));
    WriteFile(Elsewhere("a.ab"), "AAAA");
    WriteFile(Elsewhere("ui/panels/b.ab"), "BB");
    rec_.steps.clear();
    ASSERT_EQ(Copy(), std::vector<int>{99}) << "the first start copies";
    c.damage();
    rec_.steps.clear();
    engine::LogCapture log;
    EXPECT_EQ(Copy(), std::vector<int>{c.step});
    if (c.step == 99) EXPECT_TRUE(log.Contains("copying the packaged bundles again")) << "the damage is logged";
    EXPECT_EQ(ReadFile(Des("a.ab")), "AAAA");
    EXPECT_EQ(ReadFile(Des("ui/panels/b.ab")), "BB");
    EXPECT_EQ(ReadFile(Des("filelist.txt")), list);
    EXPECT_EQ(ReadFile(Des("datainfo.txt")), " 21\n");
    EXPECT_FALSE(fs::exists(Des("extra.ab"))) << "a damaged download is removed for the update to fetch";
    for (const char* name : {"a.ab", "ui", "ui/panels/b.ab"}) EXPECT_FALSE(fs::is_symlink(Des(name))) << name;
    EXPECT_EQ(ReadFile(Elsewhere("a.ab")), "AAAA") << "a link's target is never touched";
    EXPECT_EQ(ReadFile(Elsewhere("ui/panels/b.ab")), "BB");
    if (fs::exists(Des("notes.txt"))) EXPECT_EQ(ReadFile(Des("notes.txt")), "mine");
    rec_.steps.clear();
    EXPECT_EQ(Copy(), std::vector<int>{1}) << "repaired: no copy at the next start";
    EXPECT_FALSE(fs::exists(AssetManager::Instance().RepairMarker())) << "whole again: the repair is forgotten";
  }
}

// Damage the packaged bundles cannot mend (here a line of the packaged list
// with a name the copy refuses, so it never reads) is repaired once, not at
// every start: the start after the repair logs it and goes on without another
// copy and restart, until a newer package comes.
TEST_F(AssetCopyTest, ARepairThatDoesNotMendIsMadeOnce) {
  WriteFile(Src("filelist.txt"), "a.ab,v1,4\nui/panels/b.ab,v1,2\n../outside.ab,v1,4\n");
  ASSERT_EQ(Copy(), std::vector<int>{99}) << "the first start copies";
  const std::vector<std::vector<int>> starts = {{99}, {1}, {1}};
  for (size_t i = 0; i < starts.size(); ++i) {
    rec_.steps.clear();
    engine::LogCapture log;
    EXPECT_EQ(Copy(), starts[i]) << "start " << i + 2;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "line 3 of the list does not read")) << "start " << i + 2;
    if (i > 0) EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "going on without another copy"));
  }
  EXPECT_EQ(ReadFile(Des("a.ab")), "AAAA");
  // A newer package is copied by its stamp, and gets a repair of its own.
  WriteFile(Src("datainfo.txt"), "22");
  for (int step : {99, 99, 1}) {
    rec_.steps.clear();
    EXPECT_EQ(Copy(), std::vector<int>{step});
  }
}

// A bundle folder that is a plain file is moved aside, kept for a look, and
// the packaged bundles are copied into a folder of that name.
TEST_F(AssetCopyTest, ABundleFolderThatIsAFileIsMovedAside) {
  const fs::path folder = dir_ / "persistent/AssetBundles";
  for (const char* aside : {"AssetBundles.bad", "AssetBundles.bad-2"}) {
    SCOPED_TRACE(aside);
    fs::remove_all(folder);
    WriteFile(folder, std::string("not a folder: ") + aside);
    rec_.steps.clear();
    engine::LogCapture log;
    EXPECT_EQ(Copy(), std::vector<int>{99});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "is not a folder; it is moved aside to"));
    EXPECT_EQ(ReadFile(dir_ / "persistent" / aside), std::string("not a folder: ") + aside);
    EXPECT_EQ(ReadFile(Des("a.ab")), "AAAA");
    EXPECT_EQ(ReadFile(Des("datainfo.txt")), " 21\n");
  }
  rec_.steps.clear();
  EXPECT_EQ(Copy(), std::vector<int>{1});
}

// A packaged file that is not what the packaged list says is never copied, so
// the persistent bundles stay as they were and no start ends in a restart.
TEST_F(AssetCopyTest, APackagedFileThatDisagreesWithItsListFailsTheCopy) {
  const std::string good = "a.ab," + ZVK::Crypto::Md5Hex(std::string_view("AAAA")).value() + ",4\n";
  struct Case {
    const char* what;
    std::string list;
  } cases[] = {
      {"another md5", good},
      {"another size", "a.ab,v1,5\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(Des(""));
    WriteFile(Src("a.ab"), c.list == good ? "AAAB" : "AAAA");
    WriteFile(Src("filelist.txt"), c.list);
    rec_.steps.clear();
    engine::LogCapture log;
    EXPECT_EQ(Copy(), std::vector<int>{1});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the packaged a.ab does not match its list"));
    EXPECT_FALSE(fs::exists(Des("a.ab")));
    EXPECT_FALSE(fs::exists(Des("datainfo.txt")));
  }
}

}  // namespace
