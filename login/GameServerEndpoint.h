#pragma once
// Where the login hub connects: an explicit choice (the launcher's flag, a
// test's server) wins over the setup file's first server, which wins over the
// local default 127.0.0.1:6700.
#include <optional>
#include <string>

struct GameServerEndpoint {
  std::string ip = "127.0.0.1";
  int port = 6700;

  static GameServerEndpoint Current();
  static void SetOverride(std::optional<GameServerEndpoint> endpoint);
  // "a.b.c.d:port"; nothing when it is not one.
  static std::optional<GameServerEndpoint> Parse(const std::string& text);
};
