/*
 * Writes the offline flag and host address into the shared settings, dropping an address that
 * CheckIP rejects.
 */
#include "login/LoginCtrl.h"

#include <regex>

#include "assets/setup/SettingManager.h"

void LoginCtrl::OnIsOffline() { ZVK::SettingManager::isOffline = true; }

void LoginCtrl::OnHostIP(const std::string& str) {
  if (CheckIP(str)) ZVK::SettingManager::hostIP = str;
}

bool LoginCtrl::CheckIP(const std::string& ip) {
  // Compiled once, on the first call.
  static const std::regex pattern(
      R"(^((2[0-4]\d|25[0-5]|[01]?\d\d?)\.){3}(2[0-4]\d|25[0-5]|[01]?\d\d?)$)");
  return std::regex_match(ip, pattern);
}
