#include "server/GameServer.h"

#include <asio.hpp>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <list>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

#include "engine/device/Log.h"
#include "net/protocol/FrameReader.h"
#include "net/protocol/Proto.h"
#include "net/protocol/ProtoCodeDef.h"
#include "server/HostKey.h"
#include "server/ReceiveBuffer.h"
#include "server/RefusalLog.h"
#include "server/ServerTlsContext.h"

namespace server {
namespace {

using Clock = std::chrono::steady_clock;

// Runs password hashing off the logic thread. Each connection has at most one
// job waiting (it pauses until its job is done), so the queue is bounded by
// the connection limit.
class HashPool {
 public:
  explicit HashPool(int threads) {
#if defined(__GLIBC__)
    // One allocator arena for the whole server, set before the hash threads
    // first allocate. scrypt takes 128·r·N bytes a hash (8 MB at the default
    // cost); with an arena per thread each kept its last buffer, and 14 idle
    // hash threads held over 200 MB. A hash allocates only a few times, so
    // sharing the arena costs no measurable time.
    mallopt(M_ARENA_MAX, 1);
    // While hashing, freed buffers stay in the heap for the next hash: left to
    // itself the heap gave them back whenever a few hashes ended together, and
    // the next ones paid page faults for fresh memory (and stalled one another
    // on the process's memory map). TrimIfIdle gives them back once idle.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Loop(); });
  }
  ~HashPool() {
    {
      std::lock_guard lock(m_);
      stop_ = true;
    }
    cv_.notify_all();
    for (auto& t : threads_) t.join();
  }
  void Submit(std::function<void()> job, bool urgent) {
    {
      std::lock_guard lock(m_);
      (urgent ? urgent_ : jobs_).push_back(std::move(job));
    }
    cv_.notify_one();
  }

 private:
  void Loop() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lock(m_);
        cv_.wait(lock, [this] { return stop_ || !urgent_.empty() || !jobs_.empty(); });
        if (stop_) return;
        auto& from = urgent_.empty() ? jobs_ : urgent_;
        job = std::move(from.front());
        from.pop_front();
        ++inFlight_;
      }
      job();
      {
        std::lock_guard lock(m_);
        --inFlight_;
        lastDone_ = Clock::now();
        hashedSinceTrim_ = true;
      }
    }
  }

 public:
  // Hash buffers freed out of order leave free pages inside the arena; once
  // the pool has been idle for `quiet` they go back to the system.
  bool Idle() {
    std::lock_guard lock(m_);
    return inFlight_ == 0 && urgent_.empty() && jobs_.empty();
  }

  void TrimIfIdle(Clock::time_point now, Clock::duration quiet) {
    {
      std::lock_guard lock(m_);
      if (!hashedSinceTrim_ || inFlight_ > 0 || !urgent_.empty() || !jobs_.empty() || now - lastDone_ < quiet) return;
      hashedSinceTrim_ = false;
    }
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> urgent_;
  std::deque<std::function<void()>> jobs_;
  bool stop_ = false;
  int inFlight_ = 0;
  bool hashedSinceTrim_ = false;
  Clock::time_point lastDone_{};
  std::vector<std::thread> threads_;
};

// One hash thread per core but one (the logic thread's): scrypt is
// memory-bound, so hashes in flight beyond the cores only slow each other.
int HashThreads(int asked) {
  if (asked > 0) return asked;
  const int hw = static_cast<int>(std::thread::hardware_concurrency());
  return std::max(hw - 1, 1);
}

constexpr auto kKickGrace = std::chrono::seconds(2);

// Players logged in at once are capped by the connections, unless set.
ServiceConfig WithPlayerCap(ServiceConfig c, const ConnectionLimits& lim) {
  if (c.maxPlayers == 0) c.maxPlayers = lim.maxConnections;
  return c;
}

// The database copies its log into its file at a quiet moment (nothing needed
// the logic thread for a while) or anyway once the log is long.
constexpr auto kQuietBeforeCheckpoint = std::chrono::milliseconds(50);

