// 500 clients on loopback against one game-server: each registers, logs in,
// sends 100 saves and reads them back. Reports logins per second (every login
// reply, beside the password hashes the run paid: a registration hashes too),
// login times (init with the password until the login reply) and any save or
// client lost.
//
// The server runs with its default password-hash cost and hash threads;
// BENCH_SCRYPT_LOG2N=<n> and BENCH_HASH_THREADS=<n> pick others.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/server/ServerHarness.h"

namespace {

constexpr int kClients = 500;
constexpr int kSaves = 100;

struct Outcome {
  bool served = false;
  bool registered = false;
  bool loggedIn = false;
  double loginMs = 0;
  int savesLost = kSaves;
};

Outcome RunClient(uint16_t port, int index) {
  Outcome out;
  try {
    harness::Client c(port);
    c.waitMs = 120000;
    const std::string account = "load" + std::to_string(index);
    const std::string password = "pw-" + std::to_string(index * 7919);
    if (c.Register(account, password).result != 1) return out;
    out.registered = true;
    const auto t0 = std::chrono::steady_clock::now();
    if (c.Login(account, password).result != 1) return out;
    out.loggedIn = true;
    out.loginMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();

    // Twenty saves of each of five kinds, each with its own key.
    for (int i = 0; i < kSaves; ++i) {
      const std::string json = "{\"ind\":" + std::to_string(i) + ",\"itd\":3001,\"x\":" + std::to_string(i % 30) + "}";
      switch (i % 5) {
        case 0: {
          MsgBaseDataSave m;
          m.tempBaseData = {{1000 + i, i}};
          c.Send(m);
          break;
        }
        case 1: {
          MsgDetailDataSave m;
          m.tempBaseData.emplace_back("key" + std::to_string(i), json);
          c.Send(m);
          break;
        }
        case 2: {
          MsgItemDataSave m;
          m.tempBaseData.emplace_back(i, json);
          c.Send(m);
          break;
        }
        case 3: {
          MsgTaskDataSave m;
          m.tempBaseData.emplace_back(i, json);
          c.Send(m);
          break;
        }
        default: {
          MsgSceneDataSave m;
          m.map_id = 30001;
          m.tempBaseData.emplace_back(i, json);
          c.Send(m);
          break;
        }
      }
    }
    c.Send(MsgBaseDataReq{});
    c.Send(MsgDetailDataReq{});
    c.Send(MsgItemDataReq{});
    c.Send(MsgTaskDataReq{});
    MsgSceneDataReq scene;
    scene.map_id = 30001;
    c.Send(scene);
    size_t found = c.Expect<MsgBaseDataRsp>().tempBaseData.size();
    found += c.Expect<MsgDetailDataRsp>().tempBaseData.size();
    found += c.Expect<MsgItemDataRsp>().tempBaseData.size();
    found += c.Expect<MsgTaskDataRsp>().tempBaseData.size();
    found += c.Expect<MsgSceneDataRsp>().tempBaseData.size();
    out.savesLost = kSaves - static_cast<int>(found);
    out.served = true;
  } catch (const std::exception&) {
  }
  return out;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
  return v[i];
}

// range(0): clients in flight at once (the rest wait for a free slot).
void BM_ServerLoad(benchmark::State& state) {
  const int inFlight = static_cast<int>(state.range(0));
  // Every client comes from 127.0.0.1: lift the cap on one address's connections not logged in.
  // Every client comes from one address: its doors are opened wide.
  std::vector<std::string> extra{"--quiet", "--max-per-address", "4096", "--max-players-per-address", "100000",
                                 "--registrations-per-minute", "1000000"};
  if (const char* cost = std::getenv("BENCH_SCRYPT_LOG2N")) {
    extra.push_back("--scrypt-log2n");
    extra.push_back(cost);
  }
  if (const char* threads = std::getenv("BENCH_HASH_THREADS")) {
    extra.push_back("--hash-threads");
    extra.push_back(threads);
  }
  for (auto _ : state) {
    harness::TempDir dir;
    harness::ServerProcess server((dir / "load.db").string(), extra, /*cheapHash=*/false);
    std::vector<Outcome> results(kClients);
    std::atomic<int> next{0};
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    for (int t = 0; t < inFlight; ++t)
      threads.emplace_back([&] {
        for (int i; (i = next++) < kClients;) results[static_cast<size_t>(i)] = RunClient(server.port(), i);
      });
    for (auto& t : threads) t.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::vector<double> logins;
    int served = 0, lost = 0, loggedIn = 0, hashes = 0;
    for (const Outcome& o : results) {
      loggedIn += o.loggedIn ? 1 : 0;
      hashes += (o.registered ? 1 : 0) + (o.loggedIn ? 1 : 0);
      if (o.served) {
        ++served;
        logins.push_back(o.loginMs);
      }
      lost += o.savesLost;
    }
    state.SetIterationTime(seconds);
    state.counters["clients_served"] = served;
    state.counters["saves_lost"] = lost;
    state.counters["logins_per_s"] = loggedIn / seconds;
    state.counters["hashes_per_s"] = hashes / seconds;
    state.counters["login_p50_ms"] = Percentile(logins, 0.50);
    state.counters["login_p99_ms"] = Percentile(logins, 0.99);
    state.counters["login_max_ms"] = Percentile(logins, 1.0);
    state.counters["saves_per_s"] = served * kSaves / seconds;
  }
}
BENCHMARK(BM_ServerLoad)->Arg(8)->Arg(32)->Arg(500)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
