/*
 * Compares a bundle folder with the text of its file list and returns a record for each line that
 * fails, changing nothing on disk. Check runs the cheap tests first (line parses, no link on the
 * way, regular file, size) and md5 last; the first failure ends that line. The asset manager
 * removes what is reported and decides on a new copy.
 */
#include "assets/core/BundleCheck.h"

#include <fstream>
#include <system_error>

#include "assets/core/FileList.h"
#include "engine/core/Utf8.h"
#include "engine/resources/SafePath.h"
#include "framework/utils/Crypto.h"

namespace ZVK {

namespace fs = std::filesystem;

bool BundleCheck::IsDigest(std::string_view version) {
  if (version.size() != 32) return false;
  for (char c : version)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

// Walks down from folder one path part at a time and returns the first link: for "a/b.ab" with "a"
// a link, the result is folder/a. The folder itself is not examined. A part that is absent or
// cannot be queried ends the walk with nullopt.
std::optional<fs::path> BundleCheck::LinkOnTheWay(const fs::path& folder, std::string_view name) {
  fs::path at = folder;
  std::size_t start = 0;
  while (start < name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    at /= std::string(name.substr(start, end - start));
    std::error_code ec;
    const auto st = fs::symlink_status(at, ec);
    if (ec || st.type() == fs::file_type::not_found) return std::nullopt;
    if (st.type() == fs::file_type::symlink) return at;
    start = end + 1;
  }
  return std::nullopt;
}

std::vector<BundleCheck::Damage> BundleCheck::Check(const fs::path& folder, std::string_view fileList) {
  std::vector<Damage> damage;
  std::int64_t hashed = 0;
  std::size_t start = 0;
  int lineNo = 0;
  while (start <= fileList.size()) {
    std::size_t end = fileList.find('\n', start);
    if (end == std::string_view::npos) end = fileList.size();
    std::string_view line = fileList.substr(start, end - start);
    start = end + 1;
    ++lineNo;
    if (lineNo == 1) line = engine::utf8::StripBom(line);
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
    std::string why;
    auto entry = FileList::ParseLine(line, &why);
    // The empty name marks damage to the list itself, and CheckPersistentBundles relies on it to
    // name the list file in its log.
    if (!entry) {
      damage.push_back({"", "line " + std::to_string(lineNo) + " of the list does not read (" + why + ")"});
      continue;
    }
    // Must precede is_regular_file, which follows links and would accept a link to a good file.
    if (auto link = engine::IsSafeRelativeName(entry->name) ? LinkOnTheWay(folder, entry->name) : std::nullopt) {
      damage.push_back({entry->name, "a symbolic link", *link});
      continue;
    }
    auto path = engine::ResolveInside(folder, entry->name);
    std::error_code ec;
    if (!path || !fs::is_regular_file(*path, ec)) {
      damage.push_back({entry->name, "missing"});
      continue;
    }
    const auto size = fs::file_size(*path, ec);
    if (ec || static_cast<std::int64_t>(size) != entry->size) {
      damage.push_back({entry->name, (ec ? std::string("size unreadable") : std::to_string(size) + " bytes") +
                                         ", the list says " + std::to_string(entry->size)});
      continue;
    }
    // A file skipped here passes on its size alone. One too big for what is left of the total does
    // not use it up, so a smaller file later can still be hashed.
    if (!IsDigest(entry->version) || entry->size > kMaxHashedFile || hashed + entry->size > kMaxHashedTotal) continue;
    hashed += entry->size;
    std::ifstream in(*path, std::ios::binary);
    auto digest = in ? Crypto::Md5Hex(in) : std::nullopt;
    if (!digest) {
      damage.push_back({entry->name, "unreadable"});
      continue;
    }
    std::string listed = entry->version;
    for (char& c : listed)
      if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
    if (*digest != listed) damage.push_back({entry->name, "md5 " + *digest + ", the list says " + listed});
  }
  return damage;
}

}  // namespace ZVK
