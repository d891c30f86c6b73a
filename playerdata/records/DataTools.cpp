#include "playerdata/records/DataTools.h"

#include "engine/device/Log.h"
#include "tables/CSVProduct_info.h"

std::optional<IntDict> DataTools::GetProductCost(int productId) {
  auto info = CSVProduct_info::GetProduct_info(productId);
  if (!info) return std::nullopt;
  if (info->cost.size() != info->q.size()) {
    engine::Debug::LogError("GetProductCost info.cost.Count != info.q.Count " + std::to_string(productId));
    return std::nullopt;
  }
  IntDict dict;
  for (std::size_t i = 0; i < info->cost.size(); ++i) dict.insert(info->cost[i], info->q[i]);
  return dict;
}
