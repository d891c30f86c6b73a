#pragma once
// The service in-process: a peer that keeps what it is sent, and deferred
// work run at once on the calling thread.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "net/protocol/FrameReader.h"
#include "net/protocol/Messages.h"
#include "server/GameService.h"

namespace harness {

class FakePeer : public server::Peer {
 public:
  void Send(server::Bytes frame) override {
    reader_.Feed(frame, [&](const net::Frame& f) { got.push_back(f); });
  }
  void Kick() override { kicked = true; }
  void CloseAfterReplies(const std::string& why) override { closedWhy = why; }

  // The first frame not yet taken, decoded as R.
  template <class R>
  R Take() {
    if (got.empty()) throw std::runtime_error("nothing sent; waited for " + std::to_string(R::msgId));
    net::Frame f = got.front();
    got.erase(got.begin());
    if (f.msgId != R::msgId)
      throw std::runtime_error("got " + std::to_string(f.msgId) + ", waited for " + std::to_string(R::msgId));
    return R::GetProto(f.body);
  }

  std::vector<net::Frame> got;
  bool kicked = false;
  std::string closedWhy;  // set once the service asked to close after the replies

 private:
  net::FrameReader reader_;
};

// Handles one record as the frame the client would send; returns the delay
// the deferred work asked for (its work is run at once).
template <class R>
std::optional<std::chrono::milliseconds> Handle(server::GameService& svc, server::Peer& peer, const R& rec) {
  net::Frame f;
  const auto bytes = *net::BuildFrame(rec);
  net::FrameReader reader;
  reader.Feed(bytes, [&](const net::Frame& got) { f = got; });
  std::optional<server::Deferred> d = svc.Handle(peer, f);
  if (!d) return std::nullopt;
  std::function<void()> then = d->work();
  then();
  return d->delay;
}

inline MsgInitReq InitReq(const std::string& entry, const std::string& account, const std::string& password) {
  MsgInitReq req;
  req.entry = entry;
  req.account = account;
  req.passwd = password;
  req.channelId = "9000";
  req.stime = "2025-01-01 08:00:00";
  req.flag = "1";
  return req;
}

}  // namespace harness