std::string Ms(Clock::duration d) {
  return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(d).count()) + " ms";
}

}  // namespace

class Session;

struct GameServer::Impl {
  explicit Impl(ServerConfig c)
      : cfg(std::move(c)),
        budget(cfg.limits.receiveBudget, cfg.limits.receiveSharePerAddress),
        acceptor(io),
        db(cfg.dbPath, cfg.store),
        service(db, WithPlayerCap(cfg.service, cfg.limits)),
        pool(HashThreads(cfg.hashThreads)),
        acceptRetry(io),
        sweep(io) {
    const asio::ip::tcp::endpoint ep(asio::ip::make_address_v4("127.0.0.1"), cfg.port);
    acceptor.open(ep.protocol());
    acceptor.set_option(asio::socket_base::reuse_address(true));
    acceptor.bind(ep);
    acceptor.listen();
  }

  void Accept();
  void Admit(asio::ip::tcp::socket socket);
  void Refuse(asio::ip::tcp::socket& socket, const char* why);
  // Closes the oldest connection (of `address`, when given) that has waited
  // past the login deadline without logging in; false when there is none.
  bool EvictOldest(const std::string* address);
  // A full waiting room: the address holding the most of it gives its oldest
  // slot up, whatever its age, when it holds clearly more than the newcomer's.
  bool EvictFromBusiest(const std::string& newcomer);
  void Sweep();
  void ArmSweep();
  void CloseSlowHolders(Clock::time_point now, const std::vector<std::shared_ptr<Session>>& all);
  void AwaitBudget(Session& s);
  void WakeBudgetWaiters();
  void ServeBudgetWaiters();
  void StopNow();

  ServerConfig cfg;
  // Outlives the io context: sessions its handlers still hold give budget back.
  ReceiveBudget budget;
  asio::io_context io;
  asio::ip::tcp::acceptor acceptor;
  Database db;
  GameService service;
  HashPool pool;
  asio::steady_timer acceptRetry;
  asio::steady_timer sweep;
  std::optional<asio::signal_set> signals;
  std::unordered_map<uint64_t, std::shared_ptr<Session>> sessions;
  size_t open = 0;  // sessions not closed yet
  // Connections not logged in yet, oldest first, and their count per address.
  std::list<Session*> waiting;
  std::unordered_map<std::string, size_t> waitingAt;
  // Connections waiting for receive budget, per address; the addresses take
  // turns, so one with many waiting cannot keep the others out.
  struct BudgetQueue {
    std::deque<std::weak_ptr<Session>> waiting;
    bool inTurns = false;
  };
  std::unordered_map<std::string, BudgetQueue> budgetWaiters;
  std::deque<std::string> budgetTurns;
  bool budgetServeQueued = false;
  // Connections whose next step writes, waiting for the log copy.
  std::vector<std::weak_ptr<Session>> heldForLog;
  uint64_t nextId = 1;
  bool stopping = false;
  Clock::time_point lastFrameAt{};  // of any connection
  RefusalLog refusals;
};

// One client connection. Everything here runs on the logic thread.
class Session : public Peer, public std::enable_shared_from_this<Session> {
 public:
  Session(GameServer::Impl& srv, asio::ip::tcp::socket socket, uint64_t sessionId, std::string addr)
      : srv_(srv),
        socket_(std::move(socket)),
        buffer_(srv.budget, ReceiveBuffer::kOwnSize, addr),
        opened_(Clock::now()),
        lastFrame_(opened_) {
    id = sessionId;
    address = std::move(addr);
    waitingAt_ = srv_.waiting.insert(srv_.waiting.end(), this);
    ++srv_.waitingAt[address];
    ++srv_.open;
  }

