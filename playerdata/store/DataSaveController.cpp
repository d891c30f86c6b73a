/*
 * Builds the two save paths from the persistent folder, a fixed stem and the version text.
 */
#include "playerdata/store/DataSaveController.h"

#include "engine/device/Application.h"

// For version 1_0_6 the file is PlayerData1_0_6.json, so another version means another file.
std::string DataSaveController::PlayerDataPath() {
  return engine::Application::persistentFolder().string() + "/PlayerData" + version + ".json";
}

std::string DataSaveController::SettingDataPath() {
  return engine::Application::persistentFolder().string() + "/GameSetting" + version + ".json";
}
