// The developer tools in the assembled game against game-server, in the
// offscreen window, as a developer uses them: the top bar's GM button opens
// the GM panel, "确认修改钻石" adds its 100 diamonds and the top bar shows
// them; a Ctrl-drag paints a row of cells in the terrain painter and its save
// changes the map's file (the buttons and cells are pressed by their names); the ragdoll demo falls when killed and stands up
// again. Without --developer the GM button is not there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/harness/TownRun.h"

namespace {

namespace fs = std::filesystem;

const std::string kContinue = "until object UIRoot/Canvas_MainFront/UIDialog/Root/DialogBG/ContinueTip active within 30s\n";

// The opening dialog read to its end; once the first task has come up and
// nothing moves, the GM button (top right, under the top bar).
std::string ToPanel() {
  std::string s = "until state tasks /dialog/showing true within 180s\n";
  for (int line = 0; line < 3; ++line)
    s += "until state tasks /dialog/order " + std::to_string(line) + " within 30s\n" + kContinue +
         "tap object UIRoot/Canvas_MainFront/UIDialog/ContinueBtn\n";
  return s + "until state guide /tutorialTips/0/instance 100010 within 30s\nuntil still within 30s\n"
             "tap object UIRoot/Canvas_MainFront/UIMenuTop/GMButton\n";
}

// The painted row of the painter's grid (z counts up from the bottom: the
// 11th row from the top of the 40 rows), its first and last column.
constexpr int kRow = 40 - 1 - 10, kFromColumn = 5, kToColumn = 14;

nlohmann::json ReadJson(const fs::path& p) {
  std::ifstream in(p);
  return nlohmann::json::parse(in, nullptr, false);
}

TEST(DeveloperWindow, GMPanelTerrainPainterAndRagdollDemo) {
  harness::TownRun run("devtools-window");
  run.extraArgs = " --developer";
  const fs::path& dir = run.dir;
  auto at = [&](const char* f) { return (dir / f).string(); };
  std::ostringstream s;
  s << ToPanel();
  s << "until state gm /shown true within 30s\n"
    << "dump state topbar " << at("top1.json") << "\n"
    << "command gm Normal\n"
    // A press on "确认修改钻石" (its field holds 100), as a developer makes it.
    << "tap gui 确认修改钻石 within 10s\n"
    << "until state topbar /diamond 104 within 10s\n"
    << "until still within 30s\n"
    << "screenshot " << at("gm.png") << "\n"
    << "command gm 地形编辑\n"
    << "until state terrain /ready true within 10s\n"
    << "command terrain 保存\n"
    << "until state terrain /saves 1 within 10s\n"
    << "command terrain \"区域 1\"\n"
    << "keydown LeftControl\n"
    << "down gui cell " << kFromColumn << " " << kRow << " within 10s\n"
    << "move gui cell " << kToColumn << " " << kRow << "\nup\nkeyup LeftControl\n"
    << "until state terrain /drawing false within 10s\n"
    << "dump state terrain " << at("terrain.json") << "\n"
    << "command terrain 保存\n"
    << "until state terrain /saves 2 within 10s\n"
    << "until still within 30s\n"
    << "screenshot " << at("terrain.png") << "\n"
    << "command terrain x\n"
    << "command gm 布娃娃演示\n"
    << "until state ragdoll /ready true within 10s\n"
    << "command ragdoll 1 210 182\n"
    << "until state ragdoll /ragdoll true within 10s\n"
    << "wait 0.6s\n"
    << "screenshot " << at("ragdoll.png") << "\n"
    << "dump state ragdoll " << at("ragdoll.json") << "\n"
    // It stands up after some seconds of game time; a loaded machine runs slower than the clock.
    << "until state ragdoll /ragdoll false within 90s\n"
    << "quit\n";
  // Copies of the painter's file before and after the stroke are taken from its saves.
  run.Play(s.str(), 100000);
  if (run.NoWindow()) GTEST_SKIP() << run.output;
  ASSERT_EQ(run.status, 0) << run.output;

  const auto top1 = ReadJson(dir / "top1.json");
  EXPECT_EQ(top1["diamond"], "4") << "the sample player's diamonds before";
  const auto rag = ReadJson(dir / "ragdoll.json");
  EXPECT_EQ(rag["part"], "Chest");
  EXPECT_LT(rag["hipsY"].get<double>(), 1.0) << "the killed figure fell";

  // The saved file holds the painted row: ten cells of area 1 on one row.
  const fs::path file = dir / "p" / "developer" / "data" / "OrigalTerrain" / "30001.json";
  std::ifstream in(file);
  std::string line;
  ASSERT_TRUE(std::getline(in, line)) << file;
  const auto terrain = nlohmann::json::parse(line, nullptr, false);
  ASSERT_TRUE(terrain.is_object()) << line.substr(0, 200);
  ASSERT_EQ(terrain["height"], 40);
  int painted = 0;
  for (const auto& c : terrain["GroundData"])
    if (c["z"] == kRow && c["x"] >= kFromColumn && c["x"] <= kToColumn && c["a"] == 1) ++painted;
  EXPECT_EQ(painted, 10) << line.substr(0, 300);
  for (const char* png : {"gm.png", "terrain.png", "ragdoll.png"})
    if (fs::exists(dir / png)) fs::copy_file(dir / png, fs::path(DEV_SHOT_OUT) / png, fs::copy_options::overwrite_existing);
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

TEST(DeveloperWindow, APlayersRunLeavesTheDevelopmentAccountUnread) {
  // Without the developer gate the development account is not honoured, so a
  // player's run cannot be logged in (or walked past the gate) by a file.
  harness::TownRun run("devtools-player");
  run.developer = false;
  fs::create_directories(run.dir / "p");
  fs::copy_file(harness::DevAccountFile(), run.dir / "p" / "dev-account.json");
  run.Play("wait 3s\nquit\n", 5000);
  if (run.NoWindow()) GTEST_SKIP() << run.output;
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("dev-account.json is left unread"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("developer tools on"), std::string::npos) << run.output;
  if (!::testing::Test::HasFailure()) fs::remove_all(run.dir);
}

}  // namespace
