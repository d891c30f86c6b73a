#pragma once
// The one rename that may be on its way to the server. The diamonds are taken
// when the server's answer is a success, never when the request leaves, so a
// refused or lost rename costs nothing; while one is pending, no second one
// is sent (the confirm buttons read Pending to grey out). A request that gets
// no answer within kAnswerSeconds stops counting as pending.
//
// Main thread only.
#include <cstdint>
#include <string>

#include "framework/Singleton.h"

class RenameRequest : public Singleton<RenameRequest> {
 public:
  static constexpr double kAnswerSeconds = 15;

  bool Pending() const;
  // Sends the rename; false (nothing sent) while another is pending.
  bool Send(const std::string& name, int cost);
  // The server's answer (the login hub's hook): a success takes the cost.
  void OnAnswer(int32_t result);

 private:
  bool pending_ = false;
  double sentAt_ = 0;
  int cost_ = 0;
};
