// server-flood: floods a game-server from many loopback addresses, as a
// hostile host would, and reports what a good client still gets.
//
//   server-flood FLOOD [--server PATH] [--seconds N]
//
//   accounts  one address registers and logs in all it can; then a good client
//             from elsewhere tries to register and log in (served k of 3)
//   churn     60 addresses connect 600 times a second, each socket
//             closed after 8 s; a good client connects once a second
//   budget    1,000 logged-in players from 50 addresses each begin a 1 MiB
//             frame and stop; a good player saves 200 KB (its latency)
//   storm     20 addresses guess one account; its owner logs in every 2 s
//             (admitted k of n), then how long the owner waits after a 20-s storm
//   forget    an account guessed once (its wait: 300 s), then 100,000 made-up
//             names from as many addresses; is the guessing address still held back?
//   many      3,100 addresses, each in a /24 of its own, hold one socket each,
//             reopened every 8 s; a good client connects once a second
//             (served within 1 s: k of n, and its slowest answer)
//   players   40 addresses log in 105 players each (accounts made beforehand
//             elsewhere); a good player who has played before logs in (k of 3)
//   fed       1,000 logged-in players from 50 addresses each feed a 1 MiB frame
//             at 70 KB/s; a good player saves 200 KB (its latency)
//   chat      one player sends world lines as fast as it can for N seconds;
//             a player who reads counts what reaches it, 100 who never read
//             stay logged in, and with --game PATH a real game sits in the
//             town: the server's and the game's memory and log, before and after
//   slow      every disk sync takes 1 s (--sync-ms); 200 players from 10
//             addresses each save 2 KB a second for N seconds, a good player
//             pings every 100 ms and another logs in every 2 s: each one's
//             p50, p99 and slowest answer
//
// Each flood starts its own server (the build's game-server, or --server) on a
// temporary database, with only flags every version of the server knows, and
// sends traffic to 127.0.0.1 only. Counts of refusal lines in the server's log
// are printed with each flood.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "tests/server/ServerHarness.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

std::string Addr(int host) { return "127.0.0." + std::to_string(host); }

