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

void SetLogLevel(LogLevel minimum) {
  std::lock_guard lock(LogMutex());
  g_minimum = minimum;
}

void Log(LogLevel level, std::string_view message) {
  std::lock_guard lock(LogMutex());
  if (g_capture) {
    g_capture->records_.push_back({level, std::string(message)});
    if (g_capture->quiet_) return;
  }
  if (level < g_minimum) return;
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
