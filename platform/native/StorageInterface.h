#pragma once
// Free storage and packaged files of the phone build; off the phone these
// answer what a desktop has.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ZVK {

class AndroidInterface {
 public:
  static std::int64_t GetFreeStorage() { return 9223372036854775807LL; }
  static bool FileExist(const std::string&, const std::string&) { return false; }
  static std::optional<std::vector<std::uint8_t>> LoadFileFromStreamAssets(const std::string&) { return std::nullopt; }
  static std::optional<std::vector<std::string>> GetFileList(const std::string&) { return std::nullopt; }
  // Creates the folder of desFilePath when missing.
  static void CopyAssetFilesToSDCard(const std::string& desFilePath, const std::string& srcFilePath);
};

class IOSInterface {
 public:
  static std::int64_t GetFreeStorage() { return 2147483647; }
  static int GetPhoneXModel() { return 0; }
};

}  // namespace ZVK
