/*
 * Finds and loads the bytes of a table and packs its key columns into the number its rows are
 * looked up by. Loading goes through the loadBytes hook, whose bottom entry reads files below the
 * resources root. Packing must match the keys stored in the table files, so a change to the bit
 * layout breaks lookups.
 */
#include "tables/reader/CSVHelper.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/device/Application.h"
#include "engine/device/Log.h"

namespace {

std::optional<std::filesystem::path>& RootOverride() {
  static std::optional<std::filesystem::path> root;
  return root;
}

// Paths given to the built-in reader come from table names; refuse anything
// that could leave the resources folder.
bool SafeRelative(const std::string& relative) {
  if (relative.empty() || relative.front() == '/' || relative.front() == '\\') return false;
  std::filesystem::path p(relative);
  if (p.is_absolute() || p.has_root_name()) return false;
  // The test is per path component, so "a/../b" is refused while a name such as "a..b" passes.
  for (const auto& part : p) {
    if (part == "..") return false;
  }
  return true;
}

std::uint64_t Narrow16(int value) {
  if (value < -32768 || value > 32767) {
    throw std::overflow_error("key 超出 16 位范围: " + std::to_string(value));
  }
  // Going through uint16_t stops sign extension from spilling into the neighbouring keys: -1
  // becomes 0xFFFF, not 64 set bits.
  return static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
}

}  // namespace

namespace {
// Lives as long as the program: the loader under every other install.
const engine::HookToken kBuiltinLoader =
    CSVHelper::loadBytes.Install([](const std::string& path) { return CSVHelper::ReadBuiltinBytes(path); });
}  // namespace

std::string CSVHelper::Combine(const std::string& csv_name) {
  // Leading slashes are dropped, so "/Item" and "Item" both give "Data/Table/Item".
  std::size_t start = 0;
  while (start < csv_name.size() && csv_name[start] == '/') ++start;
  return std::string(PATH_NAME) + csv_name.substr(start);
}

std::optional<TableBytes> CSVHelper::GetBytes(const std::string& table_path) {
  if (!loadBytes.IsSet()) {
    engine::Debug::LogError("没有实现加载委托！请先设置loadBytes！");
    return std::nullopt;
  }
  return loadBytes(table_path);
}

// A negative key is sign-extended: -1 sets all 64 bits, while GetKey(-1, 0) sets only the lower
// 32.
std::uint64_t CSVHelper::GetKey(int key1) { return static_cast<std::uint64_t>(static_cast<std::int64_t>(key1)); }

std::uint64_t CSVHelper::GetKey(int key1, int key2) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(key1)) |
         (static_cast<std::uint64_t>(static_cast<std::uint32_t>(key2)) << 32);
}

std::uint64_t CSVHelper::GetKey(int key1, int key2, int key3) {
  // The first key keeps its 32 bits and the others get 16 each: GetKey(5, 1, -1) gives
  // 0xFFFF000100000005.
  std::uint64_t k2 = Narrow16(key2);
  std::uint64_t k3 = Narrow16(key3);
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(key1)) | (k2 << 32) | (k3 << 48);
}

std::uint64_t CSVHelper::GetKey(int key1, int key2, int key3, int key4) {
  std::uint64_t k1 = Narrow16(key1);
  std::uint64_t k2 = Narrow16(key2);
  std::uint64_t k3 = Narrow16(key3);
  std::uint64_t k4 = Narrow16(key4);
  return k1 | (k2 << 16) | (k3 << 32) | (k4 << 48);
}

std::uint64_t CSVHelper::GetKey(int, int, int, int, int) {
  engine::Debug::LogWarning("不支持5个key");
  return 0;
}

void CSVHelper::SetResourcesRoot(std::filesystem::path root) {
  if (root.empty()) {
    RootOverride().reset();
  } else {
    RootOverride() = std::move(root);
  }
}

std::filesystem::path CSVHelper::ResourcesRoot() {
  if (RootOverride()) return *RootOverride();
  return engine::Application::resourcesPath();
}

std::optional<TableBytes> CSVHelper::ReadBuiltinFile(const std::string& relative, const std::string& suffix) {
  if (!SafeRelative(relative)) return std::nullopt;
  std::filesystem::path file = ResourcesRoot() / (relative + suffix);
  // With an error code, a failing file check gives nullopt here instead of throwing.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  TableBytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}
