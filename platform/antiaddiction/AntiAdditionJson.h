#pragma once
// The anti-addiction record as the player's detail record "AntiAddition"
// keeps it: one JSON object, keys in this order. The two flags are stored
// inverted, so a record missing them reads as first play pending and locked.
#include <optional>
#include <string>

struct AntiAdditionJson {
  int Age = 0;
  int IsFirstPlay = 0;  // stored inverted: 1 once the first-play notice was shown
  int IsLockUp = 0;     // stored inverted: 1 when not locked
  int CurrentAntiType = 2;
  double LastLogoutTime = 0;  // ms since 1970-01-01 00:00 UTC
  double LastLoginTime = 0;
  double VistorModeTime = 0;  // ticks of 100 ns
  double AntiModeTime = 0;
  int LastMouth = 0;
  int LastYear = 0;  // the year of LastMouth; 0 in records written before it was kept
  int Money = 0;

  std::string ToJson() const;
  // Nothing when the text is not a JSON object. Fields of the wrong type or
  // out of range read as 0; a missing account kind as a visitor.
  static std::optional<AntiAdditionJson> FromJson(const std::string& text);
};
