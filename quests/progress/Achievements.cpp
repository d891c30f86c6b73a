/*
 * Counts game actions towards the achievement rows and keeps each count as a JSON record in
 * UserData. UIAchieveControl rebuilds AchieveDic from the store, then adds one to the matching
 * open entry on each CheckAchieve event and writes it back. An entry becomes complete when its
 * count reaches the row's value and claimed when ChangeFreezeState grants the award.
 */
#include "quests/progress/Achievements.h"

#include "engine/device/Log.h"
#include "framework/core/EventDefine.h"
#include "framework/core/TimeUtil.h"
#include "framework/utils/NumberText.h"
#include "playerdata/records/QuestRecords.h"
#include "playerdata/store/UserData.h"
#include "tasks/chains/TaskWorld.h"
#include "tables/CSVAchieve_info.h"

AchieveData::AchieveData(int id, const std::string& json) : index(id), csv(CSVAchieve_info::GetAchieve_info(id)) {
  // An empty or unreadable record is replaced by a fresh one, which Refresh saves at once.
  if (!LoadAchieveJson(json)) Refresh();
  if (!csv) return;
  // An award entry is cut at each '#', and the second and third pieces are the item and its count:
  // "1#5#20" gives 20 of item 5. Entries with fewer than three pieces or without whole numbers are
  // skipped, and the first entry for an item wins.
  for (const std::string entry : csv->award) {
      std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
      const std::size_t at = entry.find('#', start);
      fields.push_back(entry.substr(start, at == std::string::npos ? std::string::npos : at - start));
      if (at == std::string::npos) break;
      start = at + 1;
    }
    if (fields.size() < 3) continue;
    auto item = ZVK::NumberText::ParseInteger<int>(fields[1]);
    auto count = ZVK::NumberText::ParseInteger<int>(fields[2]);
    if (item && count && !reward.contains(*item)) reward.insert(*item, *count);
  }
}

void AchieveData::Refresh() {
  o_st = ZVK::TimeUtil::timestemp();
  state = 0;
  value = 0;
  SaveAchieveJson();
}

int AchieveData::Target() const { return csv ? csv->value : 0; }

float AchieveData::Fraction() const {
  const int target = Target();
  // Returning early also keeps the division below away from zero. Otherwise 3 of 4 gives 0.75, and
  // 6 of 4 is cut to 1.
  if (target <= 0) return 1.0f;
  const float f = static_cast<float>(value) / static_cast<float>(target);
  return f < 0 ? 0.0f : (f > 1 ? 1.0f : f);
}

std::string AchieveData::Description() const {
  if (!csv) return {};
  std::string out = csv->des;
  const int target = Target();
  const std::string shown =
      std::string(value < target ? "<color=#FF3B3B>" : "<color=#B6E452>") + std::to_string(target) + "</color>";
  // The search goes on behind the inserted text, so what was just put in is not scanned again. The
  // 5 below is the length of "#num#".
  for (std::size_t at = out.find("#num#"); at != std::string::npos; at = out.find("#num#", at + shown.size()))
    out.replace(at, 5, shown);
  return out;
}

// Changes memory only, so the caller must save. It does not look at the present state either;
// RefreshAchieve passes only open entries, which keeps a claimed one from going back to complete.
void AchieveData::CheckChangeState() {
  if (csv && value >= csv->value) state = 1;
}

void AchieveData::ChangeFreezeState() {
  TaskWorld::FlyReward(0, reward);
  state = 2;
  SaveAchieveJson();
}

// On false the fields are untouched. An empty text is an ordinary new record and is not logged; an
// unreadable one is.
bool AchieveData::LoadAchieveJson(const std::string& json) {
  if (json.empty()) return false;
  std::string error;
  const std::optional<AchieveJson> rec = AchieveJson::FromJson(json, &error);
  if (!rec) {
    engine::Debug::LogError("achievement record " + std::to_string(index) + " cannot be read: " + error);
    return false;
  }
  value = rec->v;
  o_st = rec->t;
  state = rec->s;
  return true;
}

std::optional<std::string> AchieveData::SetAchieveJson() const {
  AchieveJson rec;
  rec.v = value;
  rec.t = o_st;
  rec.s = state;
  auto text = rec.ToJson();
  if (!text) engine::Debug::LogError("achievement writer: record " + std::to_string(index) + " cannot be written");
  return text;
}

void AchieveData::SaveAchieveJson() {
  auto text = SetAchieveJson();
  // If the record cannot be written, the store keeps the previous one.
  if (text && !text->empty()) UserData::Instance().SetAchieveJson(index, *text);
}

namespace {
ZVK::EventManager::EventDelegate CountListener(UIAchieveControl* self) {
  // The cast picks the overload that takes event arguments. Init and DestoryInstance both build
  // the delegate here, so the removal names the same listener as the add.
  return {self, static_cast<void (UIAchieveControl::*)(const ZVK::EventArgs&)>(&UIAchieveControl::RefreshAchieve)};
}
}  // namespace

void UIAchieveControl::Init() {
  RefreshAchieve();
  ZVK::EventManager::Instance().AddEventListener(EventDefine::CheckAchieve, CountListener(this));
}

void UIAchieveControl::DestoryInstance() {
  ZVK::EventManager::Instance().RemoveEventListener(EventDefine::CheckAchieve, CountListener(this));
}

void UIAchieveControl::RefreshAchieve() {
  UserData& store = UserData::Instance();
  // Rows added after a player's records were made still reach that player.
  if (auto all = CSVAchieve_info::GetAllDic(true)) {
    const std::string fresh = AchieveJson().ToJson().value_or("{}");
    for (const auto& [key, row] : *all)
      if (row && !store.AchieveJsonDic.contains(row->id)) store.SetAchieveJson(row->id, fresh);
  }
  AchieveDic.clear();
  // A copy, because building an AchieveData from a bad record writes to AchieveJsonDic while this
  // loop runs.
  const auto records = store.AchieveJsonDic;
  for (const auto& [id, text] : records) {
    if (!CSVAchieve_info::GetAchieve_info(id)) continue;  // its row is gone
    AchieveDic.Set(id, std::make_shared<AchieveData>(id, text));
  }
}

void UIAchieveControl::RefreshAchieve(const ZVK::EventArgs& args) {
  if (AchieveDic.empty() || args.empty()) return;
  const int* id = ZVK::EventArg<int>(args, 0);
  if (!id) return;
  for (const auto& [key, a] : AchieveDic) {
    // Counting stops at completion. With a value of 3, the third event sets the state to 1 and a
    // fourth is passed over.
    if (!a || a->state != 0 || !a->csv || a->csv->id != *id) continue;
    a->value += 1;
    a->CheckChangeState();
    a->SaveAchieveJson();
  }
}
