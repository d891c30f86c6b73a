/*
 * Gives file tests a scratch folder that lives as long as a TempDir object, with helpers to write
 * and read raw bytes and to list a folder as a sorted set that compares directly with an expected
 * one.
 */
#pragma once
// A fresh folder per test, removed afterwards.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace utils_test {

class TempDir {
 public:
  TempDir() {
    static std::atomic<int> counter{0};
    // The process id keeps parallel test runs apart and the counter keeps objects within one run
    // apart.
    path_ = std::filesystem::temp_directory_path() /
            ("utils_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    // Ids get reused, so a killed run may have left a folder of this name.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    // The error_code overload reports failure without throwing, as an exception leaving a
    // destructor would end the program.
    std::filesystem::remove_all(path_, ec);
  }
  // A copy would delete the folder while the other object still used it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string str(const std::string& rel = {}) const { return rel.empty() ? path_.string() : (path_ / rel).string(); }

 private:
  std::filesystem::path path_;
};

inline void WriteBytes(const std::filesystem::path& p, const std::string& bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

inline std::string ReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every path under root, relative, with "/" separators (folders end in "/").
inline std::set<std::string> Tree(const std::filesystem::path& root) {
  std::set<std::string> out;
  // A missing root gives an empty set; the iterator would throw.
  if (!std::filesystem::exists(root)) return out;
  for (auto& e : std::filesystem::recursive_directory_iterator(root)) {
    std::string rel = e.path().lexically_relative(root).generic_string();
    if (e.is_directory()) rel += "/";
    out.insert(rel);
  }
  return out;
}

}  // namespace utils_test
