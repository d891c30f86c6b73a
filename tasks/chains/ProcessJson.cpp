/*
 * Builds a chain's record, fills its starting progress and turns it to and from JSON text. Set
 * calls RefreshTaskProcessInfo when it gets no list, and that reads the current sub-task id, so
 * the id is assigned first. FromJson reads integers through ReadInt, whose exceptions it turns
 * into an empty result with a reason. Copies of a record share one progress list until one of them
 * is given a new one.
 */
#include "tasks/chains/ProcessJson.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/device/Log.h"
#include "playerdata/store/UserData.h"
#include "tasks/chains/TaskWorld.h"
#include "tables/CSVTask_info.h"

namespace {

// A missing or null member gives the fallback; any other unfit value throws. 5 and 5.0 are
// accepted, while 5.5, "5" and 3000000000 are not.
int ReadInt(const nlohmann::json& j, const char* name, int fallback) {
  auto it = j.find(name);
  if (it == j.end() || it->is_null()) return fallback;
  if (it->is_number_integer()) {
    const auto v = it->get<std::int64_t>();
    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) return static_cast<int>(v);
  } else if (it->is_number_float()) {
    const double d = it->get<double>();
    // Range and whole-number tests come before the cast, since converting a double that does not
    // fit an int is undefined.
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) <= std::numeric_limits<int>::max())
      return static_cast<int>(d);
  }
  throw std::runtime_error(std::string("member \"") + name + "\" is not an integer");
}

}  // namespace

void ProcessJson::Reset(int _id) {
  PID = _id;
  PIndex = 0;
  PSubTaskID = 0;
  // An empty list, not null, so the slots can be reached without a null test.
  PSubTaskProcess = std::make_shared<TaskProgress>();
  isNewProcess = 0;
}

void ProcessJson::Set(int _id, int pIndex, int pSubTaskID, std::shared_ptr<TaskProgress> pSubTaskProcess) {
  PID = _id;
  PIndex = pIndex;
  PSubTaskID = pSubTaskID;
  if (!pSubTaskProcess)
    RefreshTaskProcessInfo();
  else
    PSubTaskProcess = std::move(pSubTaskProcess);
}

std::shared_ptr<TaskProgress> ProcessJson::RefreshTaskProcessInfo() {
  // A new list is made instead of clearing the old one, which other copies of the record may still
  // share.
  auto list = std::make_shared<TaskProgress>();
  // Assigned before the early return, so an id that is no task leaves an empty list and not the
  // old progress.
  PSubTaskProcess = list;
  if (!quests::IsTaskId(PSubTaskID)) return list;
  auto info = CSVTask_info::GetTask_info(PSubTaskID);
  if (!info) {
    engine::Debug::LogError(std::to_string(PSubTaskID) + "RefreshTaskProcessInfo info get = null ");
  } else {
    for (int target : info->task_targets) {
      switch (info->action_type) {
        case 1:
        case 2: {
          // Place and upgrade start from the level the target stands at.
          auto item = TaskWorld::GetTarItemById(target);
          list->push_back(item ? TaskWorld::RecordLevel(*item, false).value_or(0) : 0);
          break;
        }
        case 3:
        case 5:
        case 8:
        // These types count actions, so they start from nothing whatever the player owns.
        case 19: list->push_back(0); break;
        default: {
          // Other types start from the owned amount: 7 owned gives 7, and a negative value gives
          // 0.
          const int owned = UserData::Instance().GetValue(target);
          list->push_back(owned >= 1 ? owned : 0);
        }
      }
    }
  }
  if (list->empty()) engine::Debug::LogError(" PSubTaskProcess.Count==0 ");
  return list;
}

std::optional<std::string> ProcessJson::ToJson() const {
  try {
    // The ordered type writes members in insertion order; the plain one would sort them by name.
    nlohmann::ordered_json j;
    j["PID"] = PID;
    j["PIndex"] = PIndex;
    j["PSubTaskID"] = PSubTaskID;
    if (PSubTaskProcess)
      j["PSubTaskProcess"] = *PSubTaskProcess;
    else
      j["PSubTaskProcess"] = nullptr;
    j["isNewProcess"] = isNewProcess;
    return j.dump();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<ProcessJson> ProcessJson::FromJson(const std::string& text, std::string* error) {
  // With exceptions off, bad text comes back as a discarded value, which is why this stands
  // outside the try.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    if (error) *error = "not a JSON object";
    return std::nullopt;
  }
  try {
    ProcessJson rec;
    rec.PID = ReadInt(j, "PID", 0);
    rec.PIndex = ReadInt(j, "PIndex", 0);
    rec.PSubTaskID = ReadInt(j, "PSubTaskID", 0);
    rec.isNewProcess = ReadInt(j, "isNewProcess", 0);
    auto it = j.find("PSubTaskProcess");
    if (it != j.end() && !it->is_null()) {
      if (!it->is_array()) throw std::runtime_error("member \"PSubTaskProcess\" is not a list");
      auto list = std::make_shared<TaskProgress>();
      for (const auto& e : *it) {
        // Refused here because ReadInt would silently turn a null into 0.
        if (e.is_null()) throw std::runtime_error("member \"PSubTaskProcess\" holds a null");
        // Wrapping the element in an object lets ReadInt apply the same integer rules to list
        // entries.
        nlohmann::json one = {{"v", e}};
        list->push_back(ReadInt(one, "v", 0));
      }
      rec.PSubTaskProcess = std::move(list);
    }
    return rec;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}
