// game-server: the local game server the client logs in to.
//
//   game-server [--port N] [--db PATH] [--scrypt-log2n N] [--notice TEXT]... [--hash-threads N] [--quiet]
//               [limits, see Usage]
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

// Returns the exit code for bad arguments, so a caller can write "return Usage(...)". The text
// behind why is used only during the call, which lets callers pass c_str() of a temporary string.
int Usage(const char* why) {
  std::fprintf(stderr,
               "game-server: %s\nusage: game-server [--port N] [--db PATH] [--scrypt-log2n N] "
               "[--notice TEXT]... [--hash-threads N] [--quiet] [--developer]\n"
               "  --developer: also answers the developer tools' clear-saves request\n"
               "  TLS: [--tls-cert PEM --tls-key PEM] (every connection then speaks TLS)\n"
               "  connections: [--max-connections N] [--kept-for-players N] [--max-per-address N]\n"
               "    [--frame-deadline-ms N] [--login-deadline-ms N] [--login-limit-ms N] [--idle-timeout-ms N]\n"
               "    [--max-frame-before-login BYTES] [--max-queued-before-login BYTES] [--receive-budget BYTES]\n"
               "    [--frames-per-turn N] [--reply-delay-ms MS]\n"
               "    [--receive-share-per-address BYTES] [--large-frame-grace-ms N] [--large-frame-min-bytes-per-s N]\n"
               "    [--contended-turnover-ms N]\n"
               "    [--max-players-per-address N] [--registrations-per-minute N] [--kept-for-returning N]\n"
               "  storage: [--max-db-pages N] (the file stops growing there, as on a full disk)\n"
               "  password guessing: [--login-free-failures N] [--login-first-delay-ms N] [--login-max-delay-ms N]\n"
               "    [--login-forget-s N] [--login-max-tracked N]\n",
               why);
  return 2;
}

// Reads a whole decimal number from lo to hi, both included. On failure out keeps its old value.
bool ParseInt(const std::string& s, long lo, long hi, long& out) {
  char* end = nullptr;
  // strtol reports overflow through errno but does not clear it on success, so an older error
  // would otherwise look like a failure here.
  errno = 0;
  const long v = std::strtol(s.c_str(), &end, 10);
  // end still at the start means there were no digits, as in an empty text; a character left at
  // end means trailing text, as in "80x".
  if (errno || end == s.c_str() || *end || v < lo || v > hi) return false;
  out = v;
  return true;
}

