// The dialog's live portrait in the game binary against a real game-server:
// a brand-new player's world comes up with 阿福's first line, and both
// portraits (the player's and his) are the placed characters' portrait copies, filmed into its render
// texture, not the still picture. The picture stays beside the test.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/harness/TownRun.h"

TEST(PortraitWindow, TheFirstLineShowsTheSpeakersLivePortrait) {
  harness::TownRun run("portrait-window");
  std::ostringstream steps;
  steps << "until state tasks /dialog/showing true within 180s\n"
        << "until object UIRoot/Canvas_MainFront/UIDialog/Root/DialogBG/ContinueTip active within 30s\n"
        << "until state portraits /live/1 10002 within 10s\n"
        << "dump state portraits " << (run.dir / "portraits.json").string() << "\n"
        << "screenshot " << (run.dir / "portrait.png").string() << "\nquit\n";
  run.Play(steps.str(), 100000);
  if (run.NoWindow()) GTEST_SKIP() << run.output;
  ASSERT_EQ(run.status, 0) << run.output;
  std::ifstream in(run.dir / "portraits.json");
  const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(j.is_object());
  // The player on the left, 阿福 on the right: both placed, both live.
  EXPECT_EQ(j["live"], nlohmann::json::parse("[10001, 10002]"));
  EXPECT_TRUE(std::filesystem::exists(run.dir / "portrait.png"));
}
