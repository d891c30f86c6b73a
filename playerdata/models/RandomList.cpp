/*
 * Supplies the seeds of the weighted pick: a fixed seed gives a repeatable rising series, 7 then 8
 * then 9, otherwise the store provides each one.
 */
#include "playerdata/models/RandomList.h"

#include "playerdata/store/UserData.h"

namespace playerdata::models {
namespace {
std::optional<std::uint32_t> fixedSeed;
std::uint32_t fixedCount = 0;
}  // namespace

void FixPickSeed(std::optional<std::uint32_t> seed) {
  fixedSeed = seed;
  fixedCount = 0;
}

std::uint32_t NextPickSeed() {
  if (fixedSeed) return *fixedSeed + fixedCount++;
  return static_cast<std::uint32_t>(UserData::GetRandomSeed());
}
}  // namespace playerdata::models
