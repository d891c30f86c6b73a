// Which shared libraries the game binary loads: a headless run to the world
// loads none of the window's, the fonts' or the sound's; a window run loads
// them with the modules; a game without its window module says so and runs
// headless; a module in ../lib/cityfarm is found too. Read from the dynamic
// loader's own record of every library it loaded (LD_DEBUG=libs).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/server/ServerHarness.h"

namespace {

namespace fs = std::filesystem;

const fs::path kGame = GAME_BINARY;

// Libraries of the window, GL, fonts, images and sound, and what only they pull in.
const std::vector<std::string> kDeferred = {
    "libSDL2", "libGL", "libEGL", "libGLX", "libepoxy", "libgbm", "libdrm", "libfreetype", "libharfbuzz",
    "libpng", "libjpeg", "libtiff", "libwebp", "libasound", "libpulse", "libvorbis", "libFLAC", "libmpg123",
    "libopus", "libmodplug", "libfluidsynth", "libX11", "libxcb", "libwayland", "libxkbcommon", "libdecor",
    "game-window", "game-audio"};

struct GameRun {
  int status = -1;
  std::string output;
  std::set<std::string> libraries;  // file names of everything the loader opened, in every process of the run

  bool Loaded(const std::string& prefix) const {
    for (const auto& l : libraries)
      if (l.rfind(prefix, 0) == 0) return true;
    return false;
  }
  std::string Deferred() const {
    std::string found;
    for (const auto& d : kDeferred)
      if (Loaded(d)) found += " " + d;
    return found;
  }
  std::string Tail() const { return output.substr(output.size() > 3000 ? output.size() - 3000 : 0); }
};

class GameLibraries : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("game-libraries-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir);
  }

  // Runs GAME with ARGS in its own run folder NAME under the loader's record.
  GameRun Play(const fs::path& game, const std::string& name, const std::string& args) {
    const fs::path run = dir / name;
    fs::create_directories(run / "ld");
    const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 LD_DEBUG=libs "
                            "LD_DEBUG_OUTPUT=" + (run / "ld" / "libs").string() + " " + game.string() +
                            " --fast --persistent " + (run / "p").string() + " " + args + " > " +
                            (run / "out.txt").string() + " 2>&1";
    GameRun r;
    r.status = std::system(cmd.c_str());
    std::ifstream out(run / "out.txt");
    r.output.assign(std::istreambuf_iterator<char>(out), {});
    // "calling init: /usr/lib/x86_64-linux-gnu/libSDL2-2.0.so.0" for each library, when it starts.
    for (const auto& f : fs::directory_iterator(run / "ld")) {
      std::ifstream in(f.path());
      std::string line;
      while (std::getline(in, line)) {
        const auto at = line.find("calling init: ");
        if (at != std::string::npos) r.libraries.insert(fs::path(line.substr(at + 14)).filename().string());
      }
    }
    return r;
  }

  fs::path dir;
};

TEST_F(GameLibraries, AHeadlessRunToTheWorldLoadsNoWindowFontOrSoundLibrary) {
  harness::ServerProcess server((dir / "server.db").string());
  const GameRun r = Play(kGame, "headless",
                     "--headless --frames 100000 --exit-in-world 30 --screenshot " + (dir / "shot.png").string() +
                         " --developer --account-file " + (kGame.parent_path() / "dev-account.json").string() +
                         " --server 127.0.0.1:" + std::to_string(server.port()));
  EXPECT_EQ(r.status, 0) << r.Tail();
  EXPECT_NE(r.output.find("(scene World)"), std::string::npos) << "never reached the world:\n" << r.Tail();
  // The record worked: the C library and the game's own network library are in it.
  EXPECT_TRUE(r.Loaded("libc.so")) << "no loader record";
  EXPECT_TRUE(r.Loaded("libcurl")) << "no loader record";
  EXPECT_EQ(r.Deferred(), "") << "a headless run loaded these";
  EXPECT_TRUE(fs::exists(dir / "shot.png")) << "the headless screenshot needs none of them";
}

TEST_F(GameLibraries, AWindowLoadsItsModulesWhenItOpens) {
  const GameRun r = Play(kGame, "window", "--window --size 320x240 --frames 3");
  EXPECT_EQ(r.status, 0) << r.Tail();
  ASSERT_NE(r.output.find("window 320x240"), std::string::npos) << "no window:\n" << r.Tail();
  EXPECT_NE(r.output.find("backend module: " + (kGame.parent_path() / "game-window.so").string()), std::string::npos)
      << r.Tail();
  for (const char* lib : {"game-window.so", "game-audio.so", "libSDL2-2.0", "libepoxy", "libSDL2_ttf", "libSDL2_mixer"})
    EXPECT_TRUE(r.Loaded(lib)) << lib;
}

TEST_F(GameLibraries, WithoutItsWindowModuleTheGameSaysSoAndRunsHeadless) {
  // The game binary alone in a folder (a hard link: the same file, elsewhere).
  fs::create_directories(dir / "alone" / "bin");
  std::error_code ec;
  fs::create_hard_link(kGame, dir / "alone" / "bin" / "game", ec);
  if (ec) fs::copy_file(kGame, dir / "alone" / "bin" / "game");
  const GameRun r = Play(dir / "alone" / "bin" / "game", "alone", "--window --frames 3");
  EXPECT_EQ(r.status, 0) << r.Tail();
  EXPECT_NE(r.output.find("game-window.so does not load"), std::string::npos) << r.Tail();
  EXPECT_NE(r.output.find((dir / "alone" / "bin" / "game-window.so").string() + ": not there"), std::string::npos)
      << r.Tail();
  EXPECT_NE(r.output.find("running headless"), std::string::npos) << r.Tail();
  EXPECT_EQ(r.Deferred(), "") << "loaded without the module";

  // Installed the other way: the modules in ../lib/cityfarm beside the program's folder.
  fs::create_directories(dir / "alone" / "lib" / "cityfarm");
  for (const char* m : {"game-window.so", "game-audio.so"}) {
    fs::create_hard_link(kGame.parent_path() / m, dir / "alone" / "lib" / "cityfarm" / m, ec);
    if (ec) fs::copy_file(kGame.parent_path() / m, dir / "alone" / "lib" / "cityfarm" / m);
  }
  const GameRun installed = Play(dir / "alone" / "bin" / "game", "installed", "--window --size 320x240 --frames 3");
  EXPECT_EQ(installed.status, 0) << installed.Tail();
  EXPECT_NE(installed.output.find("window 320x240"), std::string::npos) << installed.Tail();
  EXPECT_TRUE(installed.Loaded("libSDL2-2.0"));
}

}  // namespace
