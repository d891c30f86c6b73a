/*
 * Moves frames between the game's main thread and one socket served by a single I/O thread.
 * Outgoing frames pass through Send and Queue into the write queue, which StartSend and OnSend
 * drain; incoming bytes pass from OnReceive into the inbox, which MsgUpdate empties through
 * Observe and then SocketDispatcher. Uploads are also kept in unacked_ until a pong covers them,
 * and are queued again after an accepted login. Nothing can be queued before Connect succeeds, and
 * MsgUpdate must keep being called, because it sends the acknowledging pings, restarts a paused
 * receive and reports a lost connection.
 */
#include "net/client/NetManager.h"

#include <asio.hpp>
#include <asio/ssl.hpp>
#include <deque>
#include <span>
#include <mutex>
#include <thread>

#include "engine/device/Log.h"
#include "net/client/LogLine.h"
#include "net/client/SocketDispatcher.h"
#include "net/protocol/AccountMessages.h"
#include "net/protocol/ByteArray.h"
#include "net/protocol/FrameReader.h"

namespace {

// Frames waiting to be sent beyond this are refused: a server that stops
// reading must not make the client grow without bound.
constexpr size_t kMaxQueuedBytes = 16u << 20;
// Received bodies waiting for the pump beyond this pause the receive chain
// until the pump has drained them.
constexpr size_t kMaxInboxBytes = 32u << 20;
// Uploads kept for sending again beyond this: the oldest go, with a log line.
constexpr size_t kMaxUnackedBytes = 64u << 20;

// Bytes 0x6A 0x00 give 106, and 0x01 0x02 give 0x0201 = 513. A frame shorter than the header gives
// 0 instead of reading past its end.
uint16_t MsgIdOf(const std::vector<uint8_t>& frame) {
  // Bytes 16-17 of the header are the message id, little-endian.
  return frame.size() >= static_cast<size_t>(net::kHeaderSize) ? static_cast<uint16_t>(frame[16] | (frame[17] << 8))
                                                               : 0;
}

bool IsUpload(uint16_t id) { return ProtoCodeDef::IsSaveMessage(id); }

// The server's error codes that name an upload (see the server's ErrorCode).
constexpr int32_t kSaveFailed = 5;
constexpr int32_t kSaveRefused = 6;

// The requests that carry only a map id, or only a player id.
template <class M>
M ForMap(int32_t map_id) {
  M m;
  m.map_id = map_id;
  return m;
}
template <class M>
M ForPlayer(int64_t id) {
  M m;
  m.playerId = id;
  return m;
}

}  // namespace

// Member order matters: the thread starts in the constructor and runs ctx at once, so ctx and the
// work guard must be built before it. The guard keeps run() from returning while no operation is
// pending, as before the first connect or between two connections.
struct NetManager::Io {
  asio::io_context ctx;
  asio::executor_work_guard<asio::io_context::executor_type> work{ctx.get_executor()};
  std::thread thread;

  Io() : thread([this] { ctx.run(); }) {}
  ~Io() {
    work.reset();
    // stop() makes run() return without waiting for pending reads, so the join cannot hang on a
    // silent server. Handlers that have not run by then never run.
    ctx.stop();
    if (thread.joinable()) thread.join();
  }
};

// One connection: replaced on every connect, so whatever an earlier
// connection still had queued or undelivered goes with it.
struct NetManager::Connection : std::enable_shared_from_this<Connection> {
  explicit Connection(asio::io_context& ctx) : socket(ctx) {}

  asio::ip::tcp::socket socket;
  // Set once the TLS handshake passed; every read and write then goes through it.
  std::unique_ptr<asio::ssl::context> sslContext;
  // Holds the socket by reference and uses sslContext, so it is declared after both and is
  // therefore destroyed before them.
  std::unique_ptr<asio::ssl::stream<asio::ip::tcp::socket&>> tls;
  bool loopback = false;

