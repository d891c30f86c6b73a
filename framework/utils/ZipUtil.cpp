/*
 * Packs folders or byte buffers into ZIP archives and unpacks them again through libzip. The
 * unpack overloads that write files lead to Extract, which runs PlanArchive over the whole entry
 * list before WriteEntry handles the first entry, so a bad name or declared size is found while
 * the target folder is still untouched. Extract's result goes through Report, which logs and
 * formats it. ZipDir opens an archive, lets CreateZipFiles fill it recursively, then closes it,
 * and the file data is read and compressed only at that close. The unpack cap and both progress
 * counters are shared process-wide.
 */
#include "framework/utils/ZipUtil.h"

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <system_error>

#include "engine/device/Log.h"
#include "framework/utils/AtomicFile.h"
#include "framework/utils/EncryptTool.h"
#include "framework/utils/FileUtil.h"
#include "framework/utils/Utf.h"

namespace ZVK {
namespace fs = std::filesystem;
namespace {

constexpr std::size_t kChunk = 2048;

// A function-local static, so the cap is initialized on first use, even if that comes from another
// file's static initializer. Being atomic, it can be changed while another thread unpacks.
std::atomic<std::int64_t>& MaxSize() {
  static std::atomic<std::int64_t> value{ZipUtil::kDefaultMaxUnzipSize};
  return value;
}

// The failure of one unpack: a message and where it happened.
struct Failure {
  std::string message;
  std::string trace;
};

// Returns a copy on purpose: the text belongs to the zip_error_t and is gone after zip_error_fini,
// so callers build their message first and finalize the error afterwards.
std::string ErrorText(zip_error_t* error) { return zip_error_strerror(error); }

// Also a copy, because libzip owns the text and it does not survive closing or discarding the
// archive.
std::string ArchiveError(zip_t* za) { return zip_strerror(za); }

// Sets both progress counters back to 0 however the unpack ends.
struct ProgressReset {
  ~ProgressReset() {
    ZipUtil::allSize = 0;
    ZipUtil::curSize = 0;
  }
};

// The extension as the file tools see it: from the last dot of the name on,
// so ".DS_Store" is its own extension.
std::string Extension(const std::string& name) {
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

// Entry names use '/' as the separator, and PlanName refuses a name with a backslash, so names
// built here must not keep one.
std::string Slashes(std::string text) {
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

// Touches only A to Z, so the bytes of multi-byte UTF-8 characters stay intact and the result does
// not depend on the locale.
std::string AsciiLower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// One entry as it will be unpacked: its path below the target folder as
// components, already checked.
struct PlannedEntry {
  zip_uint64_t index = 0;
  std::string name;
  std::vector<std::string> components;
  bool isFolder = false;
  std::int64_t compressedSize = 0;
  // The declared size, 0 when the archive states none. WriteEntry uses it as the upper limit for
  // the data, so an entry without a declared size may only be empty.
  std::int64_t size = 0;
};

// Checks an entry name and splits it; false with why when the name could
// reach outside the target folder.
bool PlanName(const std::string& name, PlannedEntry& entry, std::string& why) {
  if (name.empty()) {
    why = "an entry has an empty name";
    return false;
  }
  if (name.find('\\') != std::string::npos) {
    why = "entry name with a backslash: " + name;
    return false;
  }
  if (name.front() == '/') {
    why = "entry name with an absolute path: " + name;
    return false;
  }
  // The cast matters: isalpha is undefined for negative values, which a non-ASCII byte becomes
  // where char is signed.
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) {
    why = "entry name with a drive prefix: " + name;
    return false;
  }
  // ZIP has no separate folder type here: a trailing slash alone marks a folder, so it has to be
  // noted before splitting drops it.
  entry.isFolder = name.back() == '/';
  std::size_t start = 0;
  // The bound is <= so that the piece after the last slash is visited too; for "a/" that piece is
  // empty and skipped. "a//./b" gives {a, b}, and "a/../b.txt" pushes a, pops it and leaves
  // {b.txt}. "a/../../b" finds nothing left to pop at the second ".." and is refused.
  while (start <= name.size()) {
    auto slash = name.find('/', start);
    if (slash == std::string::npos) slash = name.size();
    const std::string part = name.substr(start, slash - start);
    start = slash + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (entry.components.empty()) {
        why = "entry name leaves the target folder: " + name;
        return false;
      }
      entry.components.pop_back();
      continue;
    }
    entry.components.push_back(part);
  }
  // WriteEntry relies on this: for a file it takes components.size() - 1 and components.back(),
  // which need at least one component. A folder such as "./" may have none and then means the
  // target folder.
  if (entry.components.empty() && !entry.isFolder) {
    why = "entry name names the target folder itself: " + name;
    return false;
  }
  entry.name = name;
  return true;
}

// Creates the folders of components[0, count) under root, one at a time,
// refusing any that exists as a link (it could point anywhere) or a file.
bool MakeFoldersInside(const fs::path& root, const std::vector<std::string>& components, std::size_t count,
                       fs::path& out, std::string& why) {
  // The root itself is not tested for being a link; only the parts that come from the archive are.
  fs::path current = root;
  for (std::size_t i = 0; i < count; ++i) {
    current /= components[i];
    std::error_code ec;
    // symlink_status looks at the path itself, where status would follow a link and report its
    // target. A path that does not exist yet is the normal case, so ec is not checked here; if the
    // status could not be read, create_directory below runs into the problem and reports it.
    const auto status = fs::symlink_status(current, ec);
    if (fs::is_symlink(status)) {
      why = "a link in the target folder is in the way: " + current.string();
      return false;
    }
    if (fs::exists(status)) {
      if (!fs::is_directory(status)) {
        why = "a file is in the way of a folder: " + current.string();
        return false;
      }
      continue;
    }
    fs::create_directory(current, ec);
    if (ec) {
      why = "cannot create folder " + current.string() + ": " + ec.message();
      return false;
    }
  }
  out = current;
  return true;
}

// Opens the archive read-only, checks every entry and returns the plan.
bool PlanArchive(zip_t* za, std::vector<PlannedEntry>& plan, Failure& failure) {
  const zip_int64_t count = zip_get_num_entries(za, 0);
  if (count < 0) {
    failure = {"cannot read the entry list: " + ArchiveError(za), "ZipUtil.UnZipFile listing entries"};
    return false;
  }
  if (count > ZipUtil::kMaxEntries) {
    failure = {"archive has too many entries: " + std::to_string(count), "ZipUtil.UnZipFile listing entries"};
    return false;
  }
  // Read once, so that all entries of this plan are measured against the same cap.
  const std::int64_t cap = ZipUtil::MaxUnzipSize();
  std::int64_t total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
      failure = {"cannot read entry " + std::to_string(i) + ": " + ArchiveError(za), "ZipUtil.UnZipFile listing entries"};
      return false;
    }
    PlannedEntry entry;
    entry.index = static_cast<zip_uint64_t>(i);
    std::string why;
    if (!PlanName(st.name, entry, why)) {
      failure = {"refused archive: " + why, "ZipUtil.UnZipFile checking entry names"};
      return false;
    }
    // Sizes are unsigned 64-bit in libzip. Clamping before the cast keeps a huge value from
    // turning negative, which would slip under the cap check below.
    entry.compressedSize = (st.valid & ZIP_STAT_COMP_SIZE) ? static_cast<std::int64_t>(std::min<zip_uint64_t>(
                                                                 st.comp_size, INT64_MAX))
                                                           : 0;
    entry.size = (st.valid & ZIP_STAT_SIZE) ? static_cast<std::int64_t>(std::min<zip_uint64_t>(st.size, INT64_MAX)) : 0;
    // Written as a subtraction because total + entry.size could overflow with a clamped size.
    // total never exceeds cap, so the difference is never negative: with a cap of 1000 and a total
    // of 900, an entry of 100 still fits and one of 101 is refused.
    if (entry.size > cap - total) {
      failure = {"refused archive: its entries unpack to more than " + std::to_string(cap) + " bytes",
                 "ZipUtil.UnZipFile checking entry sizes at " + entry.name};
      return false;
    }
    total += entry.size;
    plan.push_back(std::move(entry));
  }
  return true;
}

