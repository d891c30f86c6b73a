// Device tiers from (memory, graphics chip, processor) and the quality
// preset applied for them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/device/Application.h"
#include "engine/device/Preferences.h"
#include "engine/device/DeviceInfo.h"
#include "platform/quality/DeviceLevelController.h"
#include "platform/quality/QualitySettingsManager.h"
#include "tests/tables/TableFixture.h"
#include "tests/tables/TestBytes.h"

using ZVK::Quality::DeviceLevelController;

namespace {

// Lets a test pose as a chosen device, with its own preferences folder and in-memory tables.
// TearDown resets the device values, which are global and would otherwise reach the next test.
class Device : public TableFixture {
 protected:
  void SetUp() override {
    TableFixture::SetUp();
    dir_ = std::filesystem::temp_directory_path() / ("quality_test_" + std::to_string(::getpid()));
    engine::Application::SetPaths(dir_, dir_, dir_);
    engine::Preferences::Reload();
    engine::Preferences::DeleteAll();
  }
  void TearDown() override {
    engine::DeviceInfo::ResetForTests();
    engine::Preferences::DeleteAll();
    TableFixture::TearDown();
    std::filesystem::remove_all(dir_);
  }
  // Sets all four inputs of the tier together, so nothing from a previous case in a loop is left
  // behind.
  void SetDevice(int memoryMb, const std::string& chip, int mhz, int cores) {
    engine::DeviceInfo::SetMemoryMB(memoryMb);
    engine::DeviceInfo::SetGraphicsName(chip);
    engine::DeviceInfo::SetProcessorMHz(mhz);
    engine::DeviceInfo::SetCoreCount(cores);
  }
  std::filesystem::path dir_;
};

}  // namespace

// Walks through the decision in its order: memory below the floor gives tier 1, then a recognised
// chip gives its own tier, and otherwise memory and processor levels are averaged.
TEST_F(Device, Tiers) {
  struct Case {
    int memory;
    const char* chip;
    int mhz, cores;
    int tier;
  };
  // The other values are picked to contradict the chip: Mali-G76 reaches 5 beside a slow 1000 MHz
  // dual core, while Adreno 506 stays at 1 beside 3000 MHz and 8 cores. The memory floor lies
  // above 500 MB and no higher than 512, where the Adreno 640 already gets 5.
  const Case cases[] = {
      // Too little memory decides alone.
      {480, "Adreno (TM) 640", 3000, 8, 1},
      {500, "Mali-G76", 3000, 8, 1},
      // A recognised chip decides alone.
      {512, "Adreno (TM) 640", 1000, 2, 5},
      {4096, "Adreno (TM) 506", 3000, 8, 1},
      {4096, "Adreno (TM) 730", 3000, 8, 5},
      {4096, "Adreno (TM) 710", 3000, 8, 1},
      {4096, "Adreno (TM) 418", 3000, 8, 1},
      {4096, "Adreno (TM) 430", 3000, 8, 2},
      {4096, "Adreno (TM) 512", 3000, 8, 2},
      {4096, "Adreno (TM) 535", 3000, 8, 3},
      {4096, "Adreno (TM) 540", 3000, 8, 4},
      {4096, "Adreno (TM) 618", 3000, 8, 3},
      {4096, "Adreno (TM) 625", 3000, 8, 4},
      {4096, "Adreno (TM) 713", 3000, 8, 2},
      {4096, "Adreno (TM) 720", 3000, 8, 3},
      {4096, "Mali-G76", 1000, 2, 5},
      {4096, "Mali-G72", 1000, 2, 3},
      {4096, "Mali-G71", 1000, 2, 2},
      {4096, "Mali-G57", 1000, 2, 4},
      {4096, "Mali-G52", 1000, 2, 3},
      {4096, "Mali-G51", 1000, 2, 2},
      {4096, "Mali-G31", 1000, 2, 1},
      {4096, "Mali-T880", 1000, 2, 2},
      {4096, "Mali-T760", 1000, 2, 1},
      {4096, "Mali-400 MP", 1000, 2, 1},
      {4096, "ARM Mali-G78 MP14", 1000, 2, 5},
      {4096, "Mali-T830 MP2", 1000, 2, 1},
      {4096, "PowerVR Rogue GE8320", 3000, 8, 1},
      {4096, "PowerVR Rogue G6200", 3000, 8, 1},
      {4096, "PowerVR Rogue GM9446", 3000, 8, 4},
      {4096, "PowerVR Rogue GT7600 Plus", 3000, 8, 2},
      {4096, "PowerVR Rogue GX6250 MP4", 3000, 8, 5},  // nothing parses: falls to the processor
      {4096, "PowerVR Rogue MP4 GT7600", 3000, 8, 3},  // an earlier "mp" tag still counts
      {4096, "PowerVR SGX 544MP", 3000, 8, 1},
      {4096, "Imagination Rogue 8100MP", 3000, 8, 4},
      {4096, "NVIDIA Tegra X1", 1000, 2, 4},
      {4096, "NVIDIA Tegra K1", 1000, 2, 2},
      {4096, "NVIDIA Tegra 3", 1000, 2, 1},
      {4096, "Vivante GC1000", 3000, 8, 1},
      // Unrecognised chip: (memory level + processor level) / 2.
      {3072, "llvmpipe (LLVM 15.0.6, 256 bits)", 2000, 8, 4},
      {3072, "", 2000, 8, 4},
      {1024, "Some GPU", 1600, 4, 3},
      {600, "Some GPU", 1400, 8, 1},
      {900, "Some GPU", 2500, 3, 2},
      {2000, "Adreno (TM)", 1800, 4, 3},  // no model number
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.chip) + " " + std::to_string(c.memory) + "MB");
    SetDevice(c.memory, c.chip, c.mhz, c.cores);
    EXPECT_EQ(DeviceLevelController::GetDeviceLevel(), c.tier);
    // GetDeviceLevel also leaves its result in the static deviceLevel, so this check has to follow
    // the call.
    EXPECT_EQ(DeviceLevelController::deviceLevel, c.tier);
  }
}

