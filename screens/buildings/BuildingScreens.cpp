#include "screens/buildings/BuildingScreens.h"

#include "screens/buildings/BuildingScreenBase.h"

std::vector<engine::HookToken> InstallBuildingScreens() {
  std::vector<engine::HookToken> tokens;
  tokens.push_back(BuildingScreenBase::InstallTaskCheck());
  return tokens;
}
