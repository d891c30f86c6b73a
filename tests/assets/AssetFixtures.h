/*
 * Gives a test its own folder on disk and fills it. The writers create missing parent folders and
 * replace an existing file, so a tree can be laid out in whatever order suits the test. A failure
 * while an archive is being built throws, so a test does not go on with half a bundle. Paths into
 * the folder hold only as long as its TempDir lives.
 */
#pragma once
// Small fixtures for the asset tests: a temporary folder, text files, and zip
// archives made with libzip directly (independent of the bundle packer).
#include <unistd.h>
#include <zip.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace assets_test {

namespace fs = std::filesystem;

class TempDir {
 public:
  explicit TempDir(const std::string& tag) {
    // The process id keeps parallel runs apart and the counter keeps folders of one process apart:
    // the first TempDir("copy") of process 812 gets assets_copy_812_0.
    static std::atomic<int> counter{0};
    path_ = fs::temp_directory_path() /
            ("assets_" + tag + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() {
    // The error_code overload reports failure without throwing, which a destructor must not do.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }
  fs::path operator/(const std::string& rel) const { return path_ / rel; }

 private:
  fs::path path_;
};

inline void WriteFile(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

using Entries = std::vector<std::pair<std::string, std::string>>;

inline void WriteZip(const fs::path& p, const Entries& entries) {
  fs::create_directories(p.parent_path());
  fs::remove(p);
  int err = 0;
  zip_t* z = zip_open(p.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!z) throw std::runtime_error("zip_open failed");
  for (const auto& [name, data] : entries) {
    // The last argument 0 leaves the bytes with the caller. libzip reads them only in zip_close,
    // so the entries must stay alive until then.
    zip_source_t* s = zip_source_buffer(z, data.data(), data.size(), 0);
    if (zip_file_add(z, name.c_str(), s, ZIP_FL_ENC_UTF_8) < 0) throw std::runtime_error("zip_file_add failed");
  }
  if (zip_close(z) != 0) throw std::runtime_error("zip_close failed");
}

// A 2x3 PNG (stb reads its size from the header).
inline std::string TinyPng(int w = 2, int h = 3) {
  std::string png = "\x89PNG\r\n\x1a\n";
  // The length is given because the text starts with zero bytes, at which a plain literal would
  // end.
  png += std::string("\0\0\0\x0dIHDR", 8);
  auto be32 = [](int v) {
    std::string s(4, '\0');
    s[0] = static_cast<char>((v >> 24) & 255);
    s[1] = static_cast<char>((v >> 16) & 255);
    s[2] = static_cast<char>((v >> 8) & 255);
    s[3] = static_cast<char>(v & 255);
    return s;
  };
  png += be32(w) + be32(h);
  png += std::string("\x08\x06\x00\x00\x00", 5);
  png += std::string(4, '\0');  // CRC (stb's header probe does not check it)
  png += std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12);
  return png;
}

}  // namespace assets_test
