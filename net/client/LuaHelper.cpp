/*
 * Passes calls on to KeldMemoryStream, NetManager and SocketDispatcher, keeping no state of its
 * own.
 */
#include "net/client/LuaHelper.h"

#include "net/client/NetManager.h"

std::unique_ptr<KeldMemoryStream> LuaHelper::CreateMemoryS() { return std::make_unique<KeldMemoryStream>(); }

std::unique_ptr<KeldMemoryStream> LuaHelper::CreateMemoryStream(std::span<const uint8_t> buffer) {
  return std::make_unique<KeldMemoryStream>(buffer);
}

void LuaHelper::SendProto(std::vector<uint8_t> buffer) { NetManager::Instance().Send(std::move(buffer)); }

void LuaHelper::AddMsgListener(uint16_t msgId, SocketDispatcher::OnActionHandler callback) {
  SocketDispatcher::AddEventListener(msgId, std::move(callback));
}

// The callback must compare equal to the one given to AddMsgListener, since handlers are found by
// equality and not by message id alone.
void LuaHelper::RemoveMsgListener(uint16_t msgId, const SocketDispatcher::OnActionHandler& callback) {
  SocketDispatcher::RemoveEventListener(msgId, callback);
}
