/*
 * Loopback sockets and frame parsing are combined into two test endpoints: one that answers in the
 * server's place, and one that forwards traffic and records it. ScriptedPeer runs wholly on the
 * test's thread: Accept takes a connection, then Send and Next exchange frames, with surplus
 * frames queued between calls. Relay works in the background, with one accepting thread and two
 * pump threads per connection, so the test reads its recorded frames under a mutex. Both listen on
 * a port the system picks, which the test reads through port() before pointing a client at it.
 */
#pragma once
// Helpers of the login tests: a scripted server peer, a recording relay that
// sits between the game and a real game-server, and a headless game booted
// from "Start" over the packaged data.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "net/protocol/FrameReader.h"
#include "net/protocol/Proto.h"

namespace logintest {

using Bytes = std::vector<uint8_t>;

// True also on hang-up or error, which poll reports unasked, so the recv or accept that follows is
// what tells data from a closed connection. A timeout and a failed poll both give false.
inline bool WaitReadable(int fd, int ms) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, ms) > 0;
}

// On loopback unless given another address (host order).
inline int Listen(uint16_t& port, uint32_t address = INADDR_LOOPBACK) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(address);
  // Port 0 lets the kernel choose a free port, so tests running side by side don't collide;
  // getsockname below reads the choice back.
  a.sin_port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 8) != 0) {
    ::close(fd);
    return -1;
  }
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  port = ntohs(a.sin_port);
  return fd;
}

inline int ConnectLoopback(uint16_t port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(port);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return fd;
}

inline bool WriteAll(int fd, const uint8_t* p, size_t n) {
  while (n > 0) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; without it SIGPIPE
    // would end the whole test process. send may take only part of the bytes, hence the loop.
    const ssize_t k = ::send(fd, p, n, MSG_NOSIGNAL);
    if (k <= 0) return false;
    p += k;
    n -= static_cast<size_t>(k);
  }
  return true;
}

// A server peer the test scripts by hand: one connection at a time.
class ScriptedPeer {
 public:
  ScriptedPeer() { listen_ = Listen(port_); }
  ~ScriptedPeer() {
    ClosePeer();
    StopListening();
  }
  uint16_t port() const { return port_; }

  bool Accept(int ms = 3000) {
    if (listen_ < 0 || !WaitReadable(listen_, ms)) return false;
    // The old connection is dropped only once a new one is waiting, so a timed-out Accept leaves
    // the current peer usable.
    ClosePeer();
    peer_ = ::accept(listen_, nullptr, nullptr);
    // A new reader per connection, so half a frame left from the last one can't be joined to the
    // new stream.
    reader_ = std::make_unique<net::FrameReader>();
    return peer_ >= 0;
  }

  template <class R>
  void Send(const R& rec) {
    const auto frame = net::BuildFrame(rec);
    WriteAll(peer_, frame->data(), frame->size());
  }
  void SendRaw(const Bytes& b) { WriteAll(peer_, b.data(), b.size()); }

  // The next frame from the client, or nothing within the time.
  std::optional<net::Frame> Next(int ms = 3000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      // One recv can complete several frames; the queue is served first, even when the time is up
      // or the peer has closed.
      if (!pending_.empty()) {
        net::Frame f = std::move(pending_.front());
        pending_.erase(pending_.begin());
        return f;
      }
      const int left = static_cast<int>(
          std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count());
      // Clamped because a negative timeout makes poll wait forever; at 0 it still picks up data
      // that has already arrived.
      if (peer_ < 0 || !WaitReadable(peer_, std::max(left, 0))) return std::nullopt;
      uint8_t buf[4096];
      const ssize_t k = ::recv(peer_, buf, sizeof buf, 0);
      if (k <= 0) return std::nullopt;
      reader_->Feed(std::span<const uint8_t>(buf, static_cast<size_t>(k)),
                    [this](net::Frame& f) { pending_.push_back(std::move(f)); });
    }
  }

  // The next frame of that id, skipping others (pings and the like).
  std::optional<net::Frame> NextOf(uint16_t msgId, int ms = 3000) {
    // One deadline covers all skipped frames: with ms 3000 and a ping after 1000, the next wait
    // gets about 2000. Skipped frames are dropped, so a later Next won't return them.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      auto f = Next(static_cast<int>(
          std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count()));
      if (!f) return std::nullopt;
      if (f->msgId == msgId) return f;
    }
  }

  void ClosePeer() {
    if (peer_ >= 0) {
      ::shutdown(peer_, SHUT_RDWR);
      ::close(peer_);
    }
    peer_ = -1;
  }
  void StopListening() {
    if (listen_ >= 0) ::close(listen_);
    listen_ = -1;
  }

 private:
  int listen_ = -1;
  int peer_ = -1;
  uint16_t port_ = 0;
  std::unique_ptr<net::FrameReader> reader_;
  std::vector<net::Frame> pending_;
};

