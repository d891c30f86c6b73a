// Every record's reader on arbitrary bytes: the first byte picks the record.
#include <cstddef>
#include <cstdint>
#include <span>

#include "RoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t which = data[0] % net::AllRecords::size;
  const std::span<const uint8_t> body(data + 1, size - 1);
  size_t i = 0;
  net::AllRecords::ForEach([&]<class R>() {
    if (i++ == which) fuzzing::CheckRecord<R>(body);
  });
  return 0;
}
