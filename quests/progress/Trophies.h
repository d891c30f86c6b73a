#pragma once
// Level trophies: thresholds of the trophy score, each paying its award once.
// The claim state is the detail key "TA_<id>" of the player store: absent
// never shown as reached, "0" reached, "1" claimed.
#include <optional>
#include <vector>

#include "tables/CSVManager.h"

class CSVTrophy_info;

namespace trophies {
// The exp of the level_info row of level - 1 (row 1 at levels 1 and 2) plus
// the current experience; none without that row.
std::optional<int> TrophyScore();
// Item id -> count from "x#item#count" entries.
IntDict Award(const CSVTrophy_info& row);
// Trophies reached and not claimed (the main screen's badge).
int ReachedUnclaimedCount();
// Grants the award of a reached, unclaimed trophy and marks it claimed.
bool Claim(const CSVTrophy_info& row);
// Where the list opens: (index - 1) / the last row's id; 0 without rows or
// when that id is 0.
float ScrollTarget(int index);
}  // namespace trophies