  void Start() {
    if (!srv_.cfg.tls) return Process();
    tls_ = std::make_unique<asio::ssl::stream<asio::ip::tcp::socket&>>(socket_, srv_.cfg.tls->context);
    // The handshake counts as a frame: it must be done within the frame deadline.
    frameStart_ = Clock::now();
    tls_->async_handshake(asio::ssl::stream_base::server, [self = shared_from_this()](const asio::error_code& ec) {
      if (self->closed_) return;
      if (ec) return self->Close("TLS handshake failed: " + ec.message());
      self->frameStart_.reset();
      self->Process();
    });
  }

  void Send(Bytes frame) override {
    if (closed_ || closeAfterFlush_) return;
    const ConnectionLimits& lim = srv_.cfg.limits;
    const size_t limit = loggedIn_ ? lim.maxQueuedBytesPerConnection : lim.maxQueuedBytesBeforeLogin;
    if (queued_ > 0 && queued_ + frame.size() > limit) {
      Close("it stopped reading (" + std::to_string(queued_) + " bytes waiting)");
      return;
    }
    queued_ += frame.size();
    out_.push_back(std::move(frame));
    if (!writing_) WriteMore();
  }

  void Kick() override {
    Send(net::BuildEmptyFrame(ProtoCodeDef::MsgKickRsp, net::kServerType));
    CloseAfterReplies("logged in elsewhere");
  }

  void CloseAfterReplies(const std::string& why) override {
    if (closed_ || closeAfterFlush_) return;
    closeAfterFlush_ = true;
    closeWhy_ = why;
    kickDeadline_ = Clock::now() + kKickGrace;  // a peer that does not read its last replies is closed anyway
    if (!writing_) WriteMore();
  }

  // Closes at once; the service hears of it on a later turn of the loop, so
  // nothing that is walking the online players loses its place.
  void Close(const std::string& why) {
    if (closed_) return;
    closed_ = true;
    --srv_.open;
    LeaveWaiting();
    engine::Debug::Log("Closing connection " + std::to_string(id) + ": " + why);
    asio::error_code ignored;
    socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
    auto self = shared_from_this();
    asio::post(srv_.io, [self] { self->Forget(); });
  }

  void Forget() {
    srv_.service.OnClosed(*this);
    if (buffer_.Extra() > 0) {
      buffer_.Drop();
      srv_.WakeBudgetWaiters();
    }
    srv_.sessions.erase(id);
  }

  // The sweep's look at this connection's deadlines.
  void CheckDeadlines(Clock::time_point now) {
    if (closed_) return;
    const ConnectionLimits& lim = srv_.cfg.limits;
    if (kickDeadline_ && now >= *kickDeadline_) return Close(closeWhy_ + " (its last replies were not read)");
    if (largeFrom_) {
      // A large frame: slow is fine while it keeps to the floor on average.
      const auto took = now - largeFrom_->first;
      const double seconds = std::chrono::duration<double>(took - lim.largeFrameGrace).count();
      const size_t got = buffer_.Partial() - std::min(buffer_.Partial(), largeFrom_->second);
      if (seconds > 0 && static_cast<double>(got) < seconds * static_cast<double>(lim.largeFrameBytesPerSecond))
        return Close("a large frame too slow: " + std::to_string(got) + " bytes in " + Ms(took) + " (" +
                     std::to_string(buffer_.Partial()) + " bytes of it)");
    } else if (frameStart_ && !waitingForBudget_ && now - *frameStart_ > lim.frameDeadline) {
      return Close("a frame not whole after " + Ms(now - *frameStart_) + " (" + std::to_string(buffer_.Partial()) +
                   " bytes of it)");
    }
    if (!loggedIn_ && now - opened_ > lim.loginLimit) return Close("not logged in after " + Ms(now - opened_));
    if (!paused_ && now - lastFrame_ > lim.idleTimeout) return Close("no frame for " + Ms(now - lastFrame_));
  }

