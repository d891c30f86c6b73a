#pragma once
// Where the login hub connects: an explicit choice (the launcher's flag, a
// test's server) wins over the setup file's first server, which wins over the
// local default 127.0.0.1:6700.
#include <optional>
#include <string>
#include <utility>

struct GameServerEndpoint {
  GameServerEndpoint(std::string ip_ = "127.0.0.1", int port_ = 6700) : ip(std::move(ip_)), port(port_) {}
  std::string ip;
  int port;
  // TLS and the certificate (PEM) the client trusts; the name to check.
  bool tls = false;
  std::string caFile;
  std::string serverName;

  static GameServerEndpoint Current();
  static void SetOverride(std::optional<GameServerEndpoint> endpoint);
  // "a.b.c.d:port"; nothing when it is not one.
  static std::optional<GameServerEndpoint> Parse(const std::string& text);
};
