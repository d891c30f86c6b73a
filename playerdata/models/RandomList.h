#pragma once
// The weighted pick of distinct candidates (UserData.GetRandomList): each
// candidate scores Weight + 1 + a uniform integer in [0, S) with S the sum of
// (Weight + 1); the best `count` scores win. Seeded afresh from the store's
// random seed on every call, unless a test fixed the seed.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <utility>
#include <vector>

class RandomObject {
 public:
  int Weight = 0;
};

class RandomItem : public RandomObject {
 public:
  int id = 0;
  float value = 0;
};

namespace playerdata::models {

// Seed of the next picks: a fixed one for tests, else the store's random seed.
std::uint32_t NextPickSeed();
void FixPickSeed(std::optional<std::uint32_t> seed);

template <class T>
std::optional<std::vector<T>> GetRandomList(const std::vector<T>& list, int count, bool can_null) {
  if (count < 1) return std::nullopt;
  if (static_cast<int>(list.size()) < count) {
    if (can_null) return std::nullopt;
    count = static_cast<int>(list.size());
  }
  long long sum = 0;
  for (const T& c : list) sum += static_cast<long long>(c.Weight) + 1;
  std::mt19937 gen(NextPickSeed());
  std::vector<std::pair<long long, std::size_t>> scores;
  scores.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    const long long r = sum > 0 ? std::uniform_int_distribution<long long>(0, sum - 1)(gen) : 0;
    scores.emplace_back(static_cast<long long>(list[i].Weight) + 1 + r, i);
  }
  std::stable_sort(scores.begin(), scores.end(), [](auto& a, auto& b) { return a.first > b.first; });
  std::vector<T> out;
  out.reserve(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) out.push_back(list[scores[static_cast<std::size_t>(k)].second]);
  return out;
}

}  // namespace playerdata::models
