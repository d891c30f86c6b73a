// Path searches on an 80 x 80 map with about a thousand placed items (one
// cell to 4 x 3), over a thousand start/goal pairs of city lengths: the
// ground grid's own search beside Boost.Graph's astar_search on the same
// grid, costs and pairs; and the grid's reachability test beside a plain BFS.
// Boost's per-search set-up (its maps over every vertex) and its graph build
// have rows of their own, so its search alone can be set against ours, as can
// our finder without GetPath's copy of the grid. Allocations are counted per
// search after a warm-up. The run ends with the ratios.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "bench/common/AllocationCount.h"
#include "map/ground/GroundGrid.h"

namespace {

constexpr int kSide = 80;
constexpr int kItems = 1000;
constexpr int kPairs = 1000;

struct City {
  GroundGrid grid;
  std::vector<GroundItem> items;
  std::vector<std::pair<Vec3i, Vec3i>> pairs;

  City() {
    grid.config.GroundLayerMax = 1;
    auto token = grid.hooks.areaUnlocked.Install([](int) -> std::optional<bool> { return true; });
    NodeData terrain(1, kSide, kSide, {});
    for (int x = 0; x < kSide; ++x)
      for (int z = 0; z < kSide; ++z) terrain.GroundData.push_back({x, z, 1});
    grid.TerrainDatas[1] = terrain;
    grid.InitGrid(1, true);
    grid.UpdateAllNodes();

    std::mt19937 rng(12345);
    // Footprints of a city: mostly small props, some houses, a few big buildings;
    // roads, flowers and fences (about a third) let walkers through.
    const Vec2i sizes[] = {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {2, 1}, {1, 2},
                                {2, 2}, {2, 2}, {2, 2}, {3, 2}, {2, 3}, {3, 3}, {4, 3}, {3, 4}};
    items.reserve(kItems);
    int attempts = 0;
    while (static_cast<int>(items.size()) < kItems && attempts++ < 200000) {
      const Vec2i s = sizes[rng() % std::size(sizes)];
      const int x = static_cast<int>(rng() % (kSide - s.x + 1)), z = static_cast<int>(rng() % (kSide - s.y + 1));
      if (!grid.CheckRangePosActive({x, 0, z}, s.x, s.y, -1, -1, false)) continue;
      GroundItem item;
      item.instanceId = 100000 + static_cast<int>(items.size());
      item.walkableSideGridLimit = 100;
      item.walkable = rng() % 3 == 0;
      item.SetSize(s.x, s.y);
      item.SetPosition(engine::Vector3(static_cast<float>(x), 0, static_cast<float>(z)));
      items.push_back(item);
      grid.UpdateBaseItemNodes(items.back(), GroundGrid::Action::ADD);
    }
    // Pairs of walkable cells 5 to 30 steps apart that a walker can join.
    while (static_cast<int>(pairs.size()) < kPairs) {
      const Vec3i a{static_cast<int>(rng() % kSide), 0, static_cast<int>(rng() % kSide)};
      const Vec3i b{a.x + static_cast<int>(rng() % 61) - 30, 0, a.z + static_cast<int>(rng() % 61) - 30};
      if (!grid.walkableNodes.Inside(b.x, b.z) || !grid.walkableNodes[a.x][a.z] || !grid.walkableNodes[b.x][b.z])
        continue;
      const int d = std::max(std::abs(a.x - b.x), std::abs(a.z - b.z));
      if (d < 5 || d > 30 || !grid.CheckPath(a, b, true, false)) continue;
      pairs.push_back({a, b});
    }
    token.Reset();
    unlock = grid.hooks.areaUnlocked.Install([](int) -> std::optional<bool> { return true; });
  }
  engine::HookToken unlock;
};

City& TheCity() {
  static City city;
  return city;
}

// ---------------------------------------------------------------- Boost.Graph on the same grid

using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                    boost::property<boost::edge_weight_t, int>>;
using Vertex = boost::graph_traits<Graph>::vertex_descriptor;

struct FoundGoal {};

class GoalVisitor : public boost::default_astar_visitor {
 public:
  explicit GoalVisitor(Vertex goal) : goal_(goal) {}
  void examine_vertex(Vertex u, const Graph&) {
    if (u == goal_) throw FoundGoal();
  }