  // A large frame past its grace: its average pace so far and the budget it holds.
  struct LargeUse {
    double bytesPerSecond = 0;
    size_t held = 0;
  };
  std::optional<LargeUse> Large(Clock::time_point now) const {
    if (closed_ || !largeFrom_) return std::nullopt;
    const auto took = now - largeFrom_->first;
    if (took <= srv_.cfg.limits.largeFrameGrace) return std::nullopt;
    const size_t got = buffer_.Partial() - std::min(buffer_.Partial(), largeFrom_->second);
    return LargeUse{static_cast<double>(got) / std::chrono::duration<double>(took).count(), buffer_.Extra()};
  }

  bool Evictable(Clock::time_point now) const { return !closed_ && now - opened_ >= srv_.cfg.limits.loginDeadline; }
  Clock::duration Age(Clock::time_point now) const { return now - opened_; }

  // What its waiting frame needs of the budget (0: it no longer waits).
  size_t BudgetNeeded() const { return closed_ || !waitingForBudget_ ? 0 : buffer_.Waiting(); }

  // Called when budget came back while this connection waited for it.
  void BudgetFreed() {
    if (closed_ || !waitingForBudget_) return;
    waitingForBudget_ = false;
    frameStart_ = Clock::now();  // the wait was ours, not the peer's
    Process();
  }

 private:
  int32_t MaxFrame() const {
    return loggedIn_ ? net::kMaxFrameLength : std::min(srv_.cfg.limits.maxFrameBeforeLogin, net::kMaxFrameLength);
  }

  void LeaveWaiting() {
    if (!inWaiting_) return;
    inWaiting_ = false;
    srv_.waiting.erase(waitingAt_);
    auto it = srv_.waitingAt.find(address);
    if (it != srv_.waitingAt.end() && --it->second == 0) srv_.waitingAt.erase(it);
  }

  // A connection that logged in no longer counts against its address or the
  // slots of those that have not.
  void NoteLogin() {
    if (loggedIn_ || playerId == 0) return;
    loggedIn_ = true;
    LeaveWaiting();
  }

  void ReadMore() {
    const std::span<uint8_t> room = buffer_.WriteSpan();
    auto done = [self = shared_from_this()](const asio::error_code& ec, size_t n) { self->OnRead(ec, n); };
    if (tls_)
      tls_->async_read_some(asio::buffer(room.data(), room.size()), std::move(done));
    else
      socket_.async_read_some(asio::buffer(room.data(), room.size()), std::move(done));
  }

  void OnRead(const asio::error_code& ec, size_t n) {
    if (closed_) return;
    if (ec || n == 0) {
      const size_t partial = buffer_.Partial();
      std::string why = ec && ec != asio::error::eof ? ec.message() : "closed by the client";
      if (partial > 0) why += " inside a frame (" + std::to_string(partial) + " bytes unread)";
      Close(why);
      return;
    }
    buffer_.Commit(n);
    Process();
  }

  // Handles buffered frames one at a time, in order, a few per turn so that
  // one busy connection cannot hold the others back; a frame that needs
  // hashing holds back the ones after it until it is answered. Exactly one
  // of these is outstanding at any time: a receive, a deferred job, a turn
  // given up, or a wait for receive budget.
  void Process() {
    int handled = 0;
    while (!closed_ && !paused_ && !closeAfterFlush_) {
      if (handled == srv_.cfg.limits.framesPerTurn) {
        asio::post(srv_.io, [self = shared_from_this()] { self->Process(); });
        return;
      }
      net::Frame f;
      const bool large = buffer_.Extra() > 0;
      switch (buffer_.Next(f, MaxFrame())) {
        case ReceiveBuffer::Status::BadLength:
          engine::Debug::LogWarning("Connection " + std::to_string(id) + " sent a frame length of " +
                                    std::to_string(buffer_.BadLength()) + " (must be 18 to " +
                                    std::to_string(MaxFrame()) + (loggedIn_ ? ")" : " before login)"));
          Close("broken frame");
          return;
        case ReceiveBuffer::Status::AwaitBudget:
          waitingForBudget_ = true;
          srv_.AwaitBudget(*this);
          return;
        case ReceiveBuffer::Status::NeedMore:
          if (buffer_.Partial() == 0)
            frameStart_.reset();
          else if (!frameStart_)
            frameStart_ = Clock::now();
          // Its pace is measured from when it got its budget.
          if (buffer_.Extra() > 0 && !largeFrom_) largeFrom_.emplace(Clock::now(), buffer_.Partial());
          ReadMore();
          return;
        case ReceiveBuffer::Status::Frame:
          break;
      }
      ++handled;
      lastFrame_ = Clock::now();
      srv_.lastFrameAt = lastFrame_;
      frameStart_.reset();
      largeFrom_.reset();
      if (large) srv_.WakeBudgetWaiters();
      if (srv_.db.WritesHeld() && Writes(f.msgId)) {
        // The log is being copied whole: this frame waits, the others' go on.
        paused_ = true;
        held_ = [self = shared_from_this(), f = std::move(f)] {
          if (self->closed_) return;
          self->paused_ = false;
          if (self->HandleFrame(f)) self->Process();
        };
        srv_.heldForLog.push_back(weak_from_this());
        return;
      }
      if (!HandleFrame(f)) return;
    }
  }

