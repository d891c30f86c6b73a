#pragma once
// The static facade through which senders and the login hub reach the transport.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "net/client/SocketDispatcher.h"
#include "net/protocol/KeldMemoryStream.h"

class LuaHelper {
 public:
  // A new empty stream for building an outgoing frame.
  static std::unique_ptr<KeldMemoryStream> CreateMemoryS();
  // A stream over the bytes (which must outlive it).
  static std::unique_ptr<KeldMemoryStream> CreateMemoryStream(std::span<const uint8_t> buffer);
  // Hands a finished frame to NetManager::Send.
  static void SendProto(std::vector<uint8_t> buffer);
  static void AddMsgListener(uint16_t msgId, SocketDispatcher::OnActionHandler callback);
  static void RemoveMsgListener(uint16_t msgId, const SocketDispatcher::OnActionHandler& callback);
};
