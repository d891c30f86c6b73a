#pragma once
// ZIP archives (deflate) for preparing and installing data, over libzip.
//
// Unpacking treats every archive as hostile: before anything is written, each
// entry name is checked (no absolute path, drive prefix, backslash, or ".."
// that climbs out of the target folder) and the declared sizes are held to a
// cap on the total unpacked size, which is enforced again while writing. A
// bad archive is refused as a whole. Each file is written under a temporary
// name and renamed when complete, so no half-written file takes a real name.
#include <atomic>
#include <cstdint>
#include <istream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct zip;  // libzip's archive (zip_t)

namespace ZVK {

class ZipUtil {
 public:
  using Bytes = std::vector<std::uint8_t>;

  // Progress of the unpacking in progress: the archive's length and the sum of
  // the compressed sizes of the entries reached. Both 0 when idle.
  static inline std::atomic<std::int64_t> allSize{0};
  static inline std::atomic<std::int64_t> curSize{0};

  // Cap on the bytes one unpack may write (and UnZip may return).
  static constexpr std::int64_t kDefaultMaxUnzipSize = std::int64_t{1} << 30;
  static constexpr std::int64_t kMaxEntries = 100000;
  static std::int64_t MaxUnzipSize();
  static void SetMaxUnzipSize(std::int64_t bytes);

  // An archive of one entry named fileName (UTF-8 name) holding source, at
  // the default level. Null (logged) on failure.
  static std::optional<Bytes> Zip(std::span<const std::uint8_t> source, std::string_view fileName);

  // Writes the archive desPath (level 9) from the folder sourcePath. Entry
  // names are the paths below sourcePath, with the folder's own name in front
  // when isContainRoot (lower-cased when isRootLower too); with isEncrypt each
  // file passes through EncryptTool::Encrypt first. A sourcePath ending with
  // the directory separator does nothing. False (logged) on failure; the
  // archive only takes its name when complete.
  static bool ZipDir(const std::string& sourcePath, const std::string& desPath, bool isContainRoot, bool isEncrypt,
                     bool isRootLower);

  // Adds the files under sourcePath to an open archive, recursively, skipping
  // ".meta" and ".DS_Store" files and ".svn" folders. folder is the root part
  // of the names (ending with "/"); names are taken below rootPath (default:
  // sourcePath). False (logged) when a file cannot be added.
  static bool CreateZipFiles(const std::string& sourcePath, zip* zipStream, const std::string& folder,
                             bool isContainRoot, bool isEncrypt, bool isRootLower, const std::string& rootPath = {});

  // Unpacking: nullopt on success, an error text otherwise (also logged).
  // Without unZipDir the archive unpacks beside itself into a folder named
  // after it. Both counters read 0 afterwards, whatever the outcome.
  static std::optional<std::string> UnZipFile(const std::string& zipFilePath, const std::string& unZipDir);
  // Every entry is written under a temporary name and renamed when whole, so
  // isSafeSave changes nothing: the safe way is the only way.
  static std::optional<std::string> UnZipFile(std::istream& iStream, const std::string& unZipDir, bool isSafeSave);
  static std::optional<std::string> UnZipFileByBytes(std::span<const std::uint8_t> bytes, const std::string& unZipDir,
                                                     bool isSafeSave);
  // "bytes为空" for null.
  static std::optional<std::string> UnZipFileByBytes(const Bytes* bytes, const std::string& unZipDir, bool isSafeSave);

  // The contents of all entries one after another; on failure (logged) what
  // was read up to it.
  static Bytes UnZip(std::span<const std::uint8_t> source);

  // The whole file; null (logged) when it cannot be read.
  static std::optional<Bytes> LoadBytes(const std::string& filename);

  // "(message\ntrace)", or with a trace of 101 characters or more
  // "(message\n<first 50>\n<last 16>)".
  static std::string FormatError(std::string_view message, std::string_view trace);
};

}  // namespace ZVK
