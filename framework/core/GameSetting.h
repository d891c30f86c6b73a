#pragma once
// Build switches and shared constants. GameSetting carries the setup file's
// flags once the start-up has copied them in (GameSettingSetup::Apply).
#include <string>

namespace ZVK {

class GameSetting {
 public:
  static constexpr bool developMode = false;
  static inline bool hotUpdateMode = false;   // false skips the remote update check
  static inline bool encrypt = false;         // data files are stored enciphered
  static inline bool abEncry = false;
  static inline bool smallPackage = false;
  static inline int serverIndex = 0;
  static inline bool isCopyABToStreamingAssets = true;
};

// Copies the setup file's flags into GameSetting, in this order: update mode,
// encryption, bundle encryption (always off), small package, network type.
// The start-up calls it right after the setup file was read.
class GameSettingSetup {
 public:
  static void Apply(bool isHotUpdate, bool isEncrypt, bool isSmallPackage, int network_type) {
    GameSetting::hotUpdateMode = isHotUpdate;
    GameSetting::encrypt = isEncrypt;
    GameSetting::abEncry = false;
    GameSetting::smallPackage = isSmallPackage;
    GameSetting::serverIndex = network_type;
  }
};

class BaseConfig {
 public:
  static constexpr bool develMode = false;
  static inline bool hotUpdateMode = true;
  static inline bool encry = false;
  static inline bool isABEncry = true;
  static inline bool smallPackage = false;
  // The persistent data folder.
  static std::string webBasePath();
};

// Engine layer indices.
class LayerDefine {
 public:
  static constexpr int Default = 0;
  static constexpr int TransparentFX = 1;
  static constexpr int Ignore_Raycast = 2;
  static constexpr int Layer3 = 3;
  static constexpr int Water = 4;
  static constexpr int UI = 5;
  static constexpr int Layer6 = 6;
  static constexpr int Layer7 = 7;
  static constexpr int UI_Depth_Bg = 8;
  static constexpr int UI_Depth_MainBack = 9;
  static constexpr int UI_Depth_MainFront = 10;
  static constexpr int UI_Depth_Transitions = 11;
  // The game's own: map-item colliders, ground, map-item sprites, animals,
  // the collider of an item being dragged, characters.
  static constexpr int BaseItemCollider = 12;
  static constexpr int GroundCollider = 13;
  static constexpr int BaseItemSprite = 14;
  static constexpr int Animal = 15;
  static constexpr int DragBaseItemCollider = 16;
  static constexpr int Role = 17;
  static constexpr int Layer18 = 18;
  static constexpr int Layer19 = 19;
  static constexpr int Layer20 = 20;
  static constexpr int Layer21 = 21;
  static constexpr int Layer22 = 22;
  static constexpr int Layer23 = 23;
  static constexpr int Layer24 = 24;
  static constexpr int Layer25 = 25;
  static constexpr int Layer26 = 26;
  static constexpr int Layer27 = 27;
  static constexpr int Layer28 = 28;
  static constexpr int Layer29 = 29;
  static constexpr int Layer30 = 30;
  static constexpr int Layer31 = 31;
};

class NewLine {
 public:
  static constexpr const char* Windows = "\r\n";
  static constexpr const char* Unix = "\n";
#ifdef _WIN32
  static constexpr const char* DEFAULT = "\r\n";
#else
  static constexpr const char* DEFAULT = "\n";
#endif
};

}  // namespace ZVK
