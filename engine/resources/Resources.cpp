/*
 * Finds assets by lower-case path without extension in one folder and decodes their files on
 * demand. Loads pass through LoadAt or LoadAllAt, which first let BuildIndex scan the folder if
 * needed and then call LoadFileAssets for each matching file. All of it shares one static state
 * without locks. SetFolder and Refresh only drop the index and the cache; the next load rebuilds
 * them.
 */
#include "engine/resources/Resources.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <system_error>

#include "engine/device/Application.h"
#include "engine/device/Log.h"
#include "engine/resources/AssetDecoder.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

struct ResourceState {
  fs::path folder;
  bool folderSet = false;
  // The folder the index was built from, compared on each load so that a changed application
  // folder is noticed too.
  fs::path indexedFolder;
  bool indexed = false;
  // lower-case "dir/stem" -> files, in name order
  std::map<std::string, std::vector<fs::path>> index;
  // Weak references: assets live only as long as a caller holds them, and are shared between loads
  // until then.
  std::map<std::string, std::vector<std::weak_ptr<Asset>>> loaded;  // by file path
};

ResourceState& S() {
  static ResourceState s;
  return s;
}

std::optional<std::vector<std::uint8_t>> ReadFile(const fs::path& p) {
  std::error_code ec;
  if (!fs::is_regular_file(p, ec)) return std::nullopt;
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  // The extra parentheses keep this from being parsed as a function declaration.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

// Gives the form of the index keys: "/UI\Icons/" becomes "ui/icons".
std::string NormalisePath(std::string_view path) {
  std::string p(path);
  std::replace(p.begin(), p.end(), '\\', '/');
  while (!p.empty() && p.front() == '/') p.erase(0, 1);
  while (!p.empty() && p.back() == '/') p.pop_back();
  return ToLowerAscii(p);
}

void BuildIndex() {
  auto& s = S();
  const fs::path folder = Resources::Folder();
  if (s.indexed && folder == s.indexedFolder) return;
  // A plain Refresh has emptied the cache already; this covers a folder that changed without
  // SetFolder.
  if (folder != s.indexedFolder) s.loaded.clear();
  s.indexed = true;
  s.indexedFolder = folder;
  s.index.clear();
  std::error_code ec;
  // The index already counts as built here, so a folder created later stays unseen until Refresh
  // or a change of folder.
  if (folder.empty() || !fs::is_directory(folder, ec)) return;
  // The error_code forms keep the walk from throwing. An error while advancing ends it, with the
  // files found so far kept.
  for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const fs::path rel = it->path().lexically_relative(folder);
    std::string relText = rel.generic_string();
    const std::string file(FileNameOf(relText));
    if (ExtensionOf(file) == kSpriteSheetSuffix) continue;
    // Keeps its trailing "/": "UI/Icon.png" splits into "UI/" and "Icon.png" and is stored under
    // "ui/icon".
    const std::string dir = relText.substr(0, relText.size() - file.size());
    s.index[ToLowerAscii(dir + std::string(StemOf(file)))].push_back(it->path());
  }
  // Directory order is unspecified. Sorting makes "icon.mat" come before "icon.png" on each run,
  // which decides what Load returns first.
  for (auto& [key, files] : s.index) std::sort(files.begin(), files.end());
}

// Reuses the cached objects only if every asset of the file is still alive. When a texture is held
// but one of its sprites is gone, the whole file is decoded again, and the caller's old texture is
// a different object from the new one.
std::vector<std::shared_ptr<Asset>> LoadFileAssets(const fs::path& file) {
  auto& s = S();
  const std::string key = file.string();
  auto cached = s.loaded.find(key);
  if (cached != s.loaded.end()) {
    std::vector<std::shared_ptr<Asset>> alive;
    bool complete = true;
    for (auto& w : cached->second) {
      auto a = w.lock();
      if (!Alive(a)) {
        complete = false;
        break;
      }
      alive.push_back(std::move(a));
    }
    // An empty list is no hit, so a file that gave no assets is read again on each load.
    if (complete && !alive.empty()) return alive;
  }
  auto bytes = ReadFile(file);
  if (!bytes) {
    Debug::LogError("Resource file could not be read: " + key);
    return {};
  }
  SiblingReader sibling = [&file](const std::string& name) {
    // Any folder part of the name is dropped; the sibling is looked for right beside the file.
    return ReadFile(fs::path(file).replace_filename(fs::path(std::string(FileNameOf(name)))));
  };
  auto assets = DecodeAssetFile(file.filename().string(), std::move(*bytes), sibling);
  auto& slot = s.loaded[key];
  slot.clear();
  for (auto& a : assets) slot.push_back(a);
  return assets;
}

}  // namespace

void Resources::SetFolder(fs::path folder) {
  auto& s = S();
  s.folder = std::move(folder);
  // An empty path goes back to the application's folder.
  s.folderSet = !s.folder.empty();
  s.indexed = false;
  s.index.clear();
  s.loaded.clear();
}

fs::path Resources::Folder() {
  auto& s = S();
  return s.folderSet ? s.folder : Application::resourcesPath();
}

void Resources::Refresh() {
  auto& s = S();
  s.indexed = false;
  s.index.clear();
  s.loaded.clear();
}

// Files that differ only in extension share a key, so "icon" gives the assets of "icon.mat" and
// then of "icon.png".
std::vector<std::shared_ptr<Asset>> Resources::LoadAt(std::string_view path) {
  BuildIndex();
  auto& s = S();
  auto it = s.index.find(NormalisePath(path));
  if (it == s.index.end()) return {};
  std::vector<std::shared_ptr<Asset>> out;
  for (const auto& file : it->second) {
    auto assets = LoadFileAssets(file);
    out.insert(out.end(), assets.begin(), assets.end());
  }
  return out;
}

std::vector<std::shared_ptr<Asset>> Resources::LoadAllAt(std::string_view path) {
  BuildIndex();
  auto& s = S();
  const std::string key = NormalisePath(path);
  std::vector<std::shared_ptr<Asset>> out = LoadAt(path);
  // The slash keeps "ui" from matching "uiextra/a". An empty path gives an empty prefix, which
  // matches the whole index.
  const std::string prefix = key.empty() ? std::string() : key + "/";
  // The map is sorted, so all keys with the prefix stand together from lower_bound on.
  for (auto it = s.index.lower_bound(prefix); it != s.index.end() && it->first.compare(0, prefix.size(), prefix) == 0;
       ++it) {
    for (const auto& file : it->second) {
      auto assets = LoadFileAssets(file);
      out.insert(out.end(), assets.begin(), assets.end());
    }
  }
  return out;
}

std::shared_ptr<ResourceRequest> Resources::LoadAsync(std::string_view path) {
  return std::make_shared<ResourceRequest>(Load<Asset>(path));
}

// Removes only the records of files whose assets are all gone; one live sprite keeps its file's
// record.
void Resources::UnloadUnusedAssets() {
  auto& s = S();
  for (auto it = s.loaded.begin(); it != s.loaded.end();) {
    bool any = false;
    for (auto& w : it->second) any = any || !w.expired();
    it = any ? std::next(it) : s.loaded.erase(it);
  }
}

}  // namespace engine