  // Each read picks TLS or plain by whether tls is set, which Connect settles before the first
  // read is posted. A read may deliver only part of a frame, or several frames at once.
  template <class Buffer, class Handler>
  void ReadSome(const Buffer& b, Handler&& h) {
    if (tls)
      tls->async_read_some(b, std::forward<Handler>(h));
    else
      socket.async_read_some(b, std::forward<Handler>(h));
  }
  template <class Buffer, class Handler>
  void WriteSome(const Buffer& b, Handler&& h) {
    if (tls)
      tls->async_write_some(b, std::forward<Handler>(h));
    else
      socket.async_write_some(b, std::forward<Handler>(h));
  }
  // Set by Connect once the connection is ready and cleared by whichever thread ends it. Both
  // chains test it on entry, so clearing it stops them at their next step.
  std::atomic<bool> connected{false};
  // Set by Close while frames are still queued. Queue then refuses new frames, and OnSend closes
  // the socket after the last one has left.
  std::atomic<bool> isClosing{false};

  // Receive chain only (I/O thread).
  net::FrameReader readBuff;

  std::mutex writeMutex;  // guards writeQueue and queuedBytes
  std::deque<ByteArray> writeQueue;
  size_t queuedBytes = 0;

  std::mutex inboxMutex;  // guards inbox, receivePaused and lostReason
  net::FrameQueue inbox;
  // True while no read is outstanding because the inbox is over its limit. The pump clears it
  // under inboxMutex and posts StartReceive, which is the only way the chain starts again.
  bool receivePaused = false;
  // Changed together with the inbox under its lock, but atomic so that MsgUpdate can see that
  // there is nothing to do without taking the lock.
  std::atomic<int32_t> msgCount{0};
  // Stays true once set, so it is lostReported that keeps the pump from reporting the same loss on
  // every later call.
  std::atomic<bool> lostPending{false};
  std::string lostReason;
  bool lostReported = false;  // main thread

  // Keeps one read in flight: it is called after the connect, after a handled read, or by the pump
  // after a pause. The handler's shared pointer keeps this connection and its buffer alive until
  // the read completes, even if conn_ has been replaced by then.
  void StartReceive() {
    if (!connected) return;
    readBuff.MakeRoom();
    ReadSome(asio::buffer(readBuff.WritePtr(), static_cast<size_t>(readBuff.WriteRoom())),
                           [self = shared_from_this()](const asio::error_code& ec, size_t n) { self->OnReceive(ec, n); });
  }

  void OnReceive(const asio::error_code& ec, size_t n) {
    if (!connected) return;  // closed on purpose meanwhile
    // A clean end of stream, a TLS peer that closed without its closing alert and a zero-byte read
    // all count as the server closing. Unread bytes in the buffer mean it stopped in the middle of
    // a frame, and the reason says so.
    if (ec == asio::error::eof || ec == asio::ssl::error::stream_truncated || (!ec && n == 0)) {
      const int32_t partial = readBuff.Pending();
      Lose(partial > 0 ? "closed by the server inside a frame (" + std::to_string(partial) + " bytes unread)"
                       : "closed by the server");
      return;
    }
    if (ec) {
      engine::Debug::LogError("Socket Receive fail=" + ec.message());
      Lose(ec.message());
      return;
    }
    readBuff.Commit(static_cast<int32_t>(n));
    bool broken = false;
    bool pause = false;
    {
      // The bodies are copied straight from the receive buffer into the
      // inbox's kept frames.
      std::lock_guard lock(inboxMutex);
      const size_t before = inbox.Size();
      broken = inbox.PushAll(readBuff) == net::FrameReader::Status::BadLength;
      // Counted before broken is examined, so frames cut ahead of a bad length still reach
      // msgCount and are dispatched before the loss is reported.
      const size_t got = inbox.Size() - before;
      if (got > 0) {
        msgCount += static_cast<int32_t>(got);
        // Decided under the same lock the pump takes, so the pump either drains the inbox before
        // this test or sees receivePaused and restarts the chain. The test follows the append, so
        // the inbox can exceed 32 MiB by what one read brought in.
        pause = receivePaused = inbox.Bytes() > kMaxInboxBytes;
      }
    }
    if (broken) {
      engine::Debug::LogError("Socket Receive broken frame: length " + std::to_string(readBuff.BadLength()) +
                              " (must be 18 to " + std::to_string(net::kMaxFrameLength) + "); closing");
      Lose("broken frame");
      return;
    }
    if (pause) return;  // the pump re-arms the receive once it has drained the inbox
    StartReceive();
  }