// A game-server of its own, its log in a file; `env`: NAME=VALUE settings added to its environment.
class Server {
 public:
  Server(const std::string& binary, std::vector<std::string> flags, std::vector<std::string> env = {}) {
    log_ = (dir_ / "server.log").string();
    std::vector<std::string> args{binary, "--port", "0", "--db", (dir_ / "flood.db").string(), "--scrypt-log2n", "10"};
    args.insert(args.end(), flags.begin(), flags.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    pid_ = ::fork();
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      const int err = ::open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(out[1], 1);
      if (err >= 0) ::dup2(err, 2);
      for (std::string& e : env) ::putenv(e.data());
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    std::string line;
    char c;
    pollfd p{out[0], POLLIN, 0};
    while (line.size() < 200 && ::poll(&p, 1, 10000) > 0 && ::read(out[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(out[0]);
    const std::string prefix = "listening 127.0.0.1:";
    if (line.rfind(prefix, 0) != 0) throw std::runtime_error("game-server said: " + line);
    port_ = static_cast<uint16_t>(std::stoi(line.substr(prefix.size())));
  }
  ~Server() {
    ::kill(pid_, SIGTERM);
    int st = 0;
    ::waitpid(pid_, &st, 0);
  }
  uint16_t port() const { return port_; }
  pid_t pid() const { return pid_; }
  const std::string& logPath() const { return log_; }
  // Lines of the log so far that contain `text`.
  size_t LogLines(const std::string& text) const {
    std::ifstream in(log_);
    size_t n = 0;
    for (std::string l; std::getline(in, l);)
      if (l.find(text) != std::string::npos) ++n;
    return n;
  }

 private:
  harness::TempDir dir_;
  std::string log_;
  pid_t pid_ = 0;
  uint16_t port_ = 0;
};

void ReportLog(const Server& s, Clock::duration over) {
  std::printf("  log: %zu 'Login refused' lines, %zu 'Connection refused' lines in %.0f s\n",
              s.LogLines("Login refused"), s.LogLines("Connection refused"), Seconds(over));
  std::printf("  closed: %zu frames not whole in time, %zu large frames too slow, %zu broken frames\n",
              s.LogLines("a frame not whole"), s.LogLines("a large frame too slow"), s.LogLines("broken frame"));
}

// A connection that logs in, or nullptr (refused, closed, or slow).
std::unique_ptr<harness::Client> Player(uint16_t port, const std::string& from, const std::string& account,
                                        bool registerFirst = true) {
  try {
    auto c = std::make_unique<harness::Client>(port, from);
    c->waitMs = 10000;
    if (registerFirst && c->Register(account, "pw").result != 1) return nullptr;
    if (c->Login(account, "pw").result != 1) return nullptr;
    return c;
  } catch (const std::exception&) {
    return nullptr;
  }
}

bool Pings(harness::Client& c) {
  try {
    c.Send(MsgPing{});
    const auto f = c.Next(2000);
    return f && f->msgId == ProtoCodeDef::MsgPong;
  } catch (const std::exception&) {
    return false;
  }
}

// A plain socket from `from`, connected or -1.
int RawConnect(uint16_t port, const std::string& from) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  ::inet_pton(AF_INET, from.c_str(), &a.sin_addr);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

void FloodAccounts(const std::string& binary) {
  Server s(binary, {"--max-connections", "600", "--kept-for-players", "100"});
  // 400 accounts made beforehand, 20 from each of 20 addresses: the host logs
  // them all in, then registers and logs in all the new ones it can.
  constexpr int kMadeBefore = 400;
  for (int i = 0; i < kMadeBefore; ++i) {
    harness::Client c(s.port(), Addr(120 + i / 20));
    c.Register("hog" + std::to_string(i), "pw");
  }
  const auto t0 = Clock::now();
  std::atomic<int> loggedIn{0}, failedInARow{0};
  std::mutex m;
  std::vector<std::unique_ptr<harness::Client>> held;
  std::vector<std::thread> threads;
  std::atomic<int> next{0};
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      while (Clock::now() - t0 < 30s && failedInARow < 50) {
        const int n = next++;
        auto c = Player(s.port(), Addr(2), "hog" + std::to_string(n), n >= kMadeBefore);
        if (!c) {
          ++failedInARow;
          continue;
        }
        failedInARow = 0;
        ++loggedIn;
        std::lock_guard lock(m);
        held.push_back(std::move(c));
      }
    });
  for (auto& t : threads) t.join();
  const auto took = Clock::now() - t0;
  int served = 0;
  for (int i = 0; i < 3; ++i)
    if (auto c = Player(s.port(), Addr(9), "fair" + std::to_string(i)); c && Pings(*c)) ++served;
  std::printf("accounts: one address held %d logged-in players after %.0f s; good client served %d of 3\n",
              loggedIn.load(), Seconds(took), served);
  ReportLog(s, Clock::now() - t0);
}

void FloodChurn(const std::string& binary, int seconds) {
  Server s(binary, {});
  std::atomic<bool> stop{false};
  std::atomic<long> opened{0};
  std::thread churn([&] {
    std::deque<std::pair<int, Clock::time_point>> open;
    int host = 0;
    auto next = Clock::now();
    while (!stop) {
      const auto now = Clock::now();
      while (!open.empty() && open.front().second <= now) {
        ::close(open.front().first);
        open.pop_front();
      }
      if (now < next) {
        std::this_thread::sleep_until(std::min(next, open.empty() ? next : open.front().second));
        continue;
      }
      next += std::chrono::microseconds(1000000 / 600);
      const int fd = RawConnect(s.port(), Addr(10 + host++ % 60));
      if (fd >= 0) {
        ++opened;
        open.emplace_back(fd, now + 8s);
      }
    }
    for (auto& [fd, when] : open) ::close(fd);
  });
  const auto t0 = Clock::now();
  std::this_thread::sleep_for(10s);  // the flood fills the room first
  int tries = 0, served = 0;
  while (Clock::now() - t0 < std::chrono::seconds(10 + seconds)) {
    ++tries;
    try {
      harness::Client c(s.port(), Addr(200));
      if (Pings(c)) ++served;
    } catch (const std::exception&) {}
    std::this_thread::sleep_for(1s);
  }
  stop = true;
  churn.join();
  std::printf("churn: %ld connections opened from 60 addresses in %.0f s; good client got in %d of %d\n", opened.load(),
              Seconds(Clock::now() - t0), served, tries);
  ReportLog(s, Clock::now() - t0);
}

// An item upload of `bytes` under keys from `key` on, each value made of `fill`.
harness::Bytes Save(int key, size_t bytes, char fill = 's') {
  MsgItemDataSave save;
  for (size_t left = bytes; left > 0;) {
    const size_t n = std::min<size_t>(left, 60000);
    save.tempBaseData.emplace_back(key++, std::string(n, fill));
    left -= n;
  }
  return *net::BuildFrame(save);
}

void FloodBudget(const std::string& binary) {
  Server s(binary, {});
  auto good = Player(s.port(), Addr(250), "fair");
  if (!good) throw std::runtime_error("the good player could not log in");
  // The start of a save of the largest length a frame may have, never finished.
  KeldMemoryStream header;
  net::WriteHeader(header, net::kMaxFrameLength, 2, 0, ProtoCodeDef::MsgItemDataSave);
  harness::Bytes start = header.ToArray();
  start.resize(5000, 0);
  std::vector<std::unique_ptr<harness::Client>> hogs(1000);
  std::vector<std::thread> threads;
  std::atomic<int> ready{0};
  const auto t0 = Clock::now();
  for (int t = 0; t < 50; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 20; ++i) {
        const int n = t * 20 + i;
        auto c = Player(s.port(), Addr(100 + t), "hog" + std::to_string(n));
        if (!c) continue;
        try {
          c->SendRaw(start);
          ++ready;
        } catch (const std::exception&) {}
        hogs[static_cast<size_t>(n)] = std::move(c);
      }
    });
  for (auto& t : threads) t.join();
  std::printf("budget: %d logged-in players began a 1 MiB frame in %.0f s\n", ready.load(), Seconds(Clock::now() - t0));
  std::this_thread::sleep_for(1s);
  for (int round = 0; round < 3; ++round) {
    const auto sent = Clock::now();
    bool ok = false;
    try {
      good->waitMs = 200000;
      good->SendRaw(Save(10000 + round * 10, 200000));
      good->Send(MsgItemDataReq{});
      ok = good->Expect<MsgItemDataRsp>().tempBaseData.size() == 4u * static_cast<size_t>(round + 1);
    } catch (const std::exception&) {}
    std::printf("  good player's 200 KB save answered %s after %.2f s\n", ok ? "whole" : "NOT",
                Seconds(Clock::now() - sent));
    if (!ok) break;
  }
  ReportLog(s, Clock::now() - t0);
}

