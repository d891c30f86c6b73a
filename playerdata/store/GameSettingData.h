#pragma once
// The settings that live on the device, shared by the whole program.
#include <optional>
#include <string>

struct GameSettingData {
  std::string notice;                   // last server notice the player has seen
  int music = 1;                        // settings screen's music switch
  int musicEffect = 1;                  // settings screen's effect switch
  int layout = 2;                       // layout choice, 1 or 2
  std::optional<std::string> UserName;  // account of the last login
  std::optional<std::string> Password;  // memory only: kept in the credential store, never in the file
};
