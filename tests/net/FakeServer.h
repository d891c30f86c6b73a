#pragma once
// A scripted peer for transport tests: listens on 127.0.0.1, accepts one
// connection at a time and reads and writes raw bytes with time-outs.
#include <asio.hpp>
#include <poll.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class FakeServer {
 public:
  using Bytes = std::vector<uint8_t>;

  FakeServer() : acceptor_(io_, asio::ip::tcp::endpoint(asio::ip::make_address_v4("127.0.0.1"), 0)) {}

  uint16_t port() const { return acceptor_.local_endpoint().port(); }

  // Accepts the next connection (the client's connect has already completed).
  bool Accept() {
    if (!WaitFd(acceptor_.native_handle(), 3000)) return false;
    peer_ = std::make_unique<asio::ip::tcp::socket>(io_);
    acceptor_.accept(*peer_);
    return true;
  }

  void Send(const Bytes& b) { asio::write(*peer_, asio::buffer(b)); }

  // Exactly n bytes, or nullopt on a time-out or a close before n.
  std::optional<Bytes> Read(size_t n, int timeoutMs = 3000) {
    Bytes out(n);
    size_t got = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (got < n) {
      const int left =
          static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count());
      if (left <= 0 || !WaitFd(peer_->native_handle(), left)) return std::nullopt;
      asio::error_code ec;
      const size_t k = peer_->read_some(asio::buffer(out.data() + got, n - got), ec);
      if (ec || k == 0) return std::nullopt;
      got += k;
    }
    return out;
  }

  // True when the client closed its side (end of stream) within the time.
  bool SeesEndOfStream(int timeoutMs = 3000) {
    uint8_t b;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      const int left =
          static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count());
      if (left <= 0 || !WaitFd(peer_->native_handle(), left)) return false;
      asio::error_code ec;
      const size_t k = peer_->read_some(asio::buffer(&b, 1), ec);
      if (ec || k == 0) return true;
    }
  }

  void ClosePeer() {
    asio::error_code ec;
    peer_->shutdown(asio::ip::tcp::socket::shutdown_both, ec);
    peer_->close(ec);
  }

  void StopListening() {
    asio::error_code ec;
    acceptor_.close(ec);
  }

 private:
  static bool WaitFd(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, ms) > 0;
  }

  asio::io_context io_;
  asio::ip::tcp::acceptor acceptor_;
  std::unique_ptr<asio::ip::tcp::socket> peer_;
};
