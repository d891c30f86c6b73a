#pragma once
// The engine log: levels, one sink for the process, and a capture for tests.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

struct LogRecord {
  LogLevel level;
  std::string message;
};

// Writes one line to the process's error output, without rich-text tags (a
// capture records it as given). Safe from any thread.
void Log(LogLevel level, std::string_view message);
// The message without its rich-text tags (colour, bold, italic, size).
std::string PlainLogText(std::string_view message);

// Lines below this level are dropped (default: Debug, everything passes).
void SetLogLevel(LogLevel minimum);

// While alive, every line is recorded here. With quiet (the default) recorded
// lines are not printed. Captures nest; the innermost one records.
class LogCapture {
 public:
  explicit LogCapture(bool quiet = true);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogRecord> Records() const;
  bool Contains(std::string_view text) const;
  bool Contains(LogLevel level, std::string_view text) const;
  std::size_t Count(LogLevel level) const;
  void Clear();

 private:
  friend void Log(LogLevel, std::string_view);
  bool quiet_;
  LogCapture* outer_;
  std::vector<LogRecord> records_;
};

// The engine-style front the game code calls.
namespace Debug {
void Log(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);
}  // namespace Debug

}  // namespace engine
