/*
 * Works out the address, port and TLS settings for a connection. Current returns the stored
 * override whole if there is one, and otherwise builds a fresh endpoint from the setup settings on
 * each call. Parse turns text into an endpoint and leaves the stored override alone.
 */
#include "login/GameServerEndpoint.h"

#include <charconv>
#include <filesystem>

#include "engine/device/Application.h"

#include "assets/setup/SettingManager.h"
#include "login/LoginCtrl.h"

namespace {
std::optional<GameServerEndpoint>& Override() {
  static std::optional<GameServerEndpoint> o;
  return o;
}
}  // namespace

GameServerEndpoint GameServerEndpoint::Current() {
  if (Override()) return *Override();
  GameServerEndpoint e;
  using ZVK::SettingManager;
  // The port is read only together with a valid address, so a rejected address keeps both defaults
  // and never pairs the local host with a configured port.
  if (SettingManager::LoginServerIp && LoginCtrl::CheckIP(*SettingManager::LoginServerIp)) {
    e.ip = *SettingManager::LoginServerIp;
    if (SettingManager::LoginServerPort > 0 && SettingManager::LoginServerPort <= 65535)
      e.port = SettingManager::LoginServerPort;
  }
  e.tls = SettingManager::LoginServerTls;
  e.caFile = SettingManager::LoginServerCa;
  if (!e.caFile.empty() && std::filesystem::path(e.caFile).is_relative())
    e.caFile = (std::filesystem::path(engine::Application::packagedFolder()) / e.caFile).string();
  e.serverName = SettingManager::LoginServerName;
  return e;
}

void GameServerEndpoint::SetOverride(std::optional<GameServerEndpoint> endpoint) { Override() = std::move(endpoint); }

std::optional<GameServerEndpoint> GameServerEndpoint::Parse(const std::string& text) {
  const auto colon = text.rfind(':');
  if (colon == std::string::npos) return std::nullopt;
  GameServerEndpoint e;
  e.ip = text.substr(0, colon);
  if (!LoginCtrl::CheckIP(e.ip)) return std::nullopt;
  const char* first = text.data() + colon + 1;
  const char* last = text.data() + text.size();
  int port = 0;
  auto [end, ec] = std::from_chars(first, last, port);
  if (ec != std::errc() || end != last || first == last || port < 1 || port > 65535) return std::nullopt;
  e.port = port;
  return e;
}
