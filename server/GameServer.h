#pragma once
// The game server's network side: listens on 127.0.0.1, one logic thread for
// every connection, the service and the database, a pool of threads for
// password hashing (one per core but one, by default), and the database's
// own thread that copies its log into the file (no disk sync on the logic thread).
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "server/Database.h"
#include "server/GameService.h"
#include "server/ServerTls.h"

namespace server {

// What one host may hold of the server before and after logging in.
struct ConnectionLimits {
  size_t maxConnections = 4096;
  // Slots that only logged-in players may fill: connections that have not
  // logged in hold at most maxConnections - keptForPlayers.
  size_t keptForPlayers = 1024;
  // Connections of one address that have not logged in (the players logged in
  // from one address have a cap of their own, in the service's config).
  size_t maxPerAddress = 64;
  // A frame that fits a connection's own buffer must be whole this long
  // after its first byte arrived.
  std::chrono::milliseconds frameDeadline{10000};
  // A larger frame holds shared budget instead: after a grace it must keep
  // arriving at this many bytes a second on average, however large it is.
  std::chrono::milliseconds largeFrameGrace{750};
  size_t largeFrameBytesPerSecond = 64u << 10;
  // While any connection waits for budget, each address must receive its
  // unfinished large frames, all together, fast enough to have what they hold
  // of the budget in this long; one slower gives its budget up (its frames
  // close). Past the grace only, so a frame just begun is not judged.
  std::chrono::milliseconds contendedTurnover{4000};
  // A connection that has not logged in this long after it opened gives its
  // slot up to a newcomer when the server (or its address) is full...
  std::chrono::milliseconds loginDeadline{10000};
  // ...and is closed outright after this long (a person may be typing).
  std::chrono::milliseconds loginLimit{300000};
  // No whole frame for this long (the client pings every 30 s): gone.
  std::chrono::milliseconds idleTimeout{180000};
  // Init and login bodies are tiny; larger frames wait until a login.
  int32_t maxFrameBeforeLogin = 4096;
  // Bytes of frames larger than a connection's own buffer, all connections
  // together, and the part of them the connections of one address may hold.
  // Connections waiting for budget are served in turn by address.
  size_t receiveBudget = 64u << 20;
  size_t receiveSharePerAddress = 4u << 20;
  // Replies waiting for a peer that does not read; past this it is closed
  // (a frame alone is always let through).
  size_t maxQueuedBytesPerConnection = 8u << 20;
  size_t maxQueuedBytesBeforeLogin = 64u << 10;
  // Frames of one connection handled before the others get their turn.
  int framesPerTurn = 8;
  // Each reply leaves this long after it is ready: a slow server or link, for tests.
  std::chrono::milliseconds replyDelay{0};
};

struct ServerConfig {
  uint16_t port = 6700;  // 0: any free port
  std::string dbPath = "game-server.db";
  StoreLimits store;
  ServiceConfig service;
  ConnectionLimits limits;
  int hashThreads = 0;  // 0: by the processor count
  // Set, every connection speaks TLS first (a client that does not is closed).
  std::shared_ptr<ServerTls> tls;
};

class GameServer {
 public:
  // Opens the database and binds the port; throws std::runtime_error on failure.
  explicit GameServer(ServerConfig cfg);
  ~GameServer();
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  uint16_t Port() const;
  // Serves until Stop (or SIGINT/SIGTERM when `handleSignals`).
  void Run(bool handleSignals);
  // Safe from any thread.
  void Stop();

  struct Impl;  // the connections' side, in the .cpp

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace server
