#pragma once
// Web requests (GET and HEAD, optional "Range" and other headers) for http(s)://,
// file:// and plain file paths. A request runs on the engine's network thread;
// the game polls it from the main thread (IsDone) once per frame, or blocks with
// Wait for the few reads that must finish before start-up goes on.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class WebRequest {
 public:
  enum class Method { Get, Head };
  enum class Result { InProgress, Success, ConnectionError, ProtocolError, Aborted };

  static std::shared_ptr<WebRequest> Get(std::string url);
  static std::shared_ptr<WebRequest> Head(std::string url);

  ~WebRequest();  // a request still running is aborted
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  // Before Send.
  void SetRequestHeader(std::string name, std::string value);
  void SetTimeoutSeconds(int seconds);  // whole request; 0 = no limit (default)
  void SetTimeout(std::chrono::milliseconds timeout);  // the same, finer
  // A transfer slower than `bytesPerSecond` for `seconds` in a row is ended as a
  // network error: a server that sends headers and then stalls cannot hold a request.
  void SetLowSpeedLimit(long bytesPerSecond, long seconds);
  // A body larger than this (announced or arriving) ends the request as a network
  // error as soon as it shows; nothing beyond it is kept. 0 = no limit (default).
  void SetMaxBytes(std::uint64_t bytes);

  // Starts the request. A second call does nothing.
  void Send();
  void Abort();

  const std::string& url() const { return url_; }
  Method method() const { return method_; }

  bool IsDone() const;
  Result result() const;
  bool isNetworkError() const;  // could not connect, read or resolve; also aborted
  bool isHttpError() const;     // the server answered with a status of 400 or more
  // Empty while running and on success; a readable reason otherwise.
  std::string error() const;
  long responseCode() const;
  // Response header by name, ignoring case; empty when absent.
  std::string GetResponseHeader(std::string_view name) const;
  std::vector<std::pair<std::string, std::string>> GetResponseHeaders() const;

  // The body received so far (all of it once done).
  std::vector<std::uint8_t> bytes() const;
  // Moves the whole body out once the request is done (empty before, and after a
  // first call): for large bodies that are only written on.
  std::vector<std::uint8_t> TakeBytes();
  std::string text() const;  // the body as UTF-8, a leading byte-order mark dropped
  std::uint64_t downloadedBytes() const;
  // Appends to `out` the body bytes that arrived since the previous call; returns how many.
  std::size_t TakeNewBytes(std::vector<std::uint8_t>& out);
  // 0..1 when the length is known, else 0 until done.
  float downloadProgress() const;

  // Blocks the calling thread until done or until `timeout` has passed; true when done.
  bool Wait(std::chrono::milliseconds timeout) const;

  struct State;  // shared with the network thread

 private:
  WebRequest(Method method, std::string url);
  Method method_;
  std::string url_;
  std::vector<std::pair<std::string, std::string>> headers_;
  long timeoutMs_ = 0;
  long lowSpeedBytes_ = 0;
  long lowSpeedSeconds_ = 0;
  std::uint64_t maxBytes_ = 0;
  bool sent_ = false;
  std::shared_ptr<State> state_;
};

// "file://" URL for a local path (percent-encoded); URLs with a scheme pass unchanged.
std::string ToRequestUrl(std::string_view pathOrUrl);

}  // namespace engine
