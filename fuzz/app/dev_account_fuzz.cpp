// The development account file is written by hand and read at a developer
// run's start: any bytes give an account with a name and a password, or a
// logged refusal.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/HeadlessPlayer.h"
#include "engine/device/Log.h"
#include "fuzz/ScratchDir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path& dir = fuzzing::ScratchDir();
  engine::LogCapture quiet;
  const auto file = dir / "dev-account.json";
  utils_test::WriteBytes(file, std::string(reinterpret_cast<const char*>(data), size));
  const auto account = DevAccount::Load(file);
  if (account && (account->account.empty() || account->password.empty())) __builtin_trap();
  if (!account && quiet.Count(engine::LogLevel::Error) == 0) __builtin_trap();
  return 0;
}
