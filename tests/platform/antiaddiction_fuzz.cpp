// The saved anti-addiction record comes back from the server, and the real-name
// entry is typed by the player: neither may crash the gate.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/antiaddiction/AntiAddictionSystemManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (auto rec = AntiAdditionJson::FromJson(text)) {
    // What we write we read back the same way.
    const std::string again = rec->ToJson();
    auto back = AntiAdditionJson::FromJson(again);
    if (!back || back->Age != rec->Age || back->CurrentAntiType != rec->CurrentAntiType || back->Money != rec->Money ||
        back->LastMouth != rec->LastMouth || back->LastYear != rec->LastYear)
      __builtin_trap();
  }
  const size_t cut = text.find('\n');
  const std::string name = text.substr(0, cut);
  const std::string number = cut == std::string::npos ? std::string() : text.substr(cut + 1);
  int age = 0;
  (void)AntiAddictionSystemManager::Result(name, number, age);
  (void)AntiAddictionSystemManager::GetBrithdayFromIdCard(number);
  (void)AntiAddictionSystemManager::GetSexFromIdCard(number);
  (void)AntiAddictionSystemManager::GetDateLong(text);
  return 0;
}
