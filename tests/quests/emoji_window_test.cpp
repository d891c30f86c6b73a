// The dialog's expressions in the game binary against a real game-server: on a
// brand-new player's opening dialog 阿福 greets with a smile and speaks his
// third line with his everyday face; his live portrait's face changes between
// the two lines and nothing else of him does. The pictures stay beside the test
// (or in $UI_TEST_SHOTS) for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/harness/TownRun.h"

namespace {

namespace fs = std::filesystem;

const std::string kContinue = "until object UIRoot/Canvas_MainFront/UIDialog/Root/DialogBG/ContinueTip active within 30s\n";

// Screen boxes of the right-hand portrait (pixels of the 1280 x 720 window,
// from the top left): the speaker's eyes and mouth, and his shirt and legs below.
struct Box {
  int x0, y0, x1, y1;
};
constexpr Box kFace{1056, 468, 1092, 494};
constexpr Box kShirt{1058, 500, 1090, 545};

// Pixels of the box that differ by more than a hair between two pictures.
int Changed(SDL_Surface* a, SDL_Surface* b, const Box& box) {
  int n = 0;
  for (int y = box.y0; y < box.y1; ++y)
    for (int x = box.x0; x < box.x1; ++x) {
      const harness::Rgb p = harness::PixelAt(a, x, y), q = harness::PixelAt(b, x, y);
      if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 24) ++n;
    }
  return n;
}

nlohmann::json Load(const fs::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in, nullptr, false);
}

}  // namespace

TEST(EmojiWindow, TheSpeakersFaceChangesWithTheLinesExpression) {
  harness::TownRun run("emoji-window");
  const fs::path shots = std::getenv("UI_TEST_SHOTS") ? fs::path(std::getenv("UI_TEST_SHOTS")) : run.dir;
  std::ostringstream steps;
  steps << "until state tasks /dialog/showing true within 180s\n"
        << "until state tasks /dialog/order 0 within 30s\n" << kContinue
        << "until state portraits /live/1 10002 within 10s\n"
        << "until state portraits /faces/10002 \"Emoji/smile\" within 10s\nwait 10\n"
        << "dump state portraits " << (run.dir / "smile.json").string() << "\n"
        << "screenshot " << (shots / "emoji-smile.png").string() << "\n"
        << "tap object UIRoot/Canvas_MainFront/UIDialog/ContinueBtn\n"
        << "until state tasks /dialog/order 1 within 30s\n" << kContinue << "tap object UIRoot/Canvas_MainFront/UIDialog/ContinueBtn\n"
        << "until state tasks /dialog/order 2 within 30s\n" << kContinue
        << "until state portraits /faces/10002 \"Emoji/normal\" within 10s\nwait 10\n"
        << "dump state portraits " << (run.dir / "normal.json").string() << "\n"
        << "screenshot " << (shots / "emoji-normal.png").string() << "\nquit\n";
  run.Play(steps.str(), 100000);
  if (run.NoWindow()) GTEST_SKIP() << run.output;
  ASSERT_EQ(run.status, 0) << run.output.substr(run.output.size() > 4000 ? run.output.size() - 4000 : 0);

  const nlohmann::json smile = Load(run.dir / "smile.json"), normal = Load(run.dir / "normal.json");
  ASSERT_TRUE(smile.is_object() && normal.is_object());
  EXPECT_EQ(smile["faces"]["10002"], "Emoji/smile") << "the greeting's expression";
  EXPECT_EQ(normal["faces"]["10002"], "Emoji/normal") << "the third line's expression";
  EXPECT_EQ(normal["faces"]["10001"], "Emoji/normal") << "the player spoke with the everyday face";

  SDL_Surface* a = IMG_Load((shots / "emoji-smile.png").string().c_str());
  SDL_Surface* b = IMG_Load((shots / "emoji-normal.png").string().c_str());
  ASSERT_TRUE(a && b) << IMG_GetError();
  const int faceArea = (kFace.x1 - kFace.x0) * (kFace.y1 - kFace.y0);
  EXPECT_GT(Changed(a, b, kFace), faceArea / 50) << "阿福's face shows the new expression";
  EXPECT_EQ(Changed(a, b, kShirt), 0) << "the rest of him stays as it was";
  SDL_FreeSurface(a);
  SDL_FreeSurface(b);
}
