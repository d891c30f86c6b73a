/*
 * Draws random numbers from one shared generator and parses text into numbers with a fallback.
 * Each draw and SetSeed take the same mutex, because the generator changes its state with every
 * number. The parsers report no errors: missing, empty or unreadable text gives the default.
 */
#include "framework/utils/DataUtil.h"

#include <cmath>
#include <limits>
#include <mutex>
#include <random>

#include "framework/utils/NumberText.h"

namespace ZVK {
namespace {

struct Generator {
  std::mutex mutex;
  // Seeded from the system's random device, so sequences normally differ between runs until
  // SetSeed fixes one.
  std::mt19937 engine{std::random_device{}()};
};

Generator& Gen() {
  static Generator gen;
  return gen;
}

}  // namespace

int DataUtil::Random(int min, int max) {
  // The range excludes max: Random(3, 6) gives 3, 4 or 5. An empty or reversed range returns min
  // without advancing the generator.
  if (max <= min) return min;
  std::lock_guard lock(Gen().mutex);
  // Bounds are 64-bit so max - 1 never overflows the range arithmetic.
  std::uniform_int_distribution<std::int64_t> dist(min, static_cast<std::int64_t>(max) - 1);
  return static_cast<int>(dist(Gen().engine));
}

int DataUtil::RandomInt(float rate) {
  double r;
  {
    std::lock_guard lock(Gen().mutex);
    // Closed interval [0, 1] as the engine's random value gives it.
    r = static_cast<double>(Gen().engine() - std::mt19937::min()) /
        static_cast<double>(std::mt19937::max() - std::mt19937::min());
  }
  // The fraction of rate acts as the chance of one more: 2.25 gives 3 when r is at least 0.75,
  // otherwise 2.
  const double value = std::trunc(r + static_cast<double>(rate));
  // Written as a negated range test so that NaN, which fails both comparisons, also returns 0
  // instead of reaching the cast.
  if (!(value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())) return 0;
  return static_cast<int>(value);
}

void DataUtil::SetSeed(std::uint32_t seed) {
  std::lock_guard lock(Gen().mutex);
  Gen().engine.seed(seed);
}

float DataUtil::StrToFloat(std::optional<std::string_view> text, float defaultValue) {
  if (!text || text->empty()) return defaultValue;
  return NumberText::ParseFloat(*text).value_or(defaultValue);
}

int DataUtil::StrToInt(std::optional<std::string_view> text, int defaultValue) {
  if (!text || text->empty()) return defaultValue;
  return NumberText::ParseInteger<std::int32_t>(*text).value_or(defaultValue);
}

engine::Vector3 DataUtil::StrToVector3(std::optional<std::string_view> text) {
  if (!text) return engine::Vector3::zero();
  const std::string_view t = *text;
  const auto first = t.find(',');
  if (first == std::string_view::npos) return engine::Vector3::zero();
  const auto second = t.find(',', first + 1);
  if (second == std::string_view::npos) return engine::Vector3::zero();
  // For "1,2,3" the commas are at 1 and 3, so the middle piece starts at 2 with length 3 - 1 - 1 =
  // 1. An empty piece becomes 0 by itself: "1,,3" gives (1, 0, 3).
  return {StrToFloat(t.substr(0, first), 0), StrToFloat(t.substr(first + 1, second - first - 1), 0),
          StrToFloat(t.substr(second + 1), 0)};
}

}  // namespace ZVK
