/*
 * Runs HTTP(S) and file transfers through libcurl's multi interface on one background thread and
 * hands the outcome to whoever polls or waits. Send builds a Job with a configured easy handle and
 * submits it to Worker, whose loop starts it, drives it and ends it. The curl callbacks append
 * headers and body to State, which the request and the job share, so either may go away first.
 * State's mutex guards that data, while two atomics carry the done and abort signals. Limits,
 * timeouts and headers have to be set before Send, as later changes no longer reach the handle.
 */
#include "engine/web/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/core/Utf8.h"
#include "engine/device/Log.h"

namespace engine {

// Held by shared_ptr from both the WebRequest and its Job. The atomics may be read without the
// mutex; the network thread changes the other fields while the game reads them, so readers take
// the lock.
struct WebRequest::State {
  mutable std::mutex mutex;
  std::condition_variable doneCv;
  std::atomic<bool> done{false};
  std::atomic<bool> abortRequested{false};
  Result result = Result::InProgress;
  std::string error;
  long responseCode = 0;
  std::vector<std::pair<std::string, std::string>> headers;
  std::vector<std::uint8_t> body;
  // How much of body TakeNewBytes has handed out; it must not exceed body.size(), or the
  // subtraction there would wrap.
  std::size_t taken = 0;
  // Stays -1 until a length is announced; progress reads 0 until then.
  std::int64_t contentLength = -1;
  std::uint64_t maxBytes = 0;  // 0: no limit
  bool tooLarge = false;

  // Publishes the outcome and wakes waiters. It locks the mutex itself, so a caller must not hold
  // it. A code of 0 (no HTTP status) leaves responseCode as it was.
  void Finish(Result r, std::string err, long code) {
    {
      std::lock_guard lock(mutex);
      result = r;
      error = std::move(err);
      if (code != 0) responseCode = code;
      // Set last and under the mutex: a thread that sees done through IsDone also sees the result,
      // and Wait cannot miss the change between its check and its sleep.
      done.store(true, std::memory_order_release);
    }
    doneCv.notify_all();
  }
};

namespace {

// Folds ASCII letters only, independent of the locale, which is enough for header names.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// The right end also loses CR and LF because curl passes header lines with their line ending: "
// 42\r\n" becomes "42".
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

// An announced length is trusted for one allocation only this far.
constexpr std::uint64_t kMaxReserve = std::uint64_t{64} << 20;

// Everything curl holds pointers to during a transfer. It lives on the heap and moves between
// lists by unique_ptr, so its address, given to curl as callback data, stays fixed. The curl
// handles are freed by Worker::Release, not by a destructor.
struct Job {
  std::shared_ptr<WebRequest::State> state;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string url;
  bool headOnly = false;
  char errbuf[CURL_ERROR_SIZE] = {};
};

// Runs on the network thread for each piece of body. Returning a count other than n makes curl
// fail the transfer, which then reaches Complete with an error code.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* job = static_cast<Job*>(user);
  const size_t n = size * count;
  if (job->state->abortRequested.load(std::memory_order_relaxed)) return 0;  // makes curl stop
  auto& st = *job->state;
  std::lock_guard lock(st.mutex);
  // Subtracting avoids an overflowing sum, and cannot wrap as body never grows past maxBytes. With
  // a limit of 1000 and 900 bytes held, a piece of 200 exceeds the 100 left and is dropped whole.
  if (st.maxBytes != 0 && n > st.maxBytes - st.body.size()) {
    st.tooLarge = true;
    return 0;  // makes curl stop; nothing past the limit is kept
  }
  // Reserves on the first piece only. An announced 200 MiB without a limit reserves 64 MiB, and
  // the vector grows normally from there.
  if (st.body.empty() && st.contentLength > 0) {
    // One allocation for an announced body (never beyond the limit).
    auto want = static_cast<std::uint64_t>(st.contentLength);
    if (st.maxBytes != 0) want = std::min(want, st.maxBytes);
    st.body.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(want, kMaxReserve)));
  }
  st.body.insert(st.body.end(), reinterpret_cast<std::uint8_t*>(data), reinterpret_cast<std::uint8_t*>(data) + n);
  return n;
}

