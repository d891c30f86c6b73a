#pragma once
// The scratch folder of a fuzz target that reads files, removed at exit. It
// lies in memory where the machine has /dev/shm: the game's writers sync
// every file, which on a disk holds a run to a few dozen inputs a second.
#include <stdlib.h>

#include <filesystem>

#include "tests/utils/TempDir.h"

namespace fuzzing {

inline const std::filesystem::path& ScratchDir() {
  static const bool inMemory = [] {
    std::error_code ec;
    return std::filesystem::is_directory("/dev/shm", ec) && ::setenv("TMPDIR", "/dev/shm", 1) == 0;
  }();
  (void)inMemory;
  static const utils_test::TempDir dir;
  return dir.path();
}

}  // namespace fuzzing