// Guessers from 20 addresses, three connections each, for `seconds`; each
// check waits at most 2 s for its answer before the guesser hangs up and tries again.
void Guess(uint16_t port, int seconds, std::atomic<long>& guesses) {
  std::vector<std::thread> threads;
  const auto until = Clock::now() + std::chrono::seconds(seconds);
  for (int a = 0; a < 20; ++a)
    for (int k = 0; k < 3; ++k)
      threads.emplace_back([&, a] {
        while (Clock::now() < until) {
          try {
            harness::Client c(port, Addr(30 + a));
            c.waitMs = 2000;
            while (Clock::now() < until) {
              const auto r = c.Init("2", "owner", "guess" + std::to_string(guesses++));
              if (r.result == 0) std::this_thread::sleep_for(20ms);
            }
          } catch (const std::exception&) {}
        }
      });
  for (auto& t : threads) t.join();
}

void FloodStorm(const std::string& binary, int seconds) {
  Server s(binary, {});
  if (!Player(s.port(), Addr(240), "owner")) throw std::runtime_error("the owner could not register");
  std::atomic<long> guesses{0};
  const auto t0 = Clock::now();
  std::thread storm([&] { Guess(s.port(), seconds, guesses); });
  std::this_thread::sleep_for(3s);
  int tries = 0, admitted = 0;
  while (Clock::now() - t0 < std::chrono::seconds(seconds - 2)) {
    ++tries;
    if (Player(s.port(), Addr(240), "owner", false)) ++admitted;
    std::this_thread::sleep_for(2s);
  }
  storm.join();
  std::printf("storm: %ld guesses from 20 addresses in %d s; owner admitted %d of %d\n", guesses.load(), seconds,
              admitted, tries);
  ReportLog(s, Clock::now() - t0);

  // A short storm, then how long the owner waits once it has stopped.
  Server s2(binary, {});
  if (!Player(s2.port(), Addr(240), "owner")) throw std::runtime_error("the owner could not register");
  Guess(s2.port(), 20, guesses);
  const auto stopped = Clock::now();
  while (!Player(s2.port(), Addr(240), "owner", false) && Clock::now() - stopped < 120s)
    std::this_thread::sleep_for(500ms);
  std::printf("  after a 20-s storm the owner got in %.1f s later\n", Seconds(Clock::now() - stopped));
}