  void StartSend() {
    if (!connected) return;  // queued frames stay queued
    const uint8_t* p = nullptr;
    size_t n = 0;
    {
      std::lock_guard lock(writeMutex);
      if (writeQueue.empty()) return;
      ByteArray& front = writeQueue.front();
      // The pointer is used after the lock is released. It stays valid because adding at the back
      // of a deque does not move existing elements, and only OnSend, which runs once this write
      // completes, removes the front.
      p = front.ReadPtr();
      n = static_cast<size_t>(front.length());
    }
    WriteSome(asio::buffer(p, n),
                            [self = shared_from_this()](const asio::error_code& ec, size_t k) { self->OnSend(ec, k); });
  }

  void OnSend(const asio::error_code& ec, size_t n) {
    if (!connected) return;
    if (ec) {
      engine::Debug::LogError("Socket Send fail=" + ec.message());
      Lose(ec.message());
      return;
    }
    bool more = false;
    bool closeNow = false;
    {
      std::lock_guard lock(writeMutex);
      ByteArray& front = writeQueue.front();
      // If 400 bytes of a 1000-byte frame went out, the read index moves by 400 and StartSend
      // sends the remaining 600. The frame stays at the front until then, and its bytes stay
      // counted in queuedBytes.
      front.readIdx += static_cast<int32_t>(n);
      if (front.length() > 0) {
        more = true;  // a partial send: finish this frame first
      } else {
        queuedBytes -= static_cast<size_t>(front.capacity);
        writeQueue.pop_front();
        more = !writeQueue.empty();
        // Close sets isClosing under this same lock and only when it finds the queue not empty. So
        // either Close sees an empty queue and closes itself, or this line sees the flag when the
        // last frame is gone.
        closeNow = !more && isClosing;
      }
    }
    if (more) {
      StartSend();
    } else if (closeNow) {
      connected = false;
      CloseSocket();
    }
  }

  // The connection ended without our asking: close once and leave a note for
  // the pump, which reports it on the main thread.
  void Lose(const std::string& why) {
    // The exchange lets only the first failure through when the read and the write both fail. It
    // also returns early after a deliberate close, which has already cleared the flag.
    if (!connected.exchange(false)) return;
    engine::Debug::LogWarning("Connection lost: " + why);
    CloseSocket();
    {
      // The reason is stored before lostPending is raised, so the pump cannot see the flag and
      // read an empty reason. Frames received earlier are already in the inbox by now, so the pump
      // takes them along with the loss.
      std::lock_guard lock(inboxMutex);
      lostReason = why;
    }
    lostPending = true;
  }

  // Runs on the I/O thread, where the reads and writes are started; main-thread callers post it.
  // Closing makes outstanding operations complete with an error, and the is_open test makes a
  // second call do nothing.
  void CloseSocket() {
    asio::error_code ignored;
    if (socket.is_open()) {
      socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
      socket.close(ignored);
    }
  }
};

NetManager::NetManager() = default;

NetManager::~NetManager() { Shutdown(); }

// A second call finds both pointers null and does nothing, as when the destructor follows an
// explicit call. Kept uploads are not touched, and a later Connect creates a new I/O thread.
void NetManager::Shutdown() {
  if (conn_ && io_) {
    auto c = conn_;
    c->connected = false;
    asio::post(io_->ctx, [c] { c->CloseSocket(); });
  }
  // The connection's socket must go before its I/O context.
  conn_.reset();
  io_.reset();
}

bool NetManager::IsConnected() const { return conn_ && conn_->connected; }

// Stays true after a failed connect or a lost connection, since conn_ is only released by
// Shutdown. Use IsConnected to learn whether frames can go out.
bool NetManager::HasSocket() const { return conn_ != nullptr; }

int32_t NetManager::msgCount() const { return conn_ ? conn_->msgCount.load() : 0; }