// Writes one planned entry below root; written is the running total over all entries of the
// unpack. Any return before Commit leaves the writer uncommitted, so the incomplete data does not
// take the target's name.
bool WriteEntry(zip_t* za, const PlannedEntry& entry, const fs::path& root, std::int64_t& written, Failure& failure) {
  const std::string trace = "ZipUtil.UnZipFile entry " + entry.name;
  fs::path folder;
  std::string why;
  // A folder entry needs all its components created, a file only those in front of its name:
  // "a/b/" makes a and a/b, "a/b/c.txt" makes the same two and leaves c.txt to the writer.
  const std::size_t folderCount = entry.isFolder ? entry.components.size() : entry.components.size() - 1;
  if (!MakeFoldersInside(root, entry.components, folderCount, folder, why)) {
    failure = {why, trace};
    return false;
  }
  if (entry.isFolder) return true;

  const fs::path target = folder / entry.components.back();
  std::error_code ec;
  // Links are not followed here, so a link to a folder does not count as a folder. A missing
  // target is the usual case and no error.
  const auto status = fs::symlink_status(target, ec);
  if (fs::is_directory(status)) {
    failure = {"a folder is in the way of a file: " + target.string(), trace};
    return false;
  }

  // Closed by its destructor on every return path, before Extract discards the archive it was
  // opened from.
  std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(za, entry.index, 0), &zip_fclose);
  if (!file) {
    failure = {"cannot open entry: " + ArchiveError(za), trace};
    return false;
  }
  AtomicFile::Writer writer;
  if (!writer.Open(target, why)) {
    failure = {why, trace};
    return false;
  }
  // Fetched anew for each entry, so a cap changed during an unpack applies from the next entry on.
  const std::int64_t cap = ZipUtil::MaxUnzipSize();
  std::int64_t entryBytes = 0;
  char buffer[kChunk];
  while (true) {
    const zip_int64_t n = zip_fread(file.get(), buffer, sizeof buffer);
    if (n < 0) {
      failure = {"cannot read entry: " + std::string(zip_file_strerror(file.get())), trace};
      return false;
    }
    if (n == 0) break;
    // Both counts include the chunk before it is tested, and the test comes before Append, so
    // bytes beyond a limit never reach the writer. With a declared size of 3000, a first chunk of
    // 2048 passes and a second one of 2048 makes 4096 and ends the unpack.
    entryBytes += n;
    written += n;
    // The declared size was checked against the cap; the data must keep to it.
    if (entryBytes > entry.size || written > cap) {
      failure = {"entry unpacks to more than its declared size or the unpack limit", trace};
      return false;
    }
    if (!writer.Append(buffer, static_cast<std::size_t>(n), why)) {
      failure = {why, trace};
      return false;
    }
  }
  if (!writer.Commit(why)) {
    failure = {why, trace};
    return false;
  }
  return true;
}

