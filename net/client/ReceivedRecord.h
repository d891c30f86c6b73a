#pragma once
// A handler decodes the body it is given into a record from its message
// kind's pool, so the game's receive path reuses the records' texts' memory and
// lists frame after frame instead of building new ones (see RecordPool). The
// handle gives the record back when the handler lets it go, and the record's
// texts are overwritten by the next frame of its kind. A handler that keeps
// what it read copies it (a copy owns its texts), or swaps a list out of the
// record together with the record's textMemory (the record then holds the old
// list's storage and memory for the next frame of its kind).
// One pool per kind and thread; the game's handlers run on the main thread.
#include <cstdint>
#include <span>

#include "net/protocol/RecordPool.h"

namespace net {

template <class R>
using Received = typename RecordPool<R>::Handle;

template <class R>
Received<R> DecodeReceived(std::span<const uint8_t> body, DecodeStatus* status = nullptr) {
  thread_local RecordPool<R> pool;
  return pool.Decode(body, status);
}

}  // namespace net
