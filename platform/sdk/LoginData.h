/*
 * Plain value describing one account login: its ids, profile strings and two flags. YarvSDKLogin
 * keeps a copy.
 */
#pragma once
// A login through the platform's account SDK, as its wrapper reports it.
#include <string>

struct LoginData {
  LoginData() = default;
  // The login wrapper uses this form; fields other than openID keep their defaults, so both flags
  // stay false.
  explicit LoginData(std::string openId) : openID(std::move(openId)) {}
  LoginData(std::string token, std::string openId, std::string nickName, std::string mobile, bool isRealName,
            bool isAdult)
      : token(std::move(token)),
        openID(std::move(openId)),
        nickName(std::move(nickName)),
        mobile(std::move(mobile)),
        isRealName(isRealName),
        isAdult(isAdult) {}

  std::string token;
  std::string openID;
  std::string nickName;
  std::string mobile;
  bool isRealName = false;
  bool isAdult = false;
};
