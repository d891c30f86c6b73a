// The game binary's own window frame in the sample town, logged in to a
// game-server of its own, under Mesa's llvmpipe: offscreen (SDL's offscreen
// driver) and, where xvfb-run is installed, in an X window under Xvfb. One run
// of the game per display, past the opening story, waiting in the town, where
// before and after take turns over three rounds (medians reported):
//  - before: frames a second over a steady stretch drawn as the renderer did:
//    every camera into a texture drawing whether or not anything shows it, and
//    items that leave no pixel (clear tap catchers) drawn;
//  - after: the same stretch as the game draws now;
//  - the raw replay: the frame's draw list, held still, drawn again by our
//    renderer and by a minimal raw GL loop (the same textures, quads and passes,
//    into a framebuffer of the window's size blitted to the window).
// Prints each figure and the ratios: after over before, and the game's frame
// over the raw replay's (the window's frame is meant to stay within 2x of it).
// Frames are unpaced (--fast); each stretch is one run's, beside the others.
// WINDOW_FRAME_BENCH_KEEP=1 keeps each run's folder (the town's save, the game's
// output) under the temporary folder.
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "tests/harness/TownRun.h"

namespace {

namespace fs = std::filesystem;

// Before and after take turns, so a machine that others share slows both alike.
constexpr int kRounds = 3;
constexpr int kStretchFrames = 150;  // a stretch, each side
constexpr int kReplayFrames = 100;

struct Figures {
  std::vector<double> before, after;  // fps of each round's stretch
  double beforeFps = 0, afterFps = 0;  // their medians
  double oursReplayMs = 0, rawReplayMs = 0;
  int oursCalls = 0, rawCalls = 0, passes = 0, items = 0;
  std::string error;
};

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

std::string Read(const fs::path& p) {
  std::ifstream in(p);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Runs the game on `display` ("offscreen" or "xvfb") with the scenario's lines.
std::string PlayGame(const std::string& display, const fs::path& dir, uint16_t port, const std::string& steps) {
  std::ofstream(dir / "steps.txt") << steps;
  const std::string env = "LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe vblank_mode=0 SDL_AUDIODRIVER=dummy ";
  const std::string game = std::string(GAME_BINARY) + " --window --fast --size 1280x720 --frames 200000" +
                           " --developer --account-file " + harness::DevAccountFile().string() +
                           " --server 127.0.0.1:" + std::to_string(port) + " --persistent " + (dir / "p").string() +
                           " --scenario " + (dir / "steps.txt").string();
  const std::string cmd = display == "xvfb"
                              ? "env -u SDL_VIDEODRIVER " + env + "xvfb-run -a -s '-screen 0 1600x900x24' " + game
                              : "SDL_VIDEODRIVER=offscreen " + env + game;
  const fs::path out = dir / ("out-" + display + ".txt");
  const int status = std::system((cmd + " > " + out.string() + " 2>&1").c_str());
  std::string text = Read(out);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) text += "\n(the game exited with " + std::to_string(status) + ")";
  return text;
}

const std::string kInTown =
    "until state play /world true within 180s\n"
    "until state play /cameraMoving false within 60s\n"
    "until still within 60s\n";

Figures Measure(const std::string& display) {
  Figures f;
  harness::TownRun run("window-frame-bench-" + display);
  const uint16_t port = run.StartServer();
  // A first login makes the town; then its story is put past the opening, so
  // no tutorial step holds the screen.
  std::string out = PlayGame(display, run.dir, port, "until state play /world true within 180s\nwait 30\n");
  if (out.find("no window") != std::string::npos) {
    f.error = "no window";
    return f;
  }
  try {
    harness::SeedPastOpening(port);
  } catch (const std::exception& e) {
    f.error = std::string("the town was not made: ") + e.what() + "\n" + out;
    return f;
  }
  const std::string n = std::to_string(kStretchFrames);
  std::string steps = kInTown + "wait 60\n";
  for (int round = 0; round < kRounds; ++round)
    steps += "command unseen-targets on\ncommand clear-items on\nwait 30\ncommand frame-rate start\nwait " + n +
             "\ncommand frame-rate stop before\n"
             "command unseen-targets off\ncommand clear-items off\nwait 30\ncommand frame-rate start\nwait " + n +
             "\ncommand frame-rate stop after\n";
  out = PlayGame(display, run.dir, port, steps + "command replay " + std::to_string(kReplayFrames) + " town\n");
  const std::regex rate(R"(frame-rate (before|after) ([0-9.]+) fps)");
  for (auto it = std::sregex_iterator(out.begin(), out.end(), rate); it != std::sregex_iterator(); ++it)
    ((*it)[1] == "before" ? f.before : f.after).push_back(std::stod((*it)[2]));
  f.beforeFps = Median(f.before);
  f.afterFps = Median(f.after);
  std::smatch m;
  if (std::regex_search(out, m, std::regex(R"(replay town ours ([0-9.]+) ms raw ([0-9.]+) ms \((\d+) / (\d+) draw calls, (\d+) passes, (\d+) items\))"))) {
    f.oursReplayMs = std::stod(m[1]);
    f.rawReplayMs = std::stod(m[2]);
    f.oursCalls = std::stoi(m[3]);
    f.rawCalls = std::stoi(m[4]);
    f.passes = std::stoi(m[5]);
    f.items = std::stoi(m[6]);
  }
  if (f.beforeFps <= 0 || f.afterFps <= 0 || f.rawReplayMs <= 0) f.error = "the run gave no figures:\n" + out;
  else if (!std::getenv("WINDOW_FRAME_BENCH_KEEP")) std::filesystem::remove_all(run.dir);
  return f;
}

void Report(const std::string& display, const Figures& f) {
  std::printf("%s\n", display.c_str());
  if (!f.error.empty()) {
    std::printf("  skipped: %s\n", f.error.c_str());
    return;
  }
  const double beforeMs = 1000.0 / f.beforeFps, afterMs = 1000.0 / f.afterFps;
  std::printf("  the frame: %d passes, %d items\n", f.passes, f.items);
  auto rounds = [](const std::vector<double>& v) {
    std::string s;
    char b[16];
    for (double x : v) {
      std::snprintf(b, sizeof b, " %.1f", x);
      s += b;
    }
    return s;
  };
  std::printf("  before (unseen, clear drawn)   %7.2f fps  %7.2f ms a frame  (rounds:%s)\n", f.beforeFps, beforeMs,
              rounds(f.before).c_str());
  std::printf("  after                          %7.2f fps  %7.2f ms a frame  (rounds:%s)\n", f.afterFps, afterMs,
              rounds(f.after).c_str());
  std::printf("  replay, our renderer           %7.2f fps  %7.2f ms  (%d draw calls)\n", 1000.0 / f.oursReplayMs,
              f.oursReplayMs, f.oursCalls);
  std::printf("  replay, raw GL                 %7.2f fps  %7.2f ms  (%d draw calls)\n", 1000.0 / f.rawReplayMs,
              f.rawReplayMs, f.rawCalls);
  std::printf("  after_over_before (fps)        %7.2f\n", f.afterFps / f.beforeFps);
  std::printf("  frame_over_raw, before         %7.2f\n", beforeMs / f.rawReplayMs);
  std::printf("  frame_over_raw, after          %7.2f   (within 2x: %s)\n", afterMs / f.rawReplayMs,
              afterMs <= 2 * f.rawReplayMs ? "yes" : "no");
  std::printf("  ours_over_raw, replay          %7.2f\n", f.oursReplayMs / f.rawReplayMs);
}

}  // namespace

int main(int argc, char** argv) {
  // "offscreen" or "xvfb" runs only that one.
  const std::string only = argc > 1 ? argv[1] : "";
  bool failed = false;
  for (const std::string display : {"offscreen", "xvfb"}) {
    if (!only.empty() && only != display) continue;
    if (display == "xvfb" && std::system("command -v xvfb-run > /dev/null 2>&1") != 0) {
      std::printf("xvfb\n  skipped: xvfb-run is not installed\n");
      continue;
    }
    const Figures f = Measure(display);
    Report(display, f);
    failed |= !f.error.empty() && f.error != "no window";
    std::fflush(stdout);
  }
  return failed ? 1 : 0;
}