void NetManager::Connect(const std::string& ip, int port, std::function<void()> errorAction) {
  if (IsConnected()) {
    engine::Debug::Log("Connect fail, already connected!");
    return;
  }
  if (!io_) io_ = std::make_unique<Io>();
  if (conn_) {
    auto old = conn_;
    asio::post(io_->ctx, [old] { old->CloseSocket(); });
  }
  // A fresh object rather than a reused one: late completions of the old connection hold their own
  // pointer to the old object and cannot touch the new buffer, queue or flags.
  conn_ = std::make_shared<Connection>(io_->ctx);
  isConnecting = false;
  // Pings of the old connection are never answered; its uploads wait for the next login.
  pingMarks_.clear();
  connLoggedIn_ = false;
  // Sending on the old connection no longer counts. With ackable false, a pong cannot release
  // these uploads, and the login branch of Observe queues them again.
  for (Unacked& u : unacked_) u.ackable = false;
  Connection& c = *conn_;

  asio::error_code ec;
  c.socket.open(asio::ip::tcp::v4(), ec);
  if (!ec) c.socket.set_option(asio::ip::tcp::no_delay(true), ec);
  if (ec) {
    if (errorAction) errorAction();
    engine::Debug::LogError("Connect fail: " + ec.message());
    return;
  }
  const asio::ip::address_v4 addr = asio::ip::make_address_v4(ip, ec);
  if (ec || port < 0 || port > 65535) {
    engine::Debug::LogError("Connect fail: bad address " + ip + ":" + std::to_string(port));
    return;
  }
  // Blocks the calling thread until the peer answers or the attempt fails. No asynchronous
  // operation has been started on this socket yet, so the I/O thread is not using it.
  c.socket.connect(asio::ip::tcp::endpoint(addr, static_cast<uint16_t>(port)), ec);
  if (ec) {
    if (errorAction) errorAction();
    engine::Debug::LogError("Connect fail: " + ec.message());
    return;
  }
  c.loopback = addr.is_loopback();
  // The handshake completes before connected is set and before the first read is posted, so no
  // frame can be queued ahead of it. A failed handshake closes the socket; there is no fallback to
  // plain TCP.
  if (tls_ && !StartTls(c, *tls_)) {
    asio::error_code ignored;
    c.socket.close(ignored);
    if (errorAction) errorAction();
    return;
  }
  // Must come before the post, because StartReceive returns at once while this is false and the
  // receive chain would never start. It also precedes ConnectSucc, so a listener can send straight
  // away.
  c.connected = true;
  auto self = conn_;
  asio::post(io_->ctx, [self] { self->StartReceive(); });
  FireEvent(NetEvent::ConnectSucc, "");
}

void NetManager::SetTls(std::optional<TlsSettings> settings) { tls_ = std::move(settings); }

bool NetManager::IsTls() const { return conn_ && conn_->connected && conn_->tls; }

// The same condition under which Queue lets an init request through.
bool NetManager::CanSendSecret() const { return conn_ && conn_->connected && (conn_->tls || conn_->loopback); }

bool NetManager::StartTls(Connection& c, const TlsSettings& settings) {
  asio::error_code ec;
  c.sslContext = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_client);
  c.sslContext->set_options(asio::ssl::context::no_sslv2 | asio::ssl::context::no_sslv3 |
                            asio::ssl::context::no_tlsv1 | asio::ssl::context::no_tlsv1_1);
  c.sslContext->set_verify_mode(asio::ssl::verify_peer, ec);
  if (!ec) c.sslContext->load_verify_file(settings.caFile, ec);
  if (ec) {
    engine::Debug::LogError("Connect fail: the trusted certificate " + settings.caFile + " cannot be read (" +
                            ec.message() + ")");
    return false;
  }
  auto stream = std::make_unique<asio::ssl::stream<asio::ip::tcp::socket&>>(c.socket, *c.sslContext);
  if (!settings.serverName.empty()) {
    stream->set_verify_callback(asio::ssl::host_name_verification(settings.serverName), ec);
    // Puts the name into the client's first handshake message, so that a server with several
    // certificates can choose the right one. It must therefore be set before handshake().
    SSL_set_tlsext_host_name(stream->native_handle(), settings.serverName.c_str());
  }
  if (!ec) stream->handshake(asio::ssl::stream_base::client, ec);
  if (ec) {
    engine::Debug::LogError("Connect fail: TLS handshake: " + ec.message());
    return false;
  }
  // Handed over only after the handshake succeeded, because a non-null tls is what ReadSome,
  // WriteSome and IsTls go by.
  c.tls = std::move(stream);
  return true;
}

