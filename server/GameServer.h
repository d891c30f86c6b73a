#pragma once
// The game server's network side: listens on 127.0.0.1, one logic thread for
// every connection, the service and the database, and a few threads for
// password hashing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "server/Database.h"
#include "server/GameService.h"

namespace server {

struct ServerConfig {
  uint16_t port = 6700;  // 0: any free port
  std::string dbPath = "game-server.db";
  ServiceConfig service;
  size_t maxConnections = 4096;
  size_t maxQueuedBytesPerConnection = 8u << 20;
  int hashThreads = 0;  // 0: by the processor count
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
