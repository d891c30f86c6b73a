/*
 * Draws floats and integers from one shared generator, seeded from the random device on first use;
 * Seed restarts it, so the same seed and calls repeat the same draws.
 */
#include "framework/core/GameRandom.h"

#include <random>

namespace ZVK {

namespace {
std::mt19937& Gen() {
  static std::mt19937 gen{std::random_device{}()};
  return gen;
}
}  // namespace

float GameRandom::value() {
  // 24 random bits over 2^24 - 1 reach both 0 and 1 exactly.
  const std::uint32_t bits = Gen()() >> 8;
  return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
}

float GameRandom::Range(float min, float max) { return min + (max - min) * value(); }

int GameRandom::Range(int min, int max) {
  if (max <= min) return min;
  // The distribution includes both ends, hence max - 1: Range(0, 3) yields 0, 1 or 2.
  std::uniform_int_distribution<long long> d(min, static_cast<long long>(max) - 1);
  return static_cast<int>(d(Gen()));
}

void GameRandom::Seed(std::uint32_t seed) { Gen().seed(seed); }

}  // namespace ZVK