// Uploads are numbered, copied and kept whether or not they can be queued now; other frames are
// simply queued. Numbers start at 1, so a ping mark of 0 means that no upload came before that
// ping.
void NetManager::Send(Bytes msg) {
  const uint16_t id = MsgIdOf(msg);
  if (IsUpload(id)) {
    Unacked u;
    u.seq = ++uploadSeq_;
    u.frame = msg;
    // Before a login the server drops it: it is sent again after the login.
    u.ackable = Queue(std::move(msg)) && connLoggedIn_;
    unackedBytes_ += u.frame.size();
    unacked_.push_back(std::move(u));
    ackDue_ = ackDue_ || unacked_.back().ackable;
    // With 63 MiB kept, a 2 MiB upload makes 65, so uploads are dropped from the front until the
    // total is 64 or less. The newest always stays, even if it is over the limit alone.
    while (unackedBytes_ > kMaxUnackedBytes && unacked_.size() > 1) {
      engine::Debug::LogError("Upload " + std::to_string(MsgIdOf(unacked_.front().frame)) +
                              " dropped unacknowledged: too many uploads wait for the server");
      unackedBytes_ -= unacked_.front().frame.size();
      unacked_.pop_front();
    }
    return;
  }
  if (id == ProtoCodeDef::MsgLoginReq) {
    net::DecodeStatus st;
    // MsgIdOf returns 0 for a frame shorter than the header, so skipping the header here relies on
    // the login id not being 0. The player is remembered now because Observe needs it when the
    // login answer arrives.
    const MsgLoginReq req = MsgLoginReq::GetProto(std::span<const uint8_t>(msg).subspan(net::kHeaderSize), &st);
    if (st.ok()) loginAskedFor_ = req.playerId;
  }
  // Taken before the move below, which empties msg.
  const bool ping = id == ProtoCodeDef::MsgPing;
  // A mark is added only for a ping that was queued; one that never left gets no pong and would
  // shift the pairing of all later ones. Example: uploads 1 and 2, ping (mark 2), upload 3, ping
  // (mark 3). The first pong covers 1 and 2, the second covers 3.
  if (Queue(std::move(msg)) && ping) pingMarks_.push_back(uploadSeq_);
}

bool NetManager::Queue(Bytes msg) {
  auto c = conn_;
  if (!c || !c->connected || c->isClosing) return false;
  if (MsgIdOf(msg) == ProtoCodeDef::MsgInitReq && !c->tls && !c->loopback) {
    engine::Debug::LogError("Send refused: an init request carries a password and the connection is neither TLS "
                            "nor loopback");
    return false;
  }
  size_t size = 0;
  {
    std::lock_guard lock(c->writeMutex);
    if (c->queuedBytes + msg.size() > kMaxQueuedBytes) {
      engine::Debug::LogError("Send queue full (" + std::to_string(c->queuedBytes) + " bytes); frame dropped");
      return false;
    }
    c->queuedBytes += msg.size();
    c->writeQueue.emplace_back(std::move(msg));
    size = c->writeQueue.size();
  }
  // A frame stays in the queue until it is fully sent, so a size of 1 means the queue was empty
  // and no write is in flight. Otherwise OnSend goes on to this frame by itself; a second
  // StartSend would overlap the running write.
  if (size == 1) asio::post(io_->ctx, [c] { c->StartSend(); });
  return true;
}

// With uploads 4, 5 and 6 kept, 5 not ackable, and seq 5, only 4 is removed: 5 did not leave on a
// logged-in connection and 6 is newer. The order of the rest is preserved, so they are sent again
// in sequence.
void NetManager::AckUploadsUpTo(uint64_t seq) {
  std::deque<Unacked> left;
  for (Unacked& u : unacked_) {
    if (u.ackable && u.seq <= seq)
      unackedBytes_ -= u.frame.size();
    else
      left.push_back(std::move(u));
  }
  unacked_.swap(left);
}

