// An animal's portrait copy for the dialog screen and its idle turn angles.
#include <algorithm>
#include <string>

#include "playerdata/models/AnimalData.h"
#include "tables/CSVAnimal_info.h"
#include "tables/GlobalValues.h"

void AnimalData::InitRoleModel() {
  IRoleModelHost* host = ModelHost();
  // One portrait per kind: the dialog screen asks the first animal of the id.
  if (!host || !host->FirstOfItsId()) return;
  engine::Vector3 euler;
  bool turned = false;
  const std::string text = Tables::GlobalText(90);
  // Exactly two tildes are needed: "0~180~0" gives the angles (0, 180, 0). With any other count,
  // or a part std::stof cannot read, null is passed instead of angles.
  if (std::count(text.begin(), text.end(), '~') == 2) {
    try {
      const std::size_t a = text.find('~'), b = text.find('~', a + 1);
      euler = {std::stof(text.substr(0, a)), std::stof(text.substr(a + 1, b - a - 1)), std::stof(text.substr(b + 1))};
      turned = true;
    } catch (...) {
      turned = false;
    }
  }
  if (!host->CreatePortraitModel(turned ? &euler : nullptr)) return;
  if (IRoleModel* portrait = host->Model(true)) portrait->SetActive(false);
}

void AnimalData::DoDestory() {
  // Without a host no portrait was made, so there is nothing to release.
  if (IRoleModelHost* host = ModelHost()) host->ReleasePortraitModel();
}

const engine::RenderTexture* AnimalData::GetUIRoleRenderTexture(bool camIsRelativeToLeft) {
  IRoleModelHost* host = ModelHost();
  return ShowPortrait(host ? host->Model(true) : nullptr, camIsRelativeToLeft);
}

engine::Vector3 AnimalData::GetIdleRotation() const {
  IRoleModelHost* host = ModelHost();
  const engine::Vector3 f = host ? host->ModelForward() : engine::Vector3::forward();
  // Facing right or straight ahead takes row 9, facing left takes row 8. Without a host the
  // forward vector is used, whose dot product with right is 0, so row 9 applies.
  const int row = engine::Vector3::Dot(engine::Vector3::right(), f) >= 0 ? 9 : 8;
  return engine::Vector3::up() * Tables::GlobalFloat(row, 0);
}
