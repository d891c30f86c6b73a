/*
 * Writes the 18-byte frame header (4 + 4 + 8 + 2 bytes), builds frames made of it alone, with len
 * 18, and logs refused frames.
 */
#include "net/protocol/Proto.h"

#include <string>

#include "engine/device/Log.h"

namespace net {

void WriteHeader(KeldMemoryStream& s, int32_t len, int32_t type, int64_t sid, uint16_t msgId) {
  s.WriteInt(len);
  s.WriteInt(type);
  s.WriteLong(sid);
  s.WriteUShort(msgId);
}

void LogFrameRefused(uint16_t msgId, const char* why) {
  engine::Debug::LogError("Frame " + std::to_string(msgId) + " not sent: " + why);
}

std::vector<uint8_t> BuildEmptyFrame(uint16_t msgId, int32_t type) {
  KeldMemoryStream s;
  WriteHeader(s, kHeaderSize, type, 0, msgId);
  return s.ToArray();
}

}  // namespace net