 private:
  Vertex goal_;
};

class Octile : public boost::astar_heuristic<Graph, int> {
 public:
  explicit Octile(Vertex goal) : gx_(static_cast<int>(goal) / kSide), gz_(static_cast<int>(goal) % kSide) {}
  int operator()(Vertex v) const {
    return Node::GetTraversalCost(static_cast<int>(v) / kSide - gx_, static_cast<int>(v) % kSide - gz_);
  }

 private:
  int gx_, gz_;
};

struct BoostCity {
  Graph graph{kSide * kSide};
  std::vector<Vertex> predecessor;
  std::vector<int> distance, cost;
  std::vector<boost::default_color_type> color;

  explicit BoostCity(const BoolGrid& map) {
    Build(graph, map);
    predecessor.resize(kSide * kSide);
    distance.resize(kSide * kSide);
    cost.resize(kSide * kSide);
    color.resize(kSide * kSide);
  }

  // The graph of a grid: an edge to each walkable neighbour of a walkable cell.
  static void Build(Graph& g, const BoolGrid& map) {
    static constexpr int kEight[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}};
    for (int x = 0; x < kSide; ++x)
      for (int z = 0; z < kSide; ++z) {
        if (!map[x][z]) continue;
        for (const auto& o : kEight) {
          const int nx = x + o[0], nz = z + o[1];
          if (nx < 0 || nz < 0 || nx >= kSide || nz >= kSide || !map[nx][nz]) continue;
          boost::add_edge(static_cast<Vertex>(x * kSide + z), static_cast<Vertex>(nx * kSide + nz),
                          (o[0] && o[1]) ? 14 : 10, g);
        }
      }
  }

  // What astar_search does before its search: every vertex white, unreached
  // and its own predecessor; the start at zero.
  void SetUp(Vec3i a, Vec3i b) {
    const Vertex start = static_cast<Vertex>(a.x * kSide + a.z), goal = static_cast<Vertex>(b.x * kSide + b.z);
    std::fill(color.begin(), color.end(), boost::white_color);
    std::fill(distance.begin(), distance.end(), std::numeric_limits<int>::max());
    std::fill(cost.begin(), cost.end(), std::numeric_limits<int>::max());
    for (std::size_t v = 0; v < predecessor.size(); ++v) predecessor[v] = v;
    distance[start] = 0;
    cost[start] = Octile(goal)(start);
  }

  // The search alone, after SetUp; the cost of the cheapest walk, -1 when none.
  int SearchPrepared(Vec3i a, Vec3i b) {
    const Vertex start = static_cast<Vertex>(a.x * kSide + a.z), goal = static_cast<Vertex>(b.x * kSide + b.z);
    try {
      boost::astar_search_no_init(graph, start, Octile(goal),
                                  boost::predecessor_map(predecessor.data())
                                      .distance_map(distance.data())
                                      .rank_map(cost.data())
                                      .color_map(color.data())
                                      .visitor(GoalVisitor(goal)));
    } catch (const FoundGoal&) {
      return distance[goal];
    }
    return -1;
  }

  // astar_search as a whole: the set-up, then the search.
  int Search(Vec3i a, Vec3i b) {
    SetUp(a, b);
    return SearchPrepared(a, b);
  }
};

BoostCity& TheBoostCity() {
  static BoostCity city(TheCity().grid.walkableNodes);
  return city;
}

// ---------------------------------------------------------------- a plain BFS

struct Bfs {
  std::vector<int> queue;
  std::vector<unsigned> seen;
  unsigned stamp = 0;
  BoolGrid map;

