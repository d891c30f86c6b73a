#include "playerdata/store/ItemData.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "playerdata/records/RecordJson.h"
#include "playerdata/store/StoreInternal.h"
#include "playerdata/store/UserData.h"
#include "tables/CSVRole_info.h"

using namespace playerdata::recjson;

namespace {
const auto kItemFields = [](auto& r, auto&& v) {
  v("ind", r.ind);
  v("itd", r.itd);
  v("n", r.n);
  v("l", r.l);
  v("x", r.x);
  v("z", r.z);
  v("p", r.p);
};

const auto kSceneFields = [](auto& r, auto&& v) {
  v("map", r.map);
  v("ind", r.ind);
  v("value", r.value, false);
};
}  // namespace

// Written by hand: a walker's every step uploads its item, and the general
// writer builds a document of seven members for it. Same text as kItemFields gives.
std::optional<std::string> ItemData::ToJson() const {
  char buf[128];
  char* at = buf;
  auto member = [&](const char* key, int value) {
    for (const char* k = key; *k; ++k) *at++ = *k;
    at = std::to_chars(at, buf + sizeof buf, value).ptr;
  };
  member("{\"ind\":", ind);
  member(",\"itd\":", itd);
  member(",\"n\":", n);
  member(",\"l\":", l);
  member(",\"x\":", x);
  member(",\"z\":", z);
  member(",\"p\":", p);
  *at++ = '}';
  return std::string(buf, at);
}

std::optional<ItemData> ItemData::FromJson(const std::string& text, std::string* error) {
  return ReadFields<ItemData>(text, error, kItemFields);
}

bool ItemData::CheckCanSave(int curLevel) const {
  auto row = CSVData_info::GetData_info(itd);
  if (row && curLevel < row->data_unlock_level) return false;
  UserData& store = UserData::Instance();
  if (HasDataType(row, ItemDataType::LayoutRemovalRecorded) && store.CheckInOriginalScene(ind)) return false;
  if (!ZVK::ApplicationUtils::IsPlaying) return true;
  if (HasDataType(row, ItemDataType::SavedInAnyArea)) return true;
  // Without a ground grid (or off it) the cell's area is unknown: keep the
  // item rather than lose it.
  std::optional<int> area = UserData::cellAreaType(x, z);
  if (!area) return true;
  return store.CheckCurAreaType(*area);
}

bool ItemData::CheckCanDelect(int curLevel) const {
  auto row = CSVData_info::GetData_info(itd);
  if (!row || curLevel < row->data_unlock_level) return false;
  // A cleared fog patch is recorded too: the layout would bring it back at
  // the next login, and nothing but a delete record keeps it gone.
  const bool recorded = HasDataType(row, ItemDataType::LayoutRemovalRecorded) || HasDataType(row, ItemDataType::Fog);
  return recorded && UserData::Instance().CheckInOriginalScene(ind);
}

bool ItemData::CheckCanReStore() const { return HasDataType(itd, ItemDataType::RecordByItemId); }

bool ItemData::CheckAndDelectMapRole() const {
  auto row = CSVData_info::GetData_info(itd);
  if (!row) return false;
  bool ownable = HasDataType(row, ItemDataType::Animal);
  if (!ownable && HasDataType(row, ItemDataType::Character)) {
    auto role = CSVRole_info::GetRole_info(itd);
    ownable = role && role->own_init != 0;
  }
  return ownable && UserData::Instance().GetValue(itd) > 0;
}

std::optional<std::string> SceneData::ToJson() const { return WriteFields(*this, kSceneFields); }

std::optional<SceneData> SceneData::FromJson(const std::string& text, std::string* error) {
  return ReadFields<SceneData>(text, error, kSceneFields);
}