// Passes bytes between the game and a real server and keeps every frame the
// game sent, in order.
class Relay {
 public:
  // Listens on loopback, or on another address of this machine (host order).
  explicit Relay(uint16_t upstream, uint32_t address = INADDR_LOOPBACK) : upstream_(upstream) {
    listen_ = Listen(port_, address);
    // Started in the body, when the members declared after acceptor_, such as mu_ and pumps_, are
    // already constructed.
    acceptor_ = std::thread([this] { AcceptLoop(); });
  }
  ~Relay() {
    stop_ = true;
    if (acceptor_.joinable()) acceptor_.join();
    std::lock_guard lock(mu_);
    for (auto& t : pumps_)
      if (t.joinable()) t.join();
    // Closed only after the pumps have ended, so no pump can touch a descriptor number the system
    // has reused.
    for (int fd : fds_) ::close(fd);
    if (listen_ >= 0) ::close(listen_);
  }
  uint16_t port() const { return port_; }

  std::vector<net::Frame> Frames() const {
    std::lock_guard lock(mu_);
    return frames_;
  }
  size_t Count(uint16_t msgId) const {
    std::lock_guard lock(mu_);
    size_t n = 0;
    for (const auto& f : frames_) n += f.msgId == msgId;
    return n;
  }
  // Polls in real time: the game's frames do not run meanwhile.
  bool PollUntil(const std::function<bool()>& pred, int ms = 5000) const {
    // mu_ is not held here, so pred may call Count or Frames, which lock it themselves.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
      if (pred()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return pred();
  }
  // No new connections; the open ones are cut.
  void Shutdown() {
    // Only a flag: the accepting thread closes the listener itself on its next pass, normally
    // within its 20 ms wait.
    refuse_ = true;
    std::lock_guard lock(mu_);
    for (int fd : fds_) ::shutdown(fd, SHUT_RDWR);
  }

 private:
  void AcceptLoop() {
    while (!stop_) {
      if (refuse_ && listen_ >= 0) {
        // Gone for good: later connects are refused outright.
        ::close(listen_);
        listen_ = -1;
      }
      // The short wait bounds how long a set stop_ or refuse_ goes unnoticed.
      if (listen_ < 0 || !WaitReadable(listen_, 20)) {
        if (listen_ < 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        continue;
      }
      int client = ::accept(listen_, nullptr, nullptr);
      if (client < 0) continue;
      int server = ConnectLoopback(upstream_);
      if (server < 0) {
        ::close(client);
        continue;
      }
      std::lock_guard lock(mu_);
      fds_.push_back(client);
      fds_.push_back(server);
      pumps_.emplace_back([this, client, server] { Pump(client, server, true); });
      pumps_.emplace_back([this, client, server] { Pump(server, client, false); });
    }
  }

  void Pump(int from, int to, bool record) {
    net::FrameReader reader;
    uint8_t buf[8192];
    while (!stop_) {
      if (!WaitReadable(from, 20)) continue;
      const ssize_t k = ::recv(from, buf, sizeof buf, 0);
      // Either side closing ends this pump, and the shutdowns after the loop wake the opposite
      // pump, whose recv then returns 0.
      if (k <= 0) break;
      // Recorded before forwarding, so a frame the server has answered is already counted. The raw
      // bytes are passed on as read, whether or not they complete a frame.
      if (record) {
        reader.Feed(std::span<const uint8_t>(buf, static_cast<size_t>(k)), [this](net::Frame& f) {
          std::lock_guard lock(mu_);
          frames_.push_back(std::move(f));
        });
      }
      if (!WriteAll(to, buf, static_cast<size_t>(k))) break;
    }
    ::shutdown(to, SHUT_RDWR);
    ::shutdown(from, SHUT_RDWR);
  }

  uint16_t upstream_;
  uint16_t port_ = 0;
  int listen_ = -1;
  std::atomic<bool> stop_{false};
  std::atomic<bool> refuse_{false};
  std::thread acceptor_;
  mutable std::mutex mu_;
  std::vector<std::thread> pumps_;
  std::vector<int> fds_;
  std::vector<net::Frame> frames_;
};

}  // namespace logintest
