// Logins and saves against one game-server on loopback, beside the cost of
// one password hash measured in the same run.
//
//   BM_HashReference        one scrypt check at the server's default cost, on one thread
//   BM_HashParallel/T       T threads hashing side by side and nothing else: the hash
//                           pool's own best on this machine at the moment
//   BM_LoginThroughput      logins per second with many logins in flight, against
//                           hash threads / one hash's time (goal: at least 80%) and
//                           against the pool's own rate measured just before
//   BM_ServeWithIdle        N logged-in clients connected and idle; then logins arriving
//                           one every 1/rate seconds, at half of hash threads / one hash's
//                           time or at half the pool's rate measured in the same run (the
//                           goal's row: half_of_pool:1, steady:1; p99 under twice one hash's
//                           time); steady:0 arrives at random (Poisson) at the same mean rate,
//                           to show what bursts add. Each login is timed from its arrival to
//                           the login reply, and split into connect, the password check (init
//                           to its reply) and the ticket login. Beside it, bare_*: the same
//                           arrivals straight into bare hash threads in the bench itself (the
//                           floor the machine gives), taking turns with the server in blocks. Then a save's round trip (a
//                           save, then a ping answered after it; goal: p99 under 5 ms)
//   BM_ServerMemory         the server's resident memory with 14 hash threads: at start,
//                           idle after every thread has hashed (goal: under 40 MB), and per
//                           logged-in client with 1,000 connected
//
// The server runs with its default hash cost and threads (one per core but
// one); BENCH_HASH_THREADS=<n> picks another count. GAME_SERVER_BINARY=<path>
// runs another build of the server (two builds compared in turns).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "server/PasswordHash.h"
#include "tests/server/ServerHarness.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
  return v[i];
}

// Times of `n` password checks one after another at the server's default cost.
std::vector<double> HashTimes(int n) {
  const std::string stored = server::HashPassword("reference password", server::ScryptCost{});
  std::vector<double> t;
  for (int i = 0; i < n; ++i) {
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(server::VerifyPassword("reference password", stored));
    t.push_back(Ms(Clock::now() - t0));
  }
  return t;
}

// The median time of one password check at the server's default cost.
double HashMs() { return Percentile(HashTimes(15), 0.5); }

// Hashes per second of `threads` threads checking passwords side by side and
// nothing else: what the server's hash pool can do at best on this machine now.
double PoolRate(int threads) {
  const std::string stored = server::HashPassword("reference password", server::ScryptCost{});
  constexpr int kEach = 8;
  const auto t0 = Clock::now();
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t)
    pool.emplace_back([&] {
      for (int i = 0; i < kEach; ++i) benchmark::DoNotOptimize(server::VerifyPassword("reference password", stored));
    });
  for (auto& t : pool) t.join();
  return threads * kEach / std::chrono::duration<double>(Clock::now() - t0).count();
}

int HashThreads() {
  if (const char* v = std::getenv("BENCH_HASH_THREADS")) return std::max(1, std::atoi(v));
  return std::max(static_cast<int>(std::thread::hardware_concurrency()) - 1, 1);
}

class Server {
 public:
  explicit Server(int hashThreads = HashThreads())
      : proc_((dir_ / "bench.db").string(),
              {"--quiet", "--hash-threads", std::to_string(hashThreads), "--max-per-address", "4096",
               "--kept-for-players", "0", "--max-connections", "8192", "--max-players-per-address", "100000",
               "--registrations-per-minute", "1000000"},
              /*cheapHash=*/false) {}
  uint16_t port() const { return proc_.port(); }
  pid_t pid() const { return proc_.pid(); }

 private:
  harness::TempDir dir_;
  harness::ServerProcess proc_;
};

// Minor page faults a process has taken so far (0 when it cannot be read).
double MinorFaults(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t close = all.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream rest(all.substr(close + 2));
  std::string field;
  // After the name: state, ppid, pgrp, session, tty, tpgid, flags, minflt.
  for (int i = 0; i < 8 && rest >> field; ++i) {
  }
  return std::atof(field.c_str());
}

std::string Account(const std::string& prefix, int i) { return prefix + std::to_string(i); }

// Registers accounts prefix0..prefix(n-1), a few at a time.
void RegisterAll(uint16_t port, const std::string& prefix, int n) {
  std::atomic<int> next{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 32; ++t)
    threads.emplace_back([&] {
      for (int i; (i = next++) < n;) {
        harness::Client c(port);
        c.waitMs = 60000;
        c.Register(Account(prefix, i), "pw");
      }
    });
  for (auto& t : threads) t.join();
}