// Gets one header line at a time, not null-terminated, hence the view with an explicit length.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* job = static_cast<Job*>(user);
  const size_t n = size * count;
  std::string_view line(data, n);
  std::lock_guard lock(job->state->mutex);
  if (line.rfind("HTTP/", 0) == 0) {
    // A new response (after a redirect or a 100 Continue): forget the earlier headers.
    job->state->headers.clear();
    return n;
  }
  const auto colon = line.find(':');
  // The blank line that ends the headers has no colon; it is accepted by returning n, since any
  // other count would fail the transfer.
  if (colon == std::string_view::npos) return n;
  std::string name(Trim(line.substr(0, colon)));
  std::string value(Trim(line.substr(colon + 1)));
  if (EqualsIgnoreCase(name, "Content-Length")) {
    // stoll throws on text that is no number or is out of range. An exception must not travel
    // through curl's C code, so the value is ignored and the length stays as it was.
    try {
      job->state->contentLength = std::stoll(value);
    } catch (...) {
    }
    const auto& st = *job->state;
    // A HEAD answer may announce a length over the limit, because no body follows it. The flag
    // lets Complete name the size as the reason.
    if (!job->headOnly && st.maxBytes != 0 && st.contentLength > 0 &&
        static_cast<std::uint64_t>(st.contentLength) > st.maxBytes) {
      job->state->tooLarge = true;
      return 0;  // refused before any of the body is read
    }
  }
  job->state->headers.emplace_back(std::move(name), std::move(value));
  return n;
}

// One network thread for the process, started with the first request.
class Worker {
 public:
  static Worker& Get() {
    static Worker worker;
    return worker;
  }

  // Takes over the job. The lock covers the lazy start, so two first requests cannot create two
  // threads, and multi_ exists before the thread that uses it. The wakeup cuts short the loop's
  // poll, so the job need not wait for it to time out.
  void Submit(std::unique_ptr<Job> job) {
    std::lock_guard lock(mutex_);
    if (!thread_.joinable()) {
      curl_global_init(CURL_GLOBAL_DEFAULT);
      multi_ = curl_multi_init();
      thread_ = std::thread([this] { Run(); });
    }
    pending_.push_back(std::move(job));
    curl_multi_wakeup(multi_);
  }

  // Without a first Submit there is no multi handle and nothing to wake.
  void Wake() {
    std::lock_guard lock(mutex_);
    if (multi_) curl_multi_wakeup(multi_);
  }

