// Chain records come from the server: any bytes give a record or a clean
// refusal, and a record read back from its own text is the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tasks/chains/ProcessJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto rec = ProcessJson::FromJson(text);
  if (!rec) return 0;
  auto written = rec->ToJson();
  if (!written) std::abort();
  auto again = ProcessJson::FromJson(*written);
  if (!again || again->ToJson() != written) std::abort();
  return 0;
}