// Connects, logs in and leaves; false when the login failed.
bool LogInOnce(uint16_t port, const std::string& account) {
  try {
    harness::Client c(port);
    c.waitMs = 60000;
    return c.Login(account, "pw").result == 1;
  } catch (const std::exception&) {
    return false;
  }
}

// One login's times in ms: connected, password checked (the init's reply),
// logged in (the login reply); all from `from`. Empty when it failed.
struct LoginTimes {
  double started = -1, connected = -1, checked = -1, loggedIn = -1;
};
LoginTimes TimedLogin(uint16_t port, const std::string& account, Clock::time_point from) {
  LoginTimes t;
  // How late this client woke for its arrival (the machine's, counted against the server).
  t.started = Ms(Clock::now() - from);
  try {
    harness::Client c(port);
    c.waitMs = 60000;
    t.connected = Ms(Clock::now() - from);
    const MsgInitRsp init = c.Init("2", account, "pw");
    t.checked = Ms(Clock::now() - from);
    if (init.result != 1) return {};
    MsgLoginReq req;
    req.playerId = init.playerId;
    req.backId = 1;
    req.account = init.account;
    req.passwd = init.passwd;
    c.Send(req);
    if (c.Expect<MsgLoginRsp>().result != 1) return {};
    t.loggedIn = Ms(Clock::now() - from);
  } catch (const std::exception&) {
    return {};
  }
  return t;
}

void BM_HashReference(benchmark::State& state) {
  for (auto _ : state) {
    const double ms = HashMs();
    state.SetIterationTime(ms / 1000);
    state.counters["hash_ms"] = ms;
  }
}
BENCHMARK(BM_HashReference)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// range(0) threads checking passwords side by side, nothing else: how far
// hashes slow each other (scrypt is bound by memory, and the machine is shared).
void BM_HashParallel(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const double single = HashMs();
    const double rate = PoolRate(threads);
    state.SetIterationTime(threads * 8 / rate);
    state.counters["hash_ms"] = single;
    state.counters["hashes_per_s"] = rate;
    state.counters["of_limit"] = rate / (threads / (single / 1000));
  }
}
BENCHMARK(BM_HashParallel)->Arg(1)->Arg(2)->Arg(4)->Arg(7)->Arg(14)->Iterations(1)->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_LoginThroughput(benchmark::State& state) {
  const int threads = HashThreads();
  const int logins = 100 * threads;
  for (auto _ : state) {
    Server srv;
    RegisterAll(srv.port(), "t", logins);
    const double hash = HashMs();
    const double pool = PoolRate(threads);
    std::atomic<int> next{0}, ok{0};
    const auto t0 = Clock::now();
    std::vector<std::thread> clients;
    for (int t = 0; t < 3 * threads; ++t)
      clients.emplace_back([&] {
        for (int i; (i = next++) < logins;) ok += LogInOnce(srv.port(), Account("t", i)) ? 1 : 0;
      });
    for (auto& t : clients) t.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    const double goal = threads / (hash / 1000);
    state.SetIterationTime(seconds);
    state.counters["hash_threads"] = threads;
    state.counters["hash_ms"] = hash;
    const double done = ok.load();
    state.counters["logins_ok"] = done;
    state.counters["logins_per_s"] = done / seconds;
    state.counters["limit_per_s"] = goal;
    state.counters["of_limit"] = done / seconds / goal;
    state.counters["pool_per_s"] = pool;
    state.counters["of_pool"] = done / seconds / pool;
  }
}
BENCHMARK(BM_LoginThroughput)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// `threads` threads taking password checks from one queue, each check arriving
// at its time: ms from each arrival until its check is done. What the server's
// hash pool would give with no network, no service and no database around it.
// `stored` is made before the arrivals are set, as the server's accounts are:
// made here, its own hash would delay the first arrivals of every block.
std::vector<double> BarePool(int threads, const std::string& stored, const std::vector<Clock::time_point>& arrivals) {
  std::mutex m;
  std::condition_variable cv;
  std::deque<size_t> queue;
  bool done = false;
  std::vector<double> ms(arrivals.size());
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t)
    pool.emplace_back([&] {
      for (;;) {
        size_t i;
        {
          std::unique_lock lock(m);
          cv.wait(lock, [&] { return done || !queue.empty(); });
          if (queue.empty()) return;
          i = queue.front();
          queue.pop_front();
        }
        benchmark::DoNotOptimize(server::VerifyPassword("reference password", stored));
        ms[i] = Ms(Clock::now() - arrivals[i]);
      }
    });
  for (size_t i = 0; i < arrivals.size(); ++i) {
    std::this_thread::sleep_until(arrivals[i]);
    {
      std::lock_guard lock(m);
      queue.push_back(i);
    }
    cv.notify_one();
  }
  {
    std::lock_guard lock(m);
    done = true;
  }
  cv.notify_all();
  for (auto& t : pool) t.join();
  return ms;
}

