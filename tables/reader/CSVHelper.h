#pragma once
// Table paths, the byte-loader hook and the packing of key columns into the
// 64-bit row key.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Hook.h"

using TableBytes = std::vector<std::uint8_t>;
// Filter of texts in columns marked to be translated: (text, table name) -> text.
using TextFilter = std::function<std::string(const std::string& text, const std::string& tableName)>;

class CSVHelper {
 public:
  static constexpr const char* PATH_NAME = "Data/Table/";

  // Gets the bytes of a table from its path ("Data/Table/<name>", no suffix);
  // nullopt when there is no such asset.
  // The boot installs the asset manager's loader over the built-in one, which
  // reads "<built-in resources>/<path>.bytes" (tools, tests). An empty
  // install means "no loader": reads are logged and give nothing.
  static inline engine::Hook<std::optional<TableBytes>(const std::string& tablePath)> loadBytes;
  static inline TextFilter textFilter;

  static std::string Combine(const std::string& csv_name);
  // loadBytes of the path; logs and gives nullopt when the hook is unset.
  static std::optional<TableBytes> GetBytes(const std::string& table_path);

  static std::uint64_t GetKey(int key1);
  static std::uint64_t GetKey(int key1, int key2);
  // Three and four keys keep 16 bits of the narrowed keys; a value outside
  // -32768..32767 throws std::overflow_error.
  static std::uint64_t GetKey(int key1, int key2, int key3);
  static std::uint64_t GetKey(int key1, int key2, int key3, int key4);
  // Not supported: logs "不支持5个key" and gives 0.
  static std::uint64_t GetKey(int key1, int key2, int key3, int key4, int key5);

  // The built-in resources folder: the root set here when there is one (an
  // empty path clears it), else the engine's resources path.
  static void SetResourcesRoot(std::filesystem::path root);
  static std::filesystem::path ResourcesRoot();
  // "<root>/<relative><suffix>" read whole; nullopt when missing or unreadable.
  static std::optional<TableBytes> ReadBuiltinFile(const std::string& relative, const std::string& suffix);
  static std::optional<TableBytes> ReadBuiltinBytes(const std::string& tablePath) {
    return ReadBuiltinFile(tablePath, ".bytes");
  }
};
