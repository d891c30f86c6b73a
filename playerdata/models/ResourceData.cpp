/*
 * Looks up a resource's rewards, cost and table rows in DoInit and answers later questions from
 * them. The map is read only there, so output_collect and cost stay those of that map until DoInit
 * runs again. A lookup that finds nothing leaves an empty dictionary or a null row, which leads
 * the checks to false or none.
 */
#include "playerdata/models/ResourceData.h"

#include <algorithm>

#include "playerdata/records/DataTools.h"
#include "playerdata/store/UserData.h"
#include "tables/CSVData_info.h"
#include "tables/CSVResource_info.h"

void ResourceData::DoInit(int _id, int _instanceId, IModelItem* bis) {
  id = _id;
  instanceId = _instanceId;
  baseItem = bis;
  CSVResourceInfo = CSVResource_info::GetResource_info(id);
  // The member of the same name hides the table class here, so the leading colons are needed to
  // reach it.
  CSVData_info = ::CSVData_info::GetData_info(id);
  const int map = UserData::Instance().CurMapId;
  output_collect = DataTools::GetResourceReward(map, id, 1, 0).value_or(IntDict{});
  cost = DataTools::GetResourceCost(map, id).value_or(IntDict{});
}

bool ResourceData::CheckCost() const {
  if (cost.empty()) return false;
  const int first = cost.begin()->first;
  if (!::CSVData_info::GetData_info(first)) return false;
  return UserData::Instance().GetValue(first) >= 1;
}

bool ResourceData::CheckResExist(int _id) const {
  if (output_collect.contains(_id)) return true;
  if (!CSVResourceInfo) return false;
  const auto& a = CSVResourceInfo->colnext_id;
  const auto& b = CSVResourceInfo->divisionItems;
  return std::find(a.begin(), a.end(), _id) != a.end() || std::find(b.begin(), b.end(), _id) != b.end();
}

std::optional<std::vector<int>> ResourceData::GetResExist() const {
  if (output_collect.empty()) return std::nullopt;
  std::vector<int> out;
  for (const auto& [k, n] : output_collect) out.push_back(k);
  return out;
}

bool ResourceData::CheckUnLock() const {
  return CSVData_info && UserData::Level() >= CSVData_info->data_unlock_level;
}