// range(0) idle clients; range(1) 0: logins arrive at half of hash threads /
// one hash's time, 1: at half of the hash pool's rate measured just before;
// range(2) 1: one every 1/rate seconds, 0: at random at that mean rate.
void BM_ServeWithIdle(benchmark::State& state) {
  const int idle = static_cast<int>(state.range(0));
  const bool halfOfPool = state.range(1) != 0;
  const bool steady = state.range(2) != 0;
  const int threads = HashThreads();
  constexpr int kLogins = 1000;
  constexpr int kSaves = 2000;
  for (auto _ : state) {
    Server srv;
    RegisterAll(srv.port(), "idle", idle);
    RegisterAll(srv.port(), "arrive", kLogins);
    RegisterAll(srv.port(), "probe", 1);
    // The idle crowd: logged in, then silent.
    std::vector<std::unique_ptr<harness::Client>> crowd(static_cast<size_t>(idle));
    {
      std::atomic<int> next{0};
      std::vector<std::thread> t;
      for (int k = 0; k < 32; ++k)
        t.emplace_back([&] {
          for (int i; (i = next++) < idle;) {
            auto c = std::make_unique<harness::Client>(srv.port());
            c->waitMs = 60000;
            if (c->Login(Account("idle", i), "pw").result == 1) crowd[static_cast<size_t>(i)] = std::move(c);
          }
        });
      for (auto& x : t) x.join();
    }
    const int connected = static_cast<int>(std::count_if(crowd.begin(), crowd.end(), [](auto& c) { return !!c; }));
    const double hash = HashMs();
    const double pool = PoolRate(threads);

    // Logins arriving at random at half the rate, timed from their arrival
    // (so a late start counts against the server, not hidden).
    const double rate = 0.5 * (halfOfPool ? pool : threads / (hash / 1000));
    std::mt19937 rng(12345);
    std::exponential_distribution<double> gap(rate);
    // The server's logins and the floor (the same arrivals straight into bare
    // hash threads in this process) take turns in blocks, so both see the
    // machine as it is during the run, not each a moment of its own. A block
    // lasts about 0.4 s: the server must not take the floor's turn for a
    // quiet second and give its hash memory back.
    const int perBlock = std::clamp(static_cast<int>(rate * 0.4), 10, 100);
    const int blocks = (kLogins + perBlock - 1) / perBlock;
    auto schedule = [&] {
      std::vector<Clock::time_point> out(static_cast<size_t>(perBlock));
      auto at = Clock::now() + std::chrono::milliseconds(50);
      for (auto& a : out) {
        at += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(steady ? 1 / rate : gap(rng)));
        a = at;
      }
      return out;
    };
    const std::string bareStored = server::HashPassword("reference password", server::ScryptCost{});
    std::vector<double> bareMs, hashMs;
    std::vector<LoginTimes> times(kLogins);
    double faults = 0;
    for (int block = 0; block < blocks; ++block) {
      // The unit, one hash on one thread, is sampled all through the run too:
      // one look before it moved by half with the machine's load.
      const std::vector<double> alone = HashTimes(3);
      hashMs.insert(hashMs.end(), alone.begin(), alone.end());
      const std::vector<double> bare = BarePool(threads, bareStored, schedule());
      bareMs.insert(bareMs.end(), bare.begin(), bare.end());
      const std::vector<Clock::time_point> arrivals = schedule();
      const double faultsBefore = MinorFaults(srv.pid());
      std::atomic<int> next{0};
      std::vector<std::thread> t;
      for (int k = 0; k < 128; ++k)
        t.emplace_back([&] {
          for (int i; (i = next++) < perBlock && block * perBlock + i < kLogins;) {
            const int login = block * perBlock + i;
            std::this_thread::sleep_until(arrivals[static_cast<size_t>(i)]);
            times[static_cast<size_t>(login)] =
                TimedLogin(srv.port(), Account("arrive", login), arrivals[static_cast<size_t>(i)]);
          }
        });
      for (auto& x : t) x.join();
      faults += MinorFaults(srv.pid()) - faultsBefore;
    }
    std::erase_if(times, [](const LoginTimes& x) { return x.loggedIn < 0; });
    std::vector<double> loginMs, startMs, connectMs, checkMs, ticketMs;
    for (const LoginTimes& x : times) {
      startMs.push_back(x.started);
      loginMs.push_back(x.loggedIn);
      connectMs.push_back(x.connected);
      checkMs.push_back(x.checked - x.connected);
      ticketMs.push_back(x.loggedIn - x.checked);
    }

    // A save's round trip beside the idle crowd.
    harness::Client probe(srv.port());
    probe.Login("probe0", "pw");
    std::vector<double> saveMs;
    for (int i = 0; i < kSaves; ++i) {
      MsgItemDataSave save;
      save.tempBaseData.emplace_back(i % 50,
                                     "{\"ind\":" + std::to_string(i) + ",\"itd\":3001,\"x\":4,\"z\":9,\"p\":10}");
      const auto t0 = Clock::now();
      probe.Send(save);
      probe.Send(MsgPing{});
      probe.Expect<MsgPong>();
      saveMs.push_back(Ms(Clock::now() - t0));
    }

    state.SetIterationTime(hash / 1000);  // the rows' time is not the point; the counters are
    const double inRun = Percentile(hashMs, 0.5);
    state.counters["idle_clients"] = connected;
    state.counters["hash_ms"] = inRun;
    state.counters["hash_ms_before"] = hash;
    state.counters["arrivals_per_s"] = rate;
    state.counters["pool_per_s"] = pool;
    state.counters["logins_ok"] = static_cast<double>(loginMs.size());
    state.counters["login_p50_ms"] = Percentile(loginMs, 0.50);
    state.counters["login_p99_ms"] = Percentile(loginMs, 0.99);
    state.counters["login_p50_of_hash"] = Percentile(loginMs, 0.50) / inRun;
    state.counters["login_p99_of_hash"] = Percentile(loginMs, 0.99) / inRun;
    state.counters["bare_p50_of_hash"] = Percentile(bareMs, 0.50) / inRun;
    state.counters["bare_p99_of_hash"] = Percentile(bareMs, 0.99) / inRun;
    state.counters["login_p99_of_bare"] = Percentile(loginMs, 0.99) / Percentile(bareMs, 0.99);
    state.counters["faults_per_login"] = faults / kLogins;
    state.counters["woke_p99_ms"] = Percentile(startMs, 0.99);
    state.counters["connect_p99_ms"] = Percentile(connectMs, 0.99);
    state.counters["check_p50_ms"] = Percentile(checkMs, 0.50);
    state.counters["check_p99_ms"] = Percentile(checkMs, 0.99);
    state.counters["ticket_p99_ms"] = Percentile(ticketMs, 0.99);
    state.counters["save_p50_ms"] = Percentile(saveMs, 0.50);
    state.counters["save_p99_ms"] = Percentile(saveMs, 0.99);
  }
}
BENCHMARK(BM_ServeWithIdle)
    ->ArgsProduct({{100, 500, 1000}, {0, 1}, {1}})
    ->Args({1000, 1, 0})
    ->ArgNames({"idle", "half_of_pool", "steady"})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Resident memory of a process in MB (0 when it cannot be read).
