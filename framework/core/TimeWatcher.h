#pragma once
// A tagged stopwatch that can hold child stopwatches, and a report of a tree
// of them with call counts and times. A profiling aid: it measures real
// elapsed time on a monotonic clock, not the wall clock.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

namespace ZVK {

class TimeWatcher {
 public:
  static constexpr std::string_view LINE = "--------------------Time Watcher---------------------";
  // One report line: indent, tag, call count, milliseconds.
  static constexpr std::string_view FORMAT = "{0}{1}\tCalls = {2}\tTime = {3} ms";

  using Ptr = std::shared_ptr<TimeWatcher>;

  struct StackInfo {
    std::vector<Ptr> RuningStack;
    std::vector<Ptr> RootStack;
  };

  explicit TimeWatcher(std::string tag);

  static Ptr BeginTime();
  // Stops the watch; elapsed milliseconds, fractions included.
  double Stop();
  static float StopTime(TimeWatcher& watcher) { return static_cast<float>(watcher.Stop()); }
  // Elapsed milliseconds so far (running or stopped).
  double ElapsedMilliseconds() const;

  void AddChild(Ptr child);
  const std::string& tag() const { return tag_; }
  const std::vector<Ptr>* children() const { return children_.get(); }

  // The nested-timing interface is inert.
  static void Clear() {}
  static void BeginStack(std::string_view) {}
  static void EndStack() {}
  static std::string FlushStackInfo(bool collapse, bool printToLog) { return {}; }

  // Appends one line per watcher ("<indent><tag>\tCalls = n\tTime = t ms"),
  // children indented one tab deeper; with collapse, watchers of one tag
  // make one line with their count and summed time.
  static void ExtractStackInfo(const std::vector<Ptr>* list, std::string& outInfo, bool collapse, int depth);

  // Tests: a nanosecond source in place of the monotonic clock; empty resets.
  static void SetTickSource(std::function<std::int64_t()> nanoseconds);

  static std::thread::id s_MainThreadId();
  // Per-thread stacks of the nested-timing interface (inert: nothing fills them).
  static std::unordered_map<std::thread::id, StackInfo>& s_StackInfoDict() {
    static std::unordered_map<std::thread::id, StackInfo> dict;
    return dict;
  }

 private:
  static std::int64_t NowNanos();

  std::string tag_;
  std::int64_t start_ = 0;
  std::int64_t stop_ = 0;
  bool running_ = true;
  std::unique_ptr<std::vector<Ptr>> children_;
};

}  // namespace ZVK
