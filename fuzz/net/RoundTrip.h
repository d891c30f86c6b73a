#pragma once
// Shared by the fuzz targets: decode a body with a record, check that it reads
// what the exact reader alone reads, and unless a count was refused, that what
// was read can be written, and that writing what is read back gives the same
// bytes again. (The round trip compares bytes, not records: a negative count
// is kept as read but written as the list's size.)
#include <cstdint>
#include <cstdlib>
#include <span>

#include "net/protocol/Messages.h"

namespace fuzzing {

// A record decoded the usual way (the common read, and the exact read when it
// gives up) holds what the exact read alone gives a fresh record, with the
// same status.
template <class R>
bool ReadsAsTheExactReader(std::span<const uint8_t> body, const R& rec, const net::DecodeStatus& st) {
  R exact{};
  net::WireReader r(body, exact.textMemory);
  R::Fields(exact, r);
  exact.len = 0;
  const net::DecodeStatus es = r.Status();
  return rec == exact && es.truncated == st.truncated && es.malformed == st.malformed &&
         es.invalidText == st.invalidText && es.trailing == st.trailing;
}

template <class R>
void CheckRecord(std::span<const uint8_t> body) {
  net::DecodeStatus st;
  const R rec = R::GetProto(body, &st);
  if (rec.len != 0) std::abort();
  if (!ReadsAsTheExactReader(body, rec, st)) std::abort();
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
