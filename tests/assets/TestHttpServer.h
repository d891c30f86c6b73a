/*
 * One background thread accepts a connection, reads the request headers, answers once and closes,
 * so requests are served strictly one after another and a slow answer holds up the next client.
 * Each complete request is logged before its answer is chosen. A forced failure status wins over
 * everything, then come the 404 cases, then ranges, and last the mode set for the path. Tests
 * steer it from their own thread, so the flags are atomic, and the log and the modes share one
 * mutex.
 */
#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for tests: serves files of a folder,
// answers HEAD and "Range: bytes=a-b", can be told to fail every request, and
// can misbehave on chosen paths (stall after the headers, trickle, send forever).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <poll.h>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace testing_http {

class TestHttpServer {
 public:
  explicit TestHttpServer(std::filesystem::path root) : root_(std::move(root)) {
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one; getsockname below reads back which, so parallel
    // tests do not collide.
    addr.sin_port = 0;
    ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listen_, 16);
    socklen_t len = sizeof addr;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // Started last: the members are built and the socket listens, so a client may connect as soon
    // as the constructor returns.
    thread_ = std::thread([this] { Serve(); });
  }

  ~TestHttpServer() {
    // Set before the shutdown wakes accept, so that Serve sees it and returns instead of trying
    // again. Misbehave watches the same flag, which lets the join below finish even during an
    // endless answer.
    stop_ = true;
    ::shutdown(listen_, SHUT_RDWR);
    ::close(listen_);
    thread_.join();
  }

  int port() const { return port_; }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  // Every request gets this status (0: serve normally).
  void FailWith(int status) { failStatus_ = status; }

  enum class Mode {
    Normal,
    StallAfterHeaders,  // headers with the file's length, then silence until the client leaves
    Trickle,            // the file one byte every 50 ms
    Endless,            // no length, bytes until the client leaves
  };
  // How a path ("/name", as requested) is answered.
  void SetMode(const std::string& target, Mode mode) {
    std::lock_guard lock(mutex_);
    modes_[target] = mode;
  }

  // Returns a copy made under the lock, in order of arrival. An entry is the method and the target
  // as sent, query included, such as "HEAD /a.ab?v=1".
  std::vector<std::string> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  void Serve() {
    while (!stop_) {
      int c = ::accept(listen_, nullptr, nullptr);
      if (c < 0) {
        if (stop_) return;
        continue;
      }
      Handle(c);
      ::close(c);
    }
  }

  void Handle(int c) {
    std::string req;
    char buf[4096];
    // Headers may arrive in pieces, so reading goes on until the blank line. A client that leaves
    // earlier gets no answer and no log entry.
    while (req.find("\r\n\r\n") == std::string::npos) {
      ssize_t n = ::recv(c, buf, sizeof buf, 0);
      if (n <= 0) return;
      req.append(buf, static_cast<size_t>(n));
    }
    std::istringstream in(req);
    std::string method, target, version;
    in >> method >> target >> version;
    std::string range;
    std::string line;
    // Drops what is left of the request line, so the loop starts at the first header. Lines keep
    // their "\r", hence the blank one equals "\r".
    std::getline(in, line);
    while (std::getline(in, line) && line != "\r") {
      if (line.rfind("Range:", 0) == 0 || line.rfind("range:", 0) == 0) range = line.substr(6);
    }
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(method + " " + target);
    }
    if (failStatus_ != 0) {
      Send(c, failStatus_, "Failed", "", method == "HEAD");
      return;
    }
    Mode mode = Mode::Normal;
    {
      std::lock_guard lock(mutex_);
      if (auto it = modes_.find(target); it != modes_.end()) mode = it->second;
    }
    // The file name loses the slash and the query and is then decoded: "/ui%2Fb.ab?v=1" becomes
    // "ui/b.ab". The mode above was looked up by the raw target.
    std::string rel = target.substr(1);
    auto q = rel.find('?');
    if (q != std::string::npos) rel.resize(q);
    rel = Decode(rel);
    auto path = root_ / rel;
    std::ifstream f(path, std::ios::binary);
    // Tested after decoding, so "%2e%2e" is refused like "..". Folders need their own test because
    // opening one as a stream can succeed.
    if (rel.find("..") != std::string::npos || !f || std::filesystem::is_directory(path)) {
      Send(c, 404, "Not Found", "", method == "HEAD");
      return;
    }
    std::string body((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (!range.empty()) {
      auto eq = range.find('=');
      auto dash = range.find('-');
      size_t from = std::stoul(range.substr(eq + 1, dash - eq - 1));
      std::string rest = range.substr(dash + 1);
      // The last byte is the default end, kept when the range has no end and stoul throws. With a
      // 10-byte body, "bytes=4-" gives bytes 4 to 9 and "bytes=4-6" gives three bytes; a start
      // past the end gives an empty 206.
      size_t to = body.size() ? body.size() - 1 : 0;
      try {
        to = std::min(to, static_cast<size_t>(std::stoul(rest)));
      } catch (...) {
      }
      body = from < body.size() ? body.substr(from, to - from + 1) : std::string();
      Send(c, 206, "Partial Content", body, method == "HEAD");
      return;
    }
    if (mode != Mode::Normal) {
      Misbehave(c, mode, body);
      return;
    }
    Send(c, 200, "OK", body, method == "HEAD");
  }

  // Until the client has gone or the server stops.
  void Misbehave(int c, Mode mode, const std::string& body) {
    std::string head = "HTTP/1.1 200 OK\r\n";
    // Without a length only the close of the connection ends the body, so the client cannot know
    // how much is coming.
    if (mode != Mode::Endless) head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    if (!SendAll(c, head)) return;
    const std::string chunk(64 * 1024, 'z');
    for (std::size_t sent = 0; !stop_;) {
      pollfd p{c, POLLIN, 0};
      // The wait also sets the pace: 50 ms between trickled bytes or checks of a stalled client,
      // none when sending endlessly.
      if (::poll(&p, 1, mode == Mode::Endless ? 0 : 50) > 0) {
        char b;
        if (::recv(c, &b, 1, MSG_DONTWAIT) <= 0) return;  // the client closed
      }
      if (mode == Mode::Trickle) {
        if (sent >= body.size()) return;
        if (!SendAll(c, body.substr(sent++, 1))) return;
      } else if (mode == Mode::Endless) {
        if (!SendAll(c, chunk)) return;
      }
    }
  }

  static bool SendAll(int c, const std::string& out) {
    size_t sent = 0;
    while (sent < out.size()) {
      // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a vanished client
      // into an error return instead of a SIGPIPE that would end the test process.
      ssize_t n = ::send(c, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<size_t>(n);
    }
    return true;
  }

  static std::string Decode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
      // A '%' without two characters after it is copied as it stands.
      if (s[i] == '%' && i + 2 < s.size()) {
        out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
        i += 2;
      } else {
        out += s[i];
      }
    }
    return out;
  }

  // Content-Length is the size of the full body even for HEAD, which leaves the body itself out: a
  // 10-byte file answers HEAD with length 10 and no bytes.
  static void Send(int c, int status, const char* reason, const std::string& body, bool head) {
    std::string out = "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nContent-Length: " +
                      std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
    if (!head) out += body;
    size_t sent = 0;
    while (sent < out.size()) {
      ssize_t n = ::send(c, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;
      sent += static_cast<size_t>(n);
    }
  }

  std::filesystem::path root_;
  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> failStatus_{0};
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
  std::map<std::string, Mode> modes_;
};

}  // namespace testing_http
