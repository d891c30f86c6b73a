// The saved-record readers take text from the server and from files: any
// bytes must give a record or a clean refusal, and a record read back from
// its own text must be the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "playerdata/records/BuildRecords.h"
#include "playerdata/store/ItemData.h"
#include "playerdata/store/SaveTool.h"

namespace {

template <class T>
void RoundTrip(const std::string& text) {
  auto rec = T::FromJson(text);
  if (!rec) return;
  auto written = rec->ToJson();
  if (!written) return;
  auto again = T::FromJson(*written);
  if (!again) std::abort();
  auto rewritten = again->ToJson();
  if (!rewritten || *rewritten != *written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  RoundTrip<ItemData>(text);
  RoundTrip<SceneData>(text);
  RoundTrip<BuildJson>(text);
  RoundTrip<ProductorJson>(text);
  RoundTrip<CanteenJson>(text);
  RoundTrip<FarmlandJson>(text);
  RoundTrip<TradeJson>(text);
  RoundTrip<AltarJson>(text);
  try {
    (void)Save::FromJson(text);
  } catch (const std::exception&) {
  }
  return 0;
}