  bool Reach(const BoolGrid& source, Vec3i a, Vec3i b) {
    map.CopyFrom(source);
    map[a.x][a.z] = 1;
    map[b.x][b.z] = 1;
    if (seen.size() != static_cast<std::size_t>(kSide * kSide)) seen.assign(kSide * kSide, 0);
    ++stamp;
    queue.clear();
    const int start = a.x * kSide + a.z, goal = b.x * kSide + b.z;
    if (start == goal) return true;
    queue.push_back(start);
    seen[static_cast<std::size_t>(start)] = stamp;
    static constexpr int kFour[4][2] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
    for (std::size_t head = 0; head < queue.size(); ++head) {
      const int c = queue[head], cx = c / kSide, cz = c % kSide;
      for (const auto& o : kFour) {
        const int x = cx + o[0], z = cz + o[1];
        if (x < 0 || z < 0 || x >= kSide || z >= kSide || !map[x][z]) continue;
        const int i = x * kSide + z;
        if (seen[static_cast<std::size_t>(i)] == stamp) continue;
        if (i == goal) return true;
        seen[static_cast<std::size_t>(i)] = stamp;
        queue.push_back(i);
      }
    }
    return false;
  }
};

void BM_GroundGetPath(benchmark::State& state) {
  City& city = TheCity();
  PathFinder finder(kSide, kSide);
  SearchParameters parameters;
  GroundGrid::Path path;
  for (const auto& [a, b] : city.pairs) city.grid.GetPath(finder, parameters, a, b, true, path);  // warm-up
  long long searches = 0, totalCost = 0, found = 0;
  const long long before = bench::Allocations();
  for (auto _ : state) {
    for (const auto& [a, b] : city.pairs) {
      city.grid.GetPath(finder, parameters, a, b, true, path);
      benchmark::DoNotOptimize(path.nodes.data());
      ++searches;
      if (!path.nodes.empty()) ++found;
    }
  }
  const long long allocations = bench::Allocations() - before;
  // Cost of the walks, with the cost rule, once outside the timing.
  for (const auto& [a, b] : city.pairs) {
    city.grid.GetPath(finder, parameters, a, b, true, path);
    Vec3i at = a;
    for (Vec3i n : path.nodes) {
      totalCost += Node::GetTraversalCost(n.x - at.x, n.z - at.z);
      at = n;
    }
  }
  state.SetItemsProcessed(searches);
  state.counters["allocs_per_search"] = static_cast<double>(allocations) / static_cast<double>(searches);
  state.counters["found"] = static_cast<double>(found) / static_cast<double>(searches);
  state.counters["mean_cost"] = static_cast<double>(totalCost) / static_cast<double>(city.pairs.size());
}
BENCHMARK(BM_GroundGetPath)->Unit(benchmark::kMillisecond);

// The finder alone on the grid as it stands (every pair's ends are walkable),
// without GetPath's copy of the grid and its cells forced open.
void BM_FinderSearch(benchmark::State& state) {
  City& city = TheCity();
  PathFinder finder(kSide, kSide);
  auto search = [&](Vec3i a, Vec3i b) -> const std::vector<Vec2i>& {
    finder.Set(SearchParameters(engine::Vector2(static_cast<float>(a.x), static_cast<float>(a.z)),
                                engine::Vector2(static_cast<float>(b.x), static_cast<float>(b.z)),
                                &city.grid.walkableNodes));
    return finder.FindPath(false);
  };
  for (const auto& [a, b] : city.pairs) search(a, b);  // warm-up
  long long searches = 0, found = 0;
  const long long before = bench::Allocations();
  for (auto _ : state) {
    for (const auto& [a, b] : city.pairs) {
      const std::vector<Vec2i>& path = search(a, b);
      benchmark::DoNotOptimize(path.data());
      ++searches;
      if (!path.empty()) ++found;
    }
  }
  state.SetItemsProcessed(searches);
  state.counters["allocs_per_search"] =
      static_cast<double>(bench::Allocations() - before) / static_cast<double>(searches);
  state.counters["found"] = static_cast<double>(found) / static_cast<double>(searches);
}
BENCHMARK(BM_FinderSearch)->Unit(benchmark::kMillisecond);

