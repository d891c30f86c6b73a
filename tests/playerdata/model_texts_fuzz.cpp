// The models read small texts that come back from the server inside their
// records: card strings, queue entries, spawn timers. Any bytes must give a
// value or a clean refusal, and what a model writes must read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/device/Log.h"
#include "playerdata/models/AltarData.h"
#include "playerdata/models/OrderBoard.h"
#include "playerdata/models/ProducterData.h"
#include "playerdata/models/RandomSpawns.h"
#include "playerdata/models/TradeData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  engine::LogCapture quiet;
  if (auto card = TradeCardData::FromString(text, nullptr)) {
    auto again = TradeCardData::FromString(card->ToJson(), nullptr);
    if (!again || again->ToJson() != card->ToJson()) std::abort();
  }
  if (auto card = AltarCardData::FromString(text, nullptr)) {
    auto again = AltarCardData::FromString(card->ToJson(), nullptr);
    if (!again || again->ToJson() != card->ToJson()) std::abort();
  }
  ProductData entry(text);
  ProductData back(entry.ToJson());
  if (back.id != entry.id || back.isDone != entry.isDone) std::abort();
  RandResData timer(text);
  RandResData reread(timer.DataToString());
  if (reread.AreaID != timer.AreaID || reread.ItemID != timer.ItemID || reread.InsID != timer.InsID) std::abort();
  return 0;
}
