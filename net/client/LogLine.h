#pragma once
// A log line put together in a buffer the thread keeps, so the lines the
// handlers write for every message cost no allocation:
//   LogLine() << "GCAddFriendRsp msgId = " << id;  // written at the end of the statement
// LogLine(engine::Debug::LogError) writes at error level. A line started while
// another is being built (an operand that logs) uses a buffer of its own.
#include <charconv>
#include <concepts>
#include <string>
#include <string_view>

#include "engine/device/Log.h"

namespace net {

class LogLine {
 public:
  using Writer = void (*)(std::string_view);

  explicit LogLine(Writer write = engine::Debug::Log) : write_(write) {
    if (Busy()) {
      own_ = new std::string;
      buf_ = own_;
    } else {
      Busy() = true;
      buf_ = &Kept();
      buf_->clear();
    }
  }
  ~LogLine() {
    write_(*buf_);
    if (own_) {
      delete own_;
    } else {
      Busy() = false;
    }
  }
  LogLine(const LogLine&) = delete;
  LogLine& operator=(const LogLine&) = delete;

  LogLine& operator<<(std::string_view text) {
    buf_->append(text);
    return *this;
  }
  template <std::integral N>
  LogLine& operator<<(N n) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    buf_->append(digits, end);
    return *this;
  }

 private:
  static std::string& Kept() {
    thread_local std::string s;
    return s;
  }
  static bool& Busy() {
    thread_local bool busy = false;
    return busy;
  }

  Writer write_;
  std::string* buf_ = nullptr;
  std::string* own_ = nullptr;
};

}  // namespace net
