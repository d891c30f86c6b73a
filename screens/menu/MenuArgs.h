#pragma once
// Reading the HUD's event arguments: a value of the wrong kind reads as
// none, so a handler ignores the call instead of throwing. Reward types
// arrive as eRewardType or int, flags as bool or int.
#include <any>
#include <cstdint>
#include <optional>
#include <string_view>

#include "framework/utils/NumberText.h"
#include "playerdata/store/UserData.h"

namespace menuargs {

inline std::optional<int> Int(const std::any& a) {
  if (auto* i = std::any_cast<int>(&a)) return *i;
  if (auto* k = std::any_cast<eRewardType>(&a)) return static_cast<int>(*k);
  if (auto* l = std::any_cast<std::int64_t>(&a)) {
    if (*l < INT32_MIN || *l > INT32_MAX) return std::nullopt;
    return static_cast<int>(*l);
  }
  return std::nullopt;
}

inline std::optional<bool> Bool(const std::any& a) {
  if (auto* b = std::any_cast<bool>(&a)) return *b;
  if (auto* i = std::any_cast<int>(&a)) return *i != 0;
  return std::nullopt;
}

inline std::optional<double> ParseDouble(std::string_view text) { return ZVK::NumberText::ParseDouble(text); }
inline std::optional<int> ParseInt(std::string_view text) { return ZVK::NumberText::ParseInteger<int>(text); }

}  // namespace menuargs
