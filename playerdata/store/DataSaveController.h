#pragma once
// A persistent component with two versioned file paths and no behaviour; the
// world state's first start touches it once, which creates its object.
#include <string>

#include "framework/core/SingletonBehaviour.h"

class DataSaveController : public SingletonBehaviour<DataSaveController> {
 public:
  static inline const std::string version = "1_0_6";
  static std::string PlayerDataPath();
  static std::string SettingDataPath();

  void CreateSettingJson() {}
  void SaveSettingData() {}
  void LoadSettingData() {}
  void SavePlayerData() {}
  void LoadPlayerData() {}
  void CleanPlayerData() {}
};
