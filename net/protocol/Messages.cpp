/*
 * Tries each record type in AllRecords against an id and decodes the body with every match; the
 * first sets the status.
 */
#include "net/protocol/Messages.h"

namespace net {

bool DecodeById(uint16_t msgId, std::span<const uint8_t> body, DecodeStatus* status) {
  bool found = false;
  AllRecords::ForEach([&]<class R>() {
    if (R::msgId != msgId) return;
    DecodeStatus st;
    const R rec = R::GetProto(body, &st);
    (void)rec;
    if (status && !found) *status = st;
    found = true;
  });
  return found;
}

}  // namespace net
