#pragma once
// Small shared pieces of the gameplay models: the clock, the quick-finish
// price and the "whole second" report gate.
#include <string>

namespace playerdata::models {

// Wall-clock seconds since 1970 on the local clock (the one injectable clock).
double Now();
// floor(E4 * R^E5) in single precision; E4, E5: economy rows 4 and 5. 0 for R <= 0.
int QuickFinishPrice(double remainingSeconds);
// TimeUtil's countdown text.
std::string TimeText(double seconds);
// A decimal number in a table text; `fallback` when it does not parse.
float ParseFloat(const std::string& text, float fallback = 0);
// A decimal integer in a table text; nullopt-ish: `fallback` when it does not parse.
int ParseInt(const std::string& text, int fallback = 0);
// global row as text / float / int.
std::string GlobalText(int id);
float GlobalFloat(int id, float fallback = 0);
// editor row 0 lockLv.
int EditorLockLevel();

}  // namespace playerdata::models

#include <optional>

#include "tables/CSVManager.h"

namespace playerdata::models {
// DataTools' cost check: true when the player holds every count of 1 or
// more; not_enough_id names the first short item (-1 for no dictionary,
// which is payable).
bool CheckCostValue(const std::optional<IntDict>& cost_dic, int& not_enough_id);
}  // namespace playerdata::models
