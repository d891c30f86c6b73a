/*
 * Replaces a file's content in one step: bytes go to a temporary file, and the rename in Commit
 * puts it in place once they are flushed. A Writer goes through Open, any number of Append calls
 * and one Commit. Between calls, a non-empty temp_ names a file this Writer created and still has
 * to rename or remove.
 */
#include "framework/utils/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#endif

namespace ZVK::AtomicFile {
namespace fs = std::filesystem;

fs::path TempPathFor(const fs::path& target) {
  static std::atomic<unsigned> counter{0};
  fs::path temp = target;
  long pid = 0;
#if defined(__unix__) || defined(__APPLE__)
  pid = static_cast<long>(::getpid());
#endif
  // The process id separates processes and the counter separates calls: with pid 812, the first
  // name for save.dat is save.dat.tmp812_0.
  temp += ".tmp" + std::to_string(pid) + "_" + std::to_string(counter.fetch_add(1));
  return temp;
}

Writer::~Writer() { Discard(); }

bool Writer::Open(const fs::path& target, std::string& error, fs::path tempPath) {
  Discard();
  std::error_code ec;
  const fs::path parent = target.parent_path();
  if (!parent.empty()) {
    fs::create_directories(parent, ec);
    if (ec) {
      error = "cannot create folder " + parent.string() + ": " + ec.message();
      return false;
    }
  }
  target_ = target;
  temp_ = tempPath.empty() ? TempPathFor(target) : std::move(tempPath);
  // Exclusive create: never through a link or over another writer's file.
  file_ = std::fopen(temp_.c_str(), "wbx");
  if (file_ == nullptr) {
    error = "cannot create " + temp_.string() + ": " + std::strerror(errno);
    // A file under this name may belong to another writer, so the name is forgotten; otherwise
    // Discard would delete that file.
    temp_.clear();
    return false;
  }
  return true;
}

bool Writer::Append(const void* data, std::size_t size, std::string& error) {
  if (file_ == nullptr) {
    error = "no file open";
    return false;
  }
  if (size != 0 && std::fwrite(data, 1, size, file_) != size) {
    error = "cannot write " + temp_.string() + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

bool Writer::Commit(std::string& error) {
  if (file_ == nullptr) {
    error = "no file open";
    return false;
  }
  // fflush hands the stdio buffer to the system and fsync pushes it to disk, both before the
  // rename, so the target is not replaced by data that failed to get there.
  bool ok = std::fflush(file_) == 0;
#if defined(__unix__) || defined(__APPLE__)
  ok = ok && ::fsync(::fileno(file_)) == 0;
#endif
  if (!ok) error = "cannot flush " + temp_.string() + ": " + std::strerror(errno);
  // The stream is closed even after a failed flush, and the first error is the one kept.
  if (std::fclose(file_) != 0 && ok) {
    error = "cannot close " + temp_.string() + ": " + std::strerror(errno);
    ok = false;
  }
  file_ = nullptr;
  if (ok) {
    std::error_code ec;
    fs::rename(temp_, target_, ec);
    if (ec) {
      error = "cannot rename " + temp_.string() + " to " + target_.string() + ": " + ec.message();
      ok = false;
    }
  }
  if (!ok) {
    std::error_code ignored;
    fs::remove(temp_, ignored);
  }
  // Forgotten on success too, so the destructor does not remove a file that appears under this
  // name later.
  temp_.clear();
  return ok;
}

void Writer::Discard() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!temp_.empty()) {
    std::error_code ignored;
    fs::remove(temp_, ignored);
    temp_.clear();
  }
}

bool Write(const fs::path& target, std::string_view data, std::string& error) {
  Writer writer;
  // A failed step skips the rest, and the Writer's destructor then removes the temporary file.
  return writer.Open(target, error) && writer.Append(data.data(), data.size(), error) && writer.Commit(error);
}

}  // namespace ZVK::AtomicFile
