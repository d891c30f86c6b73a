// The lucky offer bubble in the game binary against a real game-server: a
// player past the opening, the game's clock put just before the bubble's
// moment, sees the bubble pop up on the main screen, taps it, watches the advert
// stand-in and gets the offer's energy. The pictures stay beside the test.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/WallClock.h"
#include "tests/harness/TownRun.h"

namespace {

namespace fs = std::filesystem;

// The cycle start as the game stores it (a float, so rounded to 128 s).
float CycleStart() { return static_cast<float>(engine::WallClock::NowMilliseconds() / 1000); }

nlohmann::json Read(const fs::path& p) {
  std::ifstream in(p);
  return nlohmann::json::parse(in, nullptr, false);
}

}  // namespace

TEST(LuckyOfferWindow, TheBubblePopsUpAndATapPaysItsEnergy) {
  harness::TownRun run("lucky-offer-window");
  run.Play("until state city /map 30001 within 120s\nwait 2s\nquit\n", 100000);
  if (run.NoWindow()) GTEST_SKIP() << run.output;
  ASSERT_EQ(run.status, 0) << run.output;
  harness::SeedPastOpening(run.StartServer());

  // The cycle's start and amount, kept by the game beside its other settings.
  const fs::path prefs = run.dir / "p" / "Preferences.json";
  nlohmann::json p = Read(prefs);
  if (!p.is_object()) p = nlohmann::json::object();
  const float start = CycleStart();
  p["floats"]["1_ts"] = start;
  p["ints"]["1_rw"] = 7;
  std::ofstream(prefs) << p.dump();
  // The game's clock starts at the cycle's start; once the town is there the
  // scenario moves it to two seconds before the bubble's first moment (120 s in).
  const long long cycle = static_cast<long long>(start);
  run.extraArgs = " --clock-start " + std::to_string(cycle);
  run.fast = false;  // the clock keeps the frames' pace, never racing ahead while the town loads

  const std::string bubble = "\"UIRoot/Canvas_MainFront/Menu/AdvRoot/LuckyOffer/Root\"";
  std::ostringstream steps;
  steps << "until state city /map 30001 within 120s\nwait 2s\n"
        << "command clock " << cycle + 118 << "\n"
        << "dump state play " << (run.dir / "before.json").string() << "\n"
        << "until object " << bubble << " active within 60s\nwait 1s\n"
        << "screenshot " << (run.dir / "bubble.png").string() << "\n"
        << "tap object " << bubble << "\n"
        << "until state lucky /paid 1 within 20s\n"
        << "dump state play " << (run.dir / "after.json").string() << "\n"
        << "screenshot " << (run.dir / "paid.png").string() << "\nquit\n";
  run.Play(steps.str(), 100000);
  ASSERT_EQ(run.status, 0) << run.output;
  const nlohmann::json before = Read(run.dir / "before.json"), after = Read(run.dir / "after.json");
  ASSERT_TRUE(before.is_object() && after.is_object());
  EXPECT_EQ(after["energy"].get<int>(), before["energy"].get<int>() + 7) << "the offer's 7 energy arrived";
  EXPECT_TRUE(fs::exists(run.dir / "bubble.png") && fs::exists(run.dir / "paid.png"));
}
