// The enciphered credential file can be cut short or damaged on disk: any
// bytes give the stored password or a logged refusal, and a password read is
// stored and read back the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/device/Log.h"
#include "playerdata/store/CredentialStore.h"
#include "fuzz/ScratchDir.h"

namespace {
// The seeds in corpus/credential are enciphered under this key.
std::string SeedKey() {
  std::string key(32, '\0');
  for (int i = 0; i < 32; ++i) key[i] = static_cast<char>(i + 1);
  return key;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path& dir = fuzzing::ScratchDir();
  static const bool once = [] {
    utils_test::WriteBytes(dir / "credential.key", SeedKey());
    return true;
  }();
  (void)once;
  engine::LogCapture quiet;
  utils_test::WriteBytes(dir / "credential.dat", std::string(reinterpret_cast<const char*>(data), size));
  FileCredentialStore store(dir);
  const auto secret = store.Get();
  if (!secret) {
    if (quiet.Count(engine::LogLevel::Error) == 0) __builtin_trap();
    return 0;
  }
  if (!store.Set(*secret)) __builtin_trap();
  const auto again = store.Get();
  if (!again || *again != *secret) __builtin_trap();
  return 0;
}