  // The thread is joined before multi_ is cleaned up, since Run uses it up to its end. Run
  // finishes the jobs it had started; those still pending are finished here, so that nobody waits
  // on them in vain.
  ~Worker() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
      if (multi_) curl_multi_wakeup(multi_);
    }
    if (thread_.joinable()) thread_.join();
    for (auto& job : pending_) job->state->Finish(WebRequest::Result::Aborted, "aborted", 0);
    if (multi_) {
      curl_multi_cleanup(multi_);
      curl_global_cleanup();
    }
  }

 private:
  void Run() {
    // Touched by this thread alone, so it needs no lock; pending_ is the handover point.
    std::vector<std::unique_ptr<Job>> running;
    for (;;) {
      std::vector<std::unique_ptr<Job>> incoming;
      {
        std::lock_guard lock(mutex_);
        if (stop_) break;
        // Swapping keeps the lock short: jobs are started after it is released, and Submit is not
        // held up meanwhile.
        incoming.swap(pending_);
      }
      for (auto& job : incoming) {
        if (Start(*job)) running.push_back(std::move(job));
      }
      int still = 0;
      curl_multi_perform(multi_, &still);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it = std::find_if(running.begin(), running.end(),
                               [&](const auto& j) { return j->easy == msg->easy_handle; });
        if (it == running.end()) continue;
        // The message is read before Release, because removing the handle from the multi
        // invalidates it.
        Complete(**it, msg->data.result);
        Release(**it);
        running.erase(it);
      }
      // Catches aborts of transfers that receive no data and so never reach the check in OnBody.
      // It runs after the finished messages, so a transfer that completed first keeps its own
      // result.
      for (auto it = running.begin(); it != running.end();) {
        if ((*it)->state->abortRequested.load()) {
          (*it)->state->Finish(WebRequest::Result::Aborted, "aborted", 0);
          Release(**it);
          it = running.erase(it);
        } else {
          ++it;
        }
      }
      // Sleeps until there is socket activity, a wakeup or 100 ms have passed.
      curl_multi_poll(multi_, nullptr, 0, 100, nullptr);
    }
    for (auto& job : running) {
      job->state->Finish(WebRequest::Result::Aborted, "aborted", 0);
      Release(*job);
    }
  }

  // False means the job is already finished and released; the caller then lets it be destroyed
  // instead of tracking it.
  bool Start(Job& job) {
    if (job.state->abortRequested.load()) {
      job.state->Finish(WebRequest::Result::Aborted, "aborted", 0);
      Release(job);
      return false;
    }
    if (curl_multi_add_handle(multi_, job.easy) != CURLM_OK) {
      job.state->Finish(WebRequest::Result::ConnectionError, "could not start the request", 0);
      Release(job);
      return false;
    }
    return true;
  }

  // Turns curl's outcome into a Result. An abort or an exceeded limit also arrives here as a curl
  // error, because the callbacks stop a transfer by refusing data.
  void Complete(Job& job, CURLcode code) {
    long status = 0;
    curl_easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &status);
    if (code != CURLE_OK) {
      std::string reason = job.errbuf[0] ? std::string(job.errbuf) : curl_easy_strerror(code);
      bool tooLarge = code == CURLE_FILESIZE_EXCEEDED;
      {
        // Locked for the read only: Finish takes the same non-recursive mutex and would deadlock
        // inside this block.
        std::lock_guard lock(job.state->mutex);
        tooLarge = tooLarge || job.state->tooLarge;
      }
      if (tooLarge) reason = "the answer is larger than " + std::to_string(job.state->maxBytes) + " bytes";
      if (job.state->abortRequested.load()) {
        job.state->Finish(WebRequest::Result::Aborted, "aborted", status);
      } else {
        job.state->Finish(WebRequest::Result::ConnectionError, reason, status);
      }
      return;
    }
    {
      std::lock_guard lock(job.state->mutex);
      // Falls back to curl's own figure when no usable Content-Length header was seen.
      if (job.state->contentLength < 0) {
        curl_off_t len = -1;
        if (curl_easy_getinfo(job.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &len) == CURLE_OK && len >= 0)
          job.state->contentLength = len;
      }
    }
    // Curl counts a 404 as a completed transfer, so the status is checked here; the body of such
    // an answer stays readable. A file transfer has status 0 and counts as a success.
    if (status >= 400) {
      job.state->Finish(WebRequest::Result::ProtocolError, "HTTP/1.1 " + std::to_string(status), status);
    } else {
      job.state->Finish(WebRequest::Result::Success, "", status);
    }
  }

  // The handle leaves the multi before it is cleaned up, and the header list goes last because
  // curl uses it without copying. Cleared pointers make a second call harmless.
  void Release(Job& job) {
    if (job.easy) {
      curl_multi_remove_handle(multi_, job.easy);
      curl_easy_cleanup(job.easy);
      job.easy = nullptr;
    }
    if (job.headers) {
      curl_slist_free_all(job.headers);
      job.headers = nullptr;
    }
  }

  std::mutex mutex_;
  std::vector<std::unique_ptr<Job>> pending_;
  std::thread thread_;
  CURLM* multi_ = nullptr;
  bool stop_ = false;
};

}  // namespace