// Unpacks the archive read from src (taken over) into dir.
std::optional<Failure> Extract(zip_source_t* src, std::int64_t archiveLength, const fs::path& dir) {
  ZipUtil::allSize = archiveLength;
  ZipUtil::curSize = 0;
  zip_error_t error;
  zip_error_init(&error);
  zip_t* raw = zip_open_from_source(src, ZIP_RDONLY, &error);
  if (raw == nullptr) {
    // libzip takes the source over only when opening succeeds; after a failure it still belongs to
    // this function.
    zip_source_free(src);
    Failure failure{"cannot open archive: " + ErrorText(&error), "ZipUtil.UnZipFile opening the archive"};
    zip_error_fini(&error);
    return failure;
  }
  zip_error_fini(&error);
  // zip_discard closes without writing anything back, which is all that a read-only archive needs.
  std::unique_ptr<zip_t, decltype(&zip_discard)> za(raw, &zip_discard);

  std::vector<PlannedEntry> plan;
  Failure failure;
  if (!PlanArchive(za.get(), plan, failure)) return failure;

  std::error_code ec;
  fs::create_directories(dir, ec);
  // Checked even without an error code, since a path that already exists could be something other
  // than a folder.
  if (ec || !fs::is_directory(dir)) {
    return Failure{"cannot create folder " + dir.string() + ": " + ec.message(), "ZipUtil.UnZipFile"};
  }
  std::int64_t written = 0;
  for (const auto& entry : plan) {
    // Added before the entry is written, so curSize includes the entry in progress. With
    // compressed sizes of 100 and 300 it reads 100 during the first entry and 400 during the
    // second.
    ZipUtil::curSize += entry.compressedSize;
    if (!WriteEntry(za.get(), entry, dir, written, failure)) return failure;
  }
  return std::nullopt;
}

