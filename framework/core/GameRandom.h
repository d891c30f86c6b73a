#pragma once
// The framework's random source for gameplay-free randomness (routine wait
// times, points in a box). One generator for the process; tests seed it.
#include <cstdint>

namespace ZVK {

class GameRandom {
 public:
  // Uniform in [min, max], both ends included; the bounds may come in any order.
  static float Range(float min, float max);
  // Uniform integer in [min, max), as the engine's integer range; min when empty.
  static int Range(int min, int max);
  // Uniform in [0, 1].
  static float value();
  static void Seed(std::uint32_t seed);
};

}  // namespace ZVK
