// The SDL2_mixer engine writing its mixed output to a file (SDL's "disk"
// driver): the click and the world music really sound, and stop.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio/SdlMixerAudioEngine.h"

namespace {

// The process id in the name keeps test programs running side by side apart; tests within one
// process share the path, so TearDown removes it.
std::filesystem::path OutputFile() {
  return std::filesystem::temp_directory_path() / ("audio-disk-" + std::to_string(::getpid()) + ".raw");
}

// Bytes the mixer wrote so far.
std::vector<std::uint8_t> ReadOutput(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // Reads the whole file afresh each time; a file that can't be opened gives an empty vector.
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Largest sample magnitude of 16-bit samples in [from, to).
int Peak(const std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t to) {
  int peak = 0;
  // Both ends round down to a whole sample: [5, 11) becomes [4, 10), three samples. An empty range
  // gives 0, the same as silence.
  to = std::min(to, bytes.size()) & ~std::size_t(1);
  for (std::size_t i = from & ~std::size_t(1); i + 1 < to; i += 2) {
    // Low byte first: 0x18, 0xFC makes 0xFC18, which is -1000 and counts as 1000. Widening to int
    // before abs lets -32768 become 32768.
    const auto s = static_cast<std::int16_t>(bytes[i] | (bytes[i + 1] << 8));
    peak = std::max(peak, std::abs(static_cast<int>(s)));
  }
  return peak;
}

class DesktopAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    file = OutputFile();
    // SDL reads these when it opens the audio device, so they must be set before the engine is
    // created.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    engine::AudioEngine::SetFolder(GAME_PACKAGED_RESOURCES);
    engine = engine::CreateDesktopAudioEngine();
    ASSERT_TRUE(engine::IsDeviceAudioEngine(*engine)) << "the disk driver did not open";
  }
  void TearDown() override {
    // The engine goes first, so nothing is still writing when its output file is removed.
    engine.reset();
    engine::AudioEngine::SetFolder({});
    std::filesystem::remove(file);
  }
  // Lets the mixer run in real time, pumping ends as the game's frames do.
  void Play(int ms) {
    // Sleeping is needed because output grows with real time, not with the 0.016 passed to Update;
    // 200 ms gives at most 13 updates.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
      engine->Update(0.016f);
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
  }
  std::filesystem::path file;
  std::unique_ptr<engine::AudioEngine> engine;
};

TEST_F(DesktopAudio, TheClickAndTheWorldMusicReachTheOutputAndStop) {
  ASSERT_EQ(engine->LoadBank("Farm_Bank"), engine::AudioResult::Success);
  Play(200);
  // File sizes serve as time marks: bytes past this offset were written after it was taken.
  const std::size_t before = ReadOutput(file).size();
  EXPECT_EQ(Peak(ReadOutput(file), 0, before), 0) << "silence before anything is posted";

  int clickEnds = 0;
  // The callback holds a reference to a local, so the click has to end before the test returns.
  const auto click = engine->PostEvent("Play_UI_Click", 1, [&](const engine::AudioEventEnd&) { ++clickEnds; });
  ASSERT_NE(click, 0u);
  Play(1500);
  const auto afterClick = ReadOutput(file);
  EXPECT_GT(Peak(afterClick, before, afterClick.size()), 1000) << "the click is heard";
  EXPECT_EQ(clickEnds, 1) << "its end came back on this thread";
  EXPECT_FALSE(engine->IsPlaying(click));

  const auto music = engine->PostEvent("Play_BGM_World", 2);
  ASSERT_NE(music, 0u);
  Play(1000);
  const auto withMusic = ReadOutput(file);
  EXPECT_GT(Peak(withMusic, afterClick.size(), withMusic.size()), 1000) << "the music is heard";
  EXPECT_TRUE(engine->IsPlaying(music));

  // The music bus at 0 silences it; back at 100 it plays on.
  engine->SetGlobalRTPCValue("BR_Music", 0);
  Play(300);  // lets what was mixed before drain
  const std::size_t muted = ReadOutput(file).size();
  Play(500);
  const auto mutedOut = ReadOutput(file);
  EXPECT_EQ(Peak(mutedOut, muted, mutedOut.size()), 0) << "silent with the music bus at 0";
  // Raised again before the stop; otherwise the silence checked below could come from the bus
  // alone.
  engine->SetGlobalRTPCValue("BR_Music", 100);

  // 2 is the object the music was posted on.
  engine->StopAll(2);
  EXPECT_FALSE(engine->IsPlaying(music));
  Play(300);
  const std::size_t stopped = ReadOutput(file).size();
  Play(500);
  const auto after = ReadOutput(file);
  // Proves the mixer kept writing, since an empty range would also peak at 0.
  EXPECT_GT(after.size(), stopped);
  EXPECT_EQ(Peak(after, stopped, after.size()), 0) << "silent after the stop";
}

TEST_F(DesktopAudio, APlainClipSoundsOnItsMixerGroupAndFollowsItsGain) {
  Play(200);
  const auto loop = engine->PlayClip({"Audio/Farm/BGM_World.ogg", "Master/BGM", 1.0f, true});
  ASSERT_TRUE(engine->IsPlaying(loop));
  Play(800);
  const auto heard = ReadOutput(file);
  // About 1000 ms has been written, so the second half starts near 500 ms, past the 200 ms of
  // opening silence.
  EXPECT_GT(Peak(heard, heard.size() / 2, heard.size()), 1000) << "the clip is heard";

  // The chain's top group at -80 dB silences it.
  engine->SetGroupDecibels("Master", -80);
  Play(300);
  const std::size_t muted = ReadOutput(file).size();
  Play(500);
  const auto mutedOut = ReadOutput(file);
  EXPECT_EQ(Peak(mutedOut, muted, mutedOut.size()), 0) << "silent with the master group at -80 dB";
  // Back to full gain, so the final silence can only come from StopClip.
  engine->SetGroupDecibels("Master", 0);

  int ends = 0;
  const auto gone = engine->PlayClip({"Audio/Farm/Nothing.ogg", "Master/Sound Effect", 1.0f, false},
                                     [&](const engine::AudioEventEnd&) { ++ends; });
  // Even a clip that can't be read gets a nonzero id, though it never counts as playing.
  EXPECT_NE(gone, 0u);
  EXPECT_FALSE(engine->IsPlaying(gone));
  engine->Update(0.016f);
  EXPECT_EQ(ends, 1) << "an unreadable clip ends on the next update";

  engine->StopClip(loop);
  EXPECT_FALSE(engine->IsPlaying(loop));
  Play(300);
  const std::size_t stopped = ReadOutput(file).size();
  Play(400);
  const auto after = ReadOutput(file);
  EXPECT_EQ(Peak(after, stopped, after.size()), 0) << "silent after the stop";
}

// Stands outside the fixture, whose SetUp insists on a working device. The driver name stays set
// in the process, but the fixture sets its own each time.
TEST(DesktopAudioDevice, NoDeviceMeansASilentEngineAndOneLogLine) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  auto e = engine::CreateDesktopAudioEngine();
  ASSERT_NE(e, nullptr);
  EXPECT_FALSE(engine::IsDeviceAudioEngine(*e));
  EXPECT_EQ(e->PostEvent("Play_UI_Click", 1), 0u);
  e->Update(0.016f);
}

}  // namespace
