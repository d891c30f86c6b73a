#pragma once
// Files a run writes for people and tests (screenshots, dumps). Each write is
// checked to its end and lands whole or not at all; only regular files are
// written, and missing folders are made only inside the working folder or a
// folder the run was given (its persistent, scenario or developer folder).
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class OutputFile {
 public:
  static void AddRoot(const std::filesystem::path& folder);
  static void ClearRoots();
  // False, with the reason in *error, when any step fails; nothing is left behind then.
  static bool Write(const std::filesystem::path& file, std::string_view bytes, std::string* error);
};

}  // namespace engine
