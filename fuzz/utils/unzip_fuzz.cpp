// Unpacking arbitrary bytes as an archive into a temporary folder, which is
// removed after each input. Nothing may land outside it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>

#include "engine/device/Log.h"
#include "framework/utils/ZipUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  static engine::LogCapture quiet;
  static const fs::path root = fs::temp_directory_path() / ("unzip_fuzz_" + std::to_string(::getpid()));
  static const bool setUp = [] {
    ZVK::ZipUtil::SetMaxUnzipSize(1 << 20);
    return true;
  }();
  (void)setUp;
  quiet.Clear();

  const fs::path target = root / "target";
  std::error_code ec;
  fs::remove_all(root, ec);
  fs::create_directories(root, ec);
  ZVK::ZipUtil::UnZipFileByBytes(std::span<const std::uint8_t>(data, size), target.string(), true);
  ZVK::ZipUtil::UnZip(std::span<const std::uint8_t>(data, size));
  if (ZVK::ZipUtil::allSize != 0 || ZVK::ZipUtil::curSize != 0) std::abort();
  // Only the target folder may exist beside nothing else.
  for (const auto& entry : fs::directory_iterator(root, ec))
    if (entry.path() != target) std::abort();
  fs::remove_all(root, ec);
  return 0;
}
