#pragma once
// The start's check of the bundles in the persistent folder against the file
// list beside them ("name,version,size" lines, the version being the file's
// md5 digest when it was packed by us). A truncated, grown or bit-flipped
// bundle, a missing one, one reached through a symbolic link or a list line
// that does not read is damage; the caller copies the packaged bundles again.
// Runs on the calling thread and reads nothing outside the folder: no link is
// followed.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ZVK {

class BundleCheck {
 public:
  // Digests are compared only where that is cheap: files up to this size, and
  // until this many bytes were hashed at one start. Sizes are always compared.
  static constexpr std::int64_t kMaxHashedFile = std::int64_t{8} << 20;
  static constexpr std::int64_t kMaxHashedTotal = std::int64_t{64} << 20;

  struct Damage {
    std::string name;  // the listed name; empty for a list line that does not read
    std::string why;
    // The symbolic link on the way to the bundle, when there is one: what a
    // repair removes (the link itself, never what it points at).
    std::filesystem::path link = {};
  };

  // Every damaged entry of the list, in list order; empty when all is well.
  static std::vector<Damage> Check(const std::filesystem::path& folder, std::string_view fileList);

  // The first of folder/a, folder/a/b, ... folder/name that is a symbolic
  // link, for a name with "/" between its parts; nothing when none is.
  static std::optional<std::filesystem::path> LinkOnTheWay(const std::filesystem::path& folder,
                                                           std::string_view name);

  // True when the version reads as an md5 digest (32 hex digits).
  static bool IsDigest(std::string_view version);
};

}  // namespace ZVK
