/*
 * Turns level and experience into one score and compares it with each trophy row's exp.
 * TrophyScore feeds both the badge count and Claim; without a score nothing counts as reached.
 * Claim adds the trophy to the store, hands the items parsed by Award to the reward flight, then
 * changes the stored state.
 */
#include "quests/progress/Trophies.h"

#include "framework/utils/NumberText.h"
#include "playerdata/store/UserData.h"
#include "tasks/chains/TaskWorld.h"
#include "tables/CSVLevel_info.h"
#include "tables/CSVTrophy_info.h"

namespace trophies {

std::optional<int> TrophyScore() {
  const int level = UserData::Level();
  auto row = CSVLevel_info::GetLevel_info(level - 1 < 1 ? 1 : level - 1);
  if (!row) return std::nullopt;
  return row->exp + UserData::Exp();
}

IntDict Award(const CSVTrophy_info& row) {
  IntDict out;
  for (const std::string entry : row.award) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
      const std::size_t at = entry.find('#', start);
      fields.push_back(entry.substr(start, at == std::string::npos ? std::string::npos : at - start));
      if (at == std::string::npos) break;
      start = at + 1;
    }
    // The first field is not used and fields past the third are ignored: "0#1001#5" gives 1001 ->
    // 5. Entries whose numbers don't parse are dropped, and for a repeated item the first count
    // stands.
    if (fields.size() < 3) continue;
    auto item = ZVK::NumberText::ParseInteger<int>(fields[1]);
    auto count = ZVK::NumberText::ParseInteger<int>(fields[2]);
    if (item && count && !out.contains(*item)) out.insert(*item, *count);
  }
  return out;
}

int ReachedUnclaimedCount() {
  auto score = TrophyScore();
  if (!score) return 0;
  int n = 0;
  if (auto all = CSVTrophy_info::GetAllDic(true))
    for (const auto& [key, row] : *all)
      if (row && *score >= row->exp && !UserData::Instance().CheckAlreadyGetTrophyAward(row->id)) ++n;
  return n;
}

bool Claim(const CSVTrophy_info& row) {
  auto score = TrophyScore();
  UserData& store = UserData::Instance();
  if (!score || *score < row.exp || store.CheckAlreadyGetTrophyAward(row.id)) return false;
  store.AddGetTrophyAward(row.id);
  TaskWorld::FlyReward(0, Award(row));
  store.ChangeGetTrophyAwardState(row.id);
  return true;
}

float ScrollTarget(int index) {
  auto all = CSVTrophy_info::GetAllDic(true);
  if (!all || all->empty() || index < 1) return 0.0f;
  int lastId = 0;
  for (const auto& [key, row] : *all)
    if (row) lastId = row->id;
  if (lastId == 0) return 0.0f;
  // The index counts from 1: index 4 with a last id of 20 gives 3 / 20 = 0.15.
  return static_cast<float>(index - 1) / static_cast<float>(lastId);
}

}  // namespace trophies
