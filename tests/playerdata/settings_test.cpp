// The local settings file: first start, Chinese notices, a broken file, the
// password kept out of the file and in a private store.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/device/Application.h"
#include "engine/device/Log.h"
#include "framework/utils/FileUtil.h"
#include "playerdata/store/UserData.h"

namespace fs = std::filesystem;

namespace {

// Runs the settings code in a fresh temporary folder and compares the file's text, the record in
// memory and the credential store. The fixture points the application's paths at the folder, puts
// in a store that keeps the password in memory, and drops the static record so that a load starts
// from nothing. A save splits the data, with the password going to the credential store and the
// rest to the JSON file, and a load joins them again. The closing tests use FileCredentialStore
// directly, on folders of their own.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class Settings : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folders.
    dir = fs::temp_directory_path() / ("pd_settings_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine::Application::SetPaths(dir, dir / "streaming", dir / "res");
    store = std::make_shared<MemoryCredentialStore>();
    UserData::SetCredentialStore(store);
    // The record is static and would carry over from an earlier test in the same process.
    UserData::Data.reset();
  }
  void TearDown() override {
    UserData::SetCredentialStore(nullptr);
    UserData::Data.reset();
    fs::remove_all(dir);
  }
  std::string FileText() { return Slurp(dir / "GameSetting.json"); }
  // The stream is a temporary, closed at the end of the statement, so the text is on disk before a
  // following Load.
  void Write(const std::string& text) { std::ofstream(dir / "GameSetting.json", std::ios::binary) << text; }
  bool Load() { return UserData::Instance().LoadSettingData(); }
  // A name containing .tmp would be the remains of a write that was not carried through.
  bool NoTemporaryFiles() {
    for (auto& e : fs::directory_iterator(dir))
      if (e.path().filename().string().find(".tmp") != std::string::npos) return false;
    return true;
  }

  fs::path dir;
  std::shared_ptr<MemoryCredentialStore> store;
};

// The exact text of a new file. UserName is null, which is different from an empty name, and there
// is no Password member.
constexpr const char* kDefaults = R"({"notice":"","music":1,"musicEffect":1,"layout":2,"UserName":null})";

TEST_F(Settings, FirstStartCreatesTheDefaultFile) {
  ASSERT_TRUE(Load());
  EXPECT_EQ(FileText(), kDefaults);
  ASSERT_TRUE(UserData::Data);
  EXPECT_EQ(UserData::Data->music, 1);
  EXPECT_EQ(UserData::Data->musicEffect, 1);
  EXPECT_EQ(UserData::Data->layout, 2);
  EXPECT_TRUE(UserData::Data->notice.empty());
  EXPECT_FALSE(UserData::Data->UserName.has_value());
  EXPECT_TRUE(NoTemporaryFiles());
}

TEST_F(Settings, NoticesAreStoredAsCharactersInValidJson) {
  ASSERT_TRUE(Load());
  // The quotes, the line break and the byte 1 must be escaped to keep the JSON valid. The
  // backslash before u4e2d is a plain character here, so those six characters must come back as
  // they are and not as one Chinese character.
  UserData::Data->notice = "今日维护\n\"公告\"\\u4e2d\x01";
  ASSERT_TRUE(UserData::Instance().SaveSettingData());
  const std::string text = FileText();
  EXPECT_NE(text.find("今日维护"), std::string::npos);
  // 4eca is the code of the notice's first character.
  EXPECT_EQ(text.find("\\u4eca"), std::string::npos) << "Chinese is not escaped";
  EXPECT_FALSE(nlohmann::json::parse(text, nullptr, false).is_discarded());

  UserData::Data.reset();
  ASSERT_TRUE(Load());
  EXPECT_EQ(UserData::Data->notice, "今日维护\n\"公告\"\\u4e2d\x01");
}

TEST_F(Settings, ABrokenFileIsReportedKeptAsideAndReplacedByTheDefaults) {
  // The array and null are valid JSON but no object, and count as broken just like the cut-off and
  // empty texts. A byte order mark does not save the malformed text behind it.
  const char* cases[] = {"{\"notice\": \"half", "", "[1,2,3]", "null", "\xEF\xBB\xBF{oops}", "\xFF\xFE{"};
  for (const char* content : cases) {
    SCOPED_TRACE(content);
    Write(content);
    auto before = std::make_shared<GameSettingData>();
    before->layout = 1;
    UserData::Data = before;
    engine::LogCapture log;
    EXPECT_FALSE(Load());
    // Compares the pointers, so it must be the very same record, not one with equal values.
    EXPECT_EQ(UserData::Data, before) << "the record in memory is kept";
    EXPECT_EQ(FileText(), kDefaults);
    // The bad file is kept byte for byte, and each case replaces the one kept before.
    EXPECT_EQ(Slurp(dir / "GameSetting.json.bad"), content);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "GameSetting.json"));
    EXPECT_TRUE(Load()) << "the next start reads a good file";
  }
  // At start-up there is no record yet: the defaults become it.
  Write("{nope");
  UserData::Data.reset();
  engine::LogCapture log;
  // Still false although the defaults are now in use: the result reports the file, not whether
  // there is a record.
  EXPECT_FALSE(Load());
  ASSERT_TRUE(UserData::Data);
  EXPECT_EQ(UserData::Data->layout, 2);
  EXPECT_TRUE(NoTemporaryFiles());
}

