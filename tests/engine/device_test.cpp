/*
 * Checks the engine services that face the device: stored preferences, the wall clock, signals,
 * layer names and device facts. Nearly all of them are static and shared by the whole program, so
 * the tests put back what they set. The preference tests go through a real file: they write values
 * or raw text, call Reload to drop what is in memory, and read again, so that an answer can only
 * come from the disk.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Runtime.h"
#include "engine/core/Signal.h"
#include "engine/core/WallClock.h"
#include "engine/core/ProjectSettings.h"
#include "engine/device/Application.h"
#include "engine/device/Log.h"
#include "engine/device/Preferences.h"
#include "engine/device/Screen.h"
#include "engine/device/DeviceInfo.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Gives each test a preferences folder of its own. Reload has to follow SetPaths, since values
// already in memory belong to the former folder.
class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, so two tests never share a folder.
    dir = fs::temp_directory_path() / ("engine-prefs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                       "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    Application::SetPaths(dir, {}, {});
    Preferences::Reload();
  }
  void TearDown() override {
    // The paths are cleared and the values dropped before the folder goes, so nothing later reads
    // from or saves to it.
    Application::SetPaths({}, {}, {});
    Preferences::Reload();
    fs::remove_all(dir);
  }
  // Reads the exact bytes, with no newline conversion. A file that cannot be opened gives an empty
  // string.
  std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir;
};

TEST_F(PrefsTest, RoundTripThroughTheFile) {
  Preferences::SetInt("Music", 1);
  Preferences::SetFloat("Volume", 0.25f);
  Preferences::SetString("Language", "简体中文");
  ASSERT_TRUE(Preferences::Save());
  EXPECT_TRUE(fs::exists(dir / Preferences::kFileName));
  // Save writes to a temporary file first, and a successful one leaves none behind.
  EXPECT_FALSE(fs::exists(dir / "Preferences.json.tmp"));
  Preferences::Reload();
  EXPECT_EQ(Preferences::GetInt("Music"), 1);
  EXPECT_FLOAT_EQ(Preferences::GetFloat("Volume"), 0.25f);
  EXPECT_EQ(Preferences::GetString("Language"), "简体中文");
  // A key read as another type gives the fallback.
  EXPECT_EQ(Preferences::GetInt("Volume", -1), -1);
  // An int is not turned into text either: the type it was stored with is the only one it can be
  // read as.
  EXPECT_EQ(Preferences::GetString("Music", "x"), "x");
  EXPECT_EQ(Preferences::GetInt("SFX"), 0);
  EXPECT_FALSE(Preferences::HasKey("SFX"));
  // The deletion has to reach the file. Without the Save, Reload would bring the key back.
  Preferences::DeleteKey("Music");
  Preferences::Save();
  Preferences::Reload();
  EXPECT_FALSE(Preferences::HasKey("Music"));
  EXPECT_TRUE(Preferences::HasKey("Language"));
}

// Found by fuzzing: 1e300 read as an infinite float, which the next save
// wrote as null, so the key was lost; 3000000000 wrapped to a negative int.
TEST_F(PrefsTest, NumbersTheirTypeCannotHoldAreSkipped) {
  fs::create_directories(dir);
  {
    std::ofstream(dir / Preferences::kFileName, std::ios::binary)
        << R"({"ints": {"Big": 3000000000, "Low": -3000000000, "Max": 2147483647, "Min": -2147483648},
               "floats": {"Huge": 1e300, "Tiny": -1e39, "Fine": 1e30}})";
  }
  Preferences::Reload();
  // The capture can start after Reload because the file is only read at the first access, here the
  // first HasKey.
  LogCapture log;
  struct Case {
    const char* key;
    bool kept;
  };
  const Case cases[] = {{"Big", false}, {"Low", false}, {"Max", true},  {"Min", true},
                        {"Huge", false}, {"Tiny", false}, {"Fine", true}};
  for (const Case& c : cases) EXPECT_EQ(Preferences::HasKey(c.key), c.kept) << c.key;
  EXPECT_EQ(Preferences::GetInt("Max"), 2147483647);
  // Written as a subtraction because 2147483648 alone does not fit an int, and the minus sign is
  // applied only after the literal is read.
  EXPECT_EQ(Preferences::GetInt("Min"), -2147483647 - 1);
  EXPECT_FLOAT_EQ(Preferences::GetFloat("Fine"), 1e30f);
  // One warning for each skipped number: Big, Low, Huge and Tiny.
  EXPECT_EQ(log.Count(LogLevel::Warning), 4u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"Huge\""));

  ASSERT_TRUE(Preferences::Save());
  const std::string written = ReadFile(dir / Preferences::kFileName);
  Preferences::Reload();
  // This read loads the saved file, so the second Save writes values that have been through the
  // text once. Equal bytes then show that saving and loading lose nothing.
  EXPECT_TRUE(Preferences::HasKey("Fine"));
  ASSERT_TRUE(Preferences::Save());
  EXPECT_EQ(ReadFile(dir / Preferences::kFileName), written);
}

// A text that is not a readable JSON object counts as broken and is logged. A readable object with
// wrong entries only loses those entries, without an error. Both read as if the key were missing.
TEST_F(PrefsTest, BrokenFileReadsAsEmptyAndIsKept) {
  struct Case {
    const char* text;
    bool logged;
  };
  const Case cases[] = {
      {"{\"ints\": {\"Music\": ", true},
      {"[1, 2, 3]", true},
      {"\xff\xfe garbage", true},
      {"{\"ints\": {\"Music\": \"loud\"}, \"floats\": 3}", false},  // readable: the bad entries are skipped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    fs::create_directories(dir);
    { std::ofstream(dir / Preferences::kFileName, std::ios::binary) << c.text; }
    // Drops the value 2 that the case before left in memory, which would hide this case's file.
    Preferences::Reload();
    LogCapture log;
    EXPECT_EQ(Preferences::GetInt("Music", 7), 7);
    EXPECT_EQ(log.Contains(LogLevel::Error, "broken"), c.logged);
    if (c.logged) {
      Preferences::SetInt("Music", 2);
      EXPECT_TRUE(Preferences::Save());
      // The folder is not emptied between cases, so the copy kept from the case before must be
      // replaced by this case's text.
      EXPECT_EQ(ReadFile(dir / "Preferences.json.broken"), c.text);
      Preferences::Reload();
      EXPECT_EQ(Preferences::GetInt("Music"), 2);
    }
  }
}

TEST_F(PrefsTest, FailedSaveKeepsTheOldFile) {
  Preferences::SetInt("a", 1);
  ASSERT_TRUE(Preferences::Save());
  const std::string before = ReadFile(dir / Preferences::kFileName);
  // A folder in the temporary file's place blocks the write even for a user whom file permissions
  // would not stop.
  fs::create_directories(dir / "Preferences.json.tmp");  // the temporary file cannot be made
  Preferences::SetInt("a", 2);
  LogCapture log;
  EXPECT_FALSE(Preferences::Save());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot save"));
  // The old file is only replaced once the new one is complete, so a failed save leaves every byte
  // as it was.
  EXPECT_EQ(ReadFile(dir / Preferences::kFileName), before);
}

TEST_F(PrefsTest, QuitSavesChangesAfterTheComponentsHeardIt) {
  // The hook changes a preference during the quit itself, so the value reaches the file only if
  // the save comes after the hooks.
  auto hook = Runtime::AddQuitHook([] { Preferences::SetInt("SavedAtQuit", 1); });
  Runtime::SendApplicationQuit();
  Runtime::RemovePhaseHook(hook);
  EXPECT_TRUE(fs::exists(dir / Preferences::kFileName));
  Preferences::Reload();
  EXPECT_EQ(Preferences::GetInt("SavedAtQuit"), 1);
  // Nothing changed: no write at all.
  fs::remove(dir / Preferences::kFileName);
  // True means that nothing went wrong, not that something was written: the file just removed does
  // not come back.
  EXPECT_TRUE(Preferences::SaveIfChanged());
  EXPECT_FALSE(fs::exists(dir / Preferences::kFileName));
}

TEST(WallClockTest, InjectedSourceIsWhatEveryReadSees) {
  std::int64_t now = 1700000000123;
  // The source reads `now` by reference, so changing the variable moves the clock. It has to be
  // reset before the variable goes out of scope.
  WallClock::SetSource([&] { return now; });
  EXPECT_EQ(WallClock::NowMilliseconds(), 1700000000123);
  EXPECT_EQ(WallClock::NowSeconds(), 1700000000);
  now += 86400 * 1000;  // a day later
  EXPECT_EQ(WallClock::NowSeconds(), 1700086400);
  // -1500 ms is -1.5 s. Rounding down gives -2, where plain integer division would give -1.
  now = -1500;
  EXPECT_EQ(WallClock::NowSeconds(), -2);  // floors before 1970
  WallClock::Reset();
  EXPECT_FALSE(WallClock::HasSource());
  // Without a source the clock gives local time: UTC plus the zone's offset, turned from seconds
  // into milliseconds. The 2 s allowance covers the time between the two readings.
  const std::int64_t local = WallClock::SystemUtcMilliseconds() + WallClock::LocalOffsetSeconds() * 1000;
  EXPECT_NEAR(static_cast<double>(WallClock::NowMilliseconds()), static_cast<double>(local), 2000.0);
}

TEST(WallClockTest, HeadlessBackendAdvancesItUnlessATestOwnsIt) {
  {
    HeadlessBackend b;
    HeadlessConfig cfg;
    cfg.wallClockStartMs = 1000000;
    b.Init(cfg);
    b.RunFrames(3, 20);
    // The start value plus 3 frames of 20 ms. Advance then adds its 1000 ms on top, and ElapsedMs
    // counts both from Init.
    EXPECT_EQ(WallClock::NowMilliseconds(), 1000060);
    b.Advance(1000);
    EXPECT_EQ(WallClock::NowMilliseconds(), 1001060);
    EXPECT_EQ(b.ElapsedMs(), 1060);
    b.Shutdown();
    EXPECT_FALSE(WallClock::HasSource());
  }
  {
    // Set before Init, so the backend finds a source in place and neither replaces it nor removes
    // it at Shutdown.
    WallClock::SetSource([] { return std::int64_t{42}; });
    HeadlessBackend b;
    b.Init();
    b.RunFrames(3, 20);
    EXPECT_EQ(WallClock::NowMilliseconds(), 42);
    b.Shutdown();
    EXPECT_TRUE(WallClock::HasSource());  // the test's source stays
    WallClock::Reset();
  }
}

TEST(SignalTest, ConnectAndDisconnectWhileEmitting) {
  Signal<int> s;
  std::vector<std::string> got;
  // Declared before the first handler, which captures it by reference, and filled in once the
  // second is connected.
  Signal<int>::Id second = 0;
  s.Connect([&](int v) {
    got.push_back("first " + std::to_string(v));
    s.Disconnect(second);  // not called in this emit
    s.Connect([&](int w) { got.push_back("late " + std::to_string(w)); });  // called from the next emit
  });
  second = s.Connect([&](int v) { got.push_back("second " + std::to_string(v)); });
  s.Emit(1);
  EXPECT_EQ(got, (std::vector<std::string>{"first 1"}));
  got.clear();
  // The first emit already removed it, so there is nothing left to disconnect.
  EXPECT_FALSE(s.Disconnect(second));
  s.Emit(2);
  EXPECT_EQ(got, (std::vector<std::string>{"first 2", "late 2"}));
  // The first handler adds a "late" one in every emit, so after two emits there are the first and
  // two late ones. The newer late one has not been called yet.
  EXPECT_EQ(s.Count(), 3u);
  s.DisconnectAll();
  s.Emit(3);
  EXPECT_EQ(s.Count(), 0u);
}

TEST(ProjectSettingsTest, LayersByNameAndIndex) {
  struct Case {
    const char* name;
    int index;
  };
  for (Case c : {Case{"Default", 0}, Case{"UI", 5}, Case{"UI_Depth_MainFront", 10}, Case{"BaseItemCollider", 12},
                 Case{"GroundCollider", 13}, Case{"BaseItemSprite", 14}, Case{"Animal", 15},
                 Case{"DragBaseItemCollider", 16}, Case{"Role", 17}, Case{"Enemy", -1}, Case{"", -1}}) {
    EXPECT_EQ(LayerMask::NameToLayer(c.name), c.index) << c.name;
    if (c.index >= 0) {
      EXPECT_EQ(LayerMask::LayerToName(c.index), c.name);
    }
  }
  // An unknown name adds no bit. Its index of -1 must never be used as a shift.
  EXPECT_EQ(LayerMask::GetMask({"Default", "UI", "Nope"}), (1 << 0) | (1 << 5));
  // 0x21 is binary 100001, so bits 0 and 5 are set and bit 4 is not.
  EXPECT_TRUE(LayerMask::Contains(0x21, 5));
  EXPECT_FALSE(LayerMask::Contains(0x21, 4));
}

TEST(DeviceInfoTest, SettableForTests) {
  DeviceInfo::SetDeviceId("dev-1");
  DeviceInfo::SetMemoryMB(3072);
  DeviceInfo::SetProcessorMHz(2200);
  EXPECT_EQ(DeviceInfo::deviceId(), "dev-1");
  EXPECT_EQ(DeviceInfo::memoryMB(), 3072);
  EXPECT_EQ(DeviceInfo::processorMHz(), 2200);
  DeviceInfo::ResetForTests();
  // After the reset the made-up values are gone, and the answers only have to be plausible, as
  // they depend on the machine.
  EXPECT_FALSE(DeviceInfo::deviceId().empty());
  EXPECT_GT(DeviceInfo::coreCount(), 0);
  Screen::SetSize(1080, 1920);
  EXPECT_EQ(Screen::width(), 1080);
  // With only a size set, the safe area is the whole screen.
  EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 1080, 1920}));
  Screen::ResetForTests();
}

}  // namespace
