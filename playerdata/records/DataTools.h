#pragma once
// Cost look-ups of the configuration tables that the player data store uses.
#include <optional>

#include "assets/table/CSVManager.h"

class DataTools {
 public:
  // A product's materials: cost[i] -> q[i] of its product_info row, a material
  // listed twice keeping its first amount. None without a row, or when the two
  // lists differ in length (logged).
  static std::optional<IntDict> GetProductCost(int productId);
};