 public:
  // The log copy that held writes back is done.
  void WritesFreed() {
    if (!held_) return;
    auto go = std::move(held_);
    held_ = nullptr;
    go();
  }

 private:
  // Requests that write to the database.
  static bool Writes(uint16_t id) {
    switch (id) {
      case ProtoCodeDef::MsgPing:
      case ProtoCodeDef::CGHeartBeatReturnReq:
      case ProtoCodeDef::MsgNoticeReq:
      case ProtoCodeDef::MsgInitReq:   // a registration's account waits by itself
      case ProtoCodeDef::MsgLoginReq:  // its login time waits by itself
      case ProtoCodeDef::MsgBaseDataReq:
      case ProtoCodeDef::MsgDetailDataReq:
      case ProtoCodeDef::MsgItemDataReq:
      case ProtoCodeDef::MsgTaskDataReq:
      case ProtoCodeDef::MsgSceneDataReq:
      case ProtoCodeDef::MsgDeleteDataReq:
      case ProtoCodeDef::MsgGetChatDataReq:
        return false;
      default:
        return true;
    }
  }

  // False when the frame paused the connection (its work went to the hash threads).
  bool HandleFrame(const net::Frame& f) {
    std::optional<Deferred> work = srv_.service.Handle(*this, f);
    NoteLogin();
    if (work) {
      paused_ = true;
      Defer(std::move(*work));
      return false;
    }
    return true;
  }

  void Defer(Deferred work) {
    auto submit = [self = shared_from_this(), job = std::move(work.work), urgent = work.urgent,
                   writes = work.writes]() mutable {
      self->srv_.pool.Submit(
          [self, job = std::move(job), writes] {
            std::function<void()> then = job();
            asio::post(self->srv_.io, [self, then = std::move(then), writes]() mutable {
              auto finish = [self, then = std::move(then)] {
                if (!self->srv_.stopping) then();
                self->paused_ = false;
                self->NoteLogin();
                self->Process();
              };
              // A registration's account waits for the log copy like any write.
              if (writes && self->srv_.db.WritesHeld()) {
                self->held_ = std::move(finish);
                self->srv_.heldForLog.push_back(self->weak_from_this());
                return;
              }
              finish();
            });
          },
          urgent);
    };
    if (work.delay.count() <= 0) return submit();
    // Runs even when the connection closes meanwhile, so what the job counts is counted.
    delay_ = std::make_unique<asio::steady_timer>(srv_.io, work.delay);
    delay_->async_wait([submit = std::move(submit)](const asio::error_code&) mutable { submit(); });
  }