std::string ToRequestUrl(std::string_view pathOrUrl) {
  if (pathOrUrl.find("://") != std::string_view::npos) return std::string(pathOrUrl);
  // A file URL names a path from the root: a relative one is taken from the working folder.
  std::string path(pathOrUrl);
  if (!path.empty() && path.front() != '/') {
    std::error_code ec;
    auto absolute = std::filesystem::absolute(path, ec);
    if (!ec) path = absolute.lexically_normal().generic_string();
  }
  static const char* hex = "0123456789ABCDEF";
  std::string out = "file://";
  if (path.empty() || path.front() != '/') out += '/';
  // Unsigned, so that c >> 4 stays within 0..15 for UTF-8 bytes above 127. A space is 0x20 and
  // gives '2' and '0'.
  for (unsigned char c : path) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || c == '.' || c == '~' || c == '/';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

WebRequest::WebRequest(Method method, std::string url)
    : method_(method), url_(std::move(url)), state_(std::make_shared<State>()) {}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
  return std::shared_ptr<WebRequest>(new WebRequest(Method::Get, std::move(url)));
}

std::shared_ptr<WebRequest> WebRequest::Head(std::string url) {
  return std::shared_ptr<WebRequest>(new WebRequest(Method::Head, std::move(url)));
}

// The job keeps its own reference to State, so the network thread can still finish it after this
// object is gone.
WebRequest::~WebRequest() {
  if (sent_ && !IsDone()) Abort();
}

void WebRequest::SetRequestHeader(std::string name, std::string value) {
  headers_.emplace_back(std::move(name), std::move(value));
}

void WebRequest::SetTimeoutSeconds(int seconds) { timeoutMs_ = seconds < 0 ? 0 : seconds * 1000L; }

// A negative time counts as 0, no limit.
void WebRequest::SetTimeout(std::chrono::milliseconds timeout) {
  timeoutMs_ = timeout.count() < 0 ? 0 : static_cast<long>(timeout.count());
}

void WebRequest::SetLowSpeedLimit(long bytesPerSecond, long seconds) {
  lowSpeedBytes_ = std::max(0L, bytesPerSecond);
  lowSpeedSeconds_ = std::max(0L, seconds);
}

void WebRequest::SetMaxBytes(std::uint64_t bytes) { maxBytes_ = bytes; }

// Configures the handle completely before Submit; afterwards the job belongs to the network thread
// and must not be touched here.
void WebRequest::Send() {
  if (sent_) return;
  sent_ = true;
  auto job = std::make_unique<Job>();
  job->state = state_;
  job->url = ToRequestUrl(url_);
  job->easy = curl_easy_init();
  if (!job->easy) {
    // No job reaches the worker in this case, so the request is finished here and waiters do not
    // hang.
    state_->Finish(Result::ConnectionError, "could not create the request", 0);
    return;
  }
  CURL* e = job->easy;
  curl_easy_setopt(e, CURLOPT_URL, job->url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
  // Leaves out file, so a server's redirect cannot turn the request into a read of a local file.
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
  // Keeps curl from using signals for timeouts, which is unsuitable in a process with several
  // threads.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, 15L);
  if (timeoutMs_ > 0) curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs_);
  if (lowSpeedBytes_ > 0 && lowSpeedSeconds_ > 0) {
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, lowSpeedBytes_);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, lowSpeedSeconds_);
  }
  // Written without the lock because the network thread does not know this State until Submit.
  state_->maxBytes = maxBytes_;
  job->headOnly = method_ == Method::Head;
  // Curl checks the announced size itself; OnBody covers bodies that announce none. The cap is
  // needed because curl_off_t is signed.
  if (maxBytes_ > 0 && method_ == Method::Get)
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(std::min<std::uint64_t>(maxBytes_, INT64_MAX)));
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, job->errbuf);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, job.get());
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, job.get());
  if (method_ == Method::Head) curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
  for (const auto& [name, value] : headers_) {
    job->headers = curl_slist_append(job->headers, (name + ": " + value).c_str());
  }
  if (job->headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, job->headers);
  Worker::Get().Submit(std::move(job));
}