TEST_F(Device, TierToQualityLevel) {
  // Indexed by tier - 1: tiers 1 and 2 give level 1, tiers 3 and 4 give level 2, tier 5 gives
  // level 3. An unknown tier, -1, is treated as the middle level.
  const int levels[] = {1, 1, 2, 2, 3};
  for (int tier = 1; tier <= 5; ++tier) EXPECT_EQ(QualitySettingsManager::LevelOfTier(tier), levels[tier - 1]);
  EXPECT_EQ(QualitySettingsManager::LevelOfTier(-1), 2);
}

TEST_F(Device, TagsAndNumbers) {
  DeviceLevelController::TagsContainer tags("Adreno (TM) 640");
  // Tags are lower-cased and split at spaces, tabs, "-", ":" and "+", while brackets stay in the
  // tag. That is why Contains, a substring test, finds "tm" in "(tm)".
  EXPECT_EQ(tags.tags, (std::vector<std::string>{"adreno", "(tm)", "640"}));
  EXPECT_TRUE(tags.Contains(1, "tm"));
  // Index 5 is past the three tags; the answer is false rather than an out-of-range access.
  EXPECT_FALSE(tags.Equals(5, "640"));
  DeviceLevelController::TagsContainer split(" Mali-G76\tMP12:x+y ");
  EXPECT_EQ(split.tags, (std::vector<std::string>{"mali", "g76", "mp12", "x", "y"}));
  // Starts at 7 to show that a failed parse overwrites the value with 0. Trailing letters make it
  // fail, surrounding spaces do not.
  int v = 7;
  EXPECT_FALSE(DeviceLevelController::TryGetInt(v, "12a"));
  EXPECT_EQ(v, 0);
  EXPECT_TRUE(DeviceLevelController::TryGetInt(v, " 42 "));
  EXPECT_EQ(v, 42);
  std::string group;
  // The tier comes from the number after "A", and the group is returned through the second
  // argument. Without a number the result is -1.
  EXPECT_EQ(DeviceLevelController::CheckGPU_iOS("Apple A12 GPU", group), 5);
  EXPECT_EQ(group, "Apple");
  EXPECT_EQ(DeviceLevelController::CheckGPU_iOS("Apple A9", group), 3);
  EXPECT_EQ(DeviceLevelController::CheckGPU_iOS("Apple GPU", group), -1);
}

namespace {

// qualitySettings rows: id, texture, resolution, AndroidframeRate, shadow, IOSframeRate, name.
std::vector<std::uint8_t> QualityTable() {
  using testbytes::Bytes;
  Bytes b;
  b.I32(3).I32(7);
  // Six integer columns, the first of them marked as the key by define 1; the name column follows
  // as the seventh.
  for (int i = 0; i < 6; ++i) b.Field(false, i == 0 ? 1 : 0, testbytes::kInt);
  b.Field(false, 0, testbytes::kString);
  b.Row(1, Bytes().Int(1).Int(0).Int(0).Int(0).Int(0).Int(0).Str("流畅"));
  b.Row(2, Bytes().Int(2).Int(1).Int(1).Int(1).Int(1).Int(1).Str("标准"));
  b.Row(3, Bytes().Int(3).Int(2).Int(2).Int(1).Int(2).Int(1).Str("高清"));
  return b;
}

}  // namespace