// Turns the outcome into what the public methods return. The log gets the full trace, while the
// caller's text goes through FormatError, which shortens a long one.
std::optional<std::string> Report(const std::optional<Failure>& failure) {
  ZipUtil::allSize = 0;
  ZipUtil::curSize = 0;
  if (!failure) return std::nullopt;
  engine::Debug::LogError("UnZipFile " + failure->message + "\n" + failure->trace);
  return ZipUtil::FormatError(failure->message, failure->trace);
}

std::optional<std::string> ExtractBytes(std::span<const std::uint8_t> bytes, const std::string& unZipDir) {
  ProgressReset reset;
  try {
    // Bytes carry no path from which a folder name could be derived, so unlike the overload for a
    // file path there is no default target.
    if (unZipDir.empty()) return Report(Failure{"no target folder given", "ZipUtil.UnZipFileByBytes"});
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer: it stays the caller's and is only read during
    // this call.
    zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (src == nullptr) {
      Failure failure{"cannot read the bytes: " + ErrorText(&error), "ZipUtil.UnZipFileByBytes"};
      zip_error_fini(&error);
      return Report(failure);
    }
    zip_error_fini(&error);
    return Report(Extract(src, static_cast<std::int64_t>(bytes.size()), unZipDir));
  } catch (const std::exception& e) {
    return Report(Failure{e.what(), "ZipUtil.UnZipFileByBytes"});
  }
}

// Reads the whole current entry data into out, keeping to the cap.
bool AppendEntry(zip_t* za, zip_uint64_t index, ZipUtil::Bytes& out, std::int64_t cap, std::string& why) {
  std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(za, index, 0), &zip_fclose);
  if (!file) {
    why = "cannot open entry " + std::to_string(index) + ": " + ArchiveError(za);
    return false;
  }
  std::uint8_t buffer[kChunk];
  while (true) {
    const zip_int64_t n = zip_fread(file.get(), buffer, sizeof buffer);
    if (n < 0) {
      why = "cannot read entry " + std::to_string(index) + ": " + zip_file_strerror(file.get());
      return false;
    }
    if (n == 0) return true;
    // Tested before the insert, so out never grows beyond cap.
    if (static_cast<std::int64_t>(out.size()) + n > cap) {
      why = "archive unpacks to more than " + std::to_string(cap) + " bytes";
      return false;
    }
    out.insert(out.end(), buffer, buffer + n);
  }
}

}  // namespace

std::int64_t ZipUtil::MaxUnzipSize() { return MaxSize().load(); }

// A negative value becomes 0, which lets only empty entries through.
void ZipUtil::SetMaxUnzipSize(std::int64_t bytes) { MaxSize() = bytes < 0 ? 0 : bytes; }

std::string ZipUtil::FormatError(std::string_view message, std::string_view trace) {
  // Length is counted in UTF-16 units, not bytes, so a trace in Chinese is not cut earlier than
  // its character count suggests. A trace of 120 units keeps units 0 to 49 and 104 to 119.
  const std::u16string units = Utf::ToUtf16(trace);
  if (units.size() < 101) return "(" + std::string(message) + "\n" + std::string(trace) + ")";
  const std::string head = Utf::FromUtf16(std::u16string_view(units).substr(0, 50));
  const std::string tail = Utf::FromUtf16(std::u16string_view(units).substr(units.size() - 16));
  return "(" + std::string(message) + "\n" + head + "\n" + tail + ")";
}