void FloodForget(const std::string& binary) {
  // One failure holds the account back for 300 s from the guessing address.
  Server s(binary,
           {"--login-free-failures", "0", "--login-first-delay-ms", "150000", "--login-max-delay-ms", "300000"});
  if (!Player(s.port(), Addr(240), "target")) throw std::runtime_error("the target could not register");
  {
    harness::Client c(s.port(), Addr(50));
    if (c.Init("2", "target", "wrong").result != 113) throw std::runtime_error("the first guess was not checked");
  }
  const auto guessed = Clock::now();
  // 100,000 made-up names, one from each of as many addresses (an address's
  // first failure is answered at once).
  std::atomic<long> sprayed{0};
  std::atomic<int> nextHost{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      for (int h; (h = nextHost++) < 100000;) {
        const int n = 65536 + h;  // from 127.1.0.0 on
        const std::string from =
            "127." + std::to_string(n >> 16) + "." + std::to_string((n >> 8) & 255) + "." + std::to_string(n & 255);
        try {
          harness::Client c(s.port(), from);
          c.waitMs = 20000;
          c.Init("2", "nobody-" + std::to_string(h), "x");
          ++sprayed;
        } catch (const std::exception&) {}
      }
    });
  for (auto& t : threads) t.join();
  const double left = 300 - Seconds(Clock::now() - guessed);
  harness::Client c(s.port(), Addr(50));
  c.waitMs = 5000;
  const auto t = Clock::now();
  bool answered = false;
  try {
    answered = c.Init("2", "target", "wrong").result != 0;
  } catch (const std::exception&) {}
  std::printf(
      "forget: %ld made-up names answered in %.0f s; the guessing address, with %.0f s of its wait left, %s\n",
      sprayed.load(), Seconds(Clock::now() - guessed), left,
      answered
          ? ("was checked after " + std::to_string(Seconds(Clock::now() - t)) + " s: its wait was forgotten").c_str()
          : "got no check within 5 s: still held back");
  ReportLog(s, Clock::now() - guessed);
}

// The address of host n, in a /24 of its own: 127.(1 + n / 256).(n % 256).1.
std::string OwnNet(int n) { return "127." + std::to_string(1 + n / 256) + "." + std::to_string(n % 256) + ".1"; }

// A good client connects and pings: the seconds until its pong, or -1.
double GoodClientServedIn(uint16_t port, const std::string& from) {
  const auto t = Clock::now();
  try {
    harness::Client c(port, from);
    if (Pings(c)) return Seconds(Clock::now() - t);
  } catch (const std::exception&) {}
  return -1;
}

void FloodMany(const std::string& binary, int seconds) {
  Server s(binary, {});
  constexpr int kHosts = 3100;
  std::atomic<bool> stop{false};
  std::atomic<long> opened{0};
  std::thread churn([&] {
    std::vector<int> fds(kHosts, -1);
    const auto start = Clock::now();
    for (long k = 0; !stop; ++k) {
      const int h = static_cast<int>(k % kHosts);
      // Each host's socket is reopened 8 s after it opened: the flood keeps its pace.
      std::this_thread::sleep_until(start + std::chrono::microseconds(k * 8000000 / kHosts));
      if (fds[static_cast<size_t>(h)] >= 0) ::close(fds[static_cast<size_t>(h)]);
      fds[static_cast<size_t>(h)] = RawConnect(s.port(), OwnNet(h));
      if (fds[static_cast<size_t>(h)] >= 0) ++opened;
    }
    for (int fd : fds)
      if (fd >= 0) ::close(fd);
  });
  const auto t0 = Clock::now();
  std::this_thread::sleep_for(10s);  // every host holds its slot first
  int tries = 0, served = 0;
  double slowest = 0;
  while (Clock::now() - t0 < std::chrono::seconds(10 + seconds)) {
    ++tries;
    const double took = GoodClientServedIn(s.port(), Addr(200));
    if (took >= 0 && took <= 1.0) ++served;
    slowest = std::max(slowest, took < 0 ? 99.0 : took);
    std::this_thread::sleep_for(1s);
  }
  stop = true;
  churn.join();
  std::printf("many: %ld sockets opened from %d addresses in %.0f s; good client served within 1 s %d of %d "
              "(slowest %.2f s)\n",
              opened.load(), kHosts, Seconds(Clock::now() - t0), served, tries, slowest);
  std::printf("  log: %zu slots given up to a new address\n", s.LogLines("every address held one waiting slot"));
  ReportLog(s, Clock::now() - t0);
}

