/*
 * Tracks a single rename from sending to its answer and takes the diamonds only on success. Send
 * stores the cost and sets the pending flag; OnAnswer or a closed connection clears both, which
 * allows the next rename.
 */
#include "screens/social/account/RenameRequest.h"

#include "engine/device/Log.h"
#include "net/client/NetManager.h"
#include "net/protocol/AccountMessages.h"
#include "playerdata/actions/SocialActions.h"

RenameRequest::~RenameRequest() {
  // The net manager may already be gone when this singleton is destroyed, so it is asked for only
  // if it still exists.
  if (listening_ && NetManager::HasInstance())
    NetManager::Instance().RemoveEventListener(NetManager::NetEvent::Close,
                                               NetManager::NetEventListener(this, &RenameRequest::OnConnectionClosed));
}

bool RenameRequest::Send(const std::string& name, int cost) {
  if (pending_) return false;
  NetManager& net = NetManager::Instance();
  // The close listener is added with the first rename and kept for later ones.
  if (!listening_) {
    listening_ = true;
    net.AddEventListener(NetManager::NetEvent::Close, NetManager::NetEventListener(this, &RenameRequest::OnConnectionClosed));
  }
  // Flag and cost are set before sending, so an answer or a close that arrives during the call
  // finds them in place.
  pending_ = true;
  cost_ = cost;
  net.SendReqChangeName(name);
  return true;
}

void RenameRequest::OnAnswer(int32_t result) {
  if (!pending_) {
    engine::Debug::LogWarning("rename answer " + std::to_string(result) + " with no rename pending");
    return;
  }
  pending_ = false;
  const int cost = cost_;
  cost_ = 0;
  if (result != LoginResult::Success || cost <= 0) return;
  if (!actions::RenameAction(cost).Execute())
    engine::Debug::LogError("rename: the name was taken but its " + std::to_string(cost) + " diamonds are no longer there");
}

void RenameRequest::OnConnectionClosed(const std::string&) {
  // No answer comes on a closed connection: the rename is over, unpaid.
  pending_ = false;
  cost_ = 0;
}
