/*
 * Registers the four building panels, the check of the open screen and one named state dump for
 * each panel, and returns all the tokens in one vector. Each dump looks its control up through
 * Instance() when it is asked for, so nothing of a screen is captured at install time and a dump
 * can also be taken while its panel is closed.
 */
#include "screens/buildings/BuildingScreens.h"

#include "engine/backend/headless/Scenario.h"
#include "screens/buildings/BuildingScreenBase.h"
#include "screens/buildings/UIBuilding.h"
#include "screens/buildings/UICanteen.h"
#include "screens/buildings/UIFarm.h"
#include "screens/buildings/UIManufactory.h"
#include "ui/manager/UIBase.h"

std::vector<engine::HookToken> InstallBuildingScreens() {
  std::vector<engine::HookToken> tokens;
  tokens.push_back(BuildingScreenBase::InstallTaskCheck());
  tokens.push_back(RegisterScreenOf<UIManufactory>());
  tokens.push_back(RegisterScreenOf<UIFarm>());
  tokens.push_back(RegisterScreenOf<UIBuilding>());
  tokens.push_back(RegisterScreenOf<UICanteen>());
  // "dump state manufactory|farm|upgrade|canteen FILE" and the scenarios' waits.
  tokens.push_back(engine::Scenario::RegisterStateDump("manufactory", [] {
    return UIManufactoryControl::Instance().DumpShown();
  }));
  tokens.push_back(engine::Scenario::RegisterStateDump("farm", [] { return UIFarmControl::Instance().DumpShown(); }));
  tokens.push_back(engine::Scenario::RegisterStateDump("upgrade", [] { return UIBuildingControl::Instance().DumpShown(); }));
  tokens.push_back(engine::Scenario::RegisterStateDump("canteen", [] { return UICanteenControl::Instance().DumpShown(); }));
  return tokens;
}
