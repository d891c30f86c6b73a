#pragma once
// The one rename that may be on its way to the server. The diamonds are taken
// (through the rename's action) when the server's answer is a success, never
// when the request leaves, so a refused or lost rename costs nothing. One is
// pending until the server answers or the connection drops, and while one is
// pending no second one is sent (the confirm buttons read Pending to grey
// out): two renames in flight could leave one of them unpaid.
//
// Main thread only.
#include <cstdint>
#include <string>

#include "framework/Singleton.h"

class RenameRequest : public Singleton<RenameRequest> {
 public:
  RenameRequest() = default;
  ~RenameRequest();
  RenameRequest(const RenameRequest&) = delete;
  RenameRequest& operator=(const RenameRequest&) = delete;

  bool Pending() const { return pending_; }
  // Sends the rename; false (nothing sent) while another is pending.
  bool Send(const std::string& name, int cost);
  // The server's answer (the login hub's hook): a success takes the cost.
  void OnAnswer(int32_t result);

 private:
  void OnConnectionClosed(const std::string& why);
  bool pending_ = false;
  bool listening_ = false;
  int cost_ = 0;
};
