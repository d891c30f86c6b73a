/*
 * Measures elapsed time from raw nanosecond readings and prints trees of watches as indented
 * lines. Construction takes the start reading, Stop freezes the end, and a watch still running is
 * read at the moment it is reported. The report walks children recursively, so a watch must not be
 * its own descendant.
 */
#include "framework/core/TimeWatcher.h"

#include <chrono>

#include "framework/core/TextFormat.h"

namespace ZVK {

namespace {
std::function<std::int64_t()>& TickSource() {
  static std::function<std::int64_t()> source;
  return source;
}

void AppendLine(std::string& out, int depth, const std::string& tag, std::size_t calls, double ms) {
  const std::string fields[] = {std::string(static_cast<std::size_t>(depth > 0 ? depth : 0), '\t'), tag,
                                std::to_string(calls), FormatFloat(static_cast<float>(ms))};
  const std::string_view format = TimeWatcher::FORMAT;
  for (std::size_t i = 0; i < format.size(); ++i) {
    // The length test keeps the look-ahead inside the format. Only the format is scanned, so a tag
    // that contains "{2}" is copied as it is.
    if (format[i] == '{' && i + 2 < format.size() && format[i + 2] == '}' && format[i + 1] >= '0' &&
        format[i + 1] <= '3') {
      out += fields[format[i + 1] - '0'];
      i += 2;
    } else {
      out += format[i];
    }
  }
  out += '\n';
}
}  // namespace

std::thread::id TimeWatcher::s_MainThreadId() {
  // Fixed by whichever thread calls first. The constructor calls it, so that is at the latest the
  // thread that builds the first watch.
  static const std::thread::id id = std::this_thread::get_id();
  return id;
}

std::int64_t TimeWatcher::NowNanos() {
  if (auto& s = TickSource()) return s();
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Start and stop readings are stored raw, so changing the source between them subtracts values
// from two different clocks.
void TimeWatcher::SetTickSource(std::function<std::int64_t()> nanoseconds) { TickSource() = std::move(nanoseconds); }

TimeWatcher::TimeWatcher(std::string tag) : tag_(std::move(tag)), start_(NowNanos()) { (void)s_MainThreadId(); }

TimeWatcher::Ptr TimeWatcher::BeginTime() { return std::make_shared<TimeWatcher>(std::string()); }

double TimeWatcher::Stop() {
  // A second Stop keeps the first end reading and returns the same time again.
  if (running_) {
    stop_ = NowNanos();
    running_ = false;
  }
  return ElapsedMilliseconds();
}

double TimeWatcher::ElapsedMilliseconds() const {
  const std::int64_t end = running_ ? NowNanos() : stop_;
  return static_cast<double>(end - start_) / 1.0e6;
}

void TimeWatcher::AddChild(Ptr child) {
  if (!children_) children_ = std::make_unique<std::vector<Ptr>>();
  children_->push_back(std::move(child));
}

void TimeWatcher::ExtractStackInfo(const std::vector<Ptr>* list, std::string& outInfo, bool collapse, int depth) {
  if (list == nullptr || list->empty()) return;
  if (!collapse) {
    for (const Ptr& w : *list) {
      if (!w) continue;
      AppendLine(outInfo, depth, w->tag_, 1, w->ElapsedMilliseconds());
      ExtractStackInfo(w->children(), outInfo, false, depth + 1);
    }
    return;
  }
  struct Group {
    std::string tag;
    std::size_t count = 0;
    double ms = 0;
    std::vector<Ptr> children;
  };
  std::vector<Group> groups;
  std::unordered_map<std::string, std::size_t> index;
  for (const Ptr& w : *list) {
    if (!w) continue;
    // The stored value is the index the new group is about to get, so the push must follow at
    // once. The vector keeps tags in order of first appearance, which the hash map would not.
    auto [it, fresh] = index.emplace(w->tag_, groups.size());
    if (fresh) groups.push_back(Group{w->tag_, 0, 0, {}});
    Group& g = groups[it->second];
    ++g.count;
    g.ms += w->ElapsedMilliseconds();
    // Children of all watches with one tag are pooled before recursing: two "Load" watches with
    // one "Parse" each print Load with 2 calls and, below it, Parse with 2.
    if (auto* c = w->children()) g.children.insert(g.children.end(), c->begin(), c->end());
  }
  for (const Group& g : groups) {
    AppendLine(outInfo, depth, g.tag, g.count, g.ms);
    if (!g.children.empty()) ExtractStackInfo(&g.children, outInfo, true, depth + 1);
  }
}

}  // namespace ZVK
