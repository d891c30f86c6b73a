// The frame cutter on an arbitrary byte stream fed in pieces, and every cut
// frame's body through the records of its id. Frames seen in place (bodies
// left in the receive buffer) must be the frames copied out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <utility>
#include <vector>

#include "RoundTrip.h"
#include "net/protocol/FrameReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The first byte picks the receive size, so frames split at varied places.
  const size_t piece = 1 + data[0] % 61;
  const std::span<const uint8_t> stream(data + 1, size - 1);
  using Seen = std::vector<std::pair<uint16_t, std::vector<uint8_t>>>;
  Seen viewed, copied;
  net::FrameReader inPlace;
  net::FrameReader copying;
  for (size_t at = 0; at < stream.size(); at += piece) {
    const size_t n = std::min(piece, stream.size() - at);
    const bool ok = inPlace.Feed(stream.subspan(at, n), [&viewed](const net::FrameView& f) {
      if (f.len < net::kHeaderSize || f.len > net::kMaxFrameLength) std::abort();
      if (f.body.size() != static_cast<size_t>(f.len - net::kHeaderSize)) std::abort();
      fuzzing::CheckAllWithId(f.msgId, f.body);
      viewed.emplace_back(f.msgId, std::vector<uint8_t>(f.body.begin(), f.body.end()));
    });
    const bool same = copying.Feed(stream.subspan(at, n), [&copied](const net::Frame& f) {
      copied.emplace_back(f.msgId, f.body);
    });
    if (ok != same) std::abort();
    if (!ok) break;
    if (inPlace.Buffer().capacity > 2 * net::kMaxFrameLength + ByteArray::DEFAULT_SIZE) std::abort();
  }
  if (viewed != copied) std::abort();
  return 0;
}
