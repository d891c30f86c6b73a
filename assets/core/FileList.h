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
  // The copy's reading: the part of each line before the first comma, in order,
  // without duplicates. Empty names are skipped silently, unsafe ones with a log line.
  static std::vector<std::string> ParseNames(std::string_view text);

  // The update check's reading of one line: exactly three comma parts, a safe name
  // and a size of decimal digits that fits 64 bits. Nothing (and why) otherwise.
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