  void WriteMore() {
    if (closed_) return;
    if (out_.empty()) {
      writing_ = false;
      if (closeAfterFlush_) Close(closeWhy_);
      return;
    }
    writing_ = true;
    if (srv_.cfg.limits.replyDelay.count() > 0 && !lagged_) {
      lagged_ = true;
      lag_ = std::make_unique<asio::steady_timer>(srv_.io, srv_.cfg.limits.replyDelay);
      lag_->async_wait([self = shared_from_this()](const asio::error_code&) { self->WriteMore(); });
      return;
    }
    lagged_ = false;
    auto done = [self = shared_from_this()](const asio::error_code& ec, size_t) {
      if (self->closed_) return;
      if (ec) {
        self->Close("send failed: " + ec.message());
        return;
      }
      self->queued_ -= self->out_.front().size();
      self->out_.pop_front();
      self->WriteMore();
    };
    if (tls_)
      asio::async_write(*tls_, asio::buffer(out_.front()), std::move(done));
    else
      asio::async_write(socket_, asio::buffer(out_.front()), std::move(done));
  }

  GameServer::Impl& srv_;
  asio::ip::tcp::socket socket_;
  std::unique_ptr<asio::ssl::stream<asio::ip::tcp::socket&>> tls_;
  ReceiveBuffer buffer_;
  std::unique_ptr<asio::steady_timer> delay_;
  std::function<void()> held_;  // what waits for the log copy
  std::unique_ptr<asio::steady_timer> lag_;  // the reply delay of a slow-server test
  bool lagged_ = false;
  std::list<Session*>::iterator waitingAt_;
  bool inWaiting_ = true;
  bool loggedIn_ = false;
  Clock::time_point opened_;
  Clock::time_point lastFrame_;
  std::optional<Clock::time_point> frameStart_;
  std::optional<std::pair<Clock::time_point, size_t>> largeFrom_;  // budget taken: when, and bytes then
  std::optional<Clock::time_point> kickDeadline_;
  std::deque<Bytes> out_;
  size_t queued_ = 0;
  bool writing_ = false;
  bool closeAfterFlush_ = false;
  std::string closeWhy_;
  bool closed_ = false;
  bool paused_ = false;
  bool waitingForBudget_ = false;
};

void GameServer::Impl::Accept() {
  acceptor.async_accept([this](const asio::error_code& ec, asio::ip::tcp::socket socket) {
    if (stopping || !acceptor.is_open()) return;
    if (ec) {
      // Out of descriptors and the like: wait a little instead of spinning.
      engine::Debug::LogWarning("Accept failed: " + ec.message());
      acceptRetry.expires_after(std::chrono::milliseconds(100));
      acceptRetry.async_wait([this](const asio::error_code& e) {
        if (!e) Accept();
      });
      return;
    }
    Admit(std::move(socket));
    Accept();
  });
}

void GameServer::Impl::Refuse(asio::ip::tcp::socket& socket, const char* why) {
  asio::error_code ignored;
  socket.close(ignored);
  refusals.Note("Connection refused (" + std::string(why) + ")");
}

bool GameServer::Impl::EvictFromBusiest(const std::string& newcomer) {
  const std::string* busiest = nullptr;
  size_t most = 0;
  for (const auto& [addr, n] : waitingAt)
    if (n > most) {
      most = n;
      busiest = &addr;
    }
  const auto mine = waitingAt.find(newcomer);
  const size_t own = mine == waitingAt.end() ? 0 : mine->second;
  const auto now = Clock::now();
  // Every address holds one slot and the newcomer's none: the oldest slot
  // goes, whatever its age, so a host with an address of its own still gets
  // in while thousands of addresses hold a slot each.
  if (busiest && most == 1 && own == 0) {
    Session* oldest = waiting.front();
    oldest->Close("gave its slot up to a new address: every address held one waiting slot (this one " +
                  Ms(oldest->Age(now)) + " old)");
    return true;
  }
  // Between equals the oldest past the deadline gives way instead: no churn.
  if (!busiest || most <= own + 1) return false;
  for (Session* s : waiting)
    if (s->address == *busiest) {
      s->Close("gave its slot up to another address: its address held " + std::to_string(most) +
               " waiting slots (this one " + Ms(s->Age(now)) + " old)");
      return true;
    }
  return false;
}

