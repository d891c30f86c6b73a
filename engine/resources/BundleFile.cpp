/*
 * Opens zip archives through libzip, lists their usable entries once and turns an entry into
 * assets the first time it is asked for. Both ways of opening set the archive handle and then let
 * Impl::Open fill the entry list. A lookup turns a name into a position in that list, and
 * DecodeEntry reads, decodes and caches by that position, so the list keeps its order until
 * Unload. Unload empties everything and leaves an object that answers as not loaded.
 */
#include "engine/resources/BundleFile.h"

#include <zip.h>

#include <map>
#include <system_error>

#include "engine/device/Log.h"
#include "engine/resources/AssetDecoder.h"
#include "engine/resources/SafePath.h"

namespace engine {

namespace fs = std::filesystem;

struct BundleFile::Impl {
  zip_t* archive = nullptr;
  // The archive reads straight from this buffer, so it must stay unchanged for as long as the
  // archive is open.
  std::vector<std::uint8_t> memory;  // backing store of a bundle opened from bytes
  struct Entry {
    std::string name;
    zip_uint64_t index;
    zip_uint64_t size;
  };
  std::vector<Entry> entries;
  // Strong references: while the bundle is loaded, asking again for an entry gives the same
  // objects.
  std::map<std::size_t, std::vector<std::shared_ptr<Asset>>> decoded;  // by entry position
  // Each decoded asset, for Unload(true) to destroy; weak, so this list keeps nothing alive by
  // itself.
  std::vector<std::weak_ptr<Asset>> handedOut;

  ~Impl() { Close(); }
  void Close() {
    // The archive goes before the buffer it may still read from. Clearing the pointer makes a
    // second Close, from the destructor after Unload, harmless.
    if (archive) zip_discard(archive);
    archive = nullptr;
    memory.clear();
    memory.shrink_to_fit();
  }

  const Entry* Find(std::string_view name) const {
    for (const auto& e : entries) {
      if (e.name == name) return &e;
    }
    return nullptr;
  }

  std::optional<std::vector<std::uint8_t>> Read(const Entry& e) const {
    if (!archive) return std::nullopt;
    zip_file_t* f = zip_fopen_index(archive, e.index, 0);
    if (!f) return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(e.size));
    // An empty entry skips the read and counts as 0 bytes got, which matches its size.
    zip_int64_t got = bytes.empty() ? 0 : zip_fread(f, bytes.data(), e.size);
    // A short read, or more data than the directory promised, means a damaged entry.
    std::uint8_t extra = 0;
    // Asks for one byte past the listed size; at the true end zip_fread gives 0.
    const bool more = zip_fread(f, &extra, 1) > 0;
    zip_fclose(f);
    if (got < 0 || static_cast<zip_uint64_t>(got) != e.size || more) return std::nullopt;
    return bytes;
  }

  // Needs the archive handle set. Skipped entries leave gaps, so the zip index is stored with each
  // entry: with "a/" and "a/x.png" in the archive, entries[0] is "a/x.png" with index 1.
  bool Open(const std::string& bundleName) {
    const zip_int64_t n = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
      zip_stat_t st;
      zip_stat_init(&st);
      if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) continue;
      std::string name = st.name;
      // Must come before the name check, where the trailing "/" would count as an empty part and
      // log each folder as unsafe.
      if (!name.empty() && name.back() == '/') continue;  // folder entry
      if (!IsSafeRelativeName(name)) {
        Debug::LogError("BundleFile " + bundleName + ": unsafe entry name skipped: " + name);
        continue;
      }
      // Read allocates the listed size up front, so the limit has to hold before an entry is
      // accepted. An entry of exactly 268435456 bytes still passes.
      if (!(st.valid & ZIP_STAT_SIZE) || st.size > kMaxBundleEntryBytes) {
        Debug::LogError("BundleFile " + bundleName + ": entry too large or without size, skipped: " + name);
        continue;
      }
      // Compares exactly, so "A.png" and "a.png" are both kept.
      if (Find(name)) {
        Debug::LogError("BundleFile " + bundleName + ": entry listed twice, the first is kept: " + name);
        continue;
      }
      entries.push_back({std::move(name), static_cast<zip_uint64_t>(i), st.size});
    }
    return true;
  }
};

BundleFile::BundleFile() : impl_(std::make_unique<Impl>()) {}
BundleFile::~BundleFile() = default;

std::shared_ptr<BundleFile> BundleFile::Open(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return nullptr;
  int err = 0;
  // ZIP_CHECKCONS adds stricter consistency checks, and an archive failing them does not open.
  zip_t* z = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
  if (!z) {
    zip_error_t ze;
    zip_error_init_with_code(&ze, err);
    Debug::LogError("BundleFile could not be opened (" + std::string(zip_error_strerror(&ze)) +
                    "): " + path.string());
    zip_error_fini(&ze);
    return nullptr;
  }
  // The constructor is private, which rules out make_shared.
  std::shared_ptr<BundleFile> b(new BundleFile());
  b->name_ = path.filename().string();
  b->impl_->archive = z;
  b->impl_->Open(b->name_);
  return b;
}