void FloodPlayers(const std::string& binary) {
  Server s(binary, {"--registrations-per-minute", "1000000"});
  constexpr int kAddresses = 40, kEach = 105;
  // The good player has played before; the puppets are made from other addresses.
  {
    auto good = Player(s.port(), Addr(9), "fair");
    if (!good) throw std::runtime_error("the good player could not register");
  }
  {
    std::vector<std::thread> makers;
    for (int t = 0; t < 8; ++t)
      makers.emplace_back([&, t] {
        harness::Client c(s.port(), Addr(150 + t));
        c.waitMs = 20000;
        for (int i = t; i < kAddresses * kEach; i += 8) c.Register("pup" + std::to_string(i), "pw");
      });
    for (auto& t : makers) t.join();
  }
  const auto t0 = Clock::now();
  std::mutex m;
  std::vector<std::unique_ptr<harness::Client>> held;
  std::atomic<int> in{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      for (int i = t; i < kAddresses * kEach; i += 8) {
        auto c = Player(s.port(), Addr(10 + i % kAddresses), "pup" + std::to_string(i), false);
        if (!c) continue;
        ++in;
        std::lock_guard lock(m);
        held.push_back(std::move(c));
      }
    });
  for (auto& t : threads) t.join();
  int served = 0;
  double slowest = 0;
  for (int i = 0; i < 3; ++i) {
    const auto t = Clock::now();
    auto c = Player(s.port(), Addr(9), "fair", false);
    const double took = Seconds(Clock::now() - t);
    if (c && Pings(*c) && took <= 1.0) ++served;
    slowest = std::max(slowest, c ? took : 99.0);
  }
  std::printf("players: %d of %d puppets logged in from %d addresses in %.0f s; returning player served within "
              "1 s %d of 3 (slowest %.2f s)\n",
              in.load(), kAddresses * kEach, kAddresses, Seconds(Clock::now() - t0), served, slowest);
  std::printf("  log: %zu logins refused for places kept for returning players\n",
              s.LogLines("kept for players who have been here before"));
  ReportLog(s, Clock::now() - t0);
}

void FloodFed(const std::string& binary) {
  Server s(binary, {});
  const auto t0 = Clock::now();
  auto good = Player(s.port(), Addr(250), "fair");
  if (!good) throw std::runtime_error("the good player could not log in");
  KeldMemoryStream header;
  net::WriteHeader(header, net::kMaxFrameLength, 2, 0, ProtoCodeDef::MsgItemDataSave);
  const harness::Bytes start = header.ToArray();
  std::vector<std::unique_ptr<harness::Client>> hogs(1000);
  {
    std::vector<std::thread> threads;
    for (int t = 0; t < 50; ++t)
      threads.emplace_back([&, t] {
        for (int i = 0; i < 20; ++i) hogs[static_cast<size_t>(t * 20 + i)] =
            Player(s.port(), Addr(100 + t), "hog" + std::to_string(t * 20 + i));
      });
    for (auto& t : threads) t.join();
  }
  // Each hog sends its header, then 7 KB every 100 ms: 70 KB/s, above the per-frame floor.
  std::atomic<bool> stop{false};
  std::atomic<long> fedBytes{0};
  std::thread feed([&] {
    for (auto& h : hogs)
      if (h) try { h->SendRaw(start); } catch (const std::exception&) { h.reset(); }
    const harness::Bytes chunk(7000, 0);
    while (!stop) {
      const auto next = Clock::now() + 100ms;
      for (auto& h : hogs) {
        if (!h) continue;
        try {
          h->SendRaw(chunk);
          fedBytes += static_cast<long>(chunk.size());
        } catch (const std::exception&) {
          h.reset();
        }
      }
      std::this_thread::sleep_until(next);
    }
  });
  std::this_thread::sleep_for(3s);
  for (int round = 0; round < 3; ++round) {
    const auto sent = Clock::now();
    bool ok = false;
    try {
      good->waitMs = 60000;
      good->SendRaw(Save(10000 + round * 10, 200000));
      good->Send(MsgItemDataReq{});
      ok = good->Expect<MsgItemDataRsp>().tempBaseData.size() == 4u * static_cast<size_t>(round + 1);
    } catch (const std::exception&) {}
    std::printf("fed: good player's 200 KB save answered %s after %.2f s\n", ok ? "whole" : "NOT",
                Seconds(Clock::now() - sent));
    if (!ok) break;
    std::this_thread::sleep_for(1s);
  }
  stop = true;
  feed.join();
  std::printf("  hogs fed %.1f MB; log: %zu connections closed for holding the budget others waited for\n",
              static_cast<double>(fedBytes.load()) / 1e6, s.LogLines("of the receive budget others wait for"));
  ReportLog(s, Clock::now() - t0);
}

