/*
 * Hands each message to the innermost capture, then prints it as one line on standard error unless
 * that capture is quiet or the level is below the minimum. One mutex guards the capture pointer,
 * the minimum level and the records, so logging and capture queries may come from different
 * threads. Captures are chained through outer_, which relies on them being destroyed in the
 * reverse order of their creation.
 */
#include "engine/device/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {
std::mutex& LogMutex() {
  static std::mutex m;
  return m;
}
LogCapture* g_capture = nullptr;
LogLevel g_minimum = LogLevel::Debug;

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}
}  // namespace

// Copies the message byte by byte, skipping a bracketed tag when its name is in kTags. The name is
// what remains after a leading slash and anything from '=' on are cut, so color=red and /color
// both reduce to color. A tag with another name, or a bracket that is never closed, is copied as
// it stands.
std::string PlainLogText(std::string_view message) {
  static constexpr std::string_view kTags[] = {"color", "b", "i", "size"};
  std::string out;
  out.reserve(message.size());
  for (std::size_t i = 0; i < message.size();) {
    if (message[i] == '<') {
      const std::size_t close = message.find('>', i);
      if (close != std::string_view::npos) {
        std::string_view tag = message.substr(i + 1, close - i - 1);
        if (!tag.empty() && tag.front() == '/') tag.remove_prefix(1);
        const std::string_view name = tag.substr(0, tag.find('='));
        bool known = false;
        for (std::string_view k : kTags) known = known || name == k;
        if (known) {
          i = close + 1;
          continue;
        }
      }
    }
    out += message[i++];
  }
  return out;
}

void SetLogLevel(LogLevel minimum) {
  std::lock_guard lock(LogMutex());
  g_minimum = minimum;
}

void Log(LogLevel level, std::string_view message) {
  std::lock_guard lock(LogMutex());
  if (g_capture) {
    // Recorded before the level check, so a capture also holds lines below the minimum.
    g_capture->records_.push_back({level, std::string(message)});
    if (g_capture->quiet_) return;
  }
  if (level < g_minimum) return;
  // The line goes out plain, to a terminal, a file or a pipe alike: nothing
  // there draws rich text, and a tag only hides the words from a search.
  // Captures keep the tags, as the game wrote them.
  std::string plain;
  if (message.find('<') != std::string_view::npos) {
    plain = PlainLogText(message);
    // message now views plain, which therefore has to live until the print below.
    message = plain;
  }
  // A string_view need not end in a zero byte, so its length is passed along.
  std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
  std::fflush(stderr);
}

LogCapture::LogCapture(bool quiet) : quiet_(quiet) {
  std::lock_guard lock(LogMutex());
  outer_ = g_capture;
  g_capture = this;
}

LogCapture::~LogCapture() {
  std::lock_guard lock(LogMutex());
  if (g_capture == this) g_capture = outer_;
}

// Returns a copy made under the lock, so the caller can walk it while other threads keep logging.
std::vector<LogRecord> LogCapture::Records() const {
  std::lock_guard lock(LogMutex());
  return records_;
}

bool LogCapture::Contains(std::string_view text) const {
  std::lock_guard lock(LogMutex());
  for (const auto& r : records_)
    if (r.message.find(text) != std::string::npos) return true;
  return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  std::lock_guard lock(LogMutex());
  for (const auto& r : records_)
    if (r.level == level && r.message.find(text) != std::string::npos) return true;
  return false;
}

std::size_t LogCapture::Count(LogLevel level) const {
  std::lock_guard lock(LogMutex());
  std::size_t n = 0;
  for (const auto& r : records_)
    if (r.level == level) ++n;
  return n;
}

void LogCapture::Clear() {
  std::lock_guard lock(LogMutex());
  records_.clear();
}

namespace Debug {
void Log(std::string_view message) { engine::Log(LogLevel::Info, message); }
void LogWarning(std::string_view message) { engine::Log(LogLevel::Warning, message); }
void LogError(std::string_view message) { engine::Log(LogLevel::Error, message); }
}  // namespace Debug

}  // namespace engine
