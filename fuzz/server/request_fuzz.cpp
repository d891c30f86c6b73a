// The server's request handling on an arbitrary byte stream: the stream is
// cut into frames as a connection's receive side cuts it and every frame goes
// through the service, against a fresh in-memory database. The first byte
// picks the receive size and whether the connection has logged in already
// (a second player is online either way, to hear pushes).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "engine/device/Log.h"
#include "net/protocol/FrameReader.h"
#include "net/protocol/Messages.h"
#include "server/Database.h"
#include "server/GameService.h"
#include "server/ReceiveBuffer.h"

namespace {

class Peer : public server::Peer {
 public:
  void Send(server::Bytes frame) override {
    // Every frame the server sends must be one the client can cut.
    int32_t len = 0;
    if (frame.size() < 18) std::abort();
    std::memcpy(&len, frame.data(), 4);
    if (len < 18 || len > net::kMaxFrameLength || static_cast<size_t>(len) != frame.size()) std::abort();
    last = frame;
  }
  void Kick() override {}
  void CloseAfterReplies(const std::string&) override {}
  server::Bytes last;
};

void Run(server::GameService& svc, Peer& peer, const net::Frame& f) {
  std::optional<server::Deferred> d = svc.Handle(peer, f);
  if (d) d->work()();  // the hash job and its answer, here and at once
}

template <class R>
void Send(server::GameService& svc, Peer& peer, const R& rec) {
  net::FrameReader reader;
  reader.Feed(*net::BuildFrame(rec), [&](const net::Frame& f) { Run(svc, peer, f); });
}

template <class R>
R LastReply(const Peer& peer) {
  return R::GetProto(std::span<const uint8_t>(peer.last).subspan(18));
}

void LogIn(server::GameService& svc, Peer& peer, const std::string& account) {
  MsgInitReq init;
  init.account = account;
  init.passwd = "pw";
  init.entry = "1";
  Send(svc, peer, init);
  init.entry = "2";
  Send(svc, peer, init);
  const auto rsp = LastReply<MsgInitRsp>(peer);
  MsgLoginReq login;
  login.playerId = rsp.playerId;
  login.account = account;
  login.passwd = rsp.passwd;
  Send(svc, peer, login);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  engine::LogCapture quiet;
  const size_t piece = 1 + (data[0] >> 1) % 97;
  const bool loggedIn = data[0] & 1;
  const std::span<const uint8_t> stream(data + 1, size - 1);

  server::Database db(":memory:");
  server::ServiceConfig cfg;
  cfg.cost.log2N = 1;
  server::GameService svc(db, cfg);
  Peer other, peer;
  other.id = 1;
  other.address = peer.address = "127.0.0.1";
  peer.id = 2;
  LogIn(svc, other, "other");
  if (loggedIn) LogIn(svc, peer, "fuzz");

  server::ReceiveBudget budget(2u << 20);
  server::ReceiveBuffer rb(budget);
  size_t at = 0;
  for (;;) {
    net::Frame f;
    const int32_t cap = peer.playerId ? net::kMaxFrameLength : 4096;
    const auto st = rb.Next(f, cap);
    if (st == server::ReceiveBuffer::Status::Frame) {
      if (f.len < 18 || f.len > cap || f.body.size() != static_cast<size_t>(f.len - 18)) std::abort();
      Run(svc, peer, f);
      continue;
    }
    if (st != server::ReceiveBuffer::Status::NeedMore || at == stream.size()) break;
    const auto room = rb.WriteSpan();
    const size_t n = std::min({piece, room.size(), stream.size() - at});
    std::memcpy(room.data(), stream.data() + at, n);
    rb.Commit(n);
    at += n;
  }
  svc.OnClosed(peer);
  svc.OnClosed(other);
  return 0;
}
