// Mouth-sync files (good and hostile), vibration patterns, the clip player's
// decibel mapping, spatial blend and player pool.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/device/Log.h"
#include "platform/audio/SoundManager.h"
#include "platform/audio/VibrateManager.h"
#include "platform/audio/VoiceMouthManager.h"

namespace {

// Little-endian pieces of a mouth-sync file, written by hand.
void I32(std::vector<std::uint8_t>& b, std::int32_t v) {
  // The value goes through an unsigned type before the shift, so a negative number gives its plain
  // two's complement bytes: -4 becomes FC FF FF FF, lowest byte first.
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
}
void F32(std::vector<std::uint8_t>& b, float f) {
  std::int32_t v;
  // Copies the bits and not the number: 0.5f is stored as 0x3F000000 and comes out of I32 as 00 00
  // 00 3F. A cast to int would have written 0.
  std::memcpy(&v, &f, 4);
  I32(b, v);
}
void Text(std::vector<std::uint8_t>& b, const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }

TEST(VoiceMouth, ARecordIsTwelveBytesPlusNameAndValues) {
  // n = 3 ("abc"), pinglv 0.5, c = 2 (0.25, 1.0): 23 bytes.
  const std::vector<std::uint8_t> file = {3, 0, 0, 0, 'a', 'b', 'c', 0, 0, 0, 0x3f, 2, 0, 0, 0,
                                          0, 0, 0x80, 0x3e, 0, 0, 0x80, 0x3f};
  ASSERT_EQ(file.size(), 23u);
  std::string error;
  auto records = VoiceMouthManager::Parse(file, &error);
  ASSERT_TRUE(records) << error;
  ASSERT_EQ(records->size(), 1u);
  const VoiceMouth& vm = records->at("abc");
  EXPECT_FLOAT_EQ(vm.pinglv, 0.5f);
  EXPECT_EQ(vm.totalList, (std::vector<float>{0.25f, 1.0f}));
  // A record keeps its own raw bytes. With a single record in the file, those are the whole file.
  EXPECT_EQ(vm.bytes, file);
}

TEST(VoiceMouth, TheFirstOfTwoRecordsWithOneNameWinsAndAnEmptyFileIsEmpty) {
  std::vector<std::uint8_t> b;
  // Comma expressions run left to right, so the pieces land in file order. The first "x" has
  // pinglv 1 and the single value 7, the second has pinglv 2 and no values. If the later record
  // won, totalList would be empty.
  I32(b, 1), Text(b, "x"), F32(b, 1), I32(b, 1), F32(b, 7);
  I32(b, 1), Text(b, "x"), F32(b, 2), I32(b, 0);
  auto records = VoiceMouthManager::Parse(b, nullptr);
  ASSERT_TRUE(records);
  EXPECT_EQ(records->at("x").totalList, std::vector<float>{7});
  // Zero bytes are a valid file with no records. Parse must answer an empty map here and not a
  // missing one, since the result is dereferenced unchecked.
  EXPECT_TRUE(VoiceMouthManager::Parse({}, nullptr)->empty());
}

// Each case breaks one rule of the record layout (name length, name, pinglv, count, values). Parse
// has to refuse the whole input and give a reason.
TEST(VoiceMouth, HostileCountsAreRefusedBeforeAnythingIsRead) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Case> cases;
  auto add = [&](const char* what, auto build) {
    std::vector<std::uint8_t> b;
    build(b);
    cases.push_back({what, b});
  };
  // The count asks for 3 values, which is 12 bytes, but only 4 bytes follow.
  add("ends inside the values", [](auto& b) { I32(b, 1), Text(b, "a"), F32(b, 0), I32(b, 3), F32(b, 1); });
  add("huge name length", [](auto& b) { I32(b, 0x7fffffff), Text(b, "abc"); });
  // Eight name bytes do follow, so only a check of the sign catches this one.
  add("negative name length", [](auto& b) { I32(b, -4), Text(b, "abcdefgh"); });
  // 0x40000001 values of 4 bytes are 0x100000004 bytes. Cut to 32 bits that is 4, exactly what
  // follows, so a size check done in 32 bits would let it pass.
  add("count that wraps 32 bits", [](auto& b) { I32(b, 1), Text(b, "a"), F32(b, 0), I32(b, 0x40000001), F32(b, 1); });
  add("negative count", [](auto& b) { I32(b, 1), Text(b, "a"), F32(b, 0), I32(b, -1); });
  add("ends in the name length", [](auto& b) { b = {1, 0}; });
  add("ends in the frequency", [](auto& b) { I32(b, 1), Text(b, "a"), b.push_back(0); });
  // 0xC3 opens a two-byte UTF-8 sequence, but 0x28 is not a continuation byte (0x80 to 0xBF).
  add("bad text", [](auto& b) { I32(b, 2), b.push_back(0xC3), b.push_back(0x28), F32(b, 0), I32(b, 0); });
  // C0 AF would decode to 0x2F, the slash, in two bytes where UTF-8 allows only the one-byte form.
  add("overlong slash in the name", [](auto& b) { I32(b, 2), b.push_back(0xC0), b.push_back(0xAF), F32(b, 0), I32(b, 0); });
  add("overlong three-byte A", [](auto& b) {
    I32(b, 3), b.push_back(0xE0), b.push_back(0x81), b.push_back(0x81), F32(b, 0), I32(b, 0);
  });
  // ED A0 80 would decode to U+D800, a surrogate, which UTF-8 may not carry.
  add("surrogate in the name", [](auto& b) {
    I32(b, 3), b.push_back(0xED), b.push_back(0xA0), b.push_back(0x80), F32(b, 0), I32(b, 0);
  });
  for (const auto& c : cases) {
    // Fresh for each case, so a message left by an earlier one cannot satisfy the check below.
    std::string error;
    EXPECT_FALSE(VoiceMouthManager::Parse(c.bytes, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(VoiceMouth, ADamagedFileIsLoggedAndReadAgainNextTime) {
  VoiceMouthManager m;
  int reads = 0;
  std::string asked;
  auto loader = VoiceMouthManager::loadBytes.Install([&](const std::string& path) -> std::optional<std::vector<std::uint8_t>> {
    ++reads;
    asked = path;
    // The name length says 9 and a single byte follows, so the loader succeeds but the parse
    // fails.
    return std::vector<std::uint8_t>{9, 0, 0, 0, 'a'};
  });
  engine::LogCapture log;
  m.ReadAllVoiceMouth("Farm_Bank");
  EXPECT_EQ(asked, "Data/VoiceMouth/Farm_Bank.bytes");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "加载语音数据报错"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Bank Farm_Bank"));
  EXPECT_FALSE(m.HasBank("Farm_Bank"));
  EXPECT_EQ(m.GetVoiceMouth("Farm_Bank", "Play_X"), nullptr);
  // A failed parse leaves no bank behind, so asking for an event goes back to the loader instead
  // of remembering the failure.
  EXPECT_EQ(reads, 2);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "不存在口型数据 Bank Farm_Bank Event Play_X"));
  // The hook is static and its lambda refers to locals of this test, so it has to be gone before
  // they are.
  loader.Reset();
  EXPECT_FALSE(VoiceMouthManager::loadBytes.IsSet());
}

TEST(Vibrate, APatternPlaysModesAndWaitsItsPauses) {
  engine::HeadlessBackend backend;
  backend.Init({});
  std::vector<int> buzz;
  VibrateManager::onVibrate = [&](int v) { buzz.push_back(v); };
  // Rows are not loaded here: the steps of missing modes do nothing, pauses still wait.
  VibrateManager::VibratePattern({1, 200, 2});
  EXPECT_TRUE(VibrateManager::IsPlaying());
  // 150 ms is inside the 200 ms pause. The next 100 ms bring the total to 250 and end the pattern.
  backend.Advance(150);
  EXPECT_TRUE(VibrateManager::IsPlaying());
  backend.Advance(100);
  EXPECT_FALSE(VibrateManager::IsPlaying());
  VibrateManager::VibratePattern({1, 1000});
  VibrateManager::VibratePattern({1, 100});  // replaces the running one
  // The replaced pattern would have waited 1000 ms, so being idle after 150 shows that only the
  // second one was still running.
  backend.Advance(150);
  EXPECT_FALSE(VibrateManager::IsPlaying());
  VibrateManager::Enable = false;
  VibrateManager::VibratePattern({1, 100});
  EXPECT_FALSE(VibrateManager::IsPlaying());
  // Enable and onVibrate are static and outlive the test. The callback also refers to the local
  // buzz, so it is cleared before that goes away.
  VibrateManager::Enable = true;
  VibrateManager::onVibrate = nullptr;
  EXPECT_TRUE(buzz.empty());
  backend.Shutdown();
}

TEST(ClipPlayer, DecibelsMapBothWays) {
  using namespace ZVK::SoundManager;
  struct Case {
    float linear, dB;
  } cases[] = {{1.0f, 0.0f}, {0.5f, -6.0206f}, {0.1f, -20.0f}, {0.01f, -40.0f}};
  // The pairs follow dB = 20 * log10(linear), so 0.5 gives -6.0206 and 0.1 gives -20.
  for (const auto& c : cases) {
    EXPECT_NEAR(DecibelByLinear(c.linear), c.dB, 1e-3) << c.linear;
    EXPECT_NEAR(LinearByDecibel(c.dB), c.linear, 1e-4) << c.dB;
  }
  // Zero has no finite decibel value, so MixerLevel answers its floor of -80 exactly.
  EXPECT_EQ(MixerLevel(0), -80.0f);
  EXPECT_NEAR(MixerLevel(0.5f), -6.0206f, 1e-3);
}

TEST(ClipPlayer, SpatialBlendGoesFrom2DTo3DWithDistance) {
  using ZVK::SoundManager::SpatialBlendByDistance;
  EXPECT_EQ(SpatialBlendByDistance(1, 2.5f, 10), 0);
  EXPECT_EQ(SpatialBlendByDistance(12, 2.5f, 10), 1);
  // Between the two distances the blend is linear: (6.25 - 2.5) / (10 - 2.5) = 3.75 / 7.5 = 0.5.
  // Nearer than 2.5 it is 0, beyond 10 it is 1.
  EXPECT_FLOAT_EQ(SpatialBlendByDistance(6.25f, 2.5f, 10), 0.5f);
}

TEST(ClipPlayer, ThePoolGrowsByItsExtensionAndKeepsAtMostItsLimitFree) {
  ZVK::SoundManager::ObjectPool<int> pool(20, 20);
  // Owns the ints while the pool holds raw pointers. The destroy callback only counts, so pointers
  // stay valid even after the pool has dropped them.
  std::vector<std::unique_ptr<int>> made;
  int destroyed = 0;
  pool.createObjectCallback = [&] { return made.emplace_back(std::make_unique<int>(0)).get(); };
  pool.destroyObjectCallback = [&](int*) { ++destroyed; };
  ASSERT_TRUE(pool.AddFreeItems(20, false));
  std::vector<int*> out;
  for (int i = 0; i < 21; ++i) out.push_back(pool.Acquire());
  EXPECT_EQ(made.size(), 40u);  // the 21st made 20 more
  // After 21 takes, 19 of the 40 are free. The first release fills the pool to its limit of 20 and
  // the other 20 go to the destroy callback.
  for (int* p : out) EXPECT_TRUE(pool.Release(p));
  EXPECT_EQ(pool.freeCount(), 20);
  EXPECT_EQ(destroyed, 20);
  // out[0] was the one release that was kept, so it is already in the free list and a second
  // release is refused.
  EXPECT_FALSE(pool.Release(out[0]));
  ZVK::SoundManager::ObjectPool<int> fixed(0, 1);
  // Nothing was added to this pool and it has no create callback. Acquire answers null, which
  // callers must be ready for.
  EXPECT_EQ(fixed.Acquire(), nullptr);
}

}  // namespace
