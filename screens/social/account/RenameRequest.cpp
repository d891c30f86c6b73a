#include "screens/social/account/RenameRequest.h"

#include "engine/device/Log.h"
#include "framework/core/TimeUtil.h"
#include "net/client/NetManager.h"
#include "net/protocol/AccountMessages.h"
#include "playerdata/store/UserData.h"

bool RenameRequest::Pending() const {
  if (!pending_) return false;
  const double age = ZVK::TimeUtil::timestemp() - sentAt_;
  return age >= 0 && age < kAnswerSeconds;
}

bool RenameRequest::Send(const std::string& name, int cost) {
  if (Pending()) return false;
  pending_ = true;
  sentAt_ = ZVK::TimeUtil::timestemp();
  cost_ = cost;
  NetManager::Instance().SendReqChangeName(name);
  return true;
}

void RenameRequest::OnAnswer(int32_t result) {
  if (!pending_) {
    engine::Debug::LogWarning("rename answer " + std::to_string(result) + " with no rename pending");
    return;
  }
  pending_ = false;
  if (result == LoginResult::Success && cost_ > 0) UserData::Instance().ReduceValue(UserData::kDiam, cost_);
  cost_ = 0;
}
