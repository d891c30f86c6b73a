/*
 * Turns table text and economy rows into the numbers and display strings the gameplay models work
 * with. Text that does not parse yields the caller's fallback, and a missing global row ends the
 * same way. The cost check only reads the player's stock.
 */
#include "playerdata/models/ModelTools.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "framework/core/TimeUtil.h"
#include "tables/CSVEconomy.h"
#include "tables/CSVEditor.h"
#include "tables/CSVGlobal.h"

namespace playerdata::models {

double Now() { return ZVK::TimeUtil::timestemp(); }

float ParseFloat(const std::string& text, float fallback) {
  if (text.empty()) return fallback;
  char* end = nullptr;
  const float v = std::strtof(text.c_str(), &end);
  if (end == text.c_str()) return fallback;
  return v;
}

int ParseInt(const std::string& text, int fallback) {
  int v = 0;
  const char* b = text.data();
  const char* e = b + text.size();
  while (b < e && *b == ' ') ++b;
  // from_chars skips no leading spaces, hence the loop above, and stops at the first non-digit, so
  // "12|3" reads as 12. An overflow gives the fallback.
  auto [p, ec] = std::from_chars(b, e, v);
  if (ec != std::errc() || p == b) return fallback;
  return v;
}

int QuickFinishPrice(double remainingSeconds) {
  if (remainingSeconds <= 0) return 0;
  auto e4 = CSVEconomy::GetEconomy(4);
  auto e5 = CSVEconomy::GetEconomy(5);
  const float k = e4 ? ParseFloat(e4->value) : 0.f;
  const float x = e5 ? ParseFloat(e5->value) : 0.f;
  const float price = k * std::pow(static_cast<float>(remainingSeconds), x);
  if (!std::isfinite(price) || price <= 0) return 0;
  // 2147483647.f rounds up to 2^31, so whatever passes this test fits an int when cast.
  if (price >= 2147483647.f) return 2147483647;
  return static_cast<int>(std::floor(price));
}

std::string TimeText(double seconds) { return ZVK::TimeUtil::GetTimeFormat(seconds); }

std::string GlobalText(int id) {
  auto row = CSVGlobal::GetGlobal(id);
  return row ? row->value : std::string();
}

float GlobalFloat(int id, float fallback) { return ParseFloat(GlobalText(id), fallback); }

int EditorLockLevel() {
  auto row = CSVEditor::GetEditor(0);
  return row ? row->lockLv : 0;
}

}  // namespace playerdata::models

#include "playerdata/store/UserData.h"

namespace playerdata::models {
bool CheckCostValue(const std::optional<IntDict>& cost_dic, int& not_enough_id) {
  not_enough_id = -1;
  if (!cost_dic) return true;
  const UserData& store = UserData::Instance();
  for (const auto& [id, count] : *cost_dic) {
    // On success this keeps the last id looked at, so read it only after a false result. Counts
    // below 1 pass without asking the store.
    not_enough_id = id;
    if (count >= 1 && store.GetValue(id) < count) return false;
  }
  return true;
}
}  // namespace playerdata::models
