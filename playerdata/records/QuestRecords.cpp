#include "playerdata/records/QuestRecords.h"

#include "playerdata/records/RecordJson.h"

using namespace playerdata::recjson;

std::optional<std::string> MissionJson::ToJson() const {
  ojson j;
  j["iid"] = iid;
  j["iin"] = iin;
  j["ipn"] = ipn;
  j["rid"] = rid;
  j["rn"] = rn;
  j["t"] = t;
  j["st"] = st;
  return Dump(j);
}

std::optional<std::string> AchieveJson::ToJson() const {
  ojson j;
  j["v"] = v;
  j["t"] = t;
  j["s"] = s;
  return Dump(j);
}
