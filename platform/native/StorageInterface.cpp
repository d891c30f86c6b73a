/*
 * Creates the folder that a target file path lies in, with any missing parents; a failure is
 * logged, not thrown.
 */
#include "platform/native/StorageInterface.h"

#include <filesystem>

#include "engine/device/Log.h"

namespace ZVK {

void AndroidInterface::CopyAssetFilesToSDCard(const std::string& desFilePath, const std::string&) {
  const std::filesystem::path folder = std::filesystem::path(desFilePath).parent_path();
  // A bare file name such as "a.txt" has no parent folder, so there is nothing to create.
  if (folder.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) engine::Debug::LogError("AndroidInterface: cannot create " + folder.string() + ": " + ec.message());
}

}  // namespace ZVK