bool GameServer::Impl::EvictOldest(const std::string* address) {
  const auto now = Clock::now();
  for (Session* s : waiting) {
    if (address && s->address != *address) continue;
    if (!s->Evictable(now)) return false;  // the oldest is too young, and so are the rest
    s->Close("gave its slot up: not logged in after " + Ms(s->Age(now)));
    return true;
  }
  return false;
}

void GameServer::Impl::Admit(asio::ip::tcp::socket socket) {
  asio::error_code ec;
  const auto remote = socket.remote_endpoint(ec);
  if (ec) {
    socket.close(ec);
    return;
  }
  // Every per-address limit counts by this key: one host, one key.
  std::string addr = HostKey(remote.address().to_string());
  const ConnectionLimits& lim = cfg.limits;
  // A full server makes room in its waiting room as a full waiting room would.
  if (open >= lim.maxConnections && (waiting.empty() || (!EvictFromBusiest(addr) && !EvictOldest(nullptr))))
    return Refuse(socket, "the server is full");
  const size_t waitingRoom = lim.maxConnections - std::min(lim.keptForPlayers, lim.maxConnections);
  if (waiting.size() >= waitingRoom && !EvictFromBusiest(addr) && !EvictOldest(nullptr))
    return Refuse(socket, "every slot for connections not logged in is taken");
  if (auto it = waitingAt.find(addr); it != waitingAt.end() && it->second >= lim.maxPerAddress && !EvictOldest(&addr))
    return Refuse(socket, "too many connections not logged in from one address");
  socket.set_option(asio::ip::tcp::no_delay(true), ec);
  const uint64_t sid = nextId++;
  auto s = std::make_shared<Session>(*this, std::move(socket), sid, std::move(addr));
  sessions.emplace(sid, s);
  s->Start();
}

void GameServer::Impl::AwaitBudget(Session& s) {
  BudgetQueue& q = budgetWaiters[s.address];
  q.waiting.push_back(s.weak_from_this());
  if (!q.inTurns) {
    q.inTurns = true;
    budgetTurns.push_back(s.address);
  }
}

void GameServer::Impl::WakeBudgetWaiters() {
  if (budgetServeQueued) return;
  budgetServeQueued = true;
  asio::post(io, [this] { ServeBudgetWaiters(); });
}

// Each address with waiters has a turn, in order: its first waiter starts
// when its frame fits, and the address goes to the back of the line; one
// whose frame does not fit yet keeps its place.
void GameServer::Impl::ServeBudgetWaiters() {
  budgetServeQueued = false;
  std::deque<std::string> keepPlace, served;
  while (!budgetTurns.empty()) {
    const std::string addr = std::move(budgetTurns.front());
    budgetTurns.pop_front();
    auto it = budgetWaiters.find(addr);
    if (it == budgetWaiters.end()) continue;
    auto& line = it->second.waiting;
    std::shared_ptr<Session> first;
    while (!line.empty() && !first) {
      first = line.front().lock();
      if (!first || first->BudgetNeeded() == 0) {
        first.reset();
        line.pop_front();
      }
    }
    bool started = false;
    if (first && budget.Fits(first->BudgetNeeded(), addr)) {
      line.pop_front();
      first->BudgetFreed();
      started = true;
      it = budgetWaiters.find(addr);
    }
    if (it == budgetWaiters.end()) continue;
    if (it->second.waiting.empty()) {
      budgetWaiters.erase(it);
      continue;
    }
    (started ? served : keepPlace).push_back(addr);
  }
  budgetTurns = std::move(keepPlace);
  budgetTurns.insert(budgetTurns.end(), served.begin(), served.end());
}