std::shared_ptr<BundleFile> BundleFile::LoadFromMemory(std::vector<std::uint8_t> bytes, std::string name) {
  std::shared_ptr<BundleFile> b(new BundleFile());
  b->name_ = std::move(name);
  // The bytes move to their final home first, because the zip source below keeps the address of
  // this buffer. The 0 passed there tells libzip not to free it.
  b->impl_->memory = std::move(bytes);
  zip_error_t ze;
  zip_error_init(&ze);
  zip_source_t* src = zip_source_buffer_create(b->impl_->memory.data(), b->impl_->memory.size(), 0, &ze);
  if (!src) {
    zip_error_fini(&ze);
    return nullptr;
  }
  zip_t* z = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &ze);
  if (!z) {
    Debug::LogError("BundleFile could not be opened from memory (" + std::string(zip_error_strerror(&ze)) +
                    "): " + b->name_);
    // libzip takes over the source only when the open succeeds, so it is freed by hand on this
    // path alone.
    zip_source_free(src);
    zip_error_fini(&ze);
    return nullptr;
  }
  zip_error_fini(&ze);
  b->impl_->archive = z;
  b->impl_->Open(b->name_);
  return b;
}

// Opens the file before returning; a failed open gives a finished request holding a null bundle.
std::shared_ptr<BundleLoadRequest> BundleFile::OpenAsync(const fs::path& path) {
  return std::make_shared<BundleLoadRequest>(Open(path));
}

bool BundleFile::IsLoaded() const { return impl_->archive != nullptr; }

std::vector<std::string> BundleFile::GetAllAssetNames() const {
  std::vector<std::string> out;
  if (!IsLoaded()) return out;
  for (const auto& e : impl_->entries) {
    if (ExtensionOf(e.name) != kSpriteSheetSuffix) out.push_back(e.name);
  }
  return out;
}

// Matches whole entry names only, unlike AssetsOf: for "ui/Icon.png", "UI/icon.png" is found but
// "icon" is not.
bool BundleFile::Contains(std::string_view assetName) const {
  if (!IsLoaded()) return false;
  const std::string lower = ToLowerAscii(assetName);
  for (const auto& e : impl_->entries) {
    if (ToLowerAscii(e.name) == lower) return true;
  }
  return false;
}

std::optional<std::vector<std::uint8_t>> BundleFile::ReadEntry(std::string_view entryName) const {
  const auto* e = impl_->Find(entryName);
  if (!e) return std::nullopt;
  return impl_->Read(*e);
}

namespace {
// A failed read is not cached, so the next request tries again. A successful decode is cached even
// when it yields no assets.
std::vector<std::shared_ptr<Asset>> DecodeEntry(BundleFile::Impl& impl, std::size_t pos, const std::string& bundle) {
  auto it = impl.decoded.find(pos);
  if (it != impl.decoded.end()) return it->second;
  const auto& e = impl.entries[pos];
  auto bytes = impl.Read(e);
  if (!bytes) {
    Debug::LogError("BundleFile " + bundle + ": entry could not be read: " + e.name);
    return {};
  }
  SiblingReader sibling = [&impl](const std::string& name) -> std::optional<std::vector<std::uint8_t>> {
    const auto* s = impl.Find(name);
    if (!s) return std::nullopt;
    return impl.Read(*s);
  };
  auto assets = DecodeAssetFile(e.name, std::move(*bytes), sibling);
  for (auto& a : assets) impl.handedOut.push_back(a);
  impl.decoded[pos] = assets;
  return assets;
}
}  // namespace

// Three passes from strict to loose, where found == entries.size() means nothing matched yet and
// ends a pass at its first hit. With "ui/icon.png" and "icon.txt" in that order, "icon" fails the
// first two passes and the third picks "ui/icon.png".
std::vector<std::shared_ptr<Asset>> BundleFile::AssetsOf(std::string_view assetName) {
  if (!IsLoaded() || assetName.empty()) return {};
  auto& entries = impl_->entries;
  std::size_t found = entries.size();
  for (std::size_t i = 0; i < entries.size() && found == entries.size(); ++i) {
    if (entries[i].name == assetName) found = i;
  }
  const std::string lower = ToLowerAscii(assetName);
  for (std::size_t i = 0; i < entries.size() && found == entries.size(); ++i) {
    if (ToLowerAscii(entries[i].name) == lower) found = i;
  }
  for (std::size_t i = 0; i < entries.size() && found == entries.size(); ++i) {
    const std::string file = ToLowerAscii(FileNameOf(entries[i].name));
    // The stem of "icon.png.sprites" is "icon.png", so without this a slicing file could be picked
    // in place of its image.
    if (ExtensionOf(file) == kSpriteSheetSuffix) continue;
    if (file == lower || std::string(StemOf(file)) == lower) found = i;
  }
  if (found == entries.size()) return {};
  return DecodeEntry(*impl_, found, name_);
}

// Decodes whatever is not cached yet, so the first call may read the whole archive, and the
// results stay in memory until Unload.
std::vector<std::shared_ptr<Asset>> BundleFile::AllAssets() {
  std::vector<std::shared_ptr<Asset>> out;
  if (!IsLoaded()) return out;
  for (std::size_t i = 0; i < impl_->entries.size(); ++i) {
    auto assets = DecodeEntry(*impl_, i, name_);
    out.insert(out.end(), assets.begin(), assets.end());
  }
  return out;
}

std::shared_ptr<BundleAssetRequest> BundleFile::LoadAssetAsync(std::string_view assetName) {
  return std::make_shared<BundleAssetRequest>(LoadAsset<Asset>(assetName));
}

void BundleFile::Unload(bool unloadAllLoadedObjects) {
  if (unloadAllLoadedObjects) {
    // Runs before the cache is cleared: assets held only by the cache would otherwise be gone
    // already and never get Destroy().
    for (auto& w : impl_->handedOut) {
      if (auto a = w.lock()) a->Destroy();
    }
  }
  impl_->handedOut.clear();
  impl_->decoded.clear();
  impl_->entries.clear();
  impl_->Close();
}

}  // namespace engine
