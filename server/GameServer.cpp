#include "server/GameServer.h"

#include <asio.hpp>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

#include "engine/device/Log.h"
#include "net/protocol/FrameReader.h"
#include "net/protocol/Proto.h"
#include "net/protocol/ProtoCodeDef.h"

namespace server {
namespace {

// Runs password hashing off the logic thread. Each connection has at most one
// job waiting (it pauses until its job is done), so the queue is bounded by
// the connection limit.
class HashPool {
 public:
  explicit HashPool(int threads) {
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
      }
      job();
    }
  }
  std::mutex m_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> urgent_;
  std::deque<std::function<void()>> jobs_;
  bool stop_ = false;
  std::vector<std::thread> threads_;
};

// Few hash threads: scrypt is memory-bound, and more threads than this make
// every hash (and so every login) slower through cache and core contention
// while adding little throughput.
int HashThreads(int asked) {
  if (asked > 0) return asked;
  const int hw = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(hw - 1, 1, 4);
}

// The client pings every 30 s; a connection silent for much longer is gone.
constexpr auto kIdleTimeout = std::chrono::seconds(180);
constexpr auto kKickGrace = std::chrono::seconds(2);

}  // namespace

class Session;

struct GameServer::Impl {
  explicit Impl(ServerConfig c)
      : cfg(std::move(c)),
        acceptor(io),
        db(cfg.dbPath),
        service(db, cfg.service),
        pool(HashThreads(cfg.hashThreads)),
        acceptRetry(io) {
    const asio::ip::tcp::endpoint ep(asio::ip::make_address_v4("127.0.0.1"), cfg.port);
    acceptor.open(ep.protocol());
    acceptor.set_option(asio::socket_base::reuse_address(true));
    acceptor.bind(ep);
    acceptor.listen();
  }

  void Accept();
  void StopNow();

  ServerConfig cfg;
  asio::io_context io;
  asio::ip::tcp::acceptor acceptor;
  Database db;
  GameService service;
  HashPool pool;
  asio::steady_timer acceptRetry;
  std::optional<asio::signal_set> signals;
  std::unordered_map<uint64_t, std::shared_ptr<Session>> sessions;
  uint64_t nextId = 1;
  bool stopping = false;
};

// One client connection. Everything here runs on the logic thread.
class Session : public Peer, public std::enable_shared_from_this<Session> {
 public:
  Session(GameServer::Impl& srv, asio::ip::tcp::socket socket, uint64_t sessionId)
      : srv_(srv), socket_(std::move(socket)), idle_(srv.io) {
    id = sessionId;
  }

  void Start() {
    ArmIdle();
    ReadMore();
  }

  void Send(Bytes frame) override {
    if (closed_ || closeAfterFlush_) return;
    if (queued_ + frame.size() > srv_.cfg.maxQueuedBytesPerConnection) {
      Close("it stopped reading (" + std::to_string(queued_) + " bytes waiting)");
      return;
    }
    queued_ += frame.size();
    out_.push_back(std::move(frame));
    if (!writing_) WriteMore();
  }

  void Kick() override {
    Send(net::BuildEmptyFrame(ProtoCodeDef::MsgKickRsp, net::kServerType));
    closeAfterFlush_ = true;
    // A peer that does not read its kick is closed anyway, shortly.
    idle_.expires_after(kKickGrace);
    idle_.async_wait([weak = weak_from_this()](const asio::error_code& ec) {
      auto self = weak.lock();
      if (!ec && self) self->Close("kicked");
    });
    if (!writing_) WriteMore();
  }

  // Closes at once; the service hears of it on a later turn of the loop, so
  // nothing that is walking the online players loses its place.
  void Close(const std::string& why) {
    if (closed_) return;
    closed_ = true;
    engine::Debug::Log("Closing connection " + std::to_string(id) + ": " + why);
    asio::error_code ignored;
    idle_.cancel();
    socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
    auto self = shared_from_this();
    asio::post(srv_.io, [self] { self->Forget(); });
  }

  void Forget() {
    srv_.service.OnClosed(*this);
    srv_.sessions.erase(id);
  }

