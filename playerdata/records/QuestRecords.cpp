/*
 * Turns the mission and achievement records into JSON text and back. Each record has one field
 * list, which WriteFields walks to build the text and ReadFields walks to fill a default record,
 * so both directions share the same member names and order.
 */
#include "playerdata/records/QuestRecords.h"

#include "playerdata/records/RecordJson.h"

using namespace playerdata::recjson;

namespace {

// These names are the saved format: after renaming one, stored texts load with that member at its
// default.
const auto kMissionFields = [](auto& r, auto&& v) {
  v("iid", r.iid);
  v("iin", r.iin);
  v("ipn", r.ipn);
  v("rid", r.rid);
  v("rn", r.rn);
  v("t", r.t);
  v("st", r.st);
};

// A record with v 3, t 0 and s 1 is written as {"v":3,"t":0.0,"s":1}.
const auto kAchieveFields = [](auto& r, auto&& v) {
  v("v", r.v);
  v("t", r.t);
  v("s", r.s);
};

}  // namespace

std::optional<std::string> MissionJson::ToJson() const { return WriteFields(*this, kMissionFields); }

std::optional<MissionJson> MissionJson::FromJson(const std::string& text, std::string* error) {
  return ReadFields<MissionJson>(text, error, kMissionFields);
}

std::optional<std::string> AchieveJson::ToJson() const { return WriteFields(*this, kAchieveFields); }

std::optional<AchieveJson> AchieveJson::FromJson(const std::string& text, std::string* error) {
  return ReadFields<AchieveJson>(text, error, kAchieveFields);
}
