// Opening backend modules: the search order, and every way a module can fail
// to be one (missing, not a library, not ours, from another build, needing a
// symbol the program lacks) gives a line naming the file and the reason.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/backend/loader/BackendModule.h"

namespace {

namespace fs = std::filesystem;

// Built by this folder's CMakeLists.txt: good/, stale/ and others/ each hold
// "probe.so"; others/ also "plain.so" and "needy.so".
const fs::path kModules = TEST_MODULE_DIR;

int Answer(const engine::BackendModule& m) {
  auto* answer = reinterpret_cast<int (*)()>(m.Find("cityfarm_test_answer"));
  return answer ? answer() : -1;
}

TEST(BackendModule, OpensTheFirstFolderThatHoldsAModuleOfThisBuild) {
  const fs::path empty = fs::temp_directory_path() / ("no-modules-" + std::to_string(::getpid()));
  fs::create_directories(empty);
  // A file that is no library at all.
  std::ofstream(empty / "text.so") << "not an ELF file\n";
  struct Case {
    const char* name;
    const char* file;
    std::vector<fs::path> folders;
    int answer;                         // -1: nothing opens
    std::vector<std::string> because;   // each in the error, in this order
  };
  const std::vector<Case> cases = {
      {"the first folder wins", "probe.so", {kModules / "good", kModules / "stale"}, 42, {}},
      {"a missing one is passed over", "probe.so", {empty, kModules / "good"}, 42, {}},
      {"a stale one is passed over", "probe.so", {kModules / "stale", kModules / "good"}, 42, {}},
      {"only a stale one", "probe.so", {kModules / "stale"}, -1, {"stale/probe.so", "from another build"}},
      {"nowhere", "probe.so", {empty}, -1, {"no-modules-", "probe.so: not there"}},
      {"no folders at all", "probe.so", {}, -1, {"probe.so", "unknown"}},
      {"not a library", "text.so", {empty}, -1, {"text.so"}},
      {"a library that is not ours", "plain.so", {kModules / "others"}, -1, {"plain.so", "no cityfarm_backend_abi"}},
      {"needs a symbol the program lacks", "needy.so", {kModules / "others"}, -1,
       {"needy.so", "cityfarm_test_symbol_no_program_defines"}},
      {"every folder is named", "needy.so", {empty, kModules / "others"}, -1,
       {"no-modules-", "not there; ", "others/needy.so"}},
      {"a path is not a module name", "../good/probe.so", {kModules / "others"}, -1, {"not a module file name"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    const auto module = engine::BackendModule::Open(c.file, c.folders, &error);
    if (c.answer < 0) {
      EXPECT_FALSE(module);
      std::size_t at = 0;
      for (const std::string& part : c.because) {
        const std::size_t found = error.find(part, at);
        EXPECT_NE(found, std::string::npos) << "\"" << part << "\" not in: " << error;
        if (found != std::string::npos) at = found + part.size();
      }
    } else {
      ASSERT_TRUE(module) << error;
      EXPECT_EQ(Answer(*module), c.answer);
      EXPECT_EQ(module->Find("cityfarm_no_such_entry"), nullptr);
    }
  }
  fs::remove_all(empty);
}

TEST(BackendModule, LooksBesideTheProgramThenInItsLibFolder) {
  const auto folders = engine::BackendModule::SearchFolders();
  ASSERT_EQ(folders.size(), 2u);
  EXPECT_EQ(folders[0], fs::canonical("/proc/self/exe").parent_path());
  EXPECT_EQ(folders[1], (folders[0].parent_path() / "lib" / "cityfarm"));
}

}  // namespace
