#pragma once
// Starts a real game-server on a temporary database and talks to it with a
// plain blocking client.
#include <asio.hpp>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <cstdlib>
#include <string>
#include <vector>

#include "net/protocol/FrameReader.h"
#include "net/protocol/Messages.h"

extern char** environ;

namespace harness {

using Bytes = std::vector<uint8_t>;

// A fresh folder under the system's temporary folder, removed at the end.
class TempDir {
 public:
  TempDir() {
    static int n = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("game-server-test-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

class ServerProcess {
 public:
  // cheapHash: a cheap password hash keeps the tests quick (the format is the same).
  // env: NAME=VALUE settings added to the server's environment.
  explicit ServerProcess(const std::string& dbPath, std::vector<std::string> extra = {}, bool cheapHash = true,
                         std::vector<std::string> env = {}) {
    // GAME_SERVER_BINARY runs another build instead (a benchmark comparing two builds).
    const char* binary = std::getenv("GAME_SERVER_BINARY");
    std::vector<std::string> args{binary && *binary ? binary : GAME_SERVER_PATH, "--port", "0", "--db", dbPath};
    if (cheapHash) args.insert(args.end(), {"--scrypt-log2n", "10"});
    // Tests are developers: the developer tools' clear-saves request is answered.
    args.emplace_back("--developer");
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    // The server dies with the test: a test that crashes (no destructor runs)
    // must not leave a server holding ctest's output open. The signal follows
    // the thread that started the server, so start servers on the test's thread.
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ < 0) {
      ::close(out[0]);
      ::close(out[1]);
      throw std::runtime_error("cannot start game-server");
    }
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (::getppid() != parent) ::_exit(127);  // the test died before the line above
      ::dup2(out[1], 1);
      ::close(out[0]);
      ::close(out[1]);
      for (std::string& e : env) ::putenv(e.data());
      ::execve(argv[0], argv.data(), environ);
      ::_exit(127);
    }
    ::close(out[1]);
    // First line: "listening 127.0.0.1:<port>".
    std::string line;
    char c;
    pollfd p{out[0], POLLIN, 0};
    while (line.size() < 200 && ::poll(&p, 1, 10000) > 0 && ::read(out[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(out[0]);
    const std::string prefix = "listening 127.0.0.1:";
    if (line.rfind(prefix, 0) != 0) {
      Stop();  // a thrown constructor runs no destructor
      throw std::runtime_error("game-server said: " + line);
    }
    port_ = static_cast<uint16_t>(std::stoi(line.substr(prefix.size())));
  }
  ~ServerProcess() { Stop(); }

  uint16_t port() const { return port_; }
  pid_t pid() const { return pid_; }

  // SIGTERM and wait; the exit status (or -1 when it did not stop in time).
  int Stop() {
    if (pid_ <= 0) return status_;
    ::kill(pid_, SIGTERM);
    int st = 0;
    for (int i = 0; i < 1000; ++i) {
      if (::waitpid(pid_, &st, WNOHANG) == pid_) {
        pid_ = 0;
        status_ = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        return status_;
      }
      ::usleep(10000);
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &st, 0);
    pid_ = 0;
    return status_ = -1;
  }

 private:
  pid_t pid_ = 0;
  uint16_t port_ = 0;
  int status_ = -1;
};

class Client {
 public:
  // `from`: the loopback address to connect from (127.0.0.2 and on stand for other hosts).
  explicit Client(uint16_t port, const std::string& from = {}) : socket_(io_) {
    if (!from.empty()) {
      socket_.open(asio::ip::tcp::v4());
      socket_.bind(asio::ip::tcp::endpoint(asio::ip::make_address_v4(from), 0));
    }
    socket_.connect(asio::ip::tcp::endpoint(asio::ip::make_address_v4("127.0.0.1"), port));
    socket_.set_option(asio::ip::tcp::no_delay(true));
  }

  template <class R>
  void Send(const R& rec) {
    SendRaw(*net::BuildFrame(rec));
  }
  void SendRaw(const Bytes& b) { asio::write(socket_, asio::buffer(b)); }

  // The next frame, or nullopt at a time-out or when the server closed.
  std::optional<net::Frame> Next(int timeoutMs = -1) {
    if (timeoutMs < 0) timeoutMs = waitMs;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      net::Frame f;
      const auto st = reader_.Next(f);
      if (st == net::FrameReader::Status::Frame) return f;
      if (st == net::FrameReader::Status::BadLength) return std::nullopt;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
      if (left <= 0 || closed_) return std::nullopt;
      pollfd p{socket_.native_handle(), POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left)) <= 0) return std::nullopt;
      reader_.MakeRoom();
      asio::error_code ec;
      const size_t n = socket_.read_some(asio::buffer(reader_.WritePtr(), static_cast<size_t>(reader_.WriteRoom())), ec);
      if (ec || n == 0) {
        closed_ = true;
        continue;
      }
      reader_.Commit(static_cast<int32_t>(n));
    }
  }

  // The next frame decoded as R; fails the test when it is another message.
  template <class R>
  R Expect(int timeoutMs = -1) {
    auto f = Next(timeoutMs);
    if (!f) throw std::runtime_error("no reply; waited for " + std::to_string(R::msgId));
    if (f->msgId != R::msgId)
      throw std::runtime_error("got " + std::to_string(f->msgId) + ", waited for " + std::to_string(R::msgId));
    net::DecodeStatus st;
    R r = R::GetProto(f->body, &st);
    if (!st.ok()) throw std::runtime_error("broken body of " + std::to_string(R::msgId));
    if (f->type != 0) throw std::runtime_error("server frame with type " + std::to_string(f->type));
    return r;
  }

  // True when nothing arrives for a while (and the connection stays open).
  bool Quiet(int ms = 200) {
    auto f = Next(ms);
    if (f) stray_.push_back(*f);
    return !f && !closed_;
  }
  // True once the server has closed the connection.
  bool ClosedByServer(int timeoutMs = -1) {
    while (Next(timeoutMs)) {
    }
    return closed_;
  }

  MsgInitRsp Init(const std::string& entry, const std::string& account, const std::string& password) {
    MsgInitReq req;
    req.entry = entry;
    req.account = account;
    req.passwd = password;
    req.channelId = "9000";
    req.stime = "2025-01-01 08:00:00";
    req.flag = "1";
    Send(req);
    return Expect<MsgInitRsp>();
  }
  MsgInitRsp Register(const std::string& account, const std::string& password) {
    return Init("1", account, password);
  }
  // Init with entry 2, then the login request with the reply's ticket.
  MsgLoginRsp Login(const std::string& account, const std::string& password) {
    const MsgInitRsp init = Init("2", account, password);
    if (init.result != 1) {
      MsgLoginRsp failed;
      failed.result = init.result;
      return failed;
    }
    MsgLoginReq req;
    req.playerId = init.playerId;
    req.backId = 1;
    req.account = init.account;
    req.passwd = init.passwd;
    Send(req);
    playerId = init.playerId;
    return Expect<MsgLoginRsp>();
  }

  int64_t playerId = 0;
  int waitMs = 5000;  // how long a reply may take
  std::vector<net::Frame> stray_;

 private:
  asio::io_context io_;
  asio::ip::tcp::socket socket_;
  net::FrameReader reader_;
  bool closed_ = false;
};

}  // namespace harness