double ResidentMb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string key;
  while (in >> key) {
    if (key == "VmRSS:") {
      double kb = 0;
      in >> kb;
      return kb / 1024;
    }
    in.ignore(4096, '\n');
  }
  return 0;
}

void BM_ServerMemory(benchmark::State& state) {
  constexpr int kHashThreads = 14;
  constexpr int kClients = 1000;
  for (auto _ : state) {
    Server srv(kHashThreads);
    const double atStart = ResidentMb(srv.pid());
    // Enough registrations at once that every hash thread takes some.
    RegisterAll(srv.port(), "m", 4 * kHashThreads);
    const double busy = ResidentMb(srv.pid());
    // The pool gives its buffers back after a quiet second.
    std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    const double idle = ResidentMb(srv.pid());
    RegisterAll(srv.port(), "c", kClients);
    std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    const double before = ResidentMb(srv.pid());
    std::vector<std::unique_ptr<harness::Client>> crowd(kClients);
    std::atomic<int> next{0}, connected{0};
    std::vector<std::thread> t;
    for (int k = 0; k < 32; ++k)
      t.emplace_back([&] {
        for (int i; (i = next++) < kClients;) {
          auto c = std::make_unique<harness::Client>(srv.port());
          c->waitMs = 60000;
          if (c->Login(Account("c", i), "pw").result == 1) {
            crowd[static_cast<size_t>(i)] = std::move(c);
            ++connected;
          }
        }
      });
    for (auto& x : t) x.join();
    std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    const double after = ResidentMb(srv.pid());
    state.SetIterationTime(1);
    state.counters["hash_threads"] = kHashThreads;
    state.counters["start_mb"] = atStart;
    state.counters["busy_mb"] = busy;
    state.counters["idle_mb"] = idle;
    state.counters["clients"] = connected.load();
    state.counters["kb_per_client"] = connected > 0 ? (after - before) * 1024 / connected.load() : 0;
  }
}
BENCHMARK(BM_ServerMemory)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
