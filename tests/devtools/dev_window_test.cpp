// The developer tools in the assembled game against game-server, in the
// offscreen window, as a developer uses them: the top bar's GM button opens
// the GM panel, "确认修改钻石" adds its 100 diamonds and the top bar shows
// them; a Ctrl-drag paints a row of cells in the terrain painter and its save
// changes the map's file; the ragdoll demo falls when killed and stands up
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

std::string Clicks() {
  // The login notice, then the GM button's place (top right, under the top bar) until the panel is up:
  // the first taps land on the opening dialogs and move them on.
  std::ostringstream s;
  s << "wait 7s\nclick 550 260\n";
  s << "until object \"UIRoot/Canvas_MainFront/UIMenuTop/GMButton\" active within 90s\n";
  for (int i = 0; i < 30; ++i) s << "click 1249 639\nwait 0.4s\n";
  return s.str();
}

nlohmann::json ReadJson(const fs::path& p) {
  std::ifstream in(p);
  return nlohmann::json::parse(in, nullptr, false);
}

TEST(DeveloperWindow, GMPanelTerrainPainterAndRagdollDemo) {
  harness::TownRun run("devtools-window");
  run.extraArgs = " --developer";
  const fs::path& dir = run.dir;
  auto at = [&](const char* f) { return (dir / f).string(); };
  // The painter's grid starts 8 px in and 36 px down from its window at (700, 40);
  // cells of 6 px. Row 10 from the top, columns 5 to 14, on 1280 x 720 (y from the bottom).
  const int gridLeft = 708, gridTop = 76, cell = 6;
  const int rowY = 720 - (gridTop + cell * 10 + cell / 2);
  std::ostringstream s;
  s << Clicks();
  s << "until state gm /shown true within 30s\n"
    << "dump state topbar " << at("top1.json") << "\n"
    << "command gm Normal\n"
    // A press on "确认修改钻石" (its field holds 100), as a developer makes it.
    << "move 133 309\nwait 2\ndown 133 309\nwait 2\nup 133 309\n"
    << "until state topbar /diamond 104 within 10s\n"
    << "wait 2\n"
    << "screenshot " << at("gm.png") << "\n"
    << "command gm 地形编辑\n"
    << "until state terrain /ready true within 10s\n"
    << "command terrain 保存\n"
    << "until state terrain /saves 1 within 10s\n"
    << "command terrain \"区域 1\"\n"
    << "keydown LeftControl\n"
    << "down " << gridLeft + cell * 5 + 3 << " " << rowY << "\n";
  for (int c = 6; c <= 14; ++c) s << "wait 1\nmove " << gridLeft + cell * c + 3 << " " << rowY << "\n";
  s << "wait 1\nup " << gridLeft + cell * 14 + 3 << " " << rowY << "\nwait 1\nkeyup LeftControl\n"
    << "until state terrain /drawing false within 10s\n"
    << "dump state terrain " << at("terrain.json") << "\n"
    << "command terrain 保存\n"
    << "until state terrain /saves 2 within 10s\n"
    << "wait 2\n"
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
  run.Play(s.str(), 5000);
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
  const int height = terrain["height"];
  const int row = height - 1 - 10;
  int painted = 0;
  for (const auto& c : terrain["GroundData"])
    if (c["z"] == row && c["x"] >= 5 && c["x"] <= 14 && c["a"] == 1) ++painted;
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