void GameServer::Impl::ArmSweep() {
  const ConnectionLimits& lim = cfg.limits;
  const auto shortest = std::min({lim.frameDeadline, lim.loginLimit, lim.idleTimeout});
  // A slow large frame holds budget others wait for: it is looked at more often.
  const auto tick = std::clamp<std::chrono::milliseconds>(
      std::min(shortest / 4, lim.largeFrameGrace / 8), std::chrono::milliseconds(5), std::chrono::milliseconds(1000));
  sweep.expires_after(tick);
  sweep.async_wait([this](const asio::error_code& ec) {
    if (ec || stopping) return;
    Sweep();
    ArmSweep();
  });
}

void GameServer::Impl::Sweep() {
  const auto now = Clock::now();
  std::vector<std::shared_ptr<Session>> all;
  all.reserve(sessions.size());
  for (auto& [sid, s] : sessions) all.push_back(s);
  for (auto& s : all) s->CheckDeadlines(now);
  CloseSlowHolders(now, all);
  db.KeepLogShort(now - lastFrameAt >= kQuietBeforeCheckpoint && pool.Idle());
  if (!db.WritesHeld() && !heldForLog.empty()) {
    auto held = std::move(heldForLog);
    heldForLog.clear();
    for (auto& w : held)
      if (auto s = w.lock()) s->WritesFreed();
  }
  pool.TrimIfIdle(now, std::chrono::seconds(1));
}

void GameServer::Impl::CloseSlowHolders(Clock::time_point now, const std::vector<std::shared_ptr<Session>>& all) {
  bool contended = false;
  for (auto& [addr, q] : budgetWaiters)
    for (auto& w : q.waiting)
      if (auto s = w.lock(); s && s->BudgetNeeded() > 0) contended = true;
  if (!contended) return;
  struct Use {
    double bytesPerSecond = 0;
    size_t held = 0;
    std::vector<Session*> sessions;
  };
  std::unordered_map<std::string, Use> byAddress;
  for (auto& s : all)
    if (auto u = s->Large(now)) {
      Use& a = byAddress[s->address];
      a.bytesPerSecond += u->bytesPerSecond;
      a.held += u->held;
      a.sessions.push_back(s.get());
    }
  const double turnover = std::chrono::duration<double>(cfg.limits.contendedTurnover).count();
  for (auto& [addr, a] : byAddress) {
    if (a.bytesPerSecond * turnover >= static_cast<double>(a.held)) continue;
    const std::string why = "its address's large frames held " + std::to_string(a.held) +
                            " bytes of the receive budget others wait for and came at " +
                            std::to_string(static_cast<long>(a.bytesPerSecond)) + " bytes a second together";
    for (Session* s : a.sessions) s->Close(why);
  }
}

void GameServer::Impl::StopNow() {
  if (stopping) return;
  stopping = true;
  engine::Debug::Log("Server stopping");
  asio::error_code ignored;
  acceptor.close(ignored);
  acceptRetry.cancel();
  sweep.cancel();
  if (signals) signals->cancel(ignored);
  auto all = sessions;
  for (auto& [sid, s] : all) {
    s->Close("server stopping");
    s->Forget();
  }
  io.stop();
}

GameServer::GameServer(ServerConfig cfg) : impl_(std::make_unique<Impl>(std::move(cfg))) {}

GameServer::~GameServer() = default;

uint16_t GameServer::Port() const { return impl_->acceptor.local_endpoint().port(); }

void GameServer::Run(bool handleSignals) {
  if (handleSignals) {
    impl_->signals.emplace(impl_->io, SIGINT, SIGTERM);
    impl_->signals->async_wait([this](const asio::error_code& ec, int) {
      if (!ec) impl_->StopNow();
    });
  }
  impl_->Accept();
  impl_->ArmSweep();
  // A failure that escapes a handler is logged and serving goes on.
  for (;;) {
    try {
      impl_->io.run();
      return;
    } catch (const std::exception& e) {
      engine::Debug::LogError(std::string("Unexpected failure: ") + e.what());
    }
  }
}

void GameServer::Stop() {
  asio::post(impl_->io, [this] { impl_->StopNow(); });
}

}  // namespace server
