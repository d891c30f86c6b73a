/*
 * Draws the daily collecting missions, counts what the player gathers and pays the reward. A
 * MissionData restores itself from its JSON record, or draws new wants and rewards when the record
 * is unusable or from another day. UIMissionControl builds one per stored record and passes
 * CheckTask events on to them. The item ids, needed numbers and progress are parallel lists joined
 * by index, and changes are written back under the mission's index.
 */
#include "quests/progress/Missions.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/device/Log.h"
#include "framework/core/EventDefine.h"
#include "framework/core/TimeUtil.h"
#include "playerdata/records/QuestRecords.h"
#include "playerdata/store/UserData.h"
#include "tasks/chains/TaskWorld.h"
#include "tables/CSVData_info.h"
#include "tables/CSVEditor.h"
#include "tables/CSVItem_info.h"
#include "tables/CSVResource_info.h"
#include "tables/CSVTrade_detail_info.h"

namespace {

int LevelCap() {
  auto editor = CSVEditor::GetEditor(0);
  // Without the editor row the cap is 0, which shuts out resources whose unlock level is above 0.
  return editor ? editor->lockLv : 0;
}

}  // namespace

// Both ends are included, so Random(2, 3) gives 2 or 3. The callers must keep lo from exceeding
// hi.
int MissionData::Random(int lo, int hi) {
  if (random) return random(lo, hi);
  static std::mt19937 gen{std::random_device{}()};
  return std::uniform_int_distribution<int>(lo, hi)(gen);
}

MissionData::MissionData(int index_, const std::string& json) : index(index_) {
  // The load has to come first, since it fills the o_st that the day check reads. When it fails,
  // the day check is skipped.
  if (!LoadMissionJson(json) || ZVK::TimeUtil::CheckDayDiff(o_st)) Refresh();
}

void MissionData::Refresh() {
  item_itds.clear();
  item_nums.clear();
  item_process_nums.clear();
  reward_itds.clear();
  reward_nums.clear();
  o_st = ZVK::TimeUtil::timestemp();
  state = 0;
  IntDict wanted = InitResourceOrder();
  IntDict rewards = InitDifferentRandomReward();
  // With nothing to collect, the drawn rewards are dropped too, so an empty mission carries no
  // prize.
  if (!wanted.empty()) {
    for (const auto& [id, n] : wanted) {
      item_itds.push_back(id);
      item_nums.push_back(n);
      item_process_nums.push_back(0);
    }
    for (const auto& [id, n] : rewards) {
      reward_itds.push_back(id);
      reward_nums.push_back(n);
    }
  }
  SaveMissionJson();
}

int MissionData::GetNumByPowerCost(int cost) {
  // Cheaper resources are asked for in larger numbers: cost 5 gives 35, then 3.5, rounded up to 4;
  // cost 15 gives 25, then 2.5, rounded up to 3. From cost 30 on the base stays at 10.
  const float base = static_cast<float>(std::abs(std::max(40 - cost, 10)));
  return static_cast<int>(std::ceil(base * 0.1f));
}

IntDict MissionData::InitResourceOrder() {
  IntDict out;
  const int level = UserData::Level();
  const int cap = LevelCap();
  std::vector<std::shared_ptr<const CSVResource_info>> candidates;
  if (auto all = CSVResource_info::GetAllDic(true)) {
    for (const auto& [key, row] : *all) {
      if (!row || row->mission_prize < 1) continue;
      auto data = CSVData_info::GetData_info(row->id);
      // The resource must be unlocked at the player's level and also lie within the level cap.
      if (data && data->data_unlock_level <= level && data->data_unlock_level <= cap) candidates.push_back(row);
    }
  }
  // Never more than there are: the draw must end.
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(Random(2, 3)), candidates.size());
  // A repeated pick is thrown away and drawn again. With no candidates n is 0 and the loop is not
  // entered, which keeps Random from being called with an upper end of -1.
  while (out.size() < n) {
    const auto& pick = candidates[static_cast<std::size_t>(Random(0, static_cast<int>(candidates.size()) - 1))];
    if (!out.contains(pick->id)) out.insert(pick->id, GetNumByPowerCost(pick->energy_per_chop));
  }
  return out;
}

