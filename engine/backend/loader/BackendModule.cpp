/*
 * Finds a backend module on disk, opens it with the dynamic loader and hands back an object
 * through which callers look up its C entries. Open walks the folders in order; a candidate that
 * is absent, does not load or reports another interface number is noted and passed over, so a
 * stale copy in the first folder does not hide a usable one in the second. The collected notes
 * reach the caller when nothing opened.
 */
#include "engine/backend/loader/BackendModule.h"

#include <dlfcn.h>

#include <system_error>

#include "engine/device/Log.h"

namespace engine {

std::vector<std::filesystem::path> BackendModule::SearchFolders() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || self.empty()) return {};
  const std::filesystem::path folder = self.parent_path();
  // Normalising works on the text alone: /opt/game/bin gives /opt/game/lib/cityfarm, whether or
  // not that folder exists.
  return {folder, (folder / ".." / "lib" / "cityfarm").lexically_normal()};
}

std::optional<BackendModule> BackendModule::Open(std::string_view fileName,
                                                const std::vector<std::filesystem::path>& folders, std::string* error) {
  std::string tried;
  auto note = [&](const std::filesystem::path& file, const std::string& why) {
    if (!tried.empty()) tried += "; ";
    tried += file.string() + ": " + why;
  };
  // A name with a folder in it would let the caller reach outside the search folders.
  if (fileName.empty() || fileName.find('/') != std::string_view::npos) {
    if (error) *error = "not a module file name: \"" + std::string(fileName) + "\"";
    return std::nullopt;
  }
  for (const auto& folder : folders) {
    const std::filesystem::path file = folder / fileName;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
      note(file, "not there");
      continue;
    }
    // Every symbol bound now: a module that needs what this game lacks fails
    // here, with the symbol named, instead of in the middle of a frame.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      // Reading dlerror also clears its message, so it is called once and the result kept.
      const char* why = dlerror();
      note(file, why ? why : "does not open");
      continue;
    }
    auto* abi = reinterpret_cast<int (*)()>(dlsym(handle, "cityfarm_backend_abi"));
    if (!abi) {
      note(file, "not a backend module (no cityfarm_backend_abi)");
      dlclose(handle);
      continue;
    }
    // Compared before the caller gets a module to look up further entries in.
    if (const int got = abi(); got != kBackendModuleAbi) {
      note(file, "from another build (interface " + std::to_string(got) + ", this game has " +
                     std::to_string(kBackendModuleAbi) + ")");
      dlclose(handle);
      continue;
    }
    Log(LogLevel::Info, "backend module: " + file.string());
    return BackendModule(handle, file);
  }
  if (folders.empty()) note(std::filesystem::path(fileName), "the game's own folder is unknown");
  if (error) *error = tried;
  return std::nullopt;
}

void* BackendModule::Find(const char* symbol) const { return dlsym(handle_, symbol); }

}  // namespace engine