// Updates the upload bookkeeping only; the frame still goes to its handler afterwards. The error
// cases just log and leave unacked_ as it is, since removal there is up to pongs, a change of
// player and the size limit.
void NetManager::Observe(const net::Frame& m) {
  switch (m.msgId) {
    case ProtoCodeDef::MsgPong:
      if (!pingMarks_.empty()) {
        AckUploadsUpTo(pingMarks_.front());
        pingMarks_.pop_front();
      }
      return;
    case ProtoCodeDef::MsgErrorId: {
      net::DecodeStatus st;
      const MsgError e = MsgError::GetProto(m.body, &st);
      if (!st.ok() || !IsUpload(static_cast<uint16_t>(e.m_param))) return;
      if (e.m_errcode == kSaveFailed)
        engine::Debug::LogWarning("The server could not store upload " + std::to_string(e.m_param) +
                                  "; it is kept and sent again after the next login");
      else if (e.m_errcode == kSaveRefused)
        engine::Debug::LogError("The server refused upload " + std::to_string(e.m_param) + " for good");
      else
        engine::Debug::LogWarning("The server did not take upload " + std::to_string(e.m_param) + " (error " +
                                  std::to_string(e.m_errcode) + ")");
      return;
    }
    case ProtoCodeDef::MsgLoginRsp: {
      net::DecodeStatus st;
      const MsgLoginRsp rsp = MsgLoginRsp::GetProto(m.body, &st);
      // Only result 1 counts as logged in. After any other answer the kept uploads are neither
      // sent nor dropped.
      if (!st.ok() || rsp.result != 1) return;
      connLoggedIn_ = true;
      if (uploadsOf_ != loginAskedFor_ && !unacked_.empty()) {
        engine::Debug::LogWarning(std::to_string(unacked_.size()) + " unacknowledged uploads of player " +
                                  std::to_string(uploadsOf_) + " dropped: another player logged in");
        unacked_.clear();
        unackedBytes_ = 0;
      }
      uploadsOf_ = loginAskedFor_;
      // Before the login's handler runs: what it asks for next sees them stored.
      size_t again = 0;
      for (Unacked& u : unacked_) {
        // Skips uploads that already left on this logged-in connection, so a second login answer
        // does not send them twice.
        if (u.ackable) continue;
        // Passes a copy, because the frame must stay available for another attempt. If Queue
        // refuses it, ackable stays false and it waits for the next login.
        u.ackable = Queue(u.frame);
        if (u.ackable) ++again;
      }
      if (again > 0) {
        engine::Debug::Log("Sent " + std::to_string(again) + " unacknowledged uploads again after the login");
        // The ping goes out at the next MsgUpdate, not here, so it is queued behind the uploads
        // just sent and behind whatever the login's handler uploads.
        ackDue_ = true;
      }
      return;
    }
    default:
      return;
  }
}

void NetManager::Close() {
  auto c = conn_;
  if (!c || !c->connected) return;
  bool closeNow = false;
  {
    std::lock_guard lock(c->writeMutex);
    closeNow = c->writeQueue.empty();
    if (!closeNow) c->isClosing = true;
  }
  if (closeNow) {
    c->connected = false;
    asio::post(io_->ctx, [c] { c->CloseSocket(); });
    FireEvent(NetEvent::Close, "");
  }
}

// Clears connected before the close is posted, so OnReceive and OnSend return early on the aborted
// operations instead of treating them as a loss.
void NetManager::Drop(const std::string& why) {
  auto c = conn_;
  if (!c || !c->connected) return;
  engine::Debug::LogWarning("Connection dropped: " + why);
  // The send chain stops at its next completion; what it still held goes
  // with the connection.
  c->connected = false;
  asio::post(io_->ctx, [c] { c->CloseSocket(); });
  FireEvent(NetEvent::Close, why);
}

// Leaves the connection and the kept uploads alone. Whether those uploads are sent or dropped is
// decided at the next accepted login, by comparing players.
void NetManager::ClearSession() {
  isLogined = false;
  isFirstLogin = false;
  playerId = 0;
  roleName.clear();
  roleDescribe.clear();
  headId = 0;
  level = 0;
  loginTime = 0;
  gangId = 0;
  gangName.clear();
  gangIcon = 0;
  TeamID = 0;
  tempBaseData.clear();
  TempWorldChatList.clear();
  TempGangChatList.clear();
  TempPrivateChatList.clear();
  TempFriendList.clear();
  TempBlackList.clear();
  TempRecommendList.clear();
  TempApplyList.clear();
  unansweredAdds.clear();
  requestsSent.clear();
}

void NetManager::Update() { MsgUpdate(); }