// Before Send it finishes the request at once and marks it sent, so a later Send does nothing.
// Afterwards it only raises the flag: the result stays InProgress until the network thread has
// acted on it.
void WebRequest::Abort() {
  if (IsDone()) return;
  state_->abortRequested.store(true);
  if (!sent_) {
    sent_ = true;
    state_->Finish(Result::Aborted, "aborted", 0);
    return;
  }
  Worker::Get().Wake();
}

bool WebRequest::IsDone() const { return state_->done.load(std::memory_order_acquire); }

WebRequest::Result WebRequest::result() const {
  std::lock_guard lock(state_->mutex);
  return state_->result;
}

bool WebRequest::isNetworkError() const {
  const Result r = result();
  return r == Result::ConnectionError || r == Result::Aborted;
}

bool WebRequest::isHttpError() const { return result() == Result::ProtocolError; }

std::string WebRequest::error() const {
  std::lock_guard lock(state_->mutex);
  return state_->error;
}

long WebRequest::responseCode() const {
  std::lock_guard lock(state_->mutex);
  return state_->responseCode;
}

// If a name occurs more than once, the first value is returned.
std::string WebRequest::GetResponseHeader(std::string_view name) const {
  std::lock_guard lock(state_->mutex);
  for (const auto& [key, value] : state_->headers) {
    if (EqualsIgnoreCase(key, name)) return value;
  }
  return {};
}

std::vector<std::pair<std::string, std::string>> WebRequest::GetResponseHeaders() const {
  std::lock_guard lock(state_->mutex);
  return state_->headers;
}

std::vector<std::uint8_t> WebRequest::bytes() const {
  std::lock_guard lock(state_->mutex);
  return state_->body;
}

// Swaps instead of copying. Resetting taken goes with the emptied body; afterwards bytes() and
// downloadedBytes() report nothing.
std::vector<std::uint8_t> WebRequest::TakeBytes() {
  std::lock_guard lock(state_->mutex);
  if (!state_->done.load()) return {};
  std::vector<std::uint8_t> out;
  out.swap(state_->body);
  state_->taken = 0;
  return out;
}

std::string WebRequest::text() const {
  std::lock_guard lock(state_->mutex);
  const auto& b = state_->body;
  return std::string(utf8::StripBom({reinterpret_cast<const char*>(b.data()), b.size()}));
}

std::uint64_t WebRequest::downloadedBytes() const {
  std::lock_guard lock(state_->mutex);
  return state_->body.size();
}

// Leaves the bytes in body, so bytes() still returns everything. With 1000 bytes received and 600
// handed out, it appends 400.
std::size_t WebRequest::TakeNewBytes(std::vector<std::uint8_t>& out) {
  std::lock_guard lock(state_->mutex);
  const auto& b = state_->body;
  const std::size_t n = b.size() - state_->taken;
  out.insert(out.end(), b.begin() + static_cast<std::ptrdiff_t>(state_->taken), b.end());
  state_->taken = b.size();
  return n;
}

// 500 of 2000 announced bytes give 0.25. A finished request reports 1 even if it failed.
float WebRequest::downloadProgress() const {
  std::lock_guard lock(state_->mutex);
  if (state_->done.load()) return 1.0f;
  if (state_->contentLength <= 0) return 0.0f;
  return std::min(1.0f, static_cast<float>(static_cast<double>(state_->body.size()) /
                                           static_cast<double>(state_->contentLength)));
}

// The lock is released while waiting, so the callbacks can go on. The predicate returns at once
// for a finished request and ignores spurious wake-ups.
bool WebRequest::Wait(std::chrono::milliseconds timeout) const {
  std::unique_lock lock(state_->mutex);
  return state_->doneCv.wait_for(lock, timeout, [this] { return state_->done.load(); });
}

}  // namespace engine