// The numeric settings of the connection limits and the login throttle.
struct Limit {
  const char* flag;
  // Both bounds are allowed values. They must also fit the type that set casts to, since the cast
  // itself checks nothing.
  long lo, hi;
  // A plain function pointer, so the lambdas in the table cannot capture anything; they reach the
  // configuration through their first argument.
  void (*set)(server::ServerConfig&, long);
};
using std::chrono::milliseconds;
// A numeric option with a plain range needs only a row here: main looks it up, checks the range
// and words the error from lo and hi. Bounds such as 1L << 34 need a long of 64 bits.
const Limit kLimits[] = {
    {"--max-connections", 1, 1000000, [](auto& c, long v) { c.limits.maxConnections = static_cast<size_t>(v); }},
    {"--kept-for-players", 0, 1000000, [](auto& c, long v) { c.limits.keptForPlayers = static_cast<size_t>(v); }},
    {"--max-per-address", 1, 1000000, [](auto& c, long v) { c.limits.maxPerAddress = static_cast<size_t>(v); }},
    {"--frame-deadline-ms", 1, 3600000, [](auto& c, long v) { c.limits.frameDeadline = milliseconds(v); }},
    {"--login-deadline-ms", 0, 3600000, [](auto& c, long v) { c.limits.loginDeadline = milliseconds(v); }},
    {"--login-limit-ms", 1, 86400000, [](auto& c, long v) { c.limits.loginLimit = milliseconds(v); }},
    {"--idle-timeout-ms", 1, 86400000, [](auto& c, long v) { c.limits.idleTimeout = milliseconds(v); }},
    {"--max-frame-before-login", 18, 1 << 20,
     [](auto& c, long v) { c.limits.maxFrameBeforeLogin = static_cast<int32_t>(v); }},
    {"--receive-budget", 1 << 20, 1L << 34, [](auto& c, long v) { c.limits.receiveBudget = static_cast<size_t>(v); }},
    {"--max-queued-before-login", 1024, 1L << 30,
     [](auto& c, long v) { c.limits.maxQueuedBytesBeforeLogin = static_cast<size_t>(v); }},
    {"--frames-per-turn", 1, 10000, [](auto& c, long v) { c.limits.framesPerTurn = static_cast<int>(v); }},
    {"--reply-delay-ms", 0, 60000, [](auto& c, long v) { c.limits.replyDelay = milliseconds(v); }},
    {"--login-free-failures", 0, 1000, [](auto& c, long v) { c.service.throttle.freeFailures = static_cast<int>(v); }},
    {"--login-first-delay-ms", 0, 3600000, [](auto& c, long v) { c.service.throttle.firstDelay = milliseconds(v); }},
    {"--login-max-delay-ms", 0, 3600000, [](auto& c, long v) { c.service.throttle.maxDelay = milliseconds(v); }},
    {"--login-forget-s", 1, 86400 * 30,
     [](auto& c, long v) { c.service.throttle.forgetAfter = std::chrono::seconds(v); }},
    {"--login-max-tracked", 1, 100000000,
     [](auto& c, long v) { c.service.throttle.maxTracked = static_cast<size_t>(v); }},
    {"--receive-share-per-address", 1 << 16, 1L << 34,
     [](auto& c, long v) { c.limits.receiveSharePerAddress = static_cast<size_t>(v); }},
    {"--large-frame-grace-ms", 0, 3600000, [](auto& c, long v) { c.limits.largeFrameGrace = milliseconds(v); }},
    {"--large-frame-min-bytes-per-s", 0, 1L << 30,
     [](auto& c, long v) { c.limits.largeFrameBytesPerSecond = static_cast<size_t>(v); }},
    {"--max-players-per-address", 1, 1000000,
     [](auto& c, long v) { c.service.maxPlayersPerAddress = static_cast<size_t>(v); }},
    {"--contended-turnover-ms", 1, 3600000,
     [](auto& c, long v) { c.limits.contendedTurnover = milliseconds(v); }},
    {"--chat-burst", 1, 100000, [](auto& c, long v) { c.service.chatBurst = static_cast<int>(v); }},
    {"--chat-line-every-ms", 0, 3600000, [](auto& c, long v) { c.service.chatLineEvery = milliseconds(v); }},
    {"--kept-for-returning", 0, 1000000,
     [](auto& c, long v) { c.service.keptForReturning = static_cast<size_t>(v); }},
    {"--max-db-pages", 1, 1L << 40, [](auto& c, long v) { c.store.maxPages = v; }},
    {"--registrations-per-minute", 1, 1000000,
     [](auto& c, long v) { c.service.registrationsPerMinute = static_cast<int>(v); }},
};

// Compares the text of the flags, as arg is a std::string. The result points into the constant
// table and stays valid; null tells main to try its remaining options.
const Limit* FindLimit(const std::string& arg) {
  for (const Limit& l : kLimits)
    if (arg == l.flag) return &l;
  return nullptr;
}

}  // namespace

