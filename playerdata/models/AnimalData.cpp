/*
 * Keeps one animal's production state, its wall-clock timer and the prices derived from it. DoInit
 * loads the table rows and the saved text, then a forced DoUpdate settles a production that ended
 * in the meantime. SetAnimalState and DoUpdate call each other: a change refreshes the timer, and
 * a timer that has run out sets state 0 again. The two walker timelines, rescue and move-out, are
 * built here and progress through Advance.
 */
#include "playerdata/models/AnimalData.h"

#include <cmath>

#include "framework/core/EventDefine.h"
#include "playerdata/models/ModelTools.h"
#include "playerdata/records/DataTools.h"
#include "playerdata/store/UserData.h"
#include "tables/CSVAnimal_info.h"
#include "tables/CSVData_info.h"

using playerdata::models::Now;

namespace {
ZVK::EventManager& Bus() { return ZVK::EventManager::Instance(); }
}  // namespace

void AnimalData::DoInit(int _id, int _instanceId, IModelItem* item) {
  baseItem = item;
  instanceId = _instanceId;
  id = _id;
  CSVAnimalInfo = CSVAnimal_info::GetAnimal_info(id);
  CSVData_info = ::CSVData_info::GetData_info(id);
  UserData& store = UserData::Instance();
  if (auto drop = DataTools::GetAnimalReward(store.CurMapId, id, 1, 0)) output_collect = *drop;
  cost = DataTools::GetAnimalCost(store.CurMapId, id).value_or(IntDict{});
  old_dua = -1;
  animal_state = 0;
  animator_state = -1;
  a_ct = Now();
  is_animal = false;
  cur_animal_diam = 0;
  rescue_seq.reset();
  outof_seq.reset();
  // Without a prefab is_animal stays false, and the state, timer and price methods return early.
  if (CSVData_info && CSVData_info->prefab_id > 0) {
    is_animal = true;
    InitRoleModel();
    auto saved = store.GetAnimalData(instanceId);
    if (!saved || saved->empty()) {
      SetAnimalState(0);
    } else {
      const std::string& text = *saved;
      const auto tilde = text.find('~');
      const std::string first = text.substr(0, tilde);
      char* end = nullptr;
      const long state = std::strtol(first.c_str(), &end, 10);
      // The whole first part must be a number. "1~500.5" gives state 1 and start 500.5; "1" or
      // "1~x" keeps state 1 with the Now() set above as the start, and "x~5" leaves both defaults.
      if (end != first.c_str() && *end == '\0') {
        animal_state = static_cast<int>(state);
        if (tilde != std::string::npos) {
          const std::string second = text.substr(tilde + 1);
          const double start = std::strtod(second.c_str(), &end);
          if (end != second.c_str() && *end == '\0') a_ct = start;
        }
      }
    }
  }
  DoUpdate(true);
}

std::string AnimalData::StateText() const { return std::to_string(animal_state) + "~" + playerdata::DoubleText(a_ct); }

void AnimalData::SetAnimalState(int state) {
  if (!is_animal) return;
  animal_state = state;
  old_dua = -1;
  a_ct = Now();
  DoUpdate(true);
  Bus().Notify(EventDefine::CurAnimalUIAction, instanceId);
  // Saved last because DoUpdate may have changed the state: with a t_sec of 0 it falls back to 0
  // inside the call above, and this line writes that result.
  UserData::Instance().SaveAnimalData(instanceId, StateText());
}

void AnimalData::DoUpdate(bool isforce) {
  if (!is_animal || animal_state <= 0) return;
  const double elapsed = Now() - a_ct;
  const double whole = std::trunc(elapsed);
  // Unforced calls pass once per whole second; the time left keeps its fraction, so a t_sec of 600
  // at 90.5 seconds gives 509.5.
  if (whole != old_dua) old_dua = whole;
  else if (!isforce) return;
  least_time = TimeLeft(elapsed);
  if (least_time <= 0) {
    SetAnimalState(0);
    return;
  }
  cur_animal_diam = playerdata::models::QuickFinishPrice(least_time);
  Bus().Notify(EventDefine::CurAnimalUIAction, instanceId);
}

double AnimalData::TimeLeft(double elapsed) const { return (CSVAnimalInfo ? CSVAnimalInfo->t_sec : 0) - elapsed; }

int AnimalData::QuickFinishPriceNow() const {
  if (!is_animal || animal_state <= 0) return 0;
  const double left = TimeLeft(Now() - a_ct);
  return left > 0 ? playerdata::models::QuickFinishPrice(left) : 0;
}

