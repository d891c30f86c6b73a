// The game binary through its own command line: the first screen as PNG from the
// offscreen window, and scenario files refused or failed with their line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct GameRun {
  int status = -1;
  std::string output;
};

// Runs the game through the shell and waits for it. Both output streams go to one file named after
// this process, and each run overwrites it, so it is read back before the next call. args is
// pasted into the command line as it is, so a path in it must not contain spaces.
GameRun Game(const std::string& args) {
  const fs::path out = fs::temp_directory_path() / ("game-screenshot-test-" + std::to_string(::getpid()) + ".out");
  // Port 1 refuses at once: the game stays on its first screens.
  const std::string cmd = "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 " + std::string(GAME_BINARY) +
                          " --fast --server 127.0.0.1:1 " + args + " > " + out.string() + " 2>&1";
  GameRun r;
  const int raw = std::system(cmd.c_str());
  // std::system returns a packed wait status, not the exit code itself. If the shell did not exit
  // normally there is no code to unpack, and -1 matches none of the codes the tests expect.
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream in(out);
  r.output.assign(std::istreambuf_iterator<char>(in), {});
  return r;
}

class GameBinary : public ::testing::Test {
 protected:
  void SetUp() override {
    // Its own folder: two test runs on one machine must not share it.
    dir = fs::temp_directory_path() / ("game-screenshot-test-" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left, so a test cannot pass on an
    // old picture.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Persistent() const { return "--persistent " + (dir / "p").string(); }
  fs::path dir;
};

TEST_F(GameBinary, ScreenshotOfTheFirstScreen) {
  const fs::path png = dir / "first.png";
  const GameRun r = Game("--window --frames 20 " + Persistent() + " --screenshot " + png.string());
  // Comes before the status check, so that a machine without a window skips the test instead of
  // failing it.
  if (r.output.find("no window") != std::string::npos) GTEST_SKIP() << r.output;
  ASSERT_EQ(r.status, 0) << r.output;
  SDL_Surface* s = IMG_Load(png.string().c_str());
  // IMG_Load gives null for a missing or unreadable file, so this also proves that a whole PNG was
  // written.
  ASSERT_NE(s, nullptr) << r.output;
  EXPECT_EQ(s->w, 1280);
  EXPECT_EQ(s->h, 720);
  SDL_FreeSurface(s);
}

TEST_F(GameBinary, HeadlessScreenshotIsDrawnOnTheCpu) {
  const fs::path png = dir / "headless.png";
  const GameRun r = Game("--headless --frames 5 " + Persistent() + " --screenshot " + png.string());
  ASSERT_EQ(r.status, 0) << r.output;
  SDL_Surface* s = IMG_Load(png.string().c_str());
  ASSERT_NE(s, nullptr) << r.output;
  EXPECT_EQ(s->w, 1920);  // the headless screen
  EXPECT_EQ(s->h, 1080);
  SDL_FreeSurface(s);
}

TEST_F(GameBinary, ScenarioLinesAreCheckedBeforeTheRunAndStepsFailWithTheirLine) {
  const fs::path bad = dir / "bad.txt";
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // game starts.
  std::ofstream(bad) << "wait 2\nclick 10\n";
  GameRun r = Game("--headless " + Persistent() + " --scenario " + bad.string());
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.output.find("bad.txt:2: click wants X Y"), std::string::npos) << r.output;

  const fs::path steps = dir / "steps.txt";
  std::ofstream(steps) << "wait 3\ndump tree " << (dir / "tree.json").string() << "\nclick 5 5\n"
                       << "dump object \"No Such/Object\" " << (dir / "x.json").string() << "\n";
  r = Game("--headless " + Persistent() + " --scenario " + steps.string());
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.output.find("steps.txt:4: no object \"No Such/Object\""), std::string::npos) << r.output;
  EXPECT_TRUE(fs::exists(dir / "tree.json"));
}

TEST_F(GameBinary, ARunThatItsBoundEndsBeforeItsStepsAreDoneFailsWithTheWaitingLine) {
  struct Case {
    const char* steps;
    const char* bound;
    int status;
    const char* said;  // in the output
  };
  const Case cases[] = {
      {"wait 2\nuntil object Never within 600s\n", "--frames 30", 3,
       "steps.txt:2: the run ended before this step was done: no object \"Never\""},
      {"wait 500\nclick 5 5\n", "--frames 30", 3, "steps.txt:1: the run ended before this step was done"},
      {"wait 5\nclick 5 5\n", "--frames 30", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    const fs::path steps = dir / "steps.txt";
    std::ofstream(steps) << c.steps;
    const GameRun r = Game("--headless " + std::string(c.bound) + " " + Persistent() + " --scenario " + steps.string());
    EXPECT_EQ(r.status, c.status) << r.output;
    if (*c.said) EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
  }
}

}  // namespace