void NetManager::MsgUpdate() {
  // This local pointer keeps the connection alive while handlers run, even if one of them calls
  // Connect or Shutdown, and lets the loop below notice that conn_ has changed.
  auto c = conn_;
  if (!c) return;
  // One ping after the uploads that left since the last: its answer acknowledges them.
  if (ackDue_ && connLoggedIn_ && c->connected) {
    ackDue_ = false;
    SendRecord(MsgPing{});
  }
  if (c->msgCount == 0 && !c->lostPending) return;
  // The pump's frames from last time (dispatched, storage kept) become the
  // inbox; the inbox's become this batch. A handler that pumps again meanwhile
  // finds no spare and works with fresh storage.
  net::FrameQueue batch;
  batch.swap(pumpSpare_);
  std::string lostWhy;
  bool lost = false;
  bool resume = false;
  {
    std::lock_guard lock(c->inboxMutex);
    // Only the swap happens under the lock, so the I/O thread can go on filling the inbox while
    // the handlers work through the batch.
    batch.swap(c->inbox);
    c->msgCount -= static_cast<int32_t>(batch.Size());
    resume = c->receivePaused;
    c->receivePaused = false;
    if (c->lostPending && !c->lostReported) {
      lost = true;
      lostWhy = c->lostReason;
      c->lostReported = true;
    }
  }
  if (resume) asio::post(io_->ctx, [c] { c->StartReceive(); });
  for (const net::Frame& m : batch.Frames()) {
    if (conn_ != c) break;  // a handler connected again: the rest belongs to the old connection
    Observe(m);
    DispatchReceived(m);
  }
  batch.Clear();
  pumpSpare_.swap(batch);
  // Fired after the batch, so listeners hear of the loss only once the last received messages are
  // dispatched. If a handler has already connected again, the old loss is not reported.
  if (lost && conn_ == c) FireEvent(NetEvent::Close, lostWhy);
}

void NetManager::DispatchReceived(const net::Frame& m) {
  // Chat lines pushed by others come as fast as they are typed: no line each.
  if (m.msgId != ProtoCodeDef::MsgChatNotify) net::LogLine() << "NetManager receive msgId = " << m.msgId;
  SocketDispatcher::Dispatch(m.msgId, m.body);
}

void NetManager::AddEventListener(NetEvent netEvent, NetEventListener listener) {
  eventListeners[netEvent].push_back(std::move(listener));
}

void NetManager::RemoveEventListener(NetEvent netEvent, const NetEventListener& listener) {
  auto it = eventListeners.find(netEvent);
  if (it == eventListeners.end()) return;
  auto& list = it->second;
  for (auto l = list.begin(); l != list.end(); ++l) {
    // Removes the first match only: a listener added twice is still called once afterwards.
    if (*l == listener) {
      list.erase(l);
      return;
    }
  }
}

void NetManager::FireEvent(NetEvent netEvent, const std::string& err) {
  auto it = eventListeners.find(netEvent);
  if (it == eventListeners.end() || it->second.empty()) return;
  // Because the copy is what runs, a listener removed during this event is still called, and one
  // added during it first hears the next event.
  const auto listeners = it->second;  // a listener may add or remove listeners
  for (const auto& l : listeners) l(err);
}

void NetManager::AddMsgListener(int16_t msgId, MsgListener listener) {
  msgListeners[msgId].push_back(std::move(listener));
}

void NetManager::RemoveMsgListener(int16_t msgId, const MsgListener& listener) {
  auto it = msgListeners.find(msgId);
  if (it == msgListeners.end()) return;
  auto& list = it->second;
  for (auto l = list.begin(); l != list.end(); ++l) {
    if (*l == listener) {
      list.erase(l);
      return;
    }
  }
}

void NetManager::FireMsg(int16_t msgId, const Bytes& body) {
  auto it = msgListeners.find(msgId);
  if (it == msgListeners.end()) return;
  const auto listeners = it->second;
  for (const auto& l : listeners) l(body);
}

// ---- senders ----

void NetManager::SendCGHeartBeatReturnReq(uint32_t result) {
  CGHeartBeatReturnReq m;
  m.result = result;
  SendRecord(m);
}

void NetManager::SendReqChangeRoleDescribe(const std::string& text) {
  MsgChangeRoleDescribeReq m;
  m.roleDescribe = text;
  SendRecord(m);
}

void NetManager::SendReqChangeName(const std::string& newName) {
  MsgChangeNameReq m;
  m.playerName = newName;
  SendRecord(m);
}

void NetManager::SendNoticeData() { SendRecord(MsgNoticeReq{}); }

void NetManager::SendReqChangHeadId(int32_t id) {
  MsgChangeHeadIdReq m;
  m.headId = id;
  SendRecord(m);
}

void NetManager::SendClearPlayerReq() { SendRecord(MsgClearPlayerReq{}); }

