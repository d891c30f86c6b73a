#pragma once
// Shared by the fuzz targets: decode a body with a record, and unless a count
// was refused, check that what was read can be written, and that writing what
// is read back gives the same bytes again. (A record is not compared field by
// field: a negative count is kept as read but written as the list's size.)
#include <cstdint>
#include <cstdlib>
#include <span>

#include "net/protocol/Messages.h"

namespace fuzzing {

template <class R>
void CheckRecord(std::span<const uint8_t> body) {
  net::DecodeStatus st;
  const R rec = R::GetProto(body, &st);
  if (rec.len != 0) std::abort();
  if (st.malformed) return;
  if (!rec.BodySize()) std::abort();  // anything read can be written again
  const auto bytes = rec.ToArray();
  if (bytes.size() != *rec.BodySize()) std::abort();
  net::DecodeStatus again;
  const R back = R::GetProto(bytes, &again);
  if (!again.ok() || back.ToArray() != bytes) std::abort();
}

inline void CheckAllWithId(uint16_t msgId, std::span<const uint8_t> body) {
  net::AllRecords::ForEach([&]<class R>() {
    if (R::msgId == msgId) CheckRecord<R>(body);
  });
}

}  // namespace fuzzing
