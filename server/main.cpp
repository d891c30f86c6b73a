// game-server: the local game server the client logs in to.
//
//   game-server [--port N] [--db PATH] [--scrypt-log2n N] [--notice TEXT]... [--quiet]
//
// Listens on 127.0.0.1 (port 6700 by default; 0 picks a free port). The first
// line on stdout is "listening 127.0.0.1:<port>".
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "engine/device/Log.h"
#include "server/GameServer.h"

namespace {

int Usage(const char* why) {
  std::fprintf(stderr, "game-server: %s\nusage: game-server [--port N] [--db PATH] [--scrypt-log2n N] "
                       "[--notice TEXT]... [--hash-threads N] [--quiet]\n", why);
  return 2;
}

bool ParseInt(const std::string& s, long lo, long hi, long& out) {
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(s.c_str(), &end, 10);
  if (errno || end == s.c_str() || *end || v < lo || v > hi) return false;
  out = v;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  server::ServerConfig cfg;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    long n = 0;
    if (arg == "--port") {
      const char* v = value();
      if (!v || !ParseInt(v, 0, 65535, n)) return Usage("--port needs 0 to 65535");
      cfg.port = static_cast<uint16_t>(n);
    } else if (arg == "--db") {
      const char* v = value();
      if (!v || !*v) return Usage("--db needs a path");
      cfg.dbPath = v;
    } else if (arg == "--scrypt-log2n") {
      const char* v = value();
      if (!v || !ParseInt(v, 1, 20, n)) return Usage("--scrypt-log2n needs 1 to 20");
      cfg.service.cost.log2N = static_cast<int>(n);
    } else if (arg == "--hash-threads") {
      const char* v = value();
      if (!v || !ParseInt(v, 1, 64, n)) return Usage("--hash-threads needs 1 to 64");
      cfg.hashThreads = static_cast<int>(n);
    } else if (arg == "--notice") {
      const char* v = value();
      if (!v) return Usage("--notice needs a text");
      cfg.service.notices.emplace_back(v);
    } else if (arg == "--quiet") {
      engine::SetLogLevel(engine::LogLevel::Warning);
    } else if (arg == "--help" || arg == "-h") {
      Usage("help");
      return 0;
    } else {
      return Usage(("unknown argument " + arg).c_str());
    }
  }
  try {
    server::GameServer srv(cfg);
    std::printf("listening 127.0.0.1:%u\n", static_cast<unsigned>(srv.Port()));
    std::fflush(stdout);
    srv.Run(true);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("game-server: ") + e.what());
    return 1;
  }
  return 0;
}