IntDict MissionData::InitDifferentRandomReward() {
  IntDict out;
  const int n = Random(2, 3);
  const int level = UserData::Level();
  // Levels below 7 share the row of level 6. If the row is missing the deal is 0 and each reward
  // comes out as a count of 1.
  auto trade = CSVTrade_detail_info::GetTrade_detail_info(level < 7 ? 6 : level);
  const float deal = trade ? static_cast<float>(trade->deal_value) : 0.0f;
  struct Candidate {
    int id;
    int weight;
    float value;
  };
  std::vector<Candidate> candidates;
  long long sum = 0;
  if (auto all = CSVItem_info::GetAllDic(true)) {
    for (const auto& [key, row] : *all) {
      // A value of 0 or less cannot size a reward.
      if (!row || row->mission_prize == 0 || row->value <= 0) continue;
      auto data = CSVData_info::GetData_info(row->id);
      if (!data || data->data_unlock_level > level) continue;
      candidates.push_back({row->id, row->mission_prize, row->value});
      sum += row->mission_prize + 1;
    }
  }
  // Weighted pick without repeats: weight + 1 + a number below the sum, highest first.
  std::vector<std::pair<long long, std::size_t>> scores;
  // Weights 10 and 30 make a sum of 42, so the draws run from 0 to 41 and the scores from 11 to 52
  // and from 31 to 72: the heavier item is favoured but can lose. Equal scores keep the table's
  // order.
  for (std::size_t i = 0; i < candidates.size(); ++i)
    scores.emplace_back(candidates[i].weight + 1 + (sum > 0 ? Random(0, static_cast<int>(sum - 1)) : 0), i);
  std::stable_sort(scores.begin(), scores.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (std::size_t k = 0; k < scores.size() && static_cast<int>(k) < n; ++k) {
    const Candidate& c = candidates[scores[k].second];
    const float r = deal / c.value;
    int count = 1;
    // A deal of 500 over a value of 200 is 2.5, which becomes 2 or 3 with equal chance. Ratios of
    // 1 or less keep the count at 1.
    if (r > 1) count = Random(0, 1) == 1 ? static_cast<int>(std::floor(r)) : static_cast<int>(std::ceil(r));
    out.insert(c.id, count);
  }
  return out;
}

void MissionData::CheckChangeState() {
  if (state != 0) return;  // a claimed mission stays claimed until it is drawn anew
  // Lists of different length cannot be compared item by item, so the mission stays open.
  if (item_process_nums.size() != item_nums.size()) return;
  for (std::size_t i = 0; i < item_nums.size(); ++i)
    if (item_process_nums[i] < item_nums[i]) return;
  state = 1;
}

void MissionData::ChangeFreezeState() {
  // A second claim pays nothing.
  if (state == 2) return;
  IntDict reward;
  // Goes no further than the shorter list, and for an item listed twice the first count holds, as
  // the reward takes each id once.
  for (std::size_t i = 0; i < reward_itds.size() && i < reward_nums.size(); ++i)
    if (!reward.contains(reward_itds[i])) reward.insert(reward_itds[i], reward_nums[i]);
  TaskWorld::FlyReward(0, reward);
  state = 2;
  SaveMissionJson();
}

bool MissionData::LoadMissionJson(const std::string& json) {
  if (json.empty()) return false;
  std::string error;
  const std::optional<MissionJson> rec = MissionJson::FromJson(json, &error);
  if (!rec) {
    engine::Debug::LogError("mission record " + std::to_string(index) + " cannot be read: " + error);
    return false;
  }
  // The lists are taken over as stored, without comparing their lengths, which is why the loops
  // that pair them test both sizes.
  item_itds = rec->iid;
  item_nums = rec->iin;
  item_process_nums = rec->ipn;
  reward_itds = rec->rid;
  reward_nums = rec->rn;
  o_st = rec->t;
  state = rec->st;
  return true;
}

std::optional<std::string> MissionData::SetMissionJson() const {
  MissionJson rec;
  rec.iid = item_itds;
  rec.iin = item_nums;
  rec.ipn = item_process_nums;
  rec.rid = reward_itds;
  rec.rn = reward_nums;
  rec.t = o_st;
  rec.st = state;
  auto text = rec.ToJson();
  if (!text) engine::Debug::LogError("mission writer: record " + std::to_string(index) + " cannot be written");
  return text;
}

void MissionData::SaveMissionJson() {
  auto text = SetMissionJson();
  // If writing fails, the earlier record stays in the store.
  if (text && !text->empty()) UserData::Instance().SetMissionJson(index, *text);
}

namespace {
ZVK::EventManager::EventDelegate CountListener(UIMissionControl* self) {
  // Built in one place so that the add and the removal name the same listener.
  return {self, &UIMissionControl::RefreshProcessTask};
}
}  // namespace

void UIMissionControl::Init() {
  RefreshMission();
  ZVK::EventManager::Instance().AddEventListener(EventDefine::CheckTask, CountListener(this));
}

void UIMissionControl::DestoryInstance() {
  ZVK::EventManager::Instance().RemoveEventListener(EventDefine::CheckTask, CountListener(this));
}

void UIMissionControl::RefreshMission() {
  MissionDic.clear();
  // A copy, because a MissionData that draws itself anew saves to MissionJsonDic during this loop.
  const auto records = UserData::Instance().MissionJsonDic;
  for (const auto& [key, text] : records) MissionDic.Set(key, std::make_shared<MissionData>(key, text));
}

void UIMissionControl::RefreshProcessTask(const ZVK::EventArgs& args) {
  if (MissionDic.empty() || args.empty()) return;
  // Only events whose first argument is 3 count here. They come in two shapes: [3, item] adds one,
  // and [3, id, change] adds the given change.
  if (ZVK::EventArgOr<int>(args, 0, 0) != 3) return;
  int id = 0;
  int delta = 0;
  if (args.size() == 2) {
    // The collected map item, as the task router hands it over.
    const std::optional<TaskMapItem> item = TaskWorld::MapItemArg(args, 1);
    const int* itemId = ZVK::EventArg<int>(args, 1);
    // The second argument may be a map item or a bare id; anything else ends the call without
    // counting.
    if (item) id = item->id;
    else if (itemId) id = *itemId;
    else return;
    delta = 1;
  } else if (args.size() == 3) {
    const int* itemId = ZVK::EventArg<int>(args, 1);
    const int* change = ZVK::EventArg<int>(args, 2);
    if (!itemId || !change) return;
    id = *itemId;
    delta = *change;
  } else {
    return;
  }
  for (const auto& [key, m] : MissionDic) {
    bool changed = false;
    for (std::size_t i = 0; i < m->item_itds.size() && i < m->item_process_nums.size(); ++i) {
      if (m->item_itds[i] != id) continue;
      // Progress is not capped at the needed number, and a change may be negative. Once the
      // mission is complete, CheckChangeState returns early, so a later drop does not reopen it.
      m->item_process_nums[i] += delta;
      changed = true;
    }
    if (!changed) continue;
    // Checked before saving, so the record holds the new state together with the count that caused
    // it.
    m->CheckChangeState();
    m->SaveMissionJson();
  }
}
