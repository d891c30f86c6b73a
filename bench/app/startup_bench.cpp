// A headless start of the game: the time from exec to its first line and the
// shared libraries it has loaded by then, beside the same start with the
// window's, the fonts' and the sound's libraries loaded up front (as when the
// game linked its window and sound backends). The two starts alternate in one
// loop, so both see the same machine.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

// What the game linked before its window and sound became modules.
constexpr const char* kEagerLibraries =
    "libSDL2-2.0.so.0 libSDL2_ttf-2.0.so.0 libSDL2_image-2.0.so.0 libSDL2_mixer-2.0.so.0 libepoxy.so.0";

struct Start {
  double ms = 0;   // exec to the first whole line
  int libraries = 0;  // shared objects mapped at that moment
};

int MappedLibraries(pid_t pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::set<std::string> files;
  std::string line;
  while (std::getline(maps, line)) {
    const auto slash = line.find('/');
    if (slash != std::string::npos && line.find(".so", slash) != std::string::npos) files.insert(line.substr(slash));
  }
  return static_cast<int>(files.size());
}

// Starts the game on a terminal (so its lines are not held in a buffer) and
// stops it at its first line; it is given frames enough to be still running then.
Start StartGame(const std::filesystem::path& persistent, bool eager) {
  Start s;
  int terminal = -1;
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
  if (pid == 0) {
    if (eager) setenv("LD_PRELOAD", kEagerLibraries, 1);
    const std::string p = persistent.string();
    execl(GAME_BINARY, GAME_BINARY, "--headless", "--fast", "--frames", "100000", "--persistent", p.c_str(), nullptr);
    _exit(127);
  }
  if (pid < 0) return s;
  std::string seen;
  char buf[4096];
  while (seen.find('\n') == std::string::npos) {
    pollfd fd{terminal, POLLIN, 0};
    if (poll(&fd, 1, 10000) <= 0) break;
    const ssize_t n = read(terminal, buf, sizeof buf);
    if (n <= 0) break;
    seen.append(buf, static_cast<size_t>(n));
  }
  s.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  s.libraries = MappedLibraries(pid);
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  close(terminal);
  return s;
}

void BM_HeadlessStart(benchmark::State& state) {
  const auto persistent = std::filesystem::temp_directory_path() / ("startup-bench-" + std::to_string(getpid()));
  StartGame(persistent, false);  // the first start copies the bundles
  double ours = 0, eager = 0;
  int oursLibs = 0, eagerLibs = 0;
  for (auto _ : state) {
    const Start a = StartGame(persistent, false);
    const Start b = StartGame(persistent, true);
    ours += a.ms;
    eager += b.ms;
    oursLibs = std::max(oursLibs, a.libraries);
    eagerLibs = std::max(eagerLibs, b.libraries);
    state.SetIterationTime(a.ms / 1000.0);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["first_line_ms"] = ours / n;
  state.counters["eager_first_line_ms"] = eager / n;
  state.counters["eager_over_ours"] = ours > 0 ? eager / ours : 0;
  state.counters["libraries"] = oursLibs;
  state.counters["eager_libraries"] = eagerLibs;
  std::filesystem::remove_all(persistent);
}
BENCHMARK(BM_HeadlessStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
