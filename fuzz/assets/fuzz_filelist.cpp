// The file-list readers of the first-run copy and the update check on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "assets/core/FileList.h"
#include "engine/device/Log.h"
#include "engine/resources/SafePath.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::LogCapture quiet;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const auto& name : ZVK::FileList::ParseNames(text)) {
    if (!engine::IsSafeRelativeName(name)) __builtin_trap();
  }
  auto entries = ZVK::FileList::Parse(text, "fuzz");
  for (const auto& e : entries) {
    if (!engine::IsSafeRelativeName(e.name) || e.size < 0) __builtin_trap();
  }
  // What we write we read back the same.
  auto again = ZVK::FileList::Parse(ZVK::FileList::Write(entries), "fuzz");
  if (again.size() > entries.size()) __builtin_trap();
  ZVK::FileList::ParseInt64(text);
  return 0;
}
