#pragma once
// The game binary in a 1280 x 720 offscreen window, logged in to a game-server
// of its own, playing a scenario file; and the pixels of the PNGs it writes.
// The test links SDL2_image and net_protocol, and defines GAME_BINARY and
// GAME_SERVER_PATH.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

#include "net/protocol/SaveDataMessages.h"
#include "tests/server/ServerHarness.h"

namespace harness {

struct Rgb {
  int r, g, b;
};

inline Rgb PixelAt(SDL_Surface* s, int x, int y) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
  Rgb c{row[x * 4], row[x * 4 + 1], row[x * 4 + 2]};
  SDL_FreeSurface(rgba);
  return c;
}

// The development account shipped beside the game binary.
inline std::filesystem::path DevAccountFile() { return std::filesystem::path(GAME_BINARY).parent_path() / "dev-account.json"; }

inline bool Grass(Rgb p) { return p.g > p.r + 25 && p.g > p.b + 25; }

class TownRun {
 public:
  // A fresh folder for the run under the temporary folder, kept until the test
  // removes it (a failing test leaves its frames there to look at).
  explicit TownRun(const std::string& name)
      : dir(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }

  // Plays `steps` (a scenario's lines) until the game has been in the world for
  // `exitInWorld` frames or its frame budget ends.
  // The server lives as long as the run, so a second Play logs in to the town
  // the first one saved.
  void Play(const std::string& steps, int exitInWorld) {
    StartServer();
    std::ofstream(dir / "steps.txt") << steps;
    const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " +
                            std::string(GAME_BINARY) + " --window" + std::string(fast ? " --fast" : "") + " --size 1280x720 --frames 200000" +
                            (developer ? " --developer --account-file " + DevAccountFile().string() : std::string()) +
                            " --server 127.0.0.1:" +
                            std::to_string(server->port()) + " --persistent " + (dir / "p").string() +
                            " --exit-in-world " + std::to_string(exitInWorld) + extraArgs + " --scenario " +
                            (dir / "steps.txt").string() + " > " + (dir / "out.txt").string() + " 2>&1";
    status = std::system(cmd.c_str());
    std::ifstream outFile(dir / "out.txt");
    output.assign(std::istreambuf_iterator<char>(outFile), {});
  }
  uint16_t StartServer() {
    if (!server) server = std::make_unique<ServerProcess>((dir / "server.db").string());
    return server->port();
  }
  bool NoWindow() const { return output.find("no window") != std::string::npos; }

  const std::filesystem::path dir;
  std::string extraArgs;  // more flags for the game, each with a leading space
  bool fast = true;       // frames unpaced; off where the game must keep the wall clock's pace
  // The developer tools and the development account; off, a player's run (the account screen logs in).
  bool developer = true;
  int status = -1;
  std::string output;

 private:
  std::unique_ptr<ServerProcess> server;
};

// Puts the development account's saved story at the opening chain's last step
// (an altar order), as for a player who has played the opening: no tutorial
// block holds the main screen's buttons. The account must have logged in once
// (a first Play) so the server holds its town. Another account that has
// logged in once is seeded the same way with its own login.
inline void SeedPastOpening(uint16_t port, const std::string& account = "dev",
                            const std::string& password = "cityfarm-dev-2026") {
  Client c(port);
  if (c.Login(account, password).result != 1) throw std::runtime_error("account " + account + " did not log in");
  c.Send(net::TableRecord<MsgTaskDataSave>(IntStrTable{
      {1, R"({"PID":1,"PIndex":15,"PSubTaskID":1000012,"PSubTaskProcess":[0],"isNewProcess":0})"}}));
  c.Send(MsgBaseDataReq{});
  c.Expect<MsgBaseDataRsp>(5000);  // the save went in before the reply
}

}  // namespace harness
