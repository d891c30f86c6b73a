// A character's models: the portrait copy for the dialog screen, the idle
// turn of its model container, and the look at a collect or meal target.
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "playerdata/models/ModelTools.h"
#include "playerdata/models/RoleData.h"
#include "playerdata/store/UserData.h"
#include "tables/CSVRole_info.h"
#include "tables/GlobalValues.h"

namespace {
// Global row 90: "x~y~z" degrees; anything but three decimals keeps the template's turn.
bool PortraitEuler(engine::Vector3& out) {
  const std::string text = Tables::GlobalText(90);
  std::vector<std::string> parts;
  std::size_t start = 0;
  // The last piece is added even when empty, so an empty text gives one part and 1~2~3~ gives
  // four; both fail the count below. The caller's vector is written only once all three parts have
  // parsed.
  while (true) {
    const std::size_t end = text.find('~', start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (parts.size() != 3) return false;
  float v[3];
  for (int k = 0; k < 3; ++k) {
    try {
      std::size_t used = 0;
      v[k] = std::stof(parts[static_cast<std::size_t>(k)], &used);
    } catch (...) {
      return false;
    }
  }
  out = {v[0], v[1], v[2]};
  return true;
}

// Text that cannot be read as a number counts as 0, which SettleIdle takes as the turn being
// allowed.
int GlobalInt(int row) {
  try {
    return std::stoi(Tables::GlobalText(row));
  } catch (...) {
    return 0;
  }
}
}  // namespace

// Null when there is no map item or when it does not implement IRoleModelHost, so each user checks
// the answer first.
IRoleModelHost* RoleData::ModelHost() const { return dynamic_cast<IRoleModelHost*>(baseItem); }
IRoleModel* RoleData::role_model() const {
  IRoleModelHost* host = ModelHost();
  return host ? host->Model(false) : nullptr;
}
IRoleModel* RoleData::uiRole_model() const {
  IRoleModelHost* host = ModelHost();
  return host ? host->Model(true) : nullptr;
}

void RoleData::InitRoleModel() {
  IRoleModelHost* host = ModelHost();
  if (!host) return;
  engine::Vector3 euler;
  const bool turned = PortraitEuler(euler);
  if (!host->CreatePortraitModel(turned ? &euler : nullptr)) return;
  IRoleModel* portrait = host->Model(true);
  if (!portrait) return;
  portrait->SetEmoji(1001);
  if (portrait->HasAnimator()) portrait->Play("idle", 0);
  // Left hidden until GetUIRoleRenderTexture shows it; ReleaseUIRole hides it again.
  portrait->SetActive(false);
}

const engine::RenderTexture* RoleData::GetUIRoleRenderTexture(bool camIsRelativeToLeft) {
  return ShowPortrait(uiRole_model(), camIsRelativeToLeft);
}

bool RoleData::CheckIdleRotation() const {
  IRoleModelHost* host = ModelHost();
  const engine::Vector3 f = host ? host->ModelForward() : engine::Vector3::forward();
  // A product of exactly 0 counts as facing right, which is also the answer without a host, where
  // the default forward is used.
  return engine::Vector3::Dot(engine::Vector3::right(), f) >= 0;
}

engine::Vector3 RoleData::GetIdleRotation() const {
  if (!CSVRoleInfo) return {};
  return engine::Vector3::up() * (CheckIdleRotation() ? CSVRoleInfo->rota_right : CSVRoleInfo->rota_left);
}

void RoleData::SettleIdle() {
  idleSettle_ = -1;
  if (CSVRoleInfo) {
    const int owned = UserData::Instance().GetValue(id);
    // An owned character turns only if its row has a rotate_lock of 1 or more and global row 111
    // is below 1; for an unowned one only row 112 counts. With rotate_lock 0 and both global rows
    // 0, owning 1 gives no turn and owning 0 gives one.
    const bool turn = (owned >= 1 && CSVRoleInfo->rotate_lock >= 1 && GlobalInt(111) < 1) ||
                      (owned <= 0 && GlobalInt(112) < 1);
    if (turn)
      if (IRoleModelHost* host = ModelHost()) host->SetModelLocalEuler(GetIdleRotation());
  }
  // Set even when no turn was made, because PlayShow answers taps in this state alone.
  animator_state = 1;
}

void RoleData::FaceTarget(const IModelItem* target) {
  IRoleModelHost* host = ModelHost();
  if (host && target) host->FaceModelTowards(*target);
}
