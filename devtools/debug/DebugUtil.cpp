/*
 * Fills numbered placeholders, stamps lines with the local time and passes them to the engine's
 * log at the matching level. The header's templates turn their arguments into strings, run them
 * through Format and give the result to EngineLog, which adds the time from Now.
 */
#include "devtools/debug/DebugUtil.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/device/Log.h"

namespace BTUtils {

std::string DebugUtil::Format(const std::string& text, const std::vector<std::string>& args) {
  if (args.empty()) return text;
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '{') {
      const std::size_t close = text.find('}', i);
      if (close != std::string::npos && close > i + 1) {
        std::size_t index = 0;
        bool digits = true;
        for (std::size_t k = i + 1; k < close; ++k) {
          // The bound stops a long run of digits before index can overflow; such a placeholder
          // stays as written.
          if (text[k] < '0' || text[k] > '9' || index > 1000) {
            digits = false;
            break;
          }
          index = index * 10 + static_cast<std::size_t>(text[k] - '0');
        }
        if (digits && index < args.size()) {
          out += args[index];
          // Skips to the closing brace; an inserted argument is never scanned for placeholders
          // itself.
          i = close;
          continue;
        }
      }
    }
    // Reached by ordinary characters and by a "{" with no usable index: "{0} {1}" with the one
    // argument "a" gives "a {1}".
    out += text[i];
  }
  return out;
}

std::string DebugUtil::Now() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  const int ms = static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm local{};
  localtime_r(&t, &local);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d.%03d", local.tm_hour, local.tm_min, local.tm_sec, ms);
  return buf;
}

void DebugUtil::EngineLog(const std::string& log, LogType type) {
  const std::string line = "<" + Now() + ">" + log + "\n";
  switch (type) {
    case LogType::Error: engine::Log(engine::LogLevel::Error, line); break;
    case LogType::Warning: engine::Log(engine::LogLevel::Warning, line); break;
    case LogType::Log: engine::Log(engine::LogLevel::Info, line); break;
    default: break;
  }
}

}  // namespace BTUtils