TEST_F(Device, InitAppliesThePresetOfTheTier) {
  Serve("qualitySettings", QualityTable());
  struct Case {
    const char* chip;
    int level, mipLimit, fps, engineLevel;
  };
  // Traced for Mali-G52: tier 3 gives level 2, whose row holds 1 for texture, frame rate and
  // shadow. These become mipmap limit 1, 60 frames per second and engine level 2. Texture runs the
  // other way from the limit: 0, 1, 2 give 2, 1, 0.
  const Case cases[] = {
      {"Adreno (TM) 506", 1, 2, 45, 0},
      {"Mali-G52", 2, 1, 60, 2},
      {"Adreno (TM) 640", 3, 0, 60, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chip);
    SetDevice(4096, c.chip, 2000, 8);
    // The previous case has already stored its level in the preferences, so the second and third
    // cases also show that Init works the level out from the device again.
    QualitySettingsManager::Instance().Init();
    auto& q = QualitySettingsManager::Instance();
    EXPECT_EQ(q.QualityLevel(), c.level);
    EXPECT_EQ(engine::Preferences::GetInt("DefaultQualityLevel"), c.level);
    EXPECT_EQ(QualitySettingsManager::globalTextureMipmapLimit, c.mipLimit);
    EXPECT_EQ(engine::Application::targetFrameRate(), c.fps);
    EXPECT_EQ(QualitySettingsManager::engineQualityLevel, c.engineLevel);
    // The table's texture and shadow settings count from 0 while levels count from 1, hence the
    // difference of one.
    EXPECT_EQ(q.TextureQuality(), c.level - 1);
    EXPECT_EQ(q.ShadowQuality(), c.level - 1);
  }
}

TEST_F(Device, LevelZeroOrAMissingRowOnlyStoresTheLevel) {
  Serve("qualitySettings", QualityTable());
  auto& q = QualitySettingsManager::Instance();
  q.SetQuality(3, false);
  // A rate that no row of the table leads to, so finding 30 afterwards proves that level 0 applied
  // no preset.
  engine::Application::SetTargetFrameRate(30);
  q.SetQuality(0, false);
  EXPECT_EQ(q.QualityLevel(), 0);
  EXPECT_EQ(engine::Application::targetFrameRate(), 30);
  q.SetQuality(9, false);
  EXPECT_EQ(q.QualityLevel(), 9);
  // Still the limit set by level 3 at the start; level 9 has no row and left it alone.
  EXPECT_EQ(QualitySettingsManager::globalTextureMipmapLimit, 0);
}

TEST_F(Device, SettersMapTheirLevels) {
  auto& q = QualitySettingsManager::Instance();
  // Shadow settings are not engine levels: 0, 1 and 2 stand for engine levels 0, 2 and 3.
  q.SetShadow(1);
  EXPECT_EQ(QualitySettingsManager::engineQualityLevel, 2);
  q.SetShadow(7);  // unknown: nothing changes, the value is stored
  EXPECT_EQ(QualitySettingsManager::engineQualityLevel, 2);
  EXPECT_EQ(q.ShadowQuality(), 7);
  q.SetTextureQuality(1);
  EXPECT_EQ(QualitySettingsManager::globalTextureMipmapLimit, 1);
  q.SetFrameRate(0);
  EXPECT_EQ(engine::Application::targetFrameRate(), 45);
  q.SetFrameRate(1);
  EXPECT_EQ(engine::Application::targetFrameRate(), 60);

  q.originWidth = 1000;
  // The odd height shows the rounding: setting 0 scales to 90 percent, and 501 * 0.9 = 450.9 is
  // cut down to 450. Setting 1 scales to 95 percent, giving a width of 950.
  q.originHeight = 501;
  int w = 0, h = 0;
  auto resolution = QualitySettingsManager::setResolution.Install([&](int a, int b) { w = a, h = b; });
  q.SetResolution(0);
  EXPECT_EQ(w, 900);
  EXPECT_EQ(h, 450);
  q.SetResolution(1);
  EXPECT_EQ(w, 950);
  EXPECT_EQ(q.ResolutionQuality(), 1);
}

// The device alone would give tier 5 and so level 3, but the stored 1 is used until a
// recalculation is asked for by passing true. The new level then replaces the old default.
TEST_F(Device, StoredDefaultLevelIsUsedUnlessRecalculated) {
  SetDevice(4096, "Adreno (TM) 640", 2000, 8);
  auto& q = QualitySettingsManager::Instance();
  engine::Preferences::SetInt("DefaultQualityLevel", 1);
  EXPECT_EQ(q.DefaultQualityLevel(), 1);
  EXPECT_EQ(q.GetDefaultLevelByDevice(true), 3);
  EXPECT_EQ(q.DefaultQualityLevel(), 3);
}