TEST_F(Settings, AFileWithAByteOrderMarkOrAWrongMemberStillLoads) {
  // The mark is skipped, and the one member of the wrong type falls back to its default of 1 with
  // a warning, while its neighbours are read.
  Write("\xEF\xBB\xBF{\"notice\":\"n\",\"music\":\"loud\",\"musicEffect\":0,\"layout\":1,\"UserName\":\"lee\"}");
  engine::LogCapture log;
  ASSERT_TRUE(Load());
  EXPECT_EQ(UserData::Data->notice, "n");
  EXPECT_EQ(UserData::Data->music, 1);
  EXPECT_EQ(UserData::Data->musicEffect, 0);
  EXPECT_EQ(UserData::Data->layout, 1);
  EXPECT_EQ(UserData::Data->UserName.value_or(""), "lee");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "music"));
}

TEST_F(Settings, NumbersAWholeSettingCannotHoldKeepTheDefault) {
  // Several of these would turn into ordinary numbers if simply cut to 32 bits: 4294967296 is 2^32
  // and would give 0, and 18446744073709551615 would give -1. The range has to be checked before
  // the conversion.
  const char* cases[] = {"1e300", "-1e300", "2.5", "4294967296", "-9223372036854775808", "18446744073709551615"};
  for (const char* layout : cases) {
    SCOPED_TRACE(layout);
    Write(std::string("{\"notice\":\"n\",\"music\":0,\"layout\":") + layout + "}");
    engine::LogCapture log;
    ASSERT_TRUE(Load());
    EXPECT_EQ(UserData::Data->layout, 2);  // the default
    EXPECT_EQ(UserData::Data->music, 0);   // the rest still read
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "layout"));
  }
  // Written with a fraction but whole in value, so it is accepted, unlike 2.5.
  Write("{\"layout\":1.0}");
  ASSERT_TRUE(Load());
  EXPECT_EQ(UserData::Data->layout, 1);
}

TEST_F(Settings, ThePasswordNeverReachesTheFile) {
  ASSERT_TRUE(Load());
  UserData::Data->UserName = "lee";
  UserData::Data->Password = "s3cret";
  engine::LogCapture log;
  ASSERT_TRUE(UserData::Instance().SaveSettingData());
  EXPECT_EQ(FileText().find("s3cret"), std::string::npos);
  EXPECT_EQ(FileText().find("Password"), std::string::npos);
  EXPECT_EQ(store->Get().value_or(""), "s3cret");

  // With the record dropped, the password read next can come only from the credential store.
  UserData::Data.reset();
  ASSERT_TRUE(Load());
  EXPECT_EQ(UserData::Data->UserName.value_or(""), "lee");
  EXPECT_EQ(UserData::Data->Password.value_or(""), "s3cret");

  UserData::Instance().ResetSetting();
  EXPECT_FALSE(store->Get().has_value());
  // The fallback "x" tells an empty name from a missing one: after a reset the name is present and
  // empty.
  EXPECT_EQ(UserData::Data->UserName.value_or("x"), "");
  EXPECT_EQ(UserData::Data->layout, 2);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ResetSetting"));
  EXPECT_FALSE(log.Contains("s3cret"));
}

TEST_F(Settings, AnOldFileWithAPasswordIsMigrated) {
  Write(R"({"notice":"","music":1,"musicEffect":1,"layout":2,"UserName":"lee","Password":"old"})");
  ASSERT_TRUE(Load());
  EXPECT_EQ(store->Get().value_or(""), "old");
  EXPECT_EQ(UserData::Data->Password.value_or(""), "old");
  // No save was called, so the load itself rewrote the file without the password.
  EXPECT_EQ(FileText().find("Password"), std::string::npos);
  EXPECT_EQ(FileText().find("old"), std::string::npos);
}

