#pragma once
// Shared by the GameService*.cpp files only.
#include <optional>
#include <string>

#include "engine/device/Log.h"
#include "net/protocol/Messages.h"
#include "server/GameService.h"

namespace server {
namespace svc {

inline void Info(const std::string& s) { engine::Debug::Log(s); }
inline void Warn(const std::string& s) { engine::Debug::LogWarning(s); }

inline std::string Who(const Peer& p) {
  return "connection " + std::to_string(p.id) + (p.playerId ? " (player " + std::to_string(p.playerId) + ")" : "");
}

template <class R>
bool Decode(const net::Frame& f, R& out) {
  net::DecodeStatus st;
  out = R::GetProto(f.body, &st);
  return st.ok();
}

}  // namespace svc

template <class R>
void GameService::Reply(Peer& peer, const R& rec) {
  std::optional<Bytes> frame = net::BuildFrame(rec);
  if (!frame) {
    // Cannot happen for stored data (saves are refused before a reply could
    // outgrow a frame); answer anyway so the client is not left waiting.
    engine::Debug::LogError("Reply " + std::to_string(R::msgId) + " to " + svc::Who(peer) + " could not be built");
    Error(peer, ErrorCode::ServerFailure, R::msgId);
    return;
  }
  ++peer.framesSent;
  peer.Send(std::move(*frame));
}

template <class R>
void GameService::Push(int64_t playerId, const R& rec) {
  if (Peer* p = Online(playerId)) Reply(*p, rec);
}

}  // namespace server
