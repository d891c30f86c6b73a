/*
 * Feeds the setup XML to SettingManager in enciphered, plain, missing and edited forms and checks
 * the status and the static values that come out. Init() takes the file from the packaged folder
 * and expects it enciphered, while LoadFromText() takes the plain text, which lets the attribute
 * table edit the fixture directly. The settings are statics that outlive a load, so they are reset
 * before each one. A last test takes AppInfo's record file through saving, reading, damage and
 * deletion.
 */
#include "assets/setup/SettingManager.h"
#include "assets/setup/AppInfo.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/device/Application.h"
#include "engine/device/Log.h"
#include "framework/utils/EncryptTool.h"
#include "tests/assets/AssetFixtures.h"

namespace {

using namespace assets_test;
using ZVK::SettingManager;
using ZVK::SetupStatus;

// Reads the file anew on each call, so an edit made by one case cannot reach the next.
std::string Fixture() { return ReadFile(fs::path(ASSETS_TEST_DATA) / "game_setup_plain.xml"); }

// The file cipher written out here on its own: each 256-byte block mirrored and
// XORed with the key's first byte; a last block of exactly 256 bytes stays as it is.
std::string Encipher(std::string s) {
  // Only the first byte of the key takes part.
  const char k = ZVK::CustomEncrypt::BuildKey()[0];
  const std::size_t n = s.size();
  for (std::size_t b = 0; b < n; b += 256) {
    const std::size_t len = std::min<std::size_t>(256, n - b);
    // With 512 bytes the first block is changed and the second left alone. With 600 the last block
    // has 88 bytes and is changed like the others.
    if (len == 256 && b + 256 == n) break;
    // Mirroring and XOR with one constant can be done in either order, and doing both twice gives
    // the input back, so the same steps encipher and decipher.
    std::reverse(s.begin() + static_cast<std::ptrdiff_t>(b), s.begin() + static_cast<std::ptrdiff_t>(b + len));
    for (std::size_t i = b; i < b + len; ++i) s[i] = static_cast<char>(s[i] ^ k);
  }
  return s;
}

// Changes the first occurrence only. A missing text fails the test, because otherwise a case whose
// edit no longer fits the fixture would quietly run on unedited XML.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
  auto pos = s.find(from);
  EXPECT_NE(pos, std::string::npos) << from;
  if (pos != std::string::npos) s.replace(pos, from.size(), to);
  return s;
}

// Gives each test its own packaged folder and a fresh backend. Settings and the quit request are
// process-wide, so TearDown() clears them for whatever runs next.
class SettingManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::HeadlessConfig config;
    config.packagedFolder = dir_.path();
    backend_.Init(config);
    // Needed before the first load too, since the initial values are themselves checked by the
    // tests with a plain or missing file.
    SettingManager::ResetValues();
  }
  void TearDown() override {
    SettingManager::ResetValues();
    engine::Application::ClearQuitRequest();
    backend_.Shutdown();
  }
  void WriteSetup(const std::string& bytes) { WriteFile(dir_ / "game_setup.xml", bytes); }

  // Declared before the backend, so the folder is there when SetUp() passes on its path and is
  // removed only after the backend object is gone.
  TempDir dir_{"setup"};
  engine::HeadlessBackend backend_;
};

TEST_F(SettingManagerTest, EncipheredFileLoads) {
  WriteSetup(Encipher(Fixture()));
  ASSERT_TRUE(SettingManager::Instance().Init());
  EXPECT_EQ(SettingManager::game_version, 7);
  EXPECT_TRUE(SettingManager::Instance().UseAB());
  EXPECT_TRUE(SettingManager::isHotUpdate);
  EXPECT_EQ(SettingManager::network_type, 1);
  ASSERT_TRUE(SettingManager::ServerList);
  ASSERT_EQ(SettingManager::ServerList->size(), 2u);  // the first Network of type 1 only
  // The text form joins the server's name and its address with a blank.
  EXPECT_EQ((*SettingManager::ServerList)[0].ToString(), "一号服 127.0.0.1");
  EXPECT_EQ((*SettingManager::ServerList)[1].port, 0);
  // The login address is that of entry 0 in the list above.
  EXPECT_EQ(SettingManager::LoginServerIp, "127.0.0.1");
  EXPECT_EQ(SettingManager::LoginServerPort, 6700);
  EXPECT_EQ(SettingManager::res_version, 1807230100);
  EXPECT_EQ(SettingManager::hot_update_config_id, 3);
  EXPECT_TRUE(SettingManager::isClient);
  EXPECT_FALSE(SettingManager::isServer);
  EXPECT_TRUE(SettingManager::isOffline);
  EXPECT_EQ(SettingManager::Port, 6701);
  EXPECT_EQ(SettingManager::hostIP, "192.168.1.5");
}

