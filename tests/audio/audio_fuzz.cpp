// Outside bytes the audio side reads: mouth-sync files, bank manifests and the mixer.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "platform/audio/VoiceMouthManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  std::string error;
  if (auto records = VoiceMouthManager::Parse(bytes, &error)) {
    for (const auto& [name, vm] : *records) {
      // Three 4-byte fields (name length, pinglv, count) make the 12. "abc" with two values gives
      // 12 + 3 + 8 = 23. The trap turns a mismatch into a crash the fuzzer reports.
      if (vm.bytes.size() != 12 + name.size() + 4 * vm.totalList.size()) __builtin_trap();
    }
  }
  // The view has no terminating zero, so the parsers must go by its length.
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)engine::BankManifest::Parse(text, &error);
  if (auto mixer = engine::AudioMixer::Parse(text, &error)) (void)mixer->FindMatchingGroups("Master/BGM");
  return 0;
}
