/*
 * Turns the anti-addiction record into JSON text and back. Reading is tolerant: a bad field falls
 * back to a default, and only text that is not a JSON object gives no record.
 */
#include "platform/antiaddiction/AntiAdditionJson.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace {

// Must equal AntiAddictionSystemManager::kVisitor.
constexpr int kVisitor = 2;

double NumberOr0(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  // Strings, booleans and null are not numbers here, so "5" in quotes reads as 0.
  if (it == j.end() || !it->is_number()) return 0;
  return it->get<double>();
}

int IntOr0(const nlohmann::json& j, const char* key) {
  const double d = NumberOr0(j, key);
  if (!std::isfinite(d)) return 0;
  const double t = std::trunc(d);
  // The range is tested before the cast, which would be undefined outside int. 2.9 becomes 2.
  if (t > std::numeric_limits<int>::max() || t < std::numeric_limits<int>::min()) return 0;
  return static_cast<int>(t);
}

}  // namespace

std::string AntiAdditionJson::ToJson() const {
  // ordered_json keeps the order of insertion; the plain json type would sort the keys.
  nlohmann::ordered_json j;
  j["Age"] = Age;
  j["IsFirstPlay"] = IsFirstPlay;
  j["IsLockUp"] = IsLockUp;
  j["CurrentAntiType"] = CurrentAntiType;
  j["LastLogoutTime"] = LastLogoutTime;
  j["LastLoginTime"] = LastLoginTime;
  j["VistorModeTime"] = VistorModeTime;
  j["AntiModeTime"] = AntiModeTime;
  j["LastMouth"] = LastMouth;
  j["LastYear"] = LastYear;
  j["Money"] = Money;
  return j.dump();
}

std::optional<AntiAdditionJson> AntiAdditionJson::FromJson(const std::string& text) {
  // The last argument turns exceptions off, so malformed text comes back as a discarded value.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  AntiAdditionJson r;
  r.Age = IntOr0(j, "Age");
  r.IsFirstPlay = IntOr0(j, "IsFirstPlay");
  r.IsLockUp = IntOr0(j, "IsLockUp");
  // A missing kind must not fall to 0, which means adult.
  r.CurrentAntiType =
      j.contains("CurrentAntiType") && j["CurrentAntiType"].is_number() ? IntOr0(j, "CurrentAntiType") : kVisitor;
  r.LastLogoutTime = NumberOr0(j, "LastLogoutTime");
  r.LastLoginTime = NumberOr0(j, "LastLoginTime");
  r.VistorModeTime = NumberOr0(j, "VistorModeTime");
  r.AntiModeTime = NumberOr0(j, "AntiModeTime");
  r.LastMouth = IntOr0(j, "LastMouth");
  r.LastYear = IntOr0(j, "LastYear");
  r.Money = IntOr0(j, "Money");
  return r;
}
