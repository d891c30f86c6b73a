#pragma once
// Start-up switches for a developer login screen: offline mode and the host
// address. Nothing in the login flow calls it.
#include <string>

#include "framework/Singleton.h"

class LoginCtrl : public Singleton<LoginCtrl> {
 public:
  void DoLogin() {}
  void OnIsOffline();
  void OnHostIP(const std::string& str);
  // A dotted IPv4 address of four numbers 0 to 255.
  static bool CheckIP(const std::string& ip);
};