std::optional<ZipUtil::Bytes> ZipUtil::Zip(std::span<const std::uint8_t> source, std::string_view fileName) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* memory = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (memory == nullptr) {
    engine::Debug::LogError("ZipUtil.Zip cannot create the memory stream: " + ErrorText(&error));
    zip_error_fini(&error);
    return std::nullopt;
  }
  zip_t* za = zip_open_from_source(memory, ZIP_TRUNCATE, &error);
  if (za == nullptr) {
    engine::Debug::LogError("ZipUtil.Zip cannot open the archive: " + ErrorText(&error));
    zip_error_fini(&error);
    zip_source_free(memory);
    return std::nullopt;
  }
  zip_error_fini(&error);
  // The memory source outlives the archive: its bytes are the result.
  zip_source_keep(memory);
  std::unique_ptr<zip_source_t, decltype(&zip_source_free)> keep(memory, &zip_source_free);

  const std::string name(fileName);
  // The bytes are not copied; libzip reads them in zip_close, so source must stay valid until
  // then.
  zip_source_t* data = zip_source_buffer(za, source.data(), source.size(), 0);
  if (data == nullptr || zip_file_add(za, name.c_str(), data, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
    engine::Debug::LogError("ZipUtil.Zip cannot add the entry " + name + ": " + ArchiveError(za));
    // zip_file_add takes data over only on success, so after a failed add it is freed here, before
    // the archive goes.
    if (data != nullptr) zip_source_free(data);
    zip_discard(za);
    return std::nullopt;
  }
  if (zip_close(za) != 0) {
    engine::Debug::LogError("ZipUtil.Zip cannot finish the archive: " + ArchiveError(za));
    // A failed zip_close leaves the archive open, so it still has to be discarded.
    zip_discard(za);
    return std::nullopt;
  }

  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_source_stat(memory, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || zip_source_open(memory) != 0) {
    engine::Debug::LogError("ZipUtil.Zip cannot take the bytes: " +
                            std::string(zip_error_strerror(zip_source_error(memory))));
    return std::nullopt;
  }
  Bytes out(static_cast<std::size_t>(st.size));
  const zip_int64_t n = out.empty() ? 0 : zip_source_read(memory, out.data(), out.size());
  zip_source_close(memory);
  if (n < 0 || static_cast<zip_uint64_t>(n) != st.size) {
    engine::Debug::LogError("ZipUtil.Zip cannot take the bytes");
    return std::nullopt;
  }
  return out;
}