// Resident memory of a process, in MB (0 when it cannot be read).
double RssMb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string l; std::getline(in, l);)
    if (l.rfind("VmRSS:", 0) == 0) return std::atof(l.c_str() + 6) / 1024.0;
  return 0;
}

double FileMb(const std::string& path) {
  std::error_code ec;
  const auto n = std::filesystem::file_size(path, ec);
  return ec ? 0 : static_cast<double>(n) / 1e6;
}

// The game binary, logged in with an account of its own and sitting in the
// town with no screen open, until killed.
class Game {
 public:
  Game(const std::string& binary, uint16_t port) {
    const auto p = dir_ / "p";
    std::filesystem::create_directories(p);
    std::ofstream(dir_ / "account.json")
        << R"({"account": "chatgame", "password": "cityfarm-flood-2026", "realName": "测试员", )"
        << R"("idNumber": "110105200001011238"})";
    inWorld_ = (dir_ / "in-world.json").string();
    std::ofstream(dir_ / "steps.txt") << "until state game /state STATE_WORLD within 300s\ndump state game " << inWorld_
                                      << "\nwait 3600s\n";
    log_ = (dir_ / "game.log").string();
    const std::vector<std::string> args{binary,         "--headless",  "--server",   "127.0.0.1:" + std::to_string(port),
                                        "--persistent", p.string(),    "--developer", "--account-file",
                                        (dir_ / "account.json").string(), "--scenario", (dir_ / "steps.txt").string(),
                                        "--frames",     "100000000"};
    std::vector<char*> argv;
    for (auto a : args) argv.push_back(::strdup(a.c_str()));
    argv.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      const int out = ::open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (out >= 0) {
        ::dup2(out, 1);
        ::dup2(out, 2);
      }
      ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    for (char* a : argv) std::free(a);
  }
  ~Game() {
    ::kill(pid_, SIGKILL);
    int st = 0;
    ::waitpid(pid_, &st, 0);
  }
  // Waits until the game is in the town (its scenario dumps its state there).
  bool InWorld(Clock::duration within) const {
    const auto until = Clock::now() + within;
    while (Clock::now() < until) {
      if (std::filesystem::exists(inWorld_)) return true;
      std::this_thread::sleep_for(1s);
    }
    return false;
  }
  pid_t pid() const { return pid_; }
  const std::string& log() const { return log_; }

 private:
  harness::TempDir dir_;
  std::string log_, inWorld_;
  pid_t pid_ = 0;
};

