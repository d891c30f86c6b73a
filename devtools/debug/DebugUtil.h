#pragma once
// Logging and assertions by channel for developers: each line carries the
// local time, channels are switched by a bit mask, and a failed assertion
// throws. Formatting follows the composite "{0}" style; without arguments the
// text is written as it stands, placeholders included.
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace BTUtils {

enum class LogMask : int { COMMON = 0, NETWORK = 1, DEV_2 = 2, DEV_3 = 3, DEV_4 = 4, DEV_5 = 5, DEV_6 = 6 };
enum class LogType { Error, Assert, Warning, Log, Exception };

class DebugUtil {
 public:
  static inline bool isLog = true;
  static inline int showMask = -1;  // negative: every channel

  // A channel passes when the mask is negative or holds the channel's bit.
  static bool Passes(LogMask mask) {
    return showMask < 0 || (static_cast<unsigned>(showMask) >> static_cast<int>(mask) & 1u) != 0;
  }

  template <class L, class... A>
  static void Log(LogMask mask, const L& log, const A&... args) {
    if (Passes(mask)) Log(log, args...);
  }
  template <class L, class... A>
  static void Log(const L& log, const A&... args) {
    if (!isLog) return;
    EngineLog(Format(Text(log), {Text(args)...}), LogType::Log);
  }
  template <class T, class L, class... A>
  static void LogWithTag(LogMask mask, const T& tag, const L& log, const A&... args) {
    Log(mask, "[" + Text(tag) + "]" + Text(log), args...);
  }
  // A plain line tagged "[警告]", not a warning-level one.
  template <class L, class... A>
  static void LogWarning(LogMask mask, const L& log, const A&... args) {
    if (Passes(mask)) LogWithTag(mask, "警告", log, args...);
  }
  // Written whatever isLog and the mask say.
  template <class L, class... A>
  static void LogError(const L& log, const A&... args) {
    EngineLog(Format(Text(log), {Text(args)...}), LogType::Error);
  }
  // "<HH:mm:ss.fff>text\n" to the engine log; types other than error, warning and log are dropped.
  static void EngineLog(const std::string& log, LogType type);

  static void Assert(bool result) {
    if (!result) throw std::runtime_error("<Assert :" + Now() + ">");
  }
  template <class L, class... A>
  static void Assert(bool result, const L& log, const A&... args) {
    if (!result) throw std::runtime_error("<Assert :" + Now() + ">" + Format(Text(log), {Text(args)...}));
  }

  // "{N}" replaced by the N-th argument; without arguments the text as it stands.
  static std::string Format(const std::string& text, const std::vector<std::string>& args);
  // Local time as "HH:mm:ss.fff".
  static std::string Now();

 private:
  template <class T>
  static std::string Text(const T& v) {
    std::ostringstream out;
    out << v;
    return out.str();
  }
};

}  // namespace BTUtils