// The fixture's store forgets, as a headless run's does: the password moved
// out of an old file must land in the lasting store too, or it is gone when
// the run ends; the file gives it up only once it is kept there.
TEST_F(Settings, ARunWhoseStoreForgetsMovesAnOldPasswordIntoTheLastingStore) {
  struct Case {
    const char* name;
    std::function<void()> before;
    std::string lasting;  // what the lasting store holds after the load
    bool fileKeepsIt;
  };
  // A secret already in the lasting store counts as the newer one and is not overwritten, yet the
  // file still gives up its copy. Only when nothing could be stored does the file keep it.
  const Case cases[] = {
      {"nothing stored", [] {}, "old", false},
      {"a newer one stored", [&] { ASSERT_TRUE(FileCredentialStore(dir).Set("newer")); }, "newer", false},
      // A folder where the key goes: nothing can be stored.
      {"the store cannot be written", [&] { fs::create_directories(dir / "credential.key"); }, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The memory store is not in the folder, so wiping the folder does not empty it.
    store->Remove();
    // Runs after the folder is made again, since it may write there.
    c.before();
    Write(R"({"notice":"","music":1,"musicEffect":1,"layout":2,"UserName":"lee","Password":"old"})");
    engine::LogCapture log;
    ASSERT_TRUE(Load());
    // A new store object has to read from disk, so this is what a later run would find.
    EXPECT_EQ(FileCredentialStore(dir).Get().value_or(""), c.lasting);
    EXPECT_EQ(store->Get().value_or(""), "old") << "this run logs in with it";
    const auto file = nlohmann::json::parse(FileText());
    EXPECT_EQ(file.contains("Password"), c.fileKeepsIt);
    if (c.fileKeepsIt) EXPECT_EQ(file.value("Password", ""), "old");
    EXPECT_EQ(log.Contains(engine::LogLevel::Error, "the file keeps it"), c.fileKeepsIt);
  }
}

TEST(FileCredentialStore, TheSecretIsEncipheredPrivateAndCheckedOnRead) {
  fs::path dir = fs::temp_directory_path() / ("pd_cred_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  FileCredentialStore s(dir);
  EXPECT_FALSE(s.Get().has_value());
  ASSERT_TRUE(s.Set("hunter2-密码"));
  EXPECT_EQ(s.Get().value_or(""), "hunter2-密码");
  std::string blob = Slurp(dir / "credential.dat");
  EXPECT_EQ(blob.find("hunter2"), std::string::npos);
  // Read and write for the owner and nothing for others, mode 0600, for the secret and its key
  // alike.
  const auto mine = fs::perms::owner_read | fs::perms::owner_write;
  EXPECT_EQ(fs::status(dir / "credential.dat").permissions() & fs::perms::all, mine);
  EXPECT_EQ(fs::status(dir / "credential.key").permissions() & fs::perms::all, mine);

  // One flipped bit in the last byte. The store must notice it and return nothing, not a changed
  // password.
  blob[blob.size() - 1] ^= 1;
  std::ofstream(dir / "credential.dat", std::ios::binary) << blob;
  engine::LogCapture log;
  EXPECT_FALSE(s.Get().has_value());
  // The failed read is logged once, and without the secret.
  EXPECT_EQ(log.Records().size(), 1u);
  EXPECT_FALSE(log.Contains("hunter2"));
  s.Remove();
  EXPECT_FALSE(fs::exists(dir / "credential.dat"));
  fs::remove_all(dir);
}

// A key file open to other users (copied by hand, restored from a backup) is
// narrowed to its owner when next used, with a warning; the secret still reads.
TEST(FileCredentialStore, AKeyOthersCanReadIsNarrowedWithAWarning) {
  const fs::path dir = fs::temp_directory_path() / ("pd_cred_mode_" + std::to_string(::getpid()));
  const auto mine = fs::perms::owner_read | fs::perms::owner_write;
  struct Case {
    fs::perms mode;
    bool warned;
  };
  // Modes 0644, 0640, 0602 and 0600: a single bit for the group or for others, to read or to
  // write, is enough for the warning.
  const Case cases[] = {
      {fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read, true},
      {fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read, true},
      {fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_write, true},
      {mine, false},
  };
  for (const Case& c : cases) {
    // Printed in decimal: 420 stands for 0644 and 384 for 0600.
    SCOPED_TRACE(static_cast<int>(c.mode));
    fs::remove_all(dir);
    FileCredentialStore s(dir);
    ASSERT_TRUE(s.Set("hunter2"));
    // Must follow Set, which creates the key file; replace sets exactly this mode instead of
    // adding to the one there.
    fs::permissions(dir / "credential.key", c.mode, fs::perm_options::replace);
    engine::LogCapture log;
    // Get does both: it narrows the file's mode and still returns the secret.
    EXPECT_EQ(s.Get().value_or(""), "hunter2");
    EXPECT_EQ(fs::status(dir / "credential.key").permissions() & fs::perms::all, mine);
    EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "credential.key was open to other users; narrowed to its owner"),
              c.warned);
  }
  fs::remove_all(dir);
}

}  // namespace
