#pragma once
// Cost look-ups of the configuration tables that the player data store uses.
#include <cstdint>
#include <optional>

#include "tables/CSVManager.h"

class DataTools {
 public:
  // A product's materials: cost[i] -> q[i] of its product_info row, a material
  // listed twice keeping its first amount. None without a row, or when the two
  // lists differ in length (logged).
  static std::optional<IntDict> GetProductCost(int productId);

  // The roll of a pickup_info drop table. Luck mode item_lucky: -1 least,
  // 0 random, 1 most. None without a row, with an empty item list, or when
  // ch and q differ in length. num_lucky has no effect.
  static std::optional<IntDict> GetPickUpReward(int pick_up_id, int item_lucky, int num_lucky);
  static std::optional<IntDict> GetResourceCost(int cur_map_id, int resource_id);
  static std::optional<IntDict> GetResourceReward(int cur_map_id, int resource_id, int item_lucky, int num_lucky);
  static std::optional<IntDict> GetAnimalCost(int cur_map_id, int animal_id);
  static std::optional<IntDict> GetAnimalReward(int cur_map_id, int animal_id, int item_lucky, int num_lucky);
  static std::optional<IntDict> GetProductReward(const std::string& text);

  // The uniform source of every roll and draw of the economy; tests seed it.
  static void Seed(std::uint32_t seed);
  // A uniform integer in [min, max); min when max <= min.
  static int RandomRange(int min, int max);
  // A uniform number in [0, 1].
  static double Random01();
};