void FloodChat(const std::string& binary, const std::string& gameBinary, int seconds) {
  Server s(binary, {});
  std::unique_ptr<Game> game;
  if (!gameBinary.empty()) {
    game = std::make_unique<Game>(gameBinary, s.port());
    if (!game->InWorld(300s)) throw std::runtime_error("the game did not reach the town; see " + game->log());
    std::this_thread::sleep_for(10s);  // the town settles
  }
  auto flooder = Player(s.port(), Addr(20), "flooder");
  auto reader = Player(s.port(), Addr(21), "reader");
  if (!flooder || !reader) throw std::runtime_error("the chat players could not log in");
  std::vector<std::unique_ptr<harness::Client>> deaf;
  for (int i = 0; i < 100; ++i)
    if (auto c = Player(s.port(), Addr(30 + i % 50), "deaf" + std::to_string(i))) deaf.push_back(std::move(c));
  const double serverBefore = RssMb(s.pid()), logBefore = FileMb(s.logPath());
  const double gameBefore = game ? RssMb(game->pid()) : 0, gameLogBefore = game ? FileMb(game->log()) : 0;

  std::atomic<bool> stop{false};
  std::atomic<long> heard{0};
  std::thread listen([&] {
    while (!stop) {
      const auto f = reader->Next(200);
      if (f && f->msgId == ProtoCodeDef::MsgChatNotify) ++heard;
    }
  });
  long sent = 0, ok = 0, tooFast = 0;
  const auto t0 = Clock::now();
  MsgChatReq line;
  line.channel = 1;
  line.chattype = 1;
  while (Clock::now() - t0 < std::chrono::seconds(seconds)) {
    // A hundred lines at a time, then their hundred answers.
    for (int i = 0; i < 100; ++i) {
      line.chatMessage = "刷屏 " + std::to_string(sent++);
      flooder->Send(line);
    }
    for (int i = 0; i < 100;) {
      const auto f = flooder->Next(10000);
      if (!f) throw std::runtime_error("the flooder's lines went unanswered");
      if (f->msgId != ProtoCodeDef::MsgChatRsp) continue;
      ++i;
      const auto r = MsgChatRsp::GetProto(f->body);
      if (r.result == 1) ++ok;
      else if (r.result == 6) ++tooFast;
    }
  }
  const double took = Seconds(Clock::now() - t0);
  std::this_thread::sleep_for(1s);
  stop = true;
  listen.join();
  std::printf("chat: one player sent %ld world lines in %.0f s (%.0f a second): %ld passed on, %ld refused as too "
              "fast; a reading player heard %ld\n",
              sent, took, static_cast<double>(sent) / took, ok, tooFast, heard.load());
  std::printf("  server: %.0f -> %.0f MB resident with %zu players who never read; its log %.2f -> %.2f MB\n",
              serverBefore, RssMb(s.pid()), deaf.size(), logBefore, FileMb(s.logPath()));
  if (game)
    std::printf("  game in the town: %.0f -> %.0f MB resident; its log %.2f -> %.2f MB\n", gameBefore,
                RssMb(game->pid()), gameLogBefore, FileMb(game->log()));
  ReportLog(s, Clock::now() - t0);
}

// Latencies in seconds: "p50 a s, p99 b s, slowest c s (n)".
std::string Spread(std::vector<double> took) {
  if (took.empty()) return "none";
  std::sort(took.begin(), took.end());
  auto at = [&](double q) { return took[std::min(took.size() - 1, static_cast<size_t>(q * static_cast<double>(took.size())))]; };
  char line[160];
  std::snprintf(line, sizeof line, "p50 %.3f s, p99 %.3f s, slowest %.3f s (%zu)", at(0.5), at(0.99), took.back(),
                took.size());
  return line;
}

// Sends `frame`, then a ping; the seconds until the pong (frames before it are
// skipped), or -1. The pong comes after the frame was handled.
double AnsweredIn(harness::Client& c, const harness::Bytes& frame) {
  const auto t = Clock::now();
  try {
    if (!frame.empty()) c.SendRaw(frame);
    c.Send(MsgPing{});
    for (;;) {
      const auto f = c.Next(30000);
      if (!f) return -1;
      if (f->msgId == ProtoCodeDef::MsgPong) return Seconds(Clock::now() - t);
    }
  } catch (const std::exception&) {
    return -1;
  }
}

