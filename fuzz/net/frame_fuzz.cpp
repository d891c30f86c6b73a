// The frame cutter on an arbitrary byte stream fed in pieces, and every cut
// frame's body through the records of its id.
#include <cstddef>
#include <cstdint>
#include <span>

#include "RoundTrip.h"
#include "net/protocol/FrameReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The first byte picks the receive size, so frames split at varied places.
  const size_t piece = 1 + data[0] % 61;
  const std::span<const uint8_t> stream(data + 1, size - 1);
  net::FrameReader reader;
  for (size_t at = 0; at < stream.size(); at += piece) {
    const size_t n = std::min(piece, stream.size() - at);
    const bool ok = reader.Feed(stream.subspan(at, n), [](const net::Frame& f) {
      if (f.len < net::kHeaderSize || f.len > net::kMaxFrameLength) std::abort();
      if (f.body.size() != static_cast<size_t>(f.len - net::kHeaderSize)) std::abort();
      fuzzing::CheckAllWithId(f.msgId, f.body);
    });
    if (!ok) break;
    if (reader.Buffer().capacity > 2 * net::kMaxFrameLength + ByteArray::DEFAULT_SIZE) std::abort();
  }
  return 0;
}
