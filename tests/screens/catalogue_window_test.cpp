// The catalogue screens' buttons in the game binary, in the offscreen window
// against a real server, as a new player taps them: the first tutorial holds
// the main screen, so the build, storage and map buttons open nothing and no
// item is placed. The picture is kept beside the test for a person to look at.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/harness/TownRun.h"

namespace {

namespace fs = std::filesystem;

nlohmann::json Dump(const fs::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in, nullptr, false);
}

TEST(CatalogueWindow, TheFirstTutorialKeepsTheCatalogueScreensShut) {
  harness::TownRun run("catalogue-window");
  const fs::path& dir = run.dir;
  auto at = [&](const char* f) { return (dir / f).string(); };
  std::ostringstream s;
  // The opening dialog read with three taps; then the tutorial's block holds the HUD.
  s << "until state catalogue /hud true within 120s\nuntil state tasks /dialog/showing true within 60s\n";
  for (int i = 0; i < 3; ++i)
    s << "until object UIRoot/Canvas_MainFront/UIDialog/Root/DialogBG/ContinueTip active within 30s\n"
      << "tap object UIRoot/Canvas_MainFront/UIDialog/ContinueBtn\nwait 0.5s\n";
  s << "until state tasks /dialog/showing false within 30s\nuntil state tasks /block 1 within 30s\nwait 1s\n"
    // Build, storage, map: held by the tutorial, they open nothing.
    << "tap object UIRoot/Canvas_MainFront/Menu/BuildBtn\nwait 0.5s\n"
    << "tap object UIRoot/Canvas_MainFront/Menu/StoreBoxBtn\nwait 0.5s\n"
    << "tap object UIRoot/Canvas_MainFront/Menu/MapBtn\nwait 0.5s\n"
    << "screenshot " << at("locked.png") << "\ndump state catalogue " << at("locked.json") << "\nquit\n";
  run.Play(s.str(), 100000);
  if (run.NoWindow()) GTEST_SKIP() << run.output;
  ASSERT_EQ(run.status, 0) << run.output;
  const nlohmann::json locked = Dump(dir / "locked.json");
  ASSERT_TRUE(locked.is_object()) << run.output;
  EXPECT_EQ(locked["hud"], true);
  EXPECT_EQ(locked["shop"], false);
  EXPECT_EQ(locked["storebox"], false);
  EXPECT_EQ(locked["map"], false);
  EXPECT_TRUE(locked["list"].is_null()) << "no card list is open";
  if (const char* keep = std::getenv("UI_TEST_SHOTS"))
    fs::copy_file(dir / "locked.png", fs::path(keep) / "catalogue-locked.png", fs::copy_options::overwrite_existing);
  fs::remove_all(dir);
}

}  // namespace