// Deciphering is applied without asking whether the file was enciphered, so plain XML is scrambled
// by it and then fails in the parser.
TEST_F(SettingManagerTest, TheSameXmlUnencipheredDoesNotLoad) {
  WriteSetup(Fixture());
  engine::LogCapture log;
  EXPECT_FALSE(SettingManager::Instance().Init());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "not well-formed XML"));
  // A file that is there but unreadable asks the application to quit. The next test shows that a
  // missing file does not.
  EXPECT_TRUE(engine::Application::IsQuitRequested());
  EXPECT_EQ(SettingManager::game_version, 0);
}

TEST_F(SettingManagerTest, MissingFileKeepsTheInitialValues) {
  engine::LogCapture log;
  EXPECT_FALSE(SettingManager::Instance().Init());
  EXPECT_TRUE(log.Contains("请检查setup.xml是否存在"));
  EXPECT_FALSE(engine::Application::IsQuitRequested());
  // The list is absent here, not merely empty, so code that reads it has to test it first.
  EXPECT_FALSE(SettingManager::ServerList);
}

// One row of the table: the edits are applied in order to a fresh fixture, and check may be empty
// when the status says enough.
struct AttributeCase {
  const char* what;
  std::vector<std::pair<std::string, std::string>> edits;
  SetupStatus status;
  std::function<void()> check;
};

TEST_F(SettingManagerTest, RequiredAndOptionalAttributes) {
  // Must match the fixture letter for letter, as it is the text that Replace() searches for.
  const std::string publish = R"(developMode="false")";
  // Required and optional integers follow different rules: 2.5 is refused for game_version, while
  // hot_update_config_id takes it as 250. 2147483648 is one more than a 32-bit int can hold. Login
  // ports are accepted from 1 to 65535, so the table tries 0, 65535 and 65536.
  const std::vector<AttributeCase> cases = {
      {"bool in any case with blanks", {{publish, R"(developMode=" TRUE ")"}}, SetupStatus::Ok,
       [] { EXPECT_TRUE(SettingManager::isDevelop); }},
      {"1 is no bool", {{publish, R"(developMode="1")"}}, SetupStatus::SchemaError, nullptr},
      {"required bool missing", {{R"(smallPackage="false")", ""}}, SetupStatus::SchemaError,
       [] { EXPECT_TRUE(SettingManager::isCopyABToStreamingAssets); }},
      {"required int with sign and blanks", {{R"(game_version="7")", R"(game_version=" +12 ")"}}, SetupStatus::Ok,
       [] { EXPECT_EQ(SettingManager::game_version, 12); }},
      {"required int as decimal", {{R"(game_version="7")", R"(game_version="2.5")"}}, SetupStatus::SchemaError,
       nullptr},
      {"required int too large", {{R"(game_version="7")", R"(game_version="2147483648")"}},
       SetupStatus::SchemaError, nullptr},
      {"no network_type picks type 0", {{R"( network_type="1")", ""}}, SetupStatus::Ok, [] {
         // Without the attribute the type stays at its reset value 0, which selects the fixture's
         // other network and with it another login address.
         EXPECT_EQ(SettingManager::network_type, 0);
         EXPECT_EQ(SettingManager::LoginServerIp, "10.0.0.1");
       }},
      {"no network of the type", {{R"(network_type="1")", R"(network_type="5")"}}, SetupStatus::SchemaError, [] {
         // What was read before the fault stays set.
         EXPECT_EQ(SettingManager::network_type, 5);
         EXPECT_FALSE(SettingManager::ServerList);
       }},
      {"selected network without servers",
       {{R"(<Server name="zero" ip="10.0.0.1" port="1000"/>)", ""}, {R"(network_type="1")", R"(network_type="0")"}},
       SetupStatus::SchemaError, nullptr},
      {"server port as decimal", {{R"(port="6700")", R"(port="2.5")"}}, SetupStatus::SchemaError, nullptr},
      {"server port 0", {{R"(port="6700")", R"(port="0")"}}, SetupStatus::SchemaError, nullptr},
      {"server port 65536", {{R"(port="6700")", R"(port="65536")"}}, SetupStatus::SchemaError, nullptr},
      {"server port 65535", {{R"(port="6700")", R"(port="65535")"}}, SetupStatus::Ok,
       [] { EXPECT_EQ(SettingManager::LoginServerPort, 65535); }},
      {"server optional ints as decimal", {{R"(hot_update_config_id="3")", R"(hot_update_config_id="2.5")"}},
       SetupStatus::Ok, [] { EXPECT_EQ(SettingManager::hot_update_config_id, 250); }},
      {"IPConfig Port missing", {{R"( Port="6701")", ""}}, SetupStatus::SchemaError, nullptr},
      {"IPConfig Port out of range", {{R"(Port="6701")", R"(Port="70000")"}}, SetupStatus::SchemaError, nullptr},
      {"IPConfig without optional attributes", {{R"(isOffline="true" Port="6701" HostIP="192.168.1.5")", R"(Port="1")"}},
       SetupStatus::Ok, [] {
         // An optional attribute that is left out is no fault: the flag stays false and hostIP
         // stays without a value.
         EXPECT_FALSE(SettingManager::isOffline);
         EXPECT_FALSE(SettingManager::hostIP);
       }},
      {"no IPConfig", {{R"(<IPConfig isOffline="true" Port="6701" HostIP="192.168.1.5"/>)", ""}},
       SetupStatus::SchemaError, [] { EXPECT_EQ(SettingManager::LoginServerPort, 6700); }},
      {"no Publish", {{"<Publish ", "<Publish2 "}}, SetupStatus::SchemaError, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A failed load keeps what it had read so far, such as network_type 5, so without this reset
    // one case would colour the next.
    SettingManager::ResetValues();
    // Made anew for each case, so the count below covers this load alone.
    engine::LogCapture log;
    std::string xml = Fixture();
    for (const auto& [from, to] : c.edits) xml = Replace(xml, from, to);
    EXPECT_EQ(SettingManager::LoadFromText(xml), c.status);
    if (c.status == SetupStatus::SchemaError) {
      EXPECT_FALSE(SettingManager::LastError().empty());
      // Exactly one error: reading stops at the first fault and does not report it again on the
      // way out.
      EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    }
    // Calling an empty std::function throws, hence the test for rows that passed nullptr.
    if (c.check) c.check();
  }
}

}  // namespace