void NetManager::SendReqBaseData() { SendRecord(MsgBaseDataReq{}); }
void NetManager::SendReqDetailData() { SendRecord(MsgDetailDataReq{}); }
void NetManager::SendReqItemData() { SendRecord(MsgItemDataReq{}); }
void NetManager::SendReqTaskData() { SendRecord(MsgTaskDataReq{}); }

void NetManager::SendReqSceneData(int32_t map_id) { SendRecord(ForMap<MsgSceneDataReq>(map_id)); }

void NetManager::SendReqDeleteData(int32_t map_id) { SendRecord(ForMap<MsgDeleteDataReq>(map_id)); }

// Like the other table and delete uploads below, this ends in Send, which keeps a copy of the
// frame until it is acknowledged.
void NetManager::SendBaseData(const IntIntTable& table) { SendRecord(net::TableRecord<MsgBaseDataSave>(table)); }

void NetManager::SendDetailData(const StrStrTable& table) { SendRecord(net::TableRecord<MsgDetailDataSave>(table)); }

void NetManager::SendItemData(const IntStrTable& table) { SendRecord(net::TableRecord<MsgItemDataSave>(table)); }

void NetManager::SendTaskData(const IntStrTable& table) { SendRecord(net::TableRecord<MsgTaskDataSave>(table)); }

void NetManager::SendSceneData(int32_t map_id, const IntStrTable& table) {
  auto m = net::TableRecord<MsgSceneDataSave>(table);
  // The table helper is given only the table, so the map id is filled in separately.
  m.map_id = map_id;
  SendRecord(m);
}

void NetManager::SendDeleteData(int32_t map_id, const std::vector<int32_t>& ids) {
  MsgDeleteDataSave m;
  m.map_id = map_id;
  // The count is taken from the list itself, so the two agree; an empty list is sent with a count
  // of 0.
  m.lenArray = static_cast<int32_t>(ids.size());
  m.tempDeleteData = ids;
  SendRecord(m);
}

void NetManager::SendChatReq(const std::string& message, int64_t toPlayerId, int16_t channel, int16_t chattype,
                             uint16_t index, uint16_t count) {
  MsgChatReq m;
  m.channel = channel;
  m.chattype = chattype;
  m.index = index;
  m.count = count;
  m.chatMessage = message;
  m.toPlayerId = toPlayerId;
  SendRecord(m);
}

void NetManager::SendGetChatDataReq() { SendRecord(MsgGetChatDataReq{}); }

void NetManager::SendCGFriendListReq() { SendRecord(CGFriendListReq{}); }

void NetManager::SendCGAddFriendReq(int64_t id) {
  // Every request is queued here, repeats included, because refusals are matched by order. Asking
  // 7, 9, 7 leaves 7, 9, 7 in this queue but only 7 and 9 in requestsSent.
  unansweredAdds.push_back(id);
  requestsSent.insert(id);
  SendRecord(ForPlayer<CGAddFriendReq>(id));
}

void NetManager::SendCGAddBlacklistReq(int64_t id) { SendRecord(ForPlayer<CGAddBlacklistReq>(id)); }

void NetManager::SendCGRemoveBlacklistReq(int64_t id) { SendRecord(ForPlayer<CGRemoveBlacklistReq>(id)); }

void NetManager::SendCGRemoveFriendReq(int64_t id) { SendRecord(ForPlayer<CGRemoveFriendReq>(id)); }

void NetManager::SendCGSearchFriendReq(const std::string& playerName) {
  CGSearchFriendReq m;
  m.playerName = playerName;
  SendRecord(m);
}

void NetManager::SendCGSearchFriendByPlayerIdReq(int64_t id) { SendRecord(ForPlayer<CGSearchFriendByPlayerIdReq>(id)); }

void NetManager::SendCGFriendRecommendReq(int16_t operate) {
  CGFriendRecommendReq m;
  m.operate = operate;
  SendRecord(m);
}

void NetManager::SendCGFriendApplyListReq() { SendRecord(CGFriendApplyListReq{}); }

void NetManager::SendCGFriendRequestEchoReq(uint16_t agree, const std::vector<int64_t>& playerIdList) {
  CGFriendRequestEchoReq m;
  // One answer applies to all the players in the list.
  m.agree = agree;
  m.playerIdList = playerIdList;
  SendRecord(m);
}