 private:
  void ArmIdle() {
    if (closeAfterFlush_) return;  // the kick's deadline stands
    idle_.expires_after(kIdleTimeout);
    idle_.async_wait([weak = weak_from_this()](const asio::error_code& ec) {
      auto self = weak.lock();
      if (!ec && self) self->Close("idle for " + std::to_string(kIdleTimeout.count()) + " s");
    });
  }

  void ReadMore() {
    reader_.MakeRoom();
    socket_.async_read_some(asio::buffer(reader_.WritePtr(), static_cast<size_t>(reader_.WriteRoom())),
                            [self = shared_from_this()](const asio::error_code& ec, size_t n) { self->OnRead(ec, n); });
  }

  void OnRead(const asio::error_code& ec, size_t n) {
    if (closed_) return;
    if (ec || n == 0) {
      const int32_t partial = reader_.Pending();
      std::string why = ec && ec != asio::error::eof ? ec.message() : "closed by the client";
      if (partial > 0) why += " inside a frame (" + std::to_string(partial) + " bytes unread)";
      Close(why);
      return;
    }
    reader_.Commit(static_cast<int32_t>(n));
    ArmIdle();
    Process();
  }

  // Handles buffered frames one at a time, in order; a frame that needs
  // hashing holds back the ones after it until it is answered.
  void Process() {
    while (!closed_ && !paused_ && !closeAfterFlush_) {
      net::Frame f;
      const auto st = reader_.Next(f);
      if (st == net::FrameReader::Status::BadLength) {
        engine::Debug::LogWarning("Connection " + std::to_string(id) + " sent a frame length of " +
                                  std::to_string(reader_.BadLength()) + " (must be 18 to " +
                                  std::to_string(net::kMaxFrameLength) + ")");
        Close("broken frame");
        return;
      }
      if (st == net::FrameReader::Status::NeedMore) {
        ReadMore();
        return;
      }
      std::optional<Deferred> work = srv_.service.Handle(*this, f);
      if (work) {
        paused_ = true;
        auto self = shared_from_this();
        const bool urgent = work->urgent;
        srv_.pool.Submit(
            [self, job = std::move(work->work)] {
              std::function<void()> then = job();
              asio::post(self->srv_.io, [self, then = std::move(then)] {
                if (!self->srv_.stopping) then();
                self->paused_ = false;
                self->Process();
              });
            },
            urgent);
        return;
      }
    }
  }

  void WriteMore() {
    if (closed_) return;
    if (out_.empty()) {
      writing_ = false;
      if (closeAfterFlush_) Close("logged in elsewhere");
      return;
    }
    writing_ = true;
    asio::async_write(socket_, asio::buffer(out_.front()),
                      [self = shared_from_this()](const asio::error_code& ec, size_t) {
                        if (self->closed_) return;
                        if (ec) {
                          self->Close("send failed: " + ec.message());
                          return;
                        }
                        self->queued_ -= self->out_.front().size();
                        self->out_.pop_front();
                        self->WriteMore();
                      });
  }

  GameServer::Impl& srv_;
  asio::ip::tcp::socket socket_;
  asio::steady_timer idle_;
  net::FrameReader reader_;
  std::deque<Bytes> out_;
  size_t queued_ = 0;
  bool writing_ = false;
  bool closeAfterFlush_ = false;
  bool closed_ = false;
  bool paused_ = false;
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
    if (sessions.size() >= cfg.maxConnections) {
      engine::Debug::LogWarning("Connection refused: " + std::to_string(sessions.size()) + " open already");
      asio::error_code ignored;
      socket.close(ignored);
    } else {
      asio::error_code ignored;
      socket.set_option(asio::ip::tcp::no_delay(true), ignored);
      const uint64_t sid = nextId++;
      auto s = std::make_shared<Session>(*this, std::move(socket), sid);
      sessions.emplace(sid, s);
      s->Start();
    }
    Accept();
  });
}

void GameServer::Impl::StopNow() {
  if (stopping) return;
  stopping = true;
  engine::Debug::Log("Server stopping");
  asio::error_code ignored;
  acceptor.close(ignored);
  acceptRetry.cancel();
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