namespace {

TEST(AppInfoTest, RecordRoundTrip) {
  assets_test::TempDir dir("record");
  engine::HeadlessBackend backend;
  engine::HeadlessConfig config;
  config.persistentFolder = dir.path();
  backend.Init(config);
  // The list is static and could still hold ids from elsewhere in the process.
  ZVK::AppInfo::hadDownSmallPakcageList.clear();
  EXPECT_FALSE(ZVK::AppInfo::IsRecord());
  ZVK::AppInfo::Init();
  // With no record on disk Init() succeeds quietly and leaves the version at 0.
  EXPECT_EQ(ZVK::AppInfo::appVersion, 0);
  ZVK::AppInfo::SaveAll(3, 7, 0);
  // Members in order, every value a string, an empty list as the empty text.
  EXPECT_EQ(assets_test::ReadFile(dir / "record.txt"),
            "\xEF\xBB\xBF{\"app_version\":\"3\",\"res_version\":\"7\",\"had_down_smallPackage_list\":\"\"}");
  ZVK::AppInfo::Init();
  EXPECT_EQ(ZVK::AppInfo::resVersion, 7);
  // The empty text does not come back as an empty list but as a list with the single id 0.
  EXPECT_EQ(ZVK::AppInfo::hadDownSmallPakcageList, std::vector<int>{0});
  ZVK::AppInfo::SaveAll(4, 8, 12);
  // Saving the same id again must not add it twice: the list read back is 0, 12.
  ZVK::AppInfo::SaveAll(4, 8, 12);
  ZVK::AppInfo::Init();
  EXPECT_EQ(ZVK::AppInfo::hadDownSmallPakcageList, (std::vector<int>{0, 12}));
  EXPECT_TRUE(ZVK::AppInfo::IsDownSmallPackage(12));
  // The record still exists but cannot be parsed. Init() then falls back to version 0 instead of
  // keeping the 4 it had loaded.
  assets_test::WriteFile(dir / "record.txt", "{not json");
  ZVK::AppInfo::Init();
  EXPECT_EQ(ZVK::AppInfo::appVersion, 0);
  ZVK::AppInfo::DelRecord();
  EXPECT_FALSE(ZVK::AppInfo::IsRecord());
  backend.Shutdown();
}

}  // namespace