bool AnimalData::CheckUnLock() const {
  return CSVData_info && UserData::Level() >= CSVData_info->data_unlock_level;
}

// Not the plain opposite of CheckUnLock: without a data row both return false.
bool AnimalData::Locked() const { return CSVData_info && UserData::Level() < CSVData_info->data_unlock_level; }

bool AnimalData::FeedMissing() const {
  int num = 1;
  // A null row also covers an empty cost, which keeps begin() from being read on an empty
  // dictionary.
  return GetCostItemCSV(num) && UserData::Instance().GetValue(cost.begin()->first) < num;
}

int AnimalData::FeedPrice() const {
  int num = 1;
  auto feed = GetCostItemCSV(num);
  return feed ? num * feed->diam : 0;
}

std::shared_ptr<const ::CSVData_info> AnimalData::GetCostItemCSV(int& num) const {
  num = 1;
  if (cost.empty()) return nullptr;
  return ::CSVData_info::GetData_info(cost.begin()->first);
}

bool AnimalData::CheckCost() const {
  if (cost.empty()) return false;
  return UserData::Instance().GetValue(cost.begin()->first) >= 1;
}

std::optional<std::vector<int>> AnimalData::GetResExist() const {
  if (output_collect.empty()) return std::nullopt;
  std::vector<int> out;
  for (const auto& [k, n] : output_collect) out.push_back(k);
  return out;
}

bool AnimalData::ReleaseUIRole(const ZVK::EventArgs& args) const {
  if (args.size() != 1 || !CSVAnimalInfo || ZVK::EventArgOr<int>(args, 0, -1) != CSVAnimalInfo->id) return false;
  IRoleModelHost* host = ModelHost();
  if (IRoleModel* portrait = host ? host->Model(true) : nullptr) {
    portrait->SetActive(false);
    portrait->EnableUIRoleCamera(false, false);
  }
  return true;
}

bool AnimalData::CheckBlockAndRescue() {
  // A rescue in progress counts as handled and is not restarted.
  if (rescue_seq) return true;
  IRoleItem* item = walker();
  if (!item || !item->HasWalker() || item->CheckReachMapStartPoint()) return false;
  auto cell = item->RandomOuterCell(nullptr);
  if (!cell) return false;
  item->StopRandomWalk();
  rescue_seq = std::make_shared<ModelTimeline>();
  const SpawnCell to = *cell;
  // The animal fades out, is moved at second 1, and fades in and walks again from 1.25.
  rescue_seq->At(0, [item] { item->Fade(0, -1); });
  rescue_seq->At(1, [item, to] {
    item->CancelWalk(true);
    item->PlaceAt(to);
  });
  rescue_seq->At(1.25f, [item] { item->Fade(1, -1); });
  rescue_seq->At(1.25f, [this, item] {
    item->CancelWalk(true);
    ModelServices::Sound(true, 100037);
    item->StartRandomWalk();
    rescue_seq.reset();
  });
  return true;
}

void AnimalData::CheckOutOfRange(const IModelItem& other) {
  IRoleItem* item = walker();
  if (!item) return;
  auto cell = item->RandomOuterCell(&other);
  if (!cell) return;
  item->StopRandomWalk();
  // t1 is passed to the fade-out and sets the moment of the move; t2 sets the start of the fade-in
  // and is passed to it.
  const float t1 = playerdata::models::GlobalFloat(99, 0);
  const float t2 = playerdata::models::GlobalFloat(100, 0);
  const SpawnCell to = *cell;
  // Replaces a move-out still running, whose later steps are then dropped.
  outof_seq = std::make_shared<ModelTimeline>();
  outof_seq->At(0, [item, t1] { item->Fade(0, t1); });
  outof_seq->At(t1, [item, to] {
    item->CancelWalk(true);
    item->PlaceAt(to);
  });
  outof_seq->At(t2, [item, t2] { item->Fade(1, t2); });
  outof_seq->At(t2, [this, item] {
    item->CancelWalk(true);
    ModelServices::Sound(true, 100037);
    item->StartRandomWalk();
    outof_seq.reset();
  });
}

void AnimalData::Advance(float seconds) {
  for (TimelinePtr* slot : {&rescue_seq, &outof_seq}) {
    // The copy keeps the timeline alive while its last step resets the slot. Comparing the slot
    // with it afterwards spares a new timeline that a step may have put there.
    TimelinePtr seq = *slot;
    if (seq && !seq->Advance(seconds) && *slot == seq) slot->reset();
  }
}