// Boost's per-search set-up alone (its maps over every vertex), so the ratio
// can be taken against its search only.
void BM_BoostSetUp(benchmark::State& state) {
  City& city = TheCity();
  BoostCity& boostCity = TheBoostCity();
  for (auto _ : state) {
    for (const auto& [a, b] : city.pairs) {
      boostCity.SetUp(a, b);
      benchmark::DoNotOptimize(boostCity.cost.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long long>(city.pairs.size()));
}
BENCHMARK(BM_BoostSetUp)->Unit(benchmark::kMillisecond);

// Building Boost's graph from the grid, which a search would need again
// whenever the map changed (the searches above share one).
void BM_BoostGraphBuild(benchmark::State& state) {
  City& city = TheCity();
  for (auto _ : state) {
    Graph g(kSide * kSide);
    BoostCity::Build(g, city.grid.walkableNodes);
    benchmark::DoNotOptimize(&g);
  }
}
BENCHMARK(BM_BoostGraphBuild)->Unit(benchmark::kMillisecond);

void BM_BoostAstar(benchmark::State& state) {
  City& city = TheCity();
  BoostCity& boostCity = TheBoostCity();
  for (const auto& [a, b] : city.pairs) boostCity.Search(a, b);  // warm-up
  long long searches = 0, totalCost = 0, found = 0;
  const long long before = bench::Allocations();
  for (auto _ : state) {
    for (const auto& [a, b] : city.pairs) {
      const int c = boostCity.Search(a, b);
      benchmark::DoNotOptimize(c);
      ++searches;
      if (c >= 0) ++found;
    }
  }
  const long long allocations = bench::Allocations() - before;
  for (const auto& [a, b] : city.pairs) totalCost += std::max(0, boostCity.Search(a, b));
  state.SetItemsProcessed(searches);
  state.counters["allocs_per_search"] = static_cast<double>(allocations) / static_cast<double>(searches);
  state.counters["found"] = static_cast<double>(found) / static_cast<double>(searches);
  state.counters["mean_cost"] = static_cast<double>(totalCost) / static_cast<double>(city.pairs.size());
}
BENCHMARK(BM_BoostAstar)->Unit(benchmark::kMillisecond);

// Ours and Boost's in turn within each iteration, so a machine whose load
// drifts between rows cannot tilt the ratio: GetPath over every pair, then
// Boost over every pair with its set-up and its search timed apart.
struct SideBySide {
  double ours = 0, boostSetUp = 0, boostSearch = 0;
} g_sideBySide;

void BM_SideBySide(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  City& city = TheCity();
  BoostCity& boostCity = TheBoostCity();
  PathFinder finder(kSide, kSide);
  SearchParameters parameters;
  GroundGrid::Path path;
  for (const auto& [a, b] : city.pairs) {  // warm-up
    city.grid.GetPath(finder, parameters, a, b, true, path);
    boostCity.Search(a, b);
  }
  Clock::duration ours{}, setUp{}, search{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (const auto& [a, b] : city.pairs) {
      city.grid.GetPath(finder, parameters, a, b, true, path);
      benchmark::DoNotOptimize(path.nodes.data());
    }
    ours += Clock::now() - t0;
    for (const auto& [a, b] : city.pairs) {
      const auto t1 = Clock::now();
      boostCity.SetUp(a, b);
      const auto t2 = Clock::now();
      benchmark::DoNotOptimize(boostCity.SearchPrepared(a, b));
      const auto t3 = Clock::now();
      setUp += t2 - t1;
      search += t3 - t2;
    }
  }
  g_sideBySide = {std::chrono::duration<double>(ours).count(), std::chrono::duration<double>(setUp).count(),
                  std::chrono::duration<double>(search).count()};
  state.counters["boost_search_per_ours"] = g_sideBySide.boostSearch / g_sideBySide.ours;
  state.counters["boost_whole_per_ours"] = (g_sideBySide.boostSetUp + g_sideBySide.boostSearch) / g_sideBySide.ours;
}
BENCHMARK(BM_SideBySide)->Unit(benchmark::kMillisecond);

void BM_GroundCheckPath(benchmark::State& state) {
  City& city = TheCity();
  for (const auto& [a, b] : city.pairs) city.grid.CheckPath(a, b, true, false);
  long long searches = 0, reached = 0;
  const long long before = bench::Allocations();
  for (auto _ : state) {
    for (const auto& [a, b] : city.pairs) {
      const bool r = city.grid.CheckPath(a, b, true, false);
      benchmark::DoNotOptimize(r);
      reached += r;
      ++searches;
    }
  }
  state.SetItemsProcessed(searches);
  state.counters["allocs_per_search"] =
      static_cast<double>(bench::Allocations() - before) / static_cast<double>(searches);
  state.counters["reached"] = static_cast<double>(reached) / static_cast<double>(searches);
}
BENCHMARK(BM_GroundCheckPath)->Unit(benchmark::kMillisecond);

void BM_PlainBfs(benchmark::State& state) {
  City& city = TheCity();
  Bfs bfs;
  for (const auto& [a, b] : city.pairs) bfs.Reach(city.grid.walkableNodes, a, b);
  long long searches = 0, reached = 0;
  for (auto _ : state) {
    for (const auto& [a, b] : city.pairs) {
      const bool r = bfs.Reach(city.grid.walkableNodes, a, b);
      benchmark::DoNotOptimize(r);
      reached += r;
      ++searches;
    }
  }
  state.SetItemsProcessed(searches);
  state.counters["reached"] = static_cast<double>(reached) / static_cast<double>(searches);
}
BENCHMARK(BM_PlainBfs)->Unit(benchmark::kMillisecond);

// Keeps every repetition's time per iteration (in the benchmark's own unit, so
// every row here is in milliseconds) for the ratios at the end, which
// take each benchmark's median (with --benchmark_repetitions, not the last one).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, std::vector<double>> seconds;
  std::map<std::string, double> medians;  // the library's own, when it reports aggregates
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      if (r.run_type == Run::RT_Iteration) seconds[r.run_name.function_name].push_back(r.GetAdjustedRealTime());
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
        medians[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // The median of a benchmark's repetitions; 0 when it did not run.
  double Median(const std::string& name) const {
    if (auto m = medians.find(name); m != medians.end()) return m->second;
    auto it = seconds.find(name);
    if (it == seconds.end() || it->second.empty()) return 0;
    std::vector<double> v = it->second;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  City& city = TheCity();
  int solid = 0;
  for (int x = 0; x < kSide; ++x)
    for (int z = 0; z < kSide; ++z) solid += !city.grid.walkableNodes[x][z];
  std::printf("map %dx%d, %zu items, %d cells closed to walkers, %zu pairs\n", kSide, kSide, city.items.size(), solid,
              city.pairs.size());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto ratio = [&](const char* slow, const char* fast) {
    const double s = reporter.Median(slow), f = reporter.Median(fast);
    if (s <= 0 || f <= 0) return;
    std::printf("%s / %s median time: %.2f (%s is %.2fx as fast)\n", slow, fast, s / f, fast, s / f);
  };
  ratio("BM_BoostAstar", "BM_GroundGetPath");
  ratio("BM_BoostAstar", "BM_FinderSearch");
  // Boost's search only: its whole search less its set-up, from the same run.
  const double boostSearch = reporter.Median("BM_BoostAstar") - reporter.Median("BM_BoostSetUp");
  for (const char* ours : {"BM_GroundGetPath", "BM_FinderSearch"}) {
    const double o = reporter.Median(ours);
    if (boostSearch > 0 && o > 0 && reporter.Median("BM_BoostSetUp") > 0)
      std::printf("Boost's search only (BM_BoostAstar - BM_BoostSetUp) / %s median time: %.2f\n", ours,
                  boostSearch / o);
  }
  if (reporter.Median("BM_BoostGraphBuild") > 0 && reporter.Median("BM_BoostAstar") > 0)
    std::printf("Boost's graph build / one of its searches with set-up: %.2f\n",
                reporter.Median("BM_BoostGraphBuild") * static_cast<double>(city.pairs.size()) /
                    reporter.Median("BM_BoostAstar"));
  ratio("BM_PlainBfs", "BM_GroundCheckPath");
  if (g_sideBySide.ours > 0)
    std::printf("side by side (last run): Boost's search only / GetPath: %.2f; with its set-up: %.2f\n",
                g_sideBySide.boostSearch / g_sideBySide.ours,
                (g_sideBySide.boostSetUp + g_sideBySide.boostSearch) / g_sideBySide.ours);
  benchmark::Shutdown();
  return 0;
}
