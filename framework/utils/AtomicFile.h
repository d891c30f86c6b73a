#pragma once
// Writing a file whole under a temporary name and renaming it over the target.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace ZVK::AtomicFile {

// A name beside target that no other writer of this process uses.
std::filesystem::path TempPathFor(const std::filesystem::path& target);

// Creates the parent folder, writes data to a temporary file, flushes it to
// disk and renames it over target. On failure the temporary file is removed,
// target is untouched and error says why.
bool Write(const std::filesystem::path& target, std::string_view data, std::string& error);

// An open temporary file that becomes target on Commit; removed otherwise.
class Writer {
 public:
  Writer() = default;
  ~Writer();
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // tempPath empty: TempPathFor(target).
  bool Open(const std::filesystem::path& target, std::string& error, std::filesystem::path tempPath = {});
  bool Append(const void* data, std::size_t size, std::string& error);
  bool Commit(std::string& error);
  void Discard();

 private:
  std::FILE* file_ = nullptr;
  std::filesystem::path target_;
  std::filesystem::path temp_;
};

}  // namespace ZVK::AtomicFile
