// The game binary headless with no server to reach, on its first start (the
// bundle copy's restart, then the loading screen): the no-network dialog is
// drawn (its panel and 刷新 button in the CPU screenshot), and a tap on 刷新
// connects again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/harness/TownRun.h"

namespace {

namespace fs = std::filesystem;

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(NoNetworkHeadless, TheDialogIsDrawnAndItsRefreshButtonAnswersATap) {
  const fs::path dir = fs::temp_directory_path() / ("nonet-headless-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The dialog grown to its size, drawn, its 刷新 tapped; the tap closes it and
  // the failed connect brings it back.
  std::ofstream(dir / "steps.txt") << "until state login /tip 无法检测到网络链接 within 60s\n"
                                   << "until still within 30s\n"
                                   << "screenshot " << (dir / "nonet.png").string() << "\n"
                                   << "tap object UIRoot/Canvas_MainFront/UITipSimple/Tip/ConfirmBtn\n"
                                   << "until still within 30s\n"
                                   << "until state login /tip 无法检测到网络链接 within 30s\n"
                                   << "quit\n";
  // Port 1 on loopback: nothing listens, every connect is refused at once.
  const std::string cmd = "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " + std::string(GAME_BINARY) +
                          " --headless --fast --size 1280x720 --frames 20000 --server 127.0.0.1:1 --developer --account-file " +
                          harness::DevAccountFile().string() + " --persistent " +
                          (dir / "p").string() + " --scenario " + (dir / "steps.txt").string() + " > " +
                          (dir / "out.txt").string() + " 2>&1";
  const int status = std::system(cmd.c_str());
  std::ifstream in(dir / "out.txt");
  const std::string out(std::istreambuf_iterator<char>(in), {});
  const std::string tail = out.substr(out.size() > 3000 ? out.size() - 3000 : 0);
  ASSERT_EQ(status, 0) << tail;
  EXPECT_GE(Count(out, "Login: connecting to 127.0.0.1:1"), 2) << "the tap on 刷新 connects again\n" << tail;

  SDL_Surface* shot = IMG_Load((dir / "nonet.png").string().c_str());
  ASSERT_NE(shot, nullptr) << IMG_GetError();
  EXPECT_EQ(shot->w, 1280);
  const harness::Rgb panel = harness::PixelAt(shot, 640, 250);   // the dialog's paper, above its text
  const harness::Rgb button = harness::PixelAt(shot, 490, 460);  // the green 刷新 button, beside its caption
  SDL_FreeSurface(shot);
  EXPECT_GT(panel.r, 200);
  EXPECT_GT(panel.g, 190);
  EXPECT_GT(panel.b, 170) << "a cream panel at the centre";
  EXPECT_GT(button.g, button.r + 30) << "a green button where 刷新 is tapped";
  EXPECT_GT(button.g, button.b + 30);
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
