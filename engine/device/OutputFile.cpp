/*
 * Writes a file by way of a temporary neighbour: check both names, make the parent folder if
 * allowed, write and sync the ".tmp" file, then rename it over the target. A reader thus finds
 * either the old contents or the new. The allowed roots sit in one list behind a mutex and must be
 * added before the writes that rely on them.
 */
#include "engine/device/OutputFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

namespace {

std::mutex& RootsMutex() {
  static std::mutex m;
  return m;
}
std::vector<fs::path>& Roots() {
  static std::vector<fs::path> roots;
  return roots;
}

// Compares whole path components, so /run/data2 is not inside /run/data, while /run/data itself
// is. It looks at the names alone, so both paths must already be canonical.
bool Inside(const fs::path& path, const fs::path& root) {
  auto p = path.begin(), r = root.begin();
  for (; r != root.end(); ++r, ++p) {
    if (r->empty()) continue;  // a trailing separator
    if (p == path.end() || *p != *r) return false;
  }
  return true;
}

bool MayCreate(const fs::path& folder) {
  std::error_code ec;
  // The folder does not exist yet; weakly_canonical resolves links in the part that does and folds
  // "..", so the comparison sees where the folder would really land.
  const fs::path where = fs::weakly_canonical(fs::absolute(folder, ec), ec);
  if (ec) return false;
  if (Inside(where, fs::weakly_canonical(fs::current_path(ec), ec))) return true;
  std::lock_guard lock(RootsMutex());
  for (const fs::path& root : Roots())
    if (Inside(where, root)) return true;
  return false;
}

// A name that exists must be a regular file: a device, a folder or a link is never replaced.
bool RegularOrMissing(const fs::path& p) {
  std::error_code ec;
  // symlink_status looks at the link itself; plain status would follow it and report the target's
  // type.
  const fs::file_status st = fs::symlink_status(p, ec);
  return !fs::exists(st) || fs::is_regular_file(st);
}

bool Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

}  // namespace

// An empty path, or one that cannot be resolved, is dropped without a report.
void OutputFile::AddRoot(const fs::path& folder) {
  if (folder.empty()) return;
  std::error_code ec;
  fs::path root = fs::weakly_canonical(fs::absolute(folder, ec), ec);
  if (ec) return;
  std::lock_guard lock(RootsMutex());
  Roots().push_back(std::move(root));
}

void OutputFile::ClearRoots() {
  std::lock_guard lock(RootsMutex());
  Roots().clear();
}

bool OutputFile::Write(const fs::path& file, std::string_view bytes, std::string* error) {
  if (file.empty() || file.filename().empty()) return Fail(error, "no file name");
  const fs::path tmp = file.string() + ".tmp";
  if (!RegularOrMissing(file)) return Fail(error, file.string() + " is not a regular file");
  if (!RegularOrMissing(tmp)) return Fail(error, tmp.string() + " is not a regular file");
  std::error_code ec;
  const fs::path parent = file.has_parent_path() ? file.parent_path() : fs::path(".");
  if (!fs::is_directory(parent, ec)) {
    if (fs::exists(parent, ec)) return Fail(error, parent.string() + " is not a folder");
    if (!MayCreate(parent)) return Fail(error, "will not make the folder " + parent.string() + " outside the run's folders");
    fs::create_directories(parent, ec);
    if (ec) return Fail(error, "cannot make " + parent.string() + ": " + ec.message());
  }
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return Fail(error, "cannot open " + tmp.string() + ": " + std::strerror(errno));
  bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fflush(f) == 0 && ok;
  // Synced before the rename, so the final name does not come to point at data still waiting in
  // memory. Putting ok last makes each step run even after an earlier one failed.
  ok = ::fsync(::fileno(f)) == 0 && ok;
  // Kept here because fclose may overwrite errno.
  const int saved = errno;
  ok = std::fclose(f) == 0 && ok;
  if (!ok) {
    fs::remove(tmp, ec);
    return Fail(error, "cannot write " + file.string() + ": " + std::strerror(saved ? saved : errno));
  }
  fs::rename(tmp, file, ec);
  if (ec) {
    // A separate code, so the cleanup does not overwrite the rename's reason in ec.
    std::error_code ignored;
    fs::remove(tmp, ignored);
    return Fail(error, "cannot write " + file.string() + ": " + ec.message());
  }
  return true;
}

}  // namespace engine