bool ZipUtil::CreateZipFiles(const std::string& sourcePath, zip* zipStream, const std::string& folder,
                             bool isContainRoot, bool isEncrypt, bool isRootLower, const std::string& rootPath) {
  // The recursive calls pass the top folder on as rootPath, so names stay relative to it at every
  // depth.
  const fs::path root = rootPath.empty() ? fs::path(sourcePath) : fs::path(rootPath);
  try {
    std::error_code ec;
    std::vector<fs::directory_entry> entries;
    // The listing is completed before any entry is handled, so that it can be sorted.
    // increment(ec) reports a listing error through ec instead of throwing.
    for (fs::directory_iterator it(sourcePath, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(*it);
    if (ec) {
      engine::Debug::LogError("ZipUtil.CreateZipFiles cannot list " + sourcePath + ": " + ec.message());
      return false;
    }
    // Directory order depends on the file system; sorting gives the entries the same order for the
    // same tree.
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
    for (const auto& entry : entries) {
      const std::string fileName = entry.path().filename().string();
      const std::string extension = Extension(fileName);
      // Links are not followed here, so a link to a folder is never entered and cannot lead the
      // recursion in a circle. The regular-file test further down does follow them, so a link to a
      // file is packed with the file's content.
      const auto status = entry.symlink_status(ec);
      if (fs::is_directory(status)) {
        // Extension runs from the last dot, so this matches ".svn" itself but also a folder such
        // as "old.svn".
        if (extension == ".svn") continue;
        if (!CreateZipFiles(entry.path().string(), zipStream, folder, isContainRoot, isEncrypt, isRootLower,
                            root.string()))
          return false;
        continue;
      }
      if (!fs::is_regular_file(entry.status(ec))) continue;  // a link to a folder, a device...
      if (extension == ".meta" || extension == ".DS_Store") continue;

      // Names are taken below the root folder itself, not at the first place
      // its name happens to appear in the path.
      const fs::path relative = entry.path().lexically_relative(root);
      const std::string below = Slashes(relative.generic_string());
      if (relative.empty() || *relative.begin() == "..") {
        engine::Debug::LogError("ZipUtil.CreateZipFiles " + entry.path().string() + " is not under " + root.string());
        return false;
      }
      std::string name;
      if (!isContainRoot)
        name = below;
      else
        name = (isRootLower ? AsciiLower(folder) : folder) + below;

      zip_source_t* src = nullptr;
      if (isEncrypt) {
        auto bytes = FileUtil::ReadAllBytes(entry.path().string());
        if (!bytes) {
          engine::Debug::LogError("ZipUtil.CreateZipFiles cannot read " + entry.path().string());
          return false;
        }
        Bytes sealed = EncryptTool::Encrypt(std::move(*bytes), "");
        // libzip reads the data in zip_close, long after sealed is gone, so it needs a copy of its
        // own. It has to come from malloc because libzip releases it with free. Empty data passes
        // null and 0, since malloc(0) may return null and would look like a lack of memory.
        void* copy = sealed.empty() ? nullptr : std::malloc(sealed.size());
        if (!sealed.empty() && copy == nullptr) {
          engine::Debug::LogError("ZipUtil.CreateZipFiles out of memory for " + entry.path().string());
          return false;
        }
        if (copy != nullptr) std::memcpy(copy, sealed.data(), sealed.size());
        src = zip_source_buffer(zipStream, copy, sealed.size(), copy != nullptr ? 1 : 0);
        // The copy changes hands only when the source is created; otherwise it is still ours.
        if (src == nullptr) std::free(copy);
      } else {
        // Offset 0 and length -1 mean the whole file. Its content is read in zip_close, so the
        // file must still be there at that point.
        src = zip_source_file(zipStream, entry.path().c_str(), 0, -1);
      }
      if (src == nullptr) {
        engine::Debug::LogError("ZipUtil.CreateZipFiles cannot read " + entry.path().string() + ": " +
                                ArchiveError(zipStream));
        return false;
      }
      const zip_int64_t index = zip_file_add(zipStream, name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
      if (index < 0) {
        zip_source_free(src);
        engine::Debug::LogError("ZipUtil.CreateZipFiles cannot add " + name + ": " + ArchiveError(zipStream));
        return false;
      }
      // From here on the archive owns src, so a failure no longer frees it; the caller's
      // zip_discard does.
      if (zip_set_file_compression(zipStream, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9) != 0) {
        engine::Debug::LogError("ZipUtil.CreateZipFiles cannot set compression of " + name + ": " +
                                ArchiveError(zipStream));
        return false;
      }
    }
    return true;
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("ZipUtil.CreateZipFiles ") + e.what());
    return false;
  }
}

bool ZipUtil::ZipDir(const std::string& sourcePath, const std::string& desPath, bool isContainRoot, bool isEncrypt,
                     bool isRootLower) {
  try {
    // Besides being refused by contract, a trailing separator would leave nothing after the last
    // slash for the root folder name taken below.
    if (sourcePath.empty() || sourcePath.back() == static_cast<char>(fs::path::preferred_separator)) {
      engine::Debug::LogWarning("ZipUtil.ZipDir source path must not end with a separator: " + sourcePath);
      return false;
    }
    std::error_code ec;
    if (!fs::is_directory(sourcePath, ec)) {
      engine::Debug::LogError("ZipUtil.ZipDir no such folder: " + sourcePath);
      return false;
    }
    const fs::path parent = fs::path(desPath).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);

    int code = 0;
    // libzip writes a temporary file and renames it over desPath on close.
    zip_t* za = zip_open(desPath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (za == nullptr) {
      zip_error_t error;
      // zip_open reports a bare code, which has to be wrapped in a zip_error_t to get its text.
      zip_error_init_with_code(&error, code);
      engine::Debug::LogError("ZipUtil.ZipDir cannot create " + desPath + ": " + ErrorText(&error));
      zip_error_fini(&error);
      return false;
    }
    const std::string slashed = Slashes(sourcePath);
    // "/w/Data" gives "Data/", and a plain "Data" without any slash gives the same.
    const std::string folder = slashed.substr(slashed.rfind('/') == std::string::npos ? 0 : slashed.rfind('/') + 1) + "/";
    if (!CreateZipFiles(sourcePath, za, folder, isContainRoot, isEncrypt, isRootLower, sourcePath)) {
      // CreateZipFiles leaves closing to its caller. Discarding drops everything added so far, and
      // a file already at desPath stays as it was.
      zip_discard(za);
      return false;
    }
    // The queued files are read and compressed here, so a file that became unreadable after it was
    // added shows up as a failure of this call.
    if (zip_close(za) != 0) {
      engine::Debug::LogError("ZipUtil.ZipDir cannot finish " + desPath + ": " + ArchiveError(za));
      zip_discard(za);
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("ZipUtil.ZipDir ") + e.what());
    return false;
  }
}

std::optional<std::string> ZipUtil::UnZipFile(const std::string& zipFilePath, const std::string& unZipDir) {
  ProgressReset reset;
  try {
    if (zipFilePath.empty()) {
      engine::Debug::LogError("压缩文件不能为空！");
      return "(ZipFilePath is Null)";
    }
    std::error_code ec;
    if (!fs::is_regular_file(zipFilePath, ec)) {
      engine::Debug::LogError("压缩文件不存在！");
      return "(Not find the file:" + zipFilePath + ")";
    }
    fs::path dir = unZipDir;
    // "/d/pack.zip" unpacks into "/d/pack".
    if (dir.empty()) dir = fs::path(zipFilePath).parent_path() / fs::path(zipFilePath).stem();
    // The length feeds only the progress counter. If it cannot be read, Extract is given 0 and the
    // unpack goes on.
    const auto length = static_cast<std::int64_t>(fs::file_size(zipFilePath, ec));
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* src = zip_source_file_create(zipFilePath.c_str(), 0, -1, &error);
    if (src == nullptr) {
      Failure failure{"cannot read the archive: " + ErrorText(&error), "ZipUtil.UnZipFile " + zipFilePath};
      zip_error_fini(&error);
      return Report(failure);
    }
    zip_error_fini(&error);
    return Report(Extract(src, ec ? 0 : length, dir));
  } catch (const std::exception& e) {
    return Report(Failure{e.what(), "ZipUtil.UnZipFile " + zipFilePath});
  }
}

std::optional<std::string> ZipUtil::UnZipFile(std::istream& iStream, const std::string& unZipDir, bool isSafeSave) {
  ProgressReset reset;
  try {
    // istreambuf_iterator takes the raw bytes without skipping whitespace. The extra parentheses
    // around the first argument keep the line from being parsed as a function declaration.
    Bytes bytes((std::istreambuf_iterator<char>(iStream)), std::istreambuf_iterator<char>());
    if (iStream.bad()) return Report(Failure{"cannot read the archive stream", "ZipUtil.UnZipFile"});
    return ExtractBytes(bytes, unZipDir);
  } catch (const std::exception& e) {
    return Report(Failure{e.what(), "ZipUtil.UnZipFile"});
  }
}

std::optional<std::string> ZipUtil::UnZipFileByBytes(std::span<const std::uint8_t> bytes, const std::string& unZipDir,
                                                     bool isSafeSave) {
  return ExtractBytes(bytes, unZipDir);
}

std::optional<std::string> ZipUtil::UnZipFileByBytes(const Bytes* bytes, const std::string& unZipDir,
                                                     bool isSafeSave) {
  if (bytes == nullptr) return "bytes为空";
  return ExtractBytes(*bytes, unZipDir);
}

ZipUtil::Bytes ZipUtil::UnZip(std::span<const std::uint8_t> source) {
  Bytes out;
  try {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* src = zip_source_buffer_create(source.data(), source.size(), 0, &error);
    // Either step that fails leaves its reason in error, so one branch handles both, and src is
    // freed there only if it was created.
    zip_t* za = src ? zip_open_from_source(src, ZIP_RDONLY, &error) : nullptr;
    if (za == nullptr) {
      engine::Debug::LogError("ZipUtil.UnZip cannot open the archive: " + ErrorText(&error));
      if (src != nullptr) zip_source_free(src);
      zip_error_fini(&error);
      return out;
    }
    zip_error_fini(&error);
    std::unique_ptr<zip_t, decltype(&zip_discard)> archive(za, &zip_discard);
    const zip_int64_t count = zip_get_num_entries(za, 0);
    const std::int64_t cap = MaxUnzipSize();
    std::string why;
    // Stops after kMaxEntries entries and still returns their data, with the excess logged below;
    // UnZipFile refuses such an archive outright.
    for (zip_int64_t i = 0; i < count && i < kMaxEntries; ++i) {
      if (!AppendEntry(za, static_cast<zip_uint64_t>(i), out, cap, why)) {
        engine::Debug::LogError("ZipUtil.UnZip " + why);
        break;
      }
    }
    if (count > kMaxEntries) engine::Debug::LogError("ZipUtil.UnZip archive has too many entries");
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("ZipUtil.UnZip ") + e.what());
  }
  return out;
}

std::optional<ZipUtil::Bytes> ZipUtil::LoadBytes(const std::string& filename) {
  std::error_code ec;
  if (!fs::exists(filename, ec)) {
    engine::Debug::LogError("ZipUtil.LoadBytes no such file: " + filename);
    return std::nullopt;
  }
  return FileUtil::ReadAllBytes(filename);
}

}  // namespace ZVK