void FloodSlowDisk(const std::string& binary, int seconds, int syncMs) {
  Server s(binary, {}, {"LD_PRELOAD=" SLOW_SYNC_PATH, "FLOOD_SYNC_MS=" + std::to_string(syncMs)});
  if (s.LogLines("slow-sync: every disk sync waits") == 0)
    throw std::runtime_error("the slow disk did not take hold in the server; see " + s.logPath());
  constexpr int kAddresses = 10, kEach = 20;  // the registrations an address may make in a minute
  std::vector<std::unique_ptr<harness::Client>> savers(kAddresses * kEach);
  {
    std::vector<std::thread> threads;
    for (int a = 0; a < kAddresses; ++a)
      threads.emplace_back([&, a] {
        for (int i = 0; i < kEach; ++i)
          savers[static_cast<size_t>(a * kEach + i)] = Player(s.port(), Addr(100 + a), "saver" + std::to_string(a * kEach + i));
      });
    for (auto& t : threads) t.join();
  }
  if (!Player(s.port(), Addr(9), "returning")) throw std::runtime_error("the returning player could not register");
  auto pinger = Player(s.port(), Addr(8), "pinger");
  if (!pinger) throw std::runtime_error("the pinging player could not log in");
  const auto t0 = Clock::now();
  const auto until = t0 + std::chrono::seconds(seconds);
  std::mutex m;
  std::vector<double> saves, pings, logins;
  long lost = 0;
  std::vector<std::thread> threads;
  for (size_t i = 0; i < savers.size(); ++i) {
    if (!savers[i]) continue;
    threads.emplace_back([&, i] {
      // Each saves once a second, the players spread over the second; eight
      // keys each, so the table stays small and only the log grows. Each save
      // differs from the one before it under its key: a row rewritten with
      // what it holds writes nothing.
      auto next = t0 + std::chrono::milliseconds(static_cast<long>(i) * 1000 / static_cast<long>(savers.size()));
      for (int n = 0; next < until; ++n, next += 1s) {
        std::this_thread::sleep_until(next);
        const double took = AnsweredIn(*savers[i], Save(1000 + n % 8, 2000, static_cast<char>('a' + n / 8 % 26)));
        std::lock_guard lock(m);
        if (took < 0) ++lost;
        else saves.push_back(took);
        if (took < 0) return;
      }
    });
  }
  threads.emplace_back([&] {
    while (Clock::now() < until) {
      const double took = AnsweredIn(*pinger, {});
      {
        std::lock_guard lock(m);
        pings.push_back(took < 0 ? 99 : took);
      }
      std::this_thread::sleep_for(100ms);
    }
  });
  threads.emplace_back([&] {
    while (Clock::now() < until) {
      const auto t = Clock::now();
      const bool in = Player(s.port(), Addr(9), "returning", false) != nullptr;
      {
        std::lock_guard lock(m);
        logins.push_back(in ? Seconds(Clock::now() - t) : 99);
      }
      std::this_thread::sleep_until(t + 2s);
    }
  });
  for (auto& t : threads) t.join();
  std::printf("slow: every disk sync %d ms; %zu players saved 2 KB a second for %d s (%ld unanswered)\n", syncMs,
              threads.size() - 2, seconds, lost);
  std::printf("  save: %s\n", Spread(saves).c_str());
  std::printf("  ping of a player who does not save: %s\n", Spread(pings).c_str());
  std::printf("  login of a returning player: %s\n", Spread(logins).c_str());
  long holds = 0, longest = 0;
  {
    const std::string mark = "writes were held for ";
    std::ifstream in(s.logPath());
    for (std::string l; std::getline(in, l);)
      if (const auto at = l.find(mark); at != std::string::npos) {
        ++holds;
        longest = std::max(longest, std::atol(l.c_str() + at + mark.size()));
      }
  }
  std::printf("  log: %ld whole copies of the database log held writes, the longest for %ld ms\n", holds, longest);
  ReportLog(s, Clock::now() - t0);
}

int Usage() {
  std::fprintf(stderr,
               "usage: server-flood accounts|churn|budget|storm|forget|many|players|fed|chat|slow [--server PATH] "
               "[--seconds N] [--game PATH] [--sync-ms N]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string flood = argv[1];
  std::string binary = GAME_SERVER_PATH;
  int seconds = 60;
  std::string game;
  int syncMs = 1000;
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    if (arg == "--server")
      binary = argv[i + 1];
    else if (arg == "--seconds")
      seconds = std::max(10, std::atoi(argv[i + 1]));
    else if (arg == "--game")
      game = argv[i + 1];
    else if (arg == "--sync-ms")
      syncMs = std::clamp(std::atoi(argv[i + 1]), 0, 60000);
    else
      return Usage();
  }
  ::signal(SIGPIPE, SIG_IGN);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  try {
    if (flood == "accounts")
      FloodAccounts(binary);
    else if (flood == "churn")
      FloodChurn(binary, seconds);
    else if (flood == "budget")
      FloodBudget(binary);
    else if (flood == "storm")
      FloodStorm(binary, seconds);
    else if (flood == "forget")
      FloodForget(binary);
    else if (flood == "many")
      FloodMany(binary, seconds);
    else if (flood == "players")
      FloodPlayers(binary);
    else if (flood == "fed")
      FloodFed(binary);
    else if (flood == "chat")
      FloodChat(binary, game, seconds);
    else if (flood == "slow")
      FloodSlowDisk(binary, seconds, syncMs);
    else
      return Usage();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "server-flood: %s\n", e.what());
    return 1;
  }
  return 0;
}
