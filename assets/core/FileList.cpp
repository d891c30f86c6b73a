/*
 * Turns the text of a bundle list into names or full entries, and entries back into text. Both
 * readers run over ForEachLine, which cuts the text into views without copying; ParseNames keeps
 * the part before the first comma, while Parse hands each line that is not blank to ParseLine for
 * the strict reading. Bad lines are logged through Printable and dropped, so one broken line does
 * not cost the rest of the list. No state is kept between calls.
 */
#include "assets/core/FileList.h"

#include <algorithm>
#include <set>
#include <unordered_map>

#include "engine/core/Utf8.h"
#include "engine/device/Log.h"
#include "engine/resources/AssetDecoder.h"
#include "engine/resources/SafePath.h"

namespace ZVK {

namespace {

std::string_view TrimLine(std::string_view s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

template <class F>
void ForEachLine(std::string_view text, F&& f) {
  // A byte order mark would otherwise become part of the first name.
  text = engine::utf8::StripBom(text);
  std::size_t start = 0;
  // With <= the text after the last line feed is passed on too, even when empty: "a\n" gives "a"
  // and then "". Callers must therefore skip empty lines.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    f(text.substr(start, end - start));
    start = end + 1;
  }
}

// Cuts to 200 bytes and masks those below 0x20, so a broken line can neither flood the log nor
// start a new line in it.
std::string Printable(std::string_view s) {
  std::string out;
  for (char c : s.substr(0, 200)) out += (static_cast<unsigned char>(c) < 0x20) ? '?' : c;
  return out;
}

}  // namespace

std::optional<std::int64_t> FileList::ParseInt64(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
    text.remove_suffix(1);
  while (!text.empty() && (text.front() == '\n' || text.front() == '\r' || text.front() == ' ' || text.front() == '\t'))
    text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  bool negative = false;
  if (text.front() == '+' || text.front() == '-') {
    negative = text.front() == '-';
    text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
  }
  std::uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const std::uint64_t d = static_cast<std::uint64_t>(c - '0');
    // Tests v * 10 + d against the limit before computing it. At 922337203685477580 a next digit 8
    // is refused for a positive number, as (INT64_MAX - 8) / 10 is one less; after a minus the
    // limit is one higher and it passes.
    if (v > (static_cast<std::uint64_t>(INT64_MAX) + (negative ? 1 : 0) - d) / 10) return std::nullopt;
    v = v * 10 + d;
  }
  // The magnitude of INT64_MIN does not fit the signed type, so it is returned directly and not
  // negated.
  if (negative) return v == static_cast<std::uint64_t>(INT64_MAX) + 1 ? INT64_MIN : -static_cast<std::int64_t>(v);
  return static_cast<std::int64_t>(v);
}

bool FileList::IsMarkerName(std::string_view name) {
  // Either case: a case-blind file system would take "DataInfo.txt" for the stamp.
  const std::string lower = engine::ToLowerAscii(name);
  return lower == "datainfo.txt" || lower == "filelist.txt";
}

bool FileList::AddSize(std::int64_t& total, std::int64_t size) {
  if (size < 0 || size > kMaxFileSize || total < 0) return false;
  std::int64_t sum = 0;
  if (__builtin_add_overflow(total, size, &sum) || sum > kMaxTotalSize) return false;
  total = sum;
  return true;
}

std::vector<std::string> FileList::ParseNames(std::string_view text) {
  std::vector<std::string> names;
  std::set<std::string, std::less<>> seen;
  ForEachLine(text, [&](std::string_view line) {
    line = TrimLine(line);
    const std::string_view name = line.substr(0, line.find(','));
    if (name.empty()) return;
    if (!engine::IsSafeRelativeName(name)) {
      engine::Debug::LogError("filelist.txt: unsafe file name skipped: " + Printable(name));
      return;
    }
    if (!seen.insert(std::string(name)).second) return;
    names.emplace_back(name);
  });
  return names;
}

std::optional<FileListEntry> FileList::ParseLine(std::string_view line, std::string* why) {
  auto fail = [&](const char* reason) -> std::optional<FileListEntry> {
    if (why) *why = reason;
    return std::nullopt;
  };
  line = TrimLine(line);
  const auto c1 = line.find(',');
  if (c1 == std::string_view::npos) return fail("not three comma-separated parts");
  const auto c2 = line.find(',', c1 + 1);
  if (c2 == std::string_view::npos || line.find(',', c2 + 1) != std::string_view::npos)
    return fail("not three comma-separated parts");
  FileListEntry e;
  e.name = std::string(line.substr(0, c1));
  // For "a/b.ab,1f,20" the commas are at 6 and 9, so the version is the 2 characters from 7 on.
  e.version = std::string(line.substr(c1 + 1, c2 - c1 - 1));
  const std::string_view sizeText = line.substr(c2 + 1);
  if (!engine::IsSafeRelativeName(e.name)) return fail("unsafe file name");
  if (IsMarkerName(e.name)) return fail("a copy marker is not a bundle file");
  auto size = ParseInt64(sizeText);
  if (!size || *size < 0) return fail("size is not a byte count");
  if (*size > kMaxFileSize) return fail("size above the largest a file may have");
  e.size = *size;
  return e;
}

std::vector<FileListEntry> FileList::Parse(std::string_view text, std::string_view source) {
  std::vector<FileListEntry> out;
  std::unordered_map<std::string, std::size_t> index;
  ForEachLine(text, [&](std::string_view line) {
    if (TrimLine(line).empty()) return;
    std::string why;
    auto e = ParseLine(line, &why);
    if (!e) {
      engine::Debug::LogError(std::string(source) + ": line skipped (" + why + "): " + Printable(line));
      return;
    }
    // The key is copied before e is moved from, and out.size() is the place a new entry will get.
    // For lines a, b, a the second a finds place 0 and overwrites it, giving the newer a and then
    // b.
    auto [it, added] = index.emplace(e->name, out.size());
    if (added)
      out.push_back(std::move(*e));
    else
      out[it->second] = std::move(*e);
  });
  return out;
}

// Nothing is escaped, so name and version must hold no comma or line feed if ParseLine is to read
// the line back.
std::string FileList::Write(const std::vector<FileListEntry>& entries) {
  std::string out;
  for (const auto& e : entries) out += e.name + "," + e.version + "," + std::to_string(e.size) + "\n";
  return out;
}

}  // namespace ZVK
