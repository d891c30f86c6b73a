#pragma once
// "filelist.txt": one line per bundle file, "name,version,size", lines separated
// by line feeds. name is the file's path below the bundle folder ("/" between
// folders), version a text, size a decimal byte count. Names from a list become
// paths only when they are safe relative names; every line that is skipped is
// logged.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ZVK {

struct FileListEntry {
  std::string name;
  std::string version;
  std::int64_t size = 0;
};

class FileList {
 public:
  // Largest size one listed file may claim. Downloads are held in memory until
  // checked, and no bundle of ours comes near this; a bigger claim is a broken or
  // hostile list, and sums of such claims overflow.
  static constexpr std::int64_t kMaxFileSize = std::int64_t{1} << 30;
  // Largest total a download list may add up to.
  static constexpr std::int64_t kMaxTotalSize = std::int64_t{16} << 30;

  // The copy markers live beside the bundles but are never bundles themselves: a
  // list that names them would overwrite the stamp.
  static bool IsMarkerName(std::string_view name);

  // total += size, when size is a byte count within kMaxFileSize and the sum stays
  // within kMaxTotalSize; false (total unchanged) otherwise.
  static bool AddSize(std::int64_t& total, std::int64_t size);

  // The copy's reading: the part of each line before the first comma, in order,
  // without duplicates. Empty names are skipped silently, unsafe ones with a log line.
  static std::vector<std::string> ParseNames(std::string_view text);

  // The update check's reading of one line: exactly three comma parts, a safe name
  // that is not a copy marker and a size of decimal digits within kMaxFileSize.
  // Nothing (and why) otherwise.
  static std::optional<FileListEntry> ParseLine(std::string_view line, std::string* why = nullptr);
  // Every good line in order (a later line of the same name replaces the earlier one);
  // bad lines are logged with `source` and skipped.
  static std::vector<FileListEntry> Parse(std::string_view text, std::string_view source);

  // One "name,version,size\n" per entry.
  static std::string Write(const std::vector<FileListEntry>& entries);

  // A decimal integer, white space around allowed; nothing for anything else.
  static std::optional<std::int64_t> ParseInt64(std::string_view text);
};

}  // namespace ZVK
