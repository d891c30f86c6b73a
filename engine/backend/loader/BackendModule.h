#pragma once
// The window and sound backends are built as modules beside the game and
// opened on first use, so a headless run never loads SDL, GL, fonts or sound
// libraries. A module is looked for in the game's own folder, then in
// ../lib/cityfarm beside it. Main thread only; a module, once open, stays open.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Bumped whenever a module's entry or the classes it hands over change, so a
// module left over from another build is refused rather than called.
inline constexpr int kBackendModuleAbi = 1;

class BackendModule {
 public:
  // Where a module named NAME is looked for, in order: the folder of the
  // running program, then its ../lib/cityfarm.
  static std::vector<std::filesystem::path> SearchFolders();

  // Opens FILE_NAME from the first of FOLDERS that has it and checks its
  // "cityfarm_backend_abi" entry. Empty, with every folder tried and why in
  // *error, when none opens. Opening one file twice gives the same module.
  static std::optional<BackendModule> Open(std::string_view fileName,
                                           const std::vector<std::filesystem::path>& folders, std::string* error);
  static std::optional<BackendModule> Open(std::string_view fileName, std::string* error) {
    return Open(fileName, SearchFolders(), error);
  }

  // The address of an exported C entry, or null.
  void* Find(const char* symbol) const;
  const std::filesystem::path& file() const { return file_; }

 private:
  BackendModule(void* handle, std::filesystem::path file) : handle_(handle), file_(std::move(file)) {}
  void* handle_;  // never closed: the objects a module made run its code
  std::filesystem::path file_;
};

}  // namespace engine