// Reads the options, loads the TLS files if named, then builds and runs the server. The exit code
// is 2 for bad arguments, 1 when TLS loading or the server fails, and 0 after --help or a normal
// end. When an option with a value is repeated the last one counts, except --notice, which adds
// up.
int main(int argc, char** argv) {
  server::ServerConfig cfg;
  std::string tlsCert, tlsKey;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Steps i onto the value, so the loop does not read it as an option next. Whatever follows is
    // taken, even if it looks like an option: "--db --quiet" sets the path to "--quiet". Null
    // means the command line ended.
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    long n = 0;
    if (arg == "--port") {
      const char* v = value();
      // v is tested first because ParseInt takes a std::string, which must not be built from a
      // null pointer.
      if (!v || !ParseInt(v, 0, 65535, n)) return Usage("--port needs 0 to 65535");
      cfg.port = static_cast<uint16_t>(n);
    } else if (arg == "--db") {
      const char* v = value();
      if (!v || !*v) return Usage("--db needs a path");
      cfg.dbPath = v;
    } else if (arg == "--scrypt-log2n") {
      const char* v = value();
      // The same range that Scrypt accepts; a cost outside it would make every new hash fail.
      if (!v || !ParseInt(v, 1, 20, n)) return Usage("--scrypt-log2n needs 1 to 20");
      cfg.service.cost.log2N = static_cast<int>(n);
    } else if (arg == "--hash-threads") {
      const char* v = value();
      if (!v || !ParseInt(v, 1, 64, n)) return Usage("--hash-threads needs 1 to 64");
      cfg.hashThreads = static_cast<int>(n);
    } else if (const auto* f = FindLimit(arg)) {
      // f is known to be non-null here. Options handled by name above never reach the table, so a
      // row with one of those flags would have no effect.
      const char* v = value();
      if (!v || !ParseInt(v, f->lo, f->hi, n))
        return Usage((arg + " needs " + std::to_string(f->lo) + " to " + std::to_string(f->hi)).c_str());
      f->set(cfg, n);
    } else if (arg == "--notice") {
      const char* v = value();
      // Unlike a path, a notice may be empty; only a missing argument is an error.
      if (!v) return Usage("--notice needs a text");
      cfg.service.notices.emplace_back(v);
    } else if (arg == "--tls-cert") {
      const char* v = value();
      if (!v || !*v) return Usage("--tls-cert needs a PEM file");
      tlsCert = v;
    } else if (arg == "--tls-key") {
      const char* v = value();
      if (!v || !*v) return Usage("--tls-key needs a PEM file");
      tlsKey = v;
    } else if (arg == "--developer") {
      cfg.service.developer = true;
    } else if (arg == "--quiet") {
      engine::SetLogLevel(engine::LogLevel::Warning);
    } else if (arg == "--help" || arg == "-h") {
      // The returned 2 is dropped on purpose of the exit code: asking for help is not an error.
      // The text still goes to stderr.
      Usage("help");
      return 0;
    } else {
      return Usage(("unknown argument " + arg).c_str());
    }
  }
  // Unequal means exactly one of the two was given. The test waits until the loop is over because
  // the options may come in either order.
  if (tlsCert.empty() != tlsKey.empty()) return Usage("--tls-cert and --tls-key go together");
  if (!tlsCert.empty()) {
    std::string error;
    // Loaded before the server exists, so a bad file ends the program before the listening line is
    // printed. Without the two options cfg.tls is left as it was.
    cfg.tls = server::LoadServerTls(tlsCert, tlsKey, &error);
    if (!cfg.tls) {
      engine::Debug::LogError("game-server: " + error);
      return 1;
    }
  }
  try {
    server::GameServer srv(cfg);
    // Printed after construction because the port comes from the server: with --port 0 it is the
    // one that was picked. With TLS the line ends in " tls".
    std::printf("listening 127.0.0.1:%u%s\n", static_cast<unsigned>(srv.Port()), cfg.tls ? " tls" : "");
    // Stdout is usually buffered in full when it goes to a pipe, and a program waiting for this
    // line would not see it while Run is busy.
    std::fflush(stdout);
    srv.Run(true);
  } catch (const std::exception& e) {
    // Exceptions from the constructor and from Run both end here and give exit code 1.
    engine::Debug::LogError(std::string("game-server: ") + e.what());
    return 1;
  }
  return 0;
}
